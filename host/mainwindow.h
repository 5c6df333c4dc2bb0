/*
 * The main window class ties together start-up, scheme editing, plug-in loading and the host's
 * settings. It derives from QMainWindow for its widgets and from SchemeHost, whose overrides here
 * give the scheme editor the window, the scheme name, the grid step and the block menu. The
 * signals and slots marked as core rows are the host's own rows of the core descriptor. The core
 * settings fields are filled by exchangeSettings and read back through the directory and codec
 * getters.
 */
#pragma once
// The host window: builds the running system at start-up and carries the
// host's own rows (the slots and signals of the core descriptor).

#include <QFileSystemWatcher>
#include <QHash>
#include <QSet>
#include <QMainWindow>
#include <QPointer>
#include <QTransform>
#include <QUndoStack>

#include "collectionscene.h"
#include "mainscene.h"
#include "mainwindow_form.h"
#include "plugincontract.h"
#include "schemehost.h"
#include "schemefile.h"

class QGraphicsScene;
class QSplashScreen;
class ConnectionRegistry;
class QDir;
class QFileInfo;
class QMenu;
class VariantSettings;
class SettingsDialog;

class MainWindow : public QMainWindow, public SchemeHost {
    Q_OBJECT

public:
    MainWindow(QApplication *app, QObject *splash, QWidget *parent = nullptr);
    ~MainWindow() override;

    // Start-up ended early: the process ends with this code instead of running.
    int startupExitCode() const { return exitCode; }
    // exitCode starts at -1. Any value of zero or more set during start-up means start-up ended,
    // and main returns that code instead of running the event loop.
    bool startupFinished() const { return exitCode < 0; }
    // The shutdown has run: the program leaves as soon as it can.
    bool hasEnded() const { return ended; }
    bool isUserMode() const { return userMode; }

    InterfaceList *interfaces() { return allInterfaces; }
    ConnectionRegistry *connectionRegistry() { return registry; }
    VariantSettings *coreSettings() const;
    QUndoStack *undoStackPtr() { return &undoStack; }
    QGraphicsView *schemeView() const { return ui.graphicsView; }
    bool isLoadingScheme() const { return loadingScheme; }
    QString currentGroupName() const override;

    // scheme editor
    QWidget *hostWidget() override { return this; }
    // The open scheme: the blocks on the scene keep their settings in its directory.
    QString schemeName() const override { return schemeScene ? schemeScene->objectName() : currentSchemeName; }
    int currentGridStep() const override { return gridX; }
    // Example: step 20 selects index 1 and step 10 selects index 0. The blocker keeps the change
    // from emitting currentIndexChanged, which would otherwise reach gridStepChosen again.
    void selectGridStep(int step) override
    {
        const QSignalBlocker blocker(ui.gridStepComboBox);
        ui.gridStepComboBox->setCurrentIndex(step / 10 - 1);
    }

    QString pluginSettingsDir() const { return pluginSettingsDirectory; }
    QString programsDir() const { return programsDirectory; }
    QString pluginsCopiesDir() const { return pluginsCopiesDirectory; }
    QByteArray nationalCodecName() const { return nationalCodec; }

    // Returns false when a settings file could not be copied. The directory and every block's
    // settings object then stay as they were.
    bool movePluginSettingsDir(const QString &newDir, const QString &pattern);

    // block plug-in loading and module copies
    SEGINTERFACES *loadBlockPlugin(const QString &path);
    int nextInstanceNumber(const SEGINTERFACES *descriptor) const;
    QString copyPluginModule(const QString &sourceDirectory, const QString &destinationDirectory,
                             const QString &pattern, uint n);
    static QString findLibrary(const QString &pattern, const QDir &directory);
    static QString findLibraryIn(const QString &pattern, const QString &directoryPath);
    void announceInstance(SEGINTERFACES *descriptor);

    // tool plug-ins and program routing
    SEGINTERFACES *loadToolPlugin(const QString &path);
    SEGINTERFACES *loadAndWireToolPlugin(const QString &path);
    SEGINTERFACES *ryInterfaceOfSender(QObject *sender);
    bool recompileIfStale(const QFileInfo &program);
    bool startDebugger(const QString &pattern, const QString &program, const QString &directory,
                       const char *method, QObject *requester);
    bool debugInNewDebugger(const QString &pattern, const QString &program, const QString &directory,
                            QObject *requester);

