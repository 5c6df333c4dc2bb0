// The debugger's window: the drawn program, the message dock, menus and tool
// bar; program files, the recent list, the window layout, and the slots
// through which the host and the program-running block drive it.
#pragma once

#include <QElapsedTimer>
#include <QFileSystemWatcher>
#include <QMainWindow>
#include <QMutex>
#include <QPointer>
#include <QWaitCondition>

#include "plugincontract.h"

class QApplication;
class QMenu;
class QPluginLoader;
class Ui_MainWindow;
class main_plugin;
class dllLoading;
class Center;
class Dock1;
class Dock2;
class Dock3;
class Dock4;
class Dock5;
class DebugSession;
class Gitem;
struct OperationCall;
class RyTree;
struct PARHEADER;
struct TYPDESC;
struct VALCELL;
struct OPERHEADER;
using VARDESC = VALCELL;

class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    MainWindow(QApplication* app, main_plugin* plugin, QObject* hostWindow, const QString& pluginSettingsDir,
               const QString& programsDir, const QString& pluginsCopiesDir);
    ~MainWindow() override;

    void appendMessage(const QString& text);
    bool loadProgram(const QString& path);
    bool askSaveChanges();
    void addRecentAction(const QString& path);
    void storeRecentFiles(const QString& path);
    bool readLayout(const QString& path);
    bool writeLayout(const QString& path);
    void enableSaveActions(bool enable);
    QString busyName() const;

signals:
    void operToolTipRequest(QString name);
    void sigRelayMessage(QString text);
    void debuggerWindowOpen(QString program, bool open);
    void onDebugRunQStringBool(QString program, bool running);
    void IamBusy(QString name, QString text, int state);
    void pluginClosed(QPluginLoader* loader, QString name);
    void startPressed();
    void stopPressed();
    void pluginDead(SEGINTERFACES* descriptor);

public slots:
    void debugProgram(QString path);
    SEGINTERFACES* getRyInterfaces();
    void turnOn(QString program, bool on);
    void slExit();
    void newSettingsProgramsDir(QString settingsDir, QString programsDir);
    void pluginBusy(QString name, QString text, int state);
    void operToolTipAnswer(QString text);
    QString requestOpToolTip(QString name);
    void slMessage(QString text);
    QString getNameDebugged();
    void wakeUp();
    void makeActive();

    bool slCreateFile();
    void slOpenFile();
    void slOpenFile(QString* name);
    void on_action_reload_activated();
    void on_action_reload_menu_activated();
    void fileChanged(QString path);
    void slSaveFile();
    void slSaveAsFile();
    void slOpenRecent();
    void addLastFileToMRU();
    void saveLayout();
    void loadLayout();

    // Rebuilds the drawing, counts the unbound parameters and enables the run actions when none is left.
    void refreshView();
    void slScaleUp();
    void slScaleDn();
    void slScale1();
    void slWaitCursor(bool on);
    void waitCursorTick();

    // Run and step commands (the debug session does the work).
    void slStartDebug();
    void slStart();
    void slStop();
    void slStepInto();
    void slStepOver();
    void slStepOut();
    void slRunHere();
    void slBreakpoint();
    void slShowSettings();

    // Structural editing at the cursor.
    void slCursorMoveLeft();
    void slCursorMoveRight();
    void slCursorMoveUp();
    void slCursorMoveDown();
    void slCursorMoveHome();
    void slCursorMoveEnd();
    void slSelect(bool down);
    void slUnSelect();
    void slAddOperation();
    void slAddParameter();
    void slDelete();
    void slCopy();
    void slPaste();
    void slCut();
    void slHideBlock();
    void slFirstUnbound();
    void slFindUnbound(bool backwards);
    void slSetHasCursorItem(Gitem* item);
    void slNull();
    void showItemMenu(int kind);

    // Candidates at the cursor and their binding.
    void fillChoiceList(int mode);
    bool applyChoice(QString text, bool moveOn, int mode);

    // The watch and parameter docks.
    void slWatch();
    void slChangeVar(QString text, VARDESC* cell);
    void slChangeParam(QString text, int row, OPERHEADER* record);

public:
    void deleteCurrent();
    void addEmptyParameter();
    void setProgramTree(RyTree* tree);
    bool bindConstantText(const QString& text, TYPDESC* type);
    void showOperationInfo(OperationCall* operation, PARHEADER* place);
    void showTimedMessage(const QString& text);
    // Program text is windows-1251: a typed text with a character it cannot
    // hold is refused with a message (true), never stored changed.
    bool refusesUnencodable(const QString& text);
    // The cursor item, the move to an item (scrolled into view) and the view's focus.
    Gitem* cursorItem() const;
    void moveCursorTo(Gitem* item);
    void focusView();
    void clearEditMark();
    bool isRunning() const { return running; }
    Dock1* watchDock() const { return dock1; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

    void connectNotify(const QMetaMethod& signal) override;
    void disconnectNotify(const QMetaMethod& signal) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void connectActions();
    void connectRun();
    void setRunningState(bool on);
    void showPause(OperationCall* operation);
    void showErrorPosition();
    void finishExit();
    void startActionsEnabled(bool enabled);
    QString layoutFilePath() const;
    void createDocks();
    void connectEditing();
    bool viewKey(QKeyEvent* event);
    void typeAtCursor(QKeyEvent* event);
    bool applyAtOperation(const QString& text, bool moveOn, int mode);
    bool applyAtParameter(QString text, bool moveOn, int mode);
    bool applyVariable(PARHEADER* p, const QString& text, bool moveOn, int mode, bool& done);
    bool readAsConstant(PARHEADER* p, const QString& text, bool moveOn);
    void finishBinding(bool moveOn);
    void reportError();
    // Reads the watched cells while the program is idle or paused; a free run keeps the last values read-only.
    void refreshWatches();
    // The program's file as the debugger last read or wrote it, watched from then on.
    void noteProgramFile(const QString& path);
    bool mayReplaceSource(const QString& path);
    bool saveToProgramName();

    QMutex toolTipMutex;
    QWaitCondition toolTipWait;
    QString toolTipAnswer;
    main_plugin* plugin;
    QApplication* application;
    bool relayMessages = false;
    Dock1* dock1 = nullptr;
    Dock2* dock2 = nullptr;
    Dock3* dock3 = nullptr;
    Dock4* dock4 = nullptr;
    Dock5* dock5 = nullptr;
    Center* center = nullptr;
    Ui_MainWindow* ui = nullptr;
    int unboundCount = 0;
    QString layoutFile;
    QString pluginSettingsDirectory;
    QString settingsFileName;
    QString programsDirectory;
    QString programName;
    // The program of the block that asked for this debugger: the block knows
    // the debugger by it, whatever name the program is saved under later.
    QString blockProgram;
    // The name the block is told about the debugger by.
    QString nameForBlock() const { return blockProgram.isEmpty() ? programName : blockProgram; }
    bool running = false;
    DebugSession* session = nullptr;
    QMenu* itemMenu = nullptr;
    bool hasRecentMenu = false;
    bool exiting = false;
    QString busySource;
    dllLoading* extensionLoader = nullptr;
    QFileSystemWatcher watcher;
    QByteArray knownFileHash;     // of the program's file as last read or written here
    QString printedSourcePath;    // the source the program was read from or last printed to
    QByteArray sourceAsPrinted;   // that source as the debugger prints it
    QElapsedTimer waitClock;
    bool waitCursorShown = false;
};
