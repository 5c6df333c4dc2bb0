/*
 * Implements a plain-text editor for one Ry program tab. It loads and saves "<name>.ry" through
 * decodeSource and encodeSource, watches that file for outside changes, and reports button states
 * to the EditWindow only while it is the current tab. It also marks compile errors with a red wavy
 * underline, runs find and replace, and paints line numbers in a LineNumberArea beside the text.
 * objectName holds the program name used for paths, messages and cursor history; toSaveAs changes
 * it. The watcher is emptied around each load and save so the editor's own writes do not reach
 * fileChanged.
 */
#include "rysourcecode.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QInputDialog>
#include <QPainter>
#include <QSaveFile>
#include <QScrollBar>
#include <QTextBlock>

#include "editwindow.h"
#include "messages.h"
#include "sourcetext.h"
#include "syntaxer.h"

namespace {

// Texts are looked up under the "RySourceCode" context.
QString tr(const char *text) { return QCoreApplication::translate("RySourceCode", text); }

// The file name is relative, so it resolves against the process's current directory.
QString sourceFile(const QString &name) { return name + QStringLiteral(".ry"); }

} // namespace

RySourceCode::RySourceCode(QWidget *parent, const QString &name, EditWindow *editWindow, const QString &)
    : QPlainTextEdit(parent), window(editWindow)
{
    loadFile(name);
    setObjectName(name);
    QFont editorFont(QStringLiteral("courier"), fontSize);
    editorFont.setStyleHint(QFont::Monospace);
    setFont(editorFont);
    // A tab stop is tabWidth widths of '_' in the monospace font; for example 4 with an 8-pixel
    // glyph gives 32 pixels.
    setTabStopDistance(tabWidth * QFontMetrics(editorFont).boundingRect(QLatin1Char('_')).width());
    setLineWrapMode(QPlainTextEdit::NoWrap);
    // These characters end a token for selectWordAt and selectTokenBefore; space and tab are among
    // them.
    separators = QStringLiteral("{}\\;., \t():");
    lineNumberArea = new LineNumberArea(this);
    // The single-shot timer marks the 50 ms after a change notice, during which fileChanged
    // ignores further notices.
    changeTimer.setSingleShot(true);

    connect(this, &QPlainTextEdit::blockCountChanged, this, &RySourceCode::updateLineNumberAreaWidth);
    connect(this, &QPlainTextEdit::updateRequest, this, &RySourceCode::updateLineNumberArea);
    connect(this, &QPlainTextEdit::undoAvailable, this, &RySourceCode::canUndo);
    connect(this, &QPlainTextEdit::redoAvailable, this, &RySourceCode::canRedo);
    connect(this, &QPlainTextEdit::modificationChanged, this, qOverload<bool>(&RySourceCode::_Changed));
    connect(&watcher, &QFileSystemWatcher::fileChanged, this, &RySourceCode::fileChanged);
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, &RySourceCode::newCursorPosition);
    connect(&changeTimer, &QTimer::timeout, this, &RySourceCode::dummy);
    // Colouring makes lines taller (operations in bold) without changing the
    // text, which the layout reports as a plain update; the scroll range must
    // follow, or the last lines cannot be scrolled into view.
    QAbstractTextDocumentLayout *layout = document()->documentLayout();
    connect(layout, &QAbstractTextDocumentLayout::update, this,
            [layout] { emit layout->documentSizeChanged(layout->documentSize()); });
    // Reserves the margin for the first line numbers before any block count change arrives.
    updateLineNumberAreaWidth(0);
}

// Only the current tab's editor drives the shared buttons; a background tab's state changes are
// not reported.
void RySourceCode::reportButtons(int save, int saveAs, int undo, int redo, int compile)
{
    if (window && window->currentCode() == this)
        window->setButtonsEnabled(save, saveAs, undo, redo, compile);
}

// Puts back paths taken off the watcher before a failed load or save.
void RySourceCode::rewatch(const QStringList &paths)
{
    if (!paths.isEmpty())
        watcher.addPaths(paths);
}

