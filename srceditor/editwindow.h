#pragma once
// The source editor's main window: the tabs of open programs, the program and
// project lists, the compile requests and messages, search and the cursor
// history. Every system row of the editor is a signal or slot of this class.

#include <QAbstractItemDelegate>
#include <QFileSystemWatcher>
#include <QMainWindow>
#include <QMutex>
#include <QStringList>
#include <QTimer>
#include <QWaitCondition>

#include "plugincontract.h"
#include "ry/records.h"

class Ui_EditWindow;
class QCompleter;
class QListWidget;
class QListWidgetItem;
class RySourceCode;
class SearchReplace;
class Syntaxer;
class TextEdit;

struct PositionEntry {
    QString program;
    int position = 0;
};

class EditWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit EditWindow(TextEdit *plugin, QWidget *parent = nullptr);
    ~EditWindow() override;

    // Tabs of open programs; a tab's text is its program's name.
    void openProgramTab(const QString &name);
    bool activateTab(const QString &name);
    bool focusTab(const QString &name);
    QStringList openedTabNames() const;
    QString currentTabText() const;
    void setCurrentTabText(const QString &text);
    void saveCurrentProgram();
    RySourceCode *codeOfTab(int index) const;
    RySourceCode *currentCode() const;
    // Negative leaves a button as it is, 0 disables it, anything else enables it.
    void setButtonsEnabled(int save, int saveAs, int undo, int redo, int compile);
    bool selectProject(const QString &name);
    QString requestOperToolTip(const QString &word);

    // Program and project lists.
    bool isInCurrentProject(const QString &name) const;
    void clearCurrentProject();
    void showCurrentProject();
    void loadProjectFile();
    void saveProjectFile();
    void fillProgramLists(QListWidget *list, const QString &extension);
    QListWidgetItem *findOrAddListItem(QListWidget *list, const QString &text);
    void editListItem(QListWidgetItem *entry);
    QListWidget *listForSender(QObject *sender) const;

    // Console and search.
    void appendConsoleLine(const QString &text);
    void appendErrorLine(uint code, const QString &errorText);
    void storeSearchSettings();
    void runSearch(bool replace, bool all);

    Ui_EditWindow *ui;
    QStringList operationNames;
    QStringList literalNames;
    QWaitCondition answerCondition;
    QMutex answerMutex;
    QFileSystemWatcher dirWatcher;
    bool newEntryPending = false;
    TextEdit *plugin;
    QString renameSource, pluginSettingsDir, programsDir;
    SearchReplace *searchDialog = nullptr;
    QList<PositionEntry> positionHistory;
    int maxPosHistoryLength = 50;
    int historyIndex = -1;
    QStringList openedList;
    QString openedTab;
    QString toolTipAnswer;
    Syntaxer *highlighter = nullptr;
    QCompleter *completer = nullptr;
    bool autoComplete = true;
    bool autoSaveOnExec = true;

signals:
    void tablesRequest();
    void pluginDead(SEGINTERFACES *descriptor);
    void changeVariant(QString key, QVariant value, bool sync = false, bool change = true);
    void tryToCompile(QString file);
    void compilerErrorFound(bool failed);
    void editSetting(QString instanceName, QString key);
    void operToolTipRequest(QString word);

public slots:
    void tablesAnswer(ARRAY *operations, ARRAY *literals);
    void tabChanged(int index);
    void tabChanged(QWidget *page);
    void tabClose(int index);
    void tabClose(QString name);
    void curProgChanged(int row);
    void curProjChanged(int row);
    void curProgPrjChanged(int row);
    void dirChanged(QString path);
    void dirChanged();
    void progRenamed(QListWidgetItem *entry);
    void nameEditClosed(QWidget *editor, QAbstractItemDelegate::EndEditHint hint);
    void addConsoleErrMsg(uint code);
    void run();
    bool stop();
    SettingsList exchangeSettings(SettingsList list, QString *message, QString *key);
    void switchOrLoad(QString name);
    void addProgListAndEdit(QString name);
    void parseMessage(QString text);
    void rypselected(bool isProject, QString name);
    void newSettingsProgramsDir(QString pluginSettingsDir, QString programsDir);
    void storeCursorToHistory(QString program, int position);
    void cursorPrevPosition(int limit);
    void cursorNextPosition(int limit);
    void saveFileIfChanged(QString name);
    void saveEntireProject();
    void operToolTipAnswer(QString text);
    bool canExit();

private slots:
    void on_editAllPrjButton_clicked();
    void on_downInPrjButton_clicked();
    void on_upInPrjButton_clicked();
    void on_addprjButton_clicked();
    void on_removeProgPrjButton_clicked();
    void on_newProgButton_clicked();
    void on_delProgButton_clicked();
    void on_editButton_clicked();
    void on_renameButton_clicked();
    void on_renamePrjButton_clicked();
    void on_programsList_itemActivated(QListWidgetItem *entry);
    void on_projectsList_itemActivated(QListWidgetItem *entry);
    void on_currentProjectList_itemActivated(QListWidgetItem *entry);
    void onItemEntered(QListWidgetItem *entry);
    void on_compileProgramButton_clicked();
    void hideSearch();
    void searchRequested();
    void replaceRequested();
    void replaceAllRequested();
    void on_seacrhButton_toggled(bool on);
    void on_pushButton_clicked();
    void on_settingsButton_clicked();
    void on_debugProjButton_clicked();

private:
    // Waits for an answer of a direct row at most the given time; an answer
    // given during the request ends the wait at once.
    void waitForAnswer(const bool &answered, int limitMs, const char *signal);
    void attachCompleter(RySourceCode *code);
    bool goToHistoryEntry(const PositionEntry &entry, int limit);
    // Saves the modified programs of the current project open in other tabs than the current one.
    void saveOtherProjectTabs();
    // A project builds from at most 31 programs; a full one says so.
    bool projectHasRoom();
    void createSharedHelpers(RySourceCode *code);
    // Asks for the compile of file; while the engine is still finishing the
    // last one, the request is sent again once it is free.
    void requestCompile(const QString &file);
    void sendQueuedCompile();

    bool tablesAnswered = false;
    bool toolTipAnswered = false;
    bool sendingOwnCompile = false;
    bool ownCompileRefused = false;
    QString queuedCompile;
    QTimer compileRetry;
};