    // block local menus
    void showBlockMenu(ConnectableItem *item) override;
    void buildLocalMenu(QMenu *menu, MENUENTRY *table);
    static bool invokeIfPresent(QObject *object, const QByteArray &slot);

    // block windows
    void saveWindowGeometry(SEGINTERFACES *descriptor);
    void restoreWindowGeometry(SEGINTERFACES *descriptor, SettingsList *list);

    // view
    void noteViewChange();
    void applyGridStep(int step);
    QTransform viewTransform() const { return viewMatrix; }

    // scheme files, views and per-scheme settings
    bool writeSchemeFile(const QString &name);
    QByteArray schemeDocument() const;
    bool createSchemeDir(const QString &name);
    SchemeReadResult readSchemeFile(const QString &name);
    void writeGeometryFile(const QString &name);
    void readGeometryFile(const QString &name);
    bool isUnnamedScheme(const QString &name) const;
    void bindSchemeSettings(QString scheme, SEGINTERFACES *descriptor) override;
    void unbindSchemeSettings(SEGINTERFACES *descriptor, bool removeFile) override;
    void bindSchemeInstances(const QString &scheme, bool keepValues = false);
    void removeUnusedSchemeSettings();
    // scheme management
    bool confirmCloseScheme();
    bool closeSchemeWithConfirm();
    void resetToEmptyScheme();
    bool saveSchemeAs();
    bool saveUnderName(const QString &name);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

public:

    Ui_MainWindow ui;

signals:
    void loadingLib(QString path);
    void run();
    void stop();
    void changeGrid(int gx, int gy);
    void _timeCheck(qint64 ms);
    // core rows
    void sendPlugName(QString objectName, QString instanceName);
    void windowShowHideQStringBoolSignal(QString name, bool show);
    // The answer comes back through the bool pointer, so it reaches the emitter only when
    // receivers run during the emit, that is, with direct delivery.
    void isAnyPliginBusy(QString name, bool *busy);
    // Emitted with the current plug-in settings and programs directories when either of them
    // changes in the core settings.
    void newSettingsProgramsDir(QString pluginSettingsDir, QString programsDir);
    void busyPlugin(QString name, QString objectName, int state);
    void changeRunningNumber(bool running, uint count);
    void saveFileIfChanged(QString baseName);
    void normalModeStarted();
    void schemeOpened(QString name);

public slots:
    void clearUserMode() { userMode = false; }
    void updateScenes();
    void settingsClosed();
    // core rows
    void localMenuDebug(QString file);
    void localMenuRun(QString file);
    void editSetting(QString objectName, QString key);
    // settings copy and paste of block menus
    void copySettings(SEGINTERFACES *descriptor);
    void copySomeSettings(SEGINTERFACES *descriptor);
    void pasteSettings(SEGINTERFACES *descriptor);
    void exitRequested();
    void windowShowHideQStringBoolSlot(QString name, bool show);
    void moduleDeskHiden();
    void pluginBusy(QString name, QString objectName, int state);
    void turnSchemeOn(bool on);
    void cursorOverPlugManagerQString(QString name);
    void compilerErrorFound(bool failed);
    void schemeChanged(bool changed);
    void deliverSignal(const char *segname, uint instance, const char *method, QVariant value);
    void moveMeToScene(SEGINTERFACES *descriptor);
    void on_schemeRunHold_toggled(bool on);
    void _beep();
    SEGINTERFACES *getRyIfrForLib(QString name);
    bool wasRyLibLoaded(QString name, SEGINTERFACES *iface);
    void pluginDead(SEGINTERFACES *descriptor);
    void timeChecker(qint64 stamp);
    void runMenuSlot();
    bool canExit();
    void loadSchemesCombo(QString);
    void loadSchemesCombo();
    bool loadMainScene(QString name);
    void on_testLoad_clicked();
    bool on_saveScheme_clicked();
    void on_saveSchemeAs_clicked();
    void checkAndSave(QString name);
    void on_clearScheme_clicked();
    void on_deleteScheme_clicked();
    void _timeChecker();
    void sceneViewportChange(int);
    // Both variants forward to schemeChanged(bool). A clean state means not changed, so
    // schemeClean(true) calls schemeChanged(false).
    void schemeChanged() { schemeChanged(true); }
    void schemeClean(bool clean) { schemeChanged(!clean); }
    void writeLog(int n);
    void on_undo_clicked();
    void on_redo_clicked();
    void on_zoomIn_clicked();
    void on_zoomOut_clicked();
    void on_zoom11_clicked();
    void on_zoomToWin_clicked();
    void on_centerScene_clicked();
    void on_schemesCombo_currentIndexChanged(QString text);
    void on_splitter_splitterMoved(int pos, int index);
    void on_openPlugManager_clicked();
    void on_gridStepComboBox_currentIndexChanged(int index) { gridStepChosen(index); }
    bool disconnectUndoable(SEGINTERFACES *sender, const SOCKETINFO *signal, SEGINTERFACES *receiver,
                            const SOCKETINFO *slot)
    {
        // Forwards unchanged to the SchemeHost version, which this class lists among its public
        // slots.
        return SchemeHost::disconnectUndoable(sender, signal, receiver, slot);
    }

private slots:
    // Takes the core's settings list and returns it with the core's values declared. *message and
    // *key are set only when a directory is refused.
    SettingsList exchangeSettings(SettingsList list, QString *message, QString *key);
    void started();

private:
    void readCoreSettings();
    void acceptCoreDefaultsForRefusedDirectories(VariantSettings *settings);
    bool loadBlockPlugins();
    bool loadLanguageEngines();
    void loadModule(const QString &path);
    SettingsList exchangeBlockSettings(PluginInterface *block, const SEGINTERFACES *descriptor,
                                       VariantSettings *settings);
    void fillGridCombo();
    void reloadSchemesList();
    QObject *routeRunRequest(const QString &path, SEGINTERFACES *asking);
    // A waiting request to run or debug a program. requester is a QPointer, so it reads null if
    // that object is destroyed while the request waits.
    struct ProgramRequest {
        QString path;
        QPointer<QObject> requester;
        bool debug;
    };
    void serveProgramRequest(const ProgramRequest &request);
    void runProgramFor(const QString &path, QObject *requester);
    void debugProgramFor(const QString &path, QObject *requester);
    void joinBusyReports(SEGINTERFACES *tool);
    void closeEvent(QCloseEvent *event) override;
    void shutDown();
    void bindToScheme(const QString &scheme, SEGINTERFACES *descriptor, bool keepValues);
    void nameScheme(const QString &name);
    void rememberLastScheme(const QString &name);
    void stopTimedOut();
    void awaitAnswerBeforeTimeLimit();
    void watchDirectoriesWithoutScheme(const QStringList &directories);
    void writePendingSettings();