bool RySourceCode::loadFile(const QString &name)
{
    // Old paths are dropped so the editor watches only the file it has just loaded.
    const QStringList watched = watcher.files();
    if (!watched.isEmpty())
        watcher.removePaths(watched);
    undoAvailable = redoAvailable = modified = false;
    compileAllowed = true;
    QFile file(sourceFile(name));
    if (!file.open(QIODevice::ReadOnly)) {
        showMessage(MessageKind::Critical, nullptr, tr("Ошибка открытия файла"), name + "\n" + file.errorString());
        // On open failure the text stays as it was and the old file is watched again.
        rewatch(watched);
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        showMessage(MessageKind::Critical, nullptr, tr("Ошибка чтения файла"), name + "\n" + file.errorString());
        return false;
    }
    // setPlainText also clears undo history and the document's modified flag.
    setPlainText(decodeSource(bytes));
    // After loading, the save and undo/redo buttons are off and compiling is allowed.
    reportButtons(0, 0, 0, 0, 1);
    watcher.addPath(sourceFile(name));
    return true;
}

bool RySourceCode::saveFile(QString filename)
{
    // The watcher is off during the write, so this save is not reported as an outside change.
    const QStringList watched = watcher.files();
    if (!watched.isEmpty())
        watcher.removePaths(watched);
    const QString text = toPlainText();
    const QString lost = unencodableCharacters(text);
    // No is the default answer, so pressing Enter keeps the file as it was.
    if (!lost.isEmpty() &&
        showMessage(MessageKind::Question, this, tr("ВНИМАНИЕ!"),
                    tr("В тексте программы ") + filename +
                        tr(" есть знаки, которых нет в кодировке windows-1251:\n") + lost +
                        tr("\n\nПри сохранении они будут заменены знаком \"?\".\nСохранить программу?"),
                    QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes) {
        rewatch(watched);
        return false;
    }
    // The existing file is untouched unless commit succeeds.
    QSaveFile file(sourceFile(filename));
    if (!file.open(QIODevice::WriteOnly)) {
        showMessage(MessageKind::Critical, nullptr, tr("Ошибка открытия файла "),
                    filename + "\n" + file.errorString());
        rewatch(watched);
        return false;
    }
    const QByteArray bytes = encodeSource(text);
    file.write(bytes);
    if (!file.commit()) {
        showMessage(MessageKind::Critical, nullptr, tr("Ошибка записи файла"), filename + "\n" + file.errorString());
        rewatch(watched);
        return false;
    }
    // Only when characters were replaced is the shown text swapped for what the file now holds.
    if (!lost.isEmpty())
        showSavedText(decodeSource(bytes));
    modified = false;
    // setModified(false) fires modificationChanged, so _Changed runs too and clears any error
    // mark.
    document()->setModified(false);
    reportButtons(0, 0, -1, -1, -1);
    // After saving under a new name, the new file is watched instead of the old one.
    watcher.addPath(sourceFile(filename));
    return true;
}

// After a save that put "?" for characters windows-1251 lacks, the editor shows
// what the file holds, in one step that undo takes back.
void RySourceCode::showSavedText(const QString &saved)
{
    const int position = textCursor().position();
    const int scrolled = verticalScrollBar()->value();
    QTextCursor all(document());
    all.select(QTextCursor::Document);
    all.insertText(saved);
    QTextCursor at(document());
    // characterCount counts the final paragraph separator, so the last valid position is one less;
    // a 10-character text gives at most 10, and a former position 15 becomes 10 when the text got
    // shorter.
    at.setPosition(qMin(position, document()->characterCount() - 1));
    setTextCursor(at);
    // The scroll position is restored after the full replacement moved the view.
    verticalScrollBar()->setValue(scrolled);
}

bool RySourceCode::toSave() { return saveFile(objectName()); }

bool RySourceCode::checkAndSave(QString name)
{
    // Saving under the program's own name skips the name and overwrite checks.
    if (name == objectName())
        return saveFile(objectName());
    if (!isAcceptableName(name)) {
        showMessage(MessageKind::Critical, this, tr("ВНИМАНИЕ!"), refusedNameText(name));
        return false;
    }
    // Saving under another existing program's name is refused outright.
    if (QFileInfo::exists(sourceFile(name))) {
        showMessage(MessageKind::Critical, this, tr("ВНИМАНИЕ"),
                    tr("Программа с таким именем уже существует.\n\nЕё замена может привести к "
                       "неработоспособности других проектов\nПоэтому, если Вы уверены в необходимости ее замены, "
                       "сначала\nудалите ее в списке программ и повторите попытку."));
        return false;
    }
    return saveFile(name);
}

// Asks for a new name prefilled with the current one. name is empty on cancel, and the result is
// false on cancel or a refused save. The program's own name is not changed here.
bool RySourceCode::_toSaveAs(QString *name)
{
    bool accepted = false;
    const QString entered = QInputDialog::getText(this, tr("ВНИМАНИЕ!"), tr("Введите новое имя для программы"),
                                                  QLineEdit::Normal, objectName(), &accepted);
    *name = accepted ? entered : QString();
    if (!accepted)
        return false;
    return checkAndSave(entered);
}

// The tab is renamed only after the copy was saved.
void RySourceCode::toSaveAs()
{
    QString name;
    if (!_toSaveAs(&name))
        return;
    // From now on the tab edits the new program: a later Save must not overwrite
    // the old file. A copy saved before reloading a changed file keeps the name.
    setObjectName(name);
    if (window)
        window->setCurrentTabText(name);
}

// Returns true when the caller may go on: no changes, No, or a successful save. Cancel, a closed
// box or a failed save give false.
bool RySourceCode::askSaveChanges(bool underNewName)
{
    if (!modified)
        return true;
    if (window)
        window->addProgListAndEdit(objectName());
    const auto answer = showMessage(MessageKind::Warning, this, tr("ВНИМАНИЕ!"),
                                    tr("Текст программы ") + objectName() + tr(" был изменен.\n\nСохранить изменения?"),
                                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (answer == QMessageBox::No)
        return true;
    if (answer != QMessageBox::Yes)
        return false;
    if (!underNewName)
        return toSave();
    // _toSaveAs is used rather than toSaveAs, so the program keeps its name and the reload that
    // follows reads the changed file.
    QString name;
    return _toSaveAs(&name);
}

void RySourceCode::fileChanged(QString path)
{
    // Notices arriving within 50 ms after the first one are dropped.
    if (changeTimer.isActive())
        return;
    changeTimer.start(50);
    if (QFileInfo::exists(path)) {
        const auto answer = showMessage(MessageKind::Warning, this, tr("ВНИМАНИЕ!"),
                                        tr("Программа\n") + objectName() +
                                            tr("\nбыла изменена вне редактора.\nОткрыть измененную программу?"),
                                        QMessageBox::Yes | QMessageBox::No);
        // Reloads only when the user agrees and unsaved edits were dealt with; Cancel keeps the
        // current text.
        if (answer == QMessageBox::Yes && askSaveChanges(true)) {
            loadFile(objectName());
            return;
        }
        // The watcher may drop a file that was replaced, so it is added again to keep seeing later
        // changes.
        if (!watcher.files().contains(path))
            watcher.addPath(path);
        return;
    }
    const auto answer = showMessage(MessageKind::Warning, this, tr("ВНИМАНИЕ!"),
                                    tr("Программа\n") + objectName() +
                                        tr("\nбольше не существует на носителе.\nЗакрыть её?"),
                                    QMessageBox::Yes | QMessageBox::No);
    if (answer == QMessageBox::Yes && window)
        QMetaObject::invokeMethod(window, "tabClose", Qt::QueuedConnection, Q_ARG(QString, objectName()));
}

void RySourceCode::canUndo(bool available)
{
    undoAvailable = available;
    reportButtons(-1, -1, available, -1, -1);
}

void RySourceCode::canRedo(bool available)
{
    redoAvailable = available;
    reportButtons(-1, -1, -1, available, -1);
}

// Any change of the modified flag, including a save, removes a shown error mark, as the text may
// no longer match the compiler's position.
void RySourceCode::_Changed(bool changed)
{
    modified = changed;
    reportButtons(changed, changed, -1, 0, -1);
    if (errorCode != 0)
        clearErrorMark();
}

void RySourceCode::newCursorPosition()
{
    // History is kept per program name, so a reopened program can return to its place.
    const int position = textCursor().position();
    if (position >= 0 && window)
        window->storeCursorToHistory(objectName(), position);
}

void RySourceCode::restoreCursorPosition(int position)
{
    QTextCursor c = textCursor();
    // A stored position may lie past the end of a text that has since shrunk, so it is clamped to
    // the document.
    c.setPosition(qBound(0, position, document()->characterCount() - 1));
    setTextCursor(c);
}

// The mark is an extra selection: it never enters the document or its undo history.
void RySourceCode::markError(int line, int column, unsigned int code)
{
    // The place is stored before the word is chosen; line is 1-based.
    errorCode = code;
    errorLine = line;
    errorColumn = column;
    QTextCursor word = selectWordAt(line, column);
    // For codes 10 and 27 the mark moves back to the token before the reported place.
    if (reportedPastItsToken(code))
        word = selectTokenBefore(word.selectionStart());
    QTextEdit::ExtraSelection mark;
    mark.cursor = word;
    mark.format.setFontUnderline(true);
    mark.format.setUnderlineColor(Qt::red);
    mark.format.setUnderlineStyle(QTextCharFormat::WaveUnderline);
    setExtraSelections({mark});
    QTextCursor start = word;
    start.setPosition(word.selectionStart());
    // The cursor goes to the start of the marked word, leaving the underline visible rather than
    // covered by a selection.
    setTextCursor(start);
    setFocus(Qt::OtherFocusReason);
    // The window is shown after the mark is set, and only then are the text's
    // lines laid out at their height in the real view: the mark is brought into
    // view again once that is done.
    QTimer::singleShot(0, this, &RySourceCode::ensureCursorVisible);
}

// "Operation name expected" and "Needed name of operation to call" are found
// only on the token after the name that could not be taken for an operation;
// that name is what the user has to mend.
bool RySourceCode::reportedPastItsToken(unsigned int code)
{
    return code == 10 || code == 27;
}

void RySourceCode::clearErrorMark()
{
    // Removes every extra selection, the error mark being the only one set here.
    setExtraSelections({});
    errorCode = 0;
}

// A place on a separator other than blank space selects that one character.
QTextCursor RySourceCode::selectWordAt(int line, int column)
{
    // The line is clamped into the document: 0 gives the first line, and one past the end gives
    // the last.
    const int lastBlock = document()->blockCount() - 1;
    const QTextBlock block = document()->findBlockByNumber(qBound(0, line - 1, lastBlock));
    QTextCursor c(block);
    if (column > 0)
        c.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, column);
    // Grows the selection one character at a time until its last character is a separator. For
    // "abc;" from column 0 this gives "abc"; on ";" itself ";" is kept, and on a blank space the
    // selection becomes empty. Without a separator it runs to the document's end.
    while (c.movePosition(QTextCursor::Right, QTextCursor::KeepAnchor)) {
        const QString taken = c.selectedText();
        if (separators.contains(taken.back())) {
            if (taken.size() > 1 || taken.back().isSpace())
                c.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor);
            break;
        }
    }
    // The visible cursor also moves to the selection.
    setTextCursor(c);
    return c;
}

