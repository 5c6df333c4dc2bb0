#pragma once
// The program-running block: one compiled Ry program in a scheme, run by the
// block's own run-only engine, with 16 outputs, 4 inputs and an on/off pin.

#include <QByteArray>
#include <QFileSystemWatcher>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QVariant>

#include <atomic>

#include "handover.h"
#include "plugincontract.h"

class InputThread;
class QTextCodec;

class RyControl : public QObject, public PluginInterface {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID VOREL_PLUGIN_IID)
    Q_INTERFACES(PluginInterface)

public:
    RyControl();
    ~RyControl() override;

    // Run thread: emits the cell's value on an output; false for a type that cannot leave.
    bool sendToOutput(int output, VALCELL *value);
    // The number of the output or input whose name is `name` (national 8-bit), -1 when none.
    int indexByName(const char *name, bool output) const;

    QString instanceName() const;
    QString programFileName() const;
    QString busyName() const;

signals:
    void localMenuEdit(QString instance);
    void localMenuDebug(QString program);
    void localMenuRun(QString program);
    void busyPlugin(QString name, QString text, int state);
    void startStopDebugger(QString program, bool on);
    void turnOnOffExtenders(bool on);
    void universalOut01(QString pin, QVariant value);
    void universalOut02(QString pin, QVariant value);
    void universalOut03(QString pin, QVariant value);
    void universalOut04(QString pin, QVariant value);
    void universalOut05(QString pin, QVariant value);
    void universalOut06(QString pin, QVariant value);
    void universalOut07(QString pin, QVariant value);
    void universalOut08(QString pin, QVariant value);
    void universalOut09(QString pin, QVariant value);
    void universalOut10(QString pin, QVariant value);
    void universalOut11(QString pin, QVariant value);
    void universalOut12(QString pin, QVariant value);
    void universalOut13(QString pin, QVariant value);
    void universalOut14(QString pin, QVariant value);
    void universalOut15(QString pin, QVariant value);
    void universalOut16(QString pin, QVariant value);
    void pluginDead(SEGINTERFACES *descriptor);
    void editSetting(QString instance, QString key);
    // Also declared with three and two arguments: sync false, change true.
    void changeVariant(QString key, QVariant value, bool sync = false, bool change = true);
    void schemeChanged(bool changed);

public slots:
    void turnMeOn(bool on);
    void on_localMenuEdit();
    void on_localMenuDebug();
    void on_localMenuRun();
    void onDebugRunQStringBool(QString program, bool running);
    void pluginBusy(QString name, QString text, int state);
    void stop();
    SettingsList exchangeSettings(SettingsList list, QString *message, QString *key) override;
    void directoryChanged(QString path);
    void directoryChanged();
    void bindToProject();
    void bindToSource();
    void bindToExecutable();
    void simpleRename();
    void setNameFromFile(QString path);
    void setName(QString name);
    void setSignalName(int output, QString name);
    void setSlotName(int input, QString name);
    void turnMeOn(QString pin, QVariant value);
    void debuggerWindowOpen(QString program, bool open);
    void itemDoubleClicked();
    void releaseSemaphores();
    void waiterWait();
    void slotWakeUp();
    void pause(int code);
    void initSemaphores();
    void onScene();
    void offScene();
    void universalIn01(QString pin, QVariant value);
    void universalIn02(QString pin, QVariant value);
    void universalIn03(QString pin, QVariant value);
    void universalIn04(QString pin, QVariant value);
    SEGINTERFACES *getRyInterfaces();

private:
    using Output = void (RyControl::*)(QString, QVariant);

    bool checkProgramFiles();
    bool runEntryReadsRun() const;
    // The user's stop: Hold, the on/off pin or the menu's stop entry.
    void askStop();
    void input(int number, const QString &pin, const QVariant &value);
    void startInput();
    void stopInput();
    void bindToFile(const char *caption, const char *filter);
    // The codec texts cross the program's edge with, both ways.
    QTextCodec *nationalCodec() const;
    void invokeOnItem(const char *method);
    // Makes the names and the codec the run thread reads agree with the settings.
    void publishNames();

    QString runningProcessor;
    QByteArray outputNames[RY_CONTROL_OUTPUTS];
    QByteArray inputNames[RY_CONTROL_INPUTS];
    Output outputSignals[RY_CONTROL_OUTPUTS];
    QByteArray programName8;
    QFileSystemWatcher watcher;
    ProgramHandOver handOver;
    InputThread *inputThread = nullptr;
    bool acceptingInput = false; // from a run's start report to its end report
    bool runRequested = false;   // Run chosen, the start report not yet here
    bool debuggerOpen = false;
    ControlLibraryEntries processorEntries, debuggerEntries;
    bool processorEntriesSaved = false, debuggerEntriesSaved = false;
    bool onScheme = false;
    bool turnOnlyFromSignal = false;
    bool switchedBySignal = false;

    // Read by the engine's run thread, written in the GUI thread.
    mutable QMutex publishedMutex;
    QString publishedPin;
    QStringList publishedOutputs, publishedInputs;
    std::atomic<QTextCodec *> publishedCodec{nullptr};
};
