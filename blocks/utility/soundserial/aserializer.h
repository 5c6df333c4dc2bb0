#pragma once
// The sample serialiser: cuts a block of interleaved samples into single values,
// one channel or all channels of every kept frame, on a worker thread.

#include <QObject>
#include <QThread>
#include <QVariant>
#include <atomic>

#include "bufferedsignal.h"
#include "plugincontract.h"

class ProcessingThread;

class ASerializer : public QObject, public PluginInterface {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID VOREL_PLUGIN_IID)
    Q_INTERFACES(PluginInterface)

public:
    Q_INVOKABLE ASerializer();
    ~ASerializer() override;

signals:
    void output(QString pin, QVariant value);
    void processing(QString pin, QVariant running);
    void changeVariant(QString key, QVariant value, bool sync = false, bool change = true);
    void pluginDead(SEGINTERFACES *descriptor);
    void IamBusy(QString name, QString text, int state);
    void editSetting(QString pin, QString key);

public slots:
    void turnMeOn(bool on);
    void turnMeOn(QString sender, QVariant on);
    SettingsList exchangeSettings(SettingsList list, QString *message, QString *key) override;
    void stop();
    void run();
    void itemDoubleClicked();
    void pluginBusy(QString name, QString text, int state);
    void input(BufferedSignal *signal);
    void threadFinished();

private:
    friend class ProcessingThread;
    void makeWorker();
    void deleteWorker();

    // Read by the worker while the GUI thread may change them.
    std::atomic<bool> on{false};
    BufferedSignal block;
    ProcessingThread *thread = nullptr;
    std::atomic<unsigned> skipSamples{100};
    std::atomic<unsigned> channel{0};
};

class ProcessingThread : public QThread {
public:
    explicit ProcessingThread(ASerializer *owner) : QThread(owner), owner(owner) {}
    ~ProcessingThread() override;

protected:
    void run() override;

private:
    ASerializer *owner;
};