// The token that ends before position, over blank space and line breaks.
QTextCursor RySourceCode::selectTokenBefore(int position)
{
    const QTextDocument *doc = document();
    int end = position;
    // characterAt gives a paragraph separator at line ends, which counts as space, so line breaks
    // are skipped as well.
    while (end > 0 && doc->characterAt(end - 1).isSpace())
        --end;
    // When only blank space lies before position, the first word of the document is used.
    if (end == 0)
        return selectWordAt(1, 0);
    int start = end - 1;
    // A separator just before the gap is taken alone; otherwise the token reaches back to a
    // separator or space. In "call foo ;" with position on ";", end is 8, start goes back to 5,
    // giving "foo".
    if (!separators.contains(doc->characterAt(start)))
        while (start > 0 && !separators.contains(doc->characterAt(start - 1)) && !doc->characterAt(start - 1).isSpace())
            --start;
    QTextCursor c(document());
    c.setPosition(start);
    c.setPosition(end, QTextCursor::KeepAnchor);
    return c;
}

int RySourceCode::findReplace(const QString &search, const QString &replacement, bool replace, bool ignoreCase,
                              bool wholeWords, bool all)
{
    // Without FindCaseSensitively, find ignores case.
    QTextDocument::FindFlags flags;
    if (!ignoreCase)
        flags |= QTextDocument::FindCaseSensitively;
    if (wholeWords)
        flags |= QTextDocument::FindWholeWords;
    // Replace-all starts from the document's start and does not wrap; a single find continues from
    // the cursor.
    if (all)
        moveCursor(QTextCursor::Start);
    int count = 0;
    do {
        if (!find(search, flags))
            return count;
        if (replace)
            textCursor().insertText(replacement);
        ++count;
    } while (all);
    return count;
}

