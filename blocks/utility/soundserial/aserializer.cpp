/*
 * Runs the serialiser block: the tables below describe its pins and settings to the host, and the
 * slots drive one worker thread that turns each accepted block into single values. input copies a
 * block into the shared block member and starts the worker. The worker re-reads the on flag and
 * both settings at every step, so turnMeOn(false) cuts a pass short and then waits for it. stop
 * clears the flag, joins and deletes the worker, and reports the block dead.
 */
#include "aserializer.h"

#include "instancenames.h"

namespace {

// Each row names a pin; the third string uses Qt's SIGNAL/SLOT prefixes, 2 for a signal of this
// block and 1 for a slot.
SOCKETINFO rows[] = {
    {"Последовательный", "QString,QVariant", "2output(QString,QVariant)", 0, 0, 0},
    {"Блочный", "BufferedSignal*", "1input(BufferedSignal*)", 0, 0, 0},
    {"Обработка", "QString,QVariant", "2processing(QString,QVariant)", 0, 0, 0},
    {"Вкл/выкл", "QString,QVariant", "1turnMeOn(QString,QVariant)", 0, 0, 0},
    {nullptr, "editSetting(QString,QString)", "2editSetting(QString,QString)", 0, 0, 0},
    {nullptr, "IamBusyOrFreeOutQSstringQString", "2IamBusy(QString,QString,int)", 0, 1, 0},
    {nullptr, nullptr, "1pluginBusy(QString,QString,int)", 0, 0, 0},
};

// The 7 after rows is the row count above; the test checks it as descriptor.socketCount.
const SEGINTERFACES moduleDescriptor = {
    "Сериализатор", "soundserial", ":/soundserial/aserializer.png", "Обработка звука", nullptr, rows, 7, 0, 4,
    nullptr, WindowOnlyOnScheme | InvokableConstructor, nullptr, nullptr, nullptr, nullptr, "1run()", "1stop()",
    nullptr, nullptr, "Преобразует блочный сигнал в последовательность отдельных сэмплов", nullptr};

// The high word of the IEEE double 1000.0, kept as the copy's second attribute.
constexpr int thousandHighWord = 1083129856;

} // namespace

ASerializer::ASerializer()
    : PluginInterface(moduleDescriptor), block(0, 0, thousandHighWord, nullptr, QMetaType::Double, 1)
{
    qRegisterMetaType<BufferedSignal *>("BufferedSignal*");
    descriptor.object = this;
}

ASerializer::~ASerializer() { deleteWorker(); }

void ASerializer::makeWorker()
{
    if (thread)
        return;
    thread = new ProcessingThread(this);
    connect(thread, &QThread::finished, this, &ASerializer::threadFinished);
}

void ASerializer::deleteWorker()
{
    // Cleared before the wait so a running pass stops at its next frame instead of finishing the
    // block.
    on = false;
    if (!thread)
        return;
    thread->wait();
    delete thread;
    thread = nullptr;
}

void ASerializer::run()
{
    makeWorker();
    // Switches the block off only if it was on; after construction or stop the flag is already
    // false, so nothing is emitted.
    turnMeOn(false);
}

void ASerializer::turnMeOn(bool switchOn)
{
    // A repeated state emits nothing, so IamBusy fires once per real change.
    if (switchOn == on)
        return;
    on = switchOn;
    if (switchOn) {
        emit IamBusy(instanceName(&descriptor), tr("Работает "), 8);
        return;
    }
    // The worker sees the cleared flag and ends its pass; nothing is emitted after this returns.
    if (thread)
        thread->wait();
    emit IamBusy(instanceName(&descriptor), QString(), 0);
}

void ASerializer::turnMeOn(QString, QVariant switchOn) { turnMeOn(switchOn.toBool()); }

SettingsList ASerializer::exchangeSettings(SettingsList list, QString *, QString *)
{
    skipSamples = list.declare(QStringLiteral("skipsamples"), 100, Setting::Int, tr(".Пропускать сэмплы"),
                               QVariantList{0, 1000}, 1,
                               tr("Если число отлично от 0, то сериализатор будет\n"
                                  "пропускать указанное количество сэмплов.\n\n"
                                  "ВНИМАНИЕ! Здесь задается именно пропуск сэмплов\n"
                                  "но не каналов."))
                      .toUInt();
    channel = list.declare(QStringLiteral("getchannel"), 0, Setting::Int, tr(".Выдавать канал"),
                           QVariantList{0, 100}, 1,
                           tr("Если указанное число больше числа каналов\n"
                              "в сигнале, то сериализатор будет выдавать\n"
                              "все каналы один за другим как они записаны\n"
                              "в сэмпле. При этом на них не влияет настройка\n"
                              "пропуска сэмплов"))
                  .toUInt();
    return list;
}

void ASerializer::stop()
{
    turnMeOn(false);
    deleteWorker();
    emit pluginDead(&descriptor);
}

void ASerializer::itemDoubleClicked() { emit editSetting(instanceObjectName(&descriptor), QString()); }

void ASerializer::pluginBusy(QString, QString, int) {}

void ASerializer::input(BufferedSignal *signal)
{
    // Blocks that arrive while off, or null, are dropped with no processing signal.
    if (!on || !signal)
        return;
    block.copyFrom(*signal);
    emit processing(instanceObjectName(&descriptor), true);
    makeWorker();
    // QThread::start does nothing while the thread runs, so a block arriving mid-pass only
    // replaces the data; it still emits processing(true), and a single false follows when the pass
    // ends.
    thread->start(QThread::InheritPriority);
}

// finished is emitted in the worker thread and reaches this object through a queued connection, so
// processing(false) is emitted in this object's thread.
void ASerializer::threadFinished() { emit processing(instanceObjectName(&descriptor), false); }
