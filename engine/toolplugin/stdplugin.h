#pragma once
// The tool object of an engine module. One source, two builds: with the
// compiler (compile and save, tables and tool tips for the editors) and
// run-only (RY_NO_COMPILER: runs program files inside a scheme).

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

#include "plugincontract.h"
#include "ry/records.h"

class QApplication;
class QTimer;
class RunThread;
class dllLoading;

class main_stdplugin : public QObject, public RY_QEL_interface {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID VOREL_TOOL_IID)
    Q_INTERFACES(RY_QEL_interface)

public:
    main_stdplugin();
    ~main_stdplugin() override;

    SEGINTERFACES *initPlugin(QApplication *app, QObject *hostWindow, InterfaceList *allInterfaces,
                              SEGINTERFACES *owner, QString *pluginSettingsDir, QString *programsDir,
                              QString *pluginsCopiesDir) override;

    // Called by the engine (on the run thread) for every text it prints.
    void engineOutput(const char *text);

signals:
#ifdef RY_NO_COMPILER
    void runtimeErrorMessage(QString text, unsigned int code, char **messages);
    void programNormalMessage(QString text);
#else
    void compileErrorMessage(QString text);
    void tablesAnswer(ARRAY *operations, ARRAY *literals);
    void operToolTipAnswer(QString text);
#endif
    void pluginDead(SEGINTERFACES *descriptor);
    void IamBusy(QString name, QString text, int state);

public slots:
#ifndef RY_NO_COMPILER
    void tablesRequest();
    void operToolTipRequest(QString name);
#endif
    void threadFinished();
    void compileOrExecute(QString path);
    void stop();
    bool isCompilerBusy();
    void pluginBusy(QString name, QString text, int state);
    SEGINTERFACES *getRyInterfaces();
    void newSettingsProgramsDir(QString settingsDir, QString programsDir);

private:
    void refuseWhileBusy(const QString &path);
    QString busyText(const QString &path) const;
    QString programOutputText(const char *text) const;
    void unloadEngine();

    SEGINTERFACES *owner = nullptr;
    bool busy = false;
    int stopsRequested = 0;
    bool unloaded = false;
    RunThread *thread = nullptr;
    QByteArray path;
    QApplication *app = nullptr;
    dllLoading *loader = nullptr;
    QString pluginSettingsDirectory;
    QString programsDirectory;
    QTimer *stopRepeater = nullptr;
    char *arguments[6] = {};
};

// The module's descriptor, with its rows.
SEGINTERFACES &engineDescriptor();