// One digit per decimal place of the block count, plus 3 pixels: 9 lines give 1 digit and 1234
// give 4.
int RySourceCode::lineNumberAreaWidth() const
{
    int digits = 1;
    for (int lines = qMax(1, blockCount()); lines >= 10; lines /= 10)
        ++digits;
    return 3 + fontMetrics().horizontalAdvance(QLatin1Char('9')) * digits;
}

// The left viewport margin reserves space the line number area covers.
void RySourceCode::updateLineNumberAreaWidth(int) { setViewportMargins(lineNumberAreaWidth(), 0, 0, 0); }

void RySourceCode::updateLineNumberArea(QRect rect, int dy)
{
    // Scrolling shifts the drawn numbers; other updates repaint only the changed strip.
    if (dy)
        lineNumberArea->scroll(0, dy);
    else
        lineNumberArea->update(0, rect.y(), lineNumberArea->width(), rect.height());
    // A full viewport update also recomputes the width, in case the number of digits changed.
    if (rect.contains(viewport()->rect()))
        updateLineNumberAreaWidth(0);
}

void RySourceCode::resizeEvent(QResizeEvent *event)
{
    QPlainTextEdit::resizeEvent(event);
    const QRect cr = contentsRect();
    // The area is laid over the left margin and spans the full height.
    lineNumberArea->setGeometry(QRect(cr.left(), cr.top(), lineNumberAreaWidth(), cr.height()));
}

void RySourceCode::paintLineNumbers(QPaintEvent *event)
{
    QPainter painter(lineNumberArea);
    painter.fillRect(event->rect(), Qt::lightGray);
    QTextBlock block = firstVisibleBlock();
    // top and bottom are block edges in viewport coordinates, advanced block by block until past
    // the painted rectangle's bottom.
    int top = int(blockBoundingGeometry(block).translated(contentOffset()).top());
    int bottom = top + int(blockBoundingRect(block).height());
    while (block.isValid() && top <= event->rect().bottom()) {
        // Hidden blocks still advance the position but get no number; numbers are 1-based.
        if (block.isVisible() && bottom >= event->rect().top()) {
            painter.setPen(Qt::black);
            painter.drawText(0, top, lineNumberArea->width(), fontMetrics().height(), Qt::AlignRight,
                             QString::number(block.blockNumber() + 1));
        }
        block = block.next();
        top = bottom;
        bottom = top + int(blockBoundingRect(block).height());
    }
}
