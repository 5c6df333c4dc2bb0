/*
 * Declares the editor of one program as a QPlainTextEdit subclass, and LineNumberArea, a child
 * widget that takes its width from the editor's lineNumberAreaWidth and hands its painting to
 * paintLineNumbers. The margin's size and its drawing are therefore both computed in the editor.
 * The editor reaches its EditWindow through window, which may be null, for tooltips, the shared
 * completer and the cursor history. Its state fields are public, so the window and the key
 * handlers read them directly.
 */
#pragma once
// The text widget of one open program: a line-number margin, indentation
// help, completion and operation help, the compile-error mark, saving and a
// watch on the program file.

#include <QFileSystemWatcher>
#include <QPlainTextEdit>
#include <QTimer>

class EditWindow;
class LineNumberArea;

class RySourceCode : public QPlainTextEdit {
    Q_OBJECT

public:
    RySourceCode(QWidget *parent, const QString &name, EditWindow *window, const QString &programsDir);

    bool askSaveChanges(bool underNewName);
    void markError(int line, int column, unsigned int code);
    int findReplace(const QString &search, const QString &replacement, bool replace, bool ignoreCase,
                    bool wholeWords, bool all);
    int lineNumberAreaWidth() const;
    void paintLineNumbers(QPaintEvent *event);
    QTextCursor selectWordAt(int line, int column);
    QTextCursor selectTokenBefore(int position);
    static bool reportedPastItsToken(unsigned int code);
    QString wordBeforeCursor() const;

    LineNumberArea *lineNumberArea = nullptr;
    int tabWidth = 4;
    int fontSize = 10;
    // May be null; every use in the key handling checks it before asking for tips, the completer
    // or the cursor history.
    EditWindow *window;
    unsigned int errorCode = 0;
    int errorLine = 0;
    int errorColumn = 0;
    // Characters that end a word: wordBeforeCursor stops at the first one to its left, and typing
    // one hides the completion popup.
    QString separators;
    QFileSystemWatcher watcher;
    bool modified = false;
    bool redoAvailable = false;
    bool undoAvailable = false;
    bool compileAllowed = false;
    QTimer changeTimer;

public slots:
    bool saveFile(QString filename);
    bool toSave();
    void toSaveAs();
    bool _toSaveAs(QString *name);
    void insertCompleter(QString completion);
    void restoreCursorPosition(int position);
    void fileChanged(QString path);
    void dummy() {}

private slots:
    void updateLineNumberAreaWidth(int);
    void updateLineNumberArea(QRect rect, int dy);
    void canUndo(bool available);
    void canRedo(bool available);
    void _Changed(bool changed);
    void _Changed() { _Changed(false); }
    bool checkAndSave(QString name);
    void newCursorPosition();

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    bool loadFile(const QString &name);
    void clearErrorMark();
    void offerCompletionOrHelp();
    void autoIndent(bool closeBlock);
    void indentSelection(bool unindent);
    // The window's buttons follow this widget only while it is the current tab's.
    void reportButtons(int save, int saveAs, int undo, int redo, int compile);
    void rewatch(const QStringList &paths);
    void showSavedText(const QString &saved);
};

class LineNumberArea : public QWidget {
    Q_OBJECT

public:
    // The editor is also the Qt parent, so the margin is deleted with it.
    explicit LineNumberArea(RySourceCode *editor) : QWidget(editor), codeEditor(editor) {}
    QSize sizeHint() const override { return QSize(codeEditor->lineNumberAreaWidth(), 0); }

protected:
    void paintEvent(QPaintEvent *event) override { codeEditor->paintLineNumbers(event); }

private:
    RySourceCode *codeEditor;
};