    QApplication *application;
    QFileSystemWatcher watcher;
    QUndoStack undoStack;
    InterfaceList *allInterfaces = nullptr;
    ConnectionRegistry *registry = nullptr;
    // Stays -1 while start-up runs and after it finishes normally; see startupFinished.
    int exitCode = -1;

    // start-up and run state
    bool userMode = false;
    bool settingsWait = false;
    bool loadingScheme = false;
    bool compileWaiting = false;
    bool compileFailed = false;
    SEGINTERFACES *runOwner = nullptr;
    int stopCount = 0;
    bool stopping = false;
    bool ended = false;
    bool runAfterLoad = false;
    int busyCount = 0;
    bool sceneUpdatePending = false;
    // 120000 ms is two minutes.
    int compileTimeLimitMs = 120000;
    bool compileWaitActive = false;
    QList<ProgramRequest> pendingRequests;
    QHash<QString, SEGINTERFACES *> libraryRegistry;

    // core settings
    uint doublePrecision = 2;
    QString currentSchemeName;
    QString programsDirectory;
    // Empty until exchangeSettings first stores it. While it is empty, a new value is taken
    // without moving any files.
    QString pluginSettingsDirectory;
    // A change takes effect only after a restart, as the warning in exchangeSettings tells the
    // user.
    QString pluginsCopiesDirectory;
    bool zoomByWheel = true;
    bool sceneAutoRun = false;
    bool animateExec = true;
    // The name of the national 8-bit codec, chosen by index in the core settings.
    QByteArray nationalCodec;
    // The grid step on each axis; currentGridStep reports gridX.
    int gridX = 20;
    int gridY = 20;
    QTransform viewMatrix;
    QString selectedSchemeName;

    // Reads null once the dialog is destroyed, so the window can tell whether a dialog still
    // exists.
    QPointer<SettingsDialog> settingsDialog;
    // Settings copied through a block menu. While this is empty, the "apply all copied" entry is
    // disabled.
    SettingsList copiedSettings;
    // Created by the first block menu and then reused, cleared each time.
    QMenu *localMenu = nullptr;
    // The block whose menu is open. As a QPointer, it reads null once the item is destroyed.
    QPointer<ConnectableItem> menuItem;
};
