// The sample serialiser module as the host loads it: which frames and channels
// come out, in which type, and how switching off waits for a running pass.

#include <QPluginLoader>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "bufferedsignal.h"
#include "plugincontract.h"

namespace {

// Receives in the GUI thread, as scheme blocks do.
class Collector : public QObject {
    Q_OBJECT
public:
    // Values in arrival order, after queued delivery from the worker.
    QVariantList values;
    QList<bool> processing;
public slots:
    void output(QString, QVariant value) { values << value; }
    void busy(QString, QVariant running) { processing << running.toBool(); }
};

// Element (f, c) holds f * 10 + c in the block's type.
std::unique_ptr<BufferedSignal> samples(QMetaType::Type type, int frames, int channels)
{
    // frames frames of channels channels, all in the given type.
    auto block = std::make_unique<BufferedSignal>(frames, 0, 0, nullptr, type, channels);
    for (int f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c) {
            const int v = f * 10 + c;
            // Each value matches the block's type exactly, so the emitted type can be checked
            // against it.
            block->writeValue(type == QMetaType::Int ? QVariant(v) : type == QMetaType::UInt ? QVariant(uint(v))
                                                                                             : QVariant(double(v)),
                              uint(f), uint(c));
        }
    return block;
}

// Joined directly, it runs in the worker's thread and holds the worker inside
// its pass at the first value: until the switch-off is about to be asked, then
// until released or for a second. A switch-off that waits for the worker
// returns after that second; one that does not returns with the worker held.
class PassHolder : public QObject {
    Q_OBJECT
public:
    QSemaphore entered, asked, released;
public slots:
    void output(QString, QVariant)
    {
        // Only the first value is held; later values pass straight through.
        if (held)
            return;
        held = true;
        entered.release();
        // Waits up to 20 s for the test to signal the switch-off, then holds up to 1 s more unless
        // released.
        if (asked.tryAcquire(1, 20000))
            released.tryAcquire(1, 1000);
    }

private:
    bool held = false;
};

// Only the two keys the serialiser declares; the labels are left empty.
SettingsList serialiserSettings(int skip, int channel)
{
    SettingsList list;
    list.declare("skipsamples", skip, Setting::Int, "");
    list.declare("getchannel", channel, Setting::Int, "");
    return list;
}

} // namespace

class TstSoundSerial : public QObject {
    Q_OBJECT

    QPluginLoader loader{QStringLiteral(VOREL_APP_DIR "/plugins/soundserial.so")};
    QObject *serialiser = nullptr;
    PluginInterface *block = nullptr;
    std::unique_ptr<Collector> sink;

    void feed(BufferedSignal *signal)
    {
        // The serialiser lives in this thread, so invokeMethod calls input directly and returns
        // after it ran.
        QMetaObject::invokeMethod(serialiser, "input", Q_ARG(BufferedSignal *, signal));
    }
    void switchOn(bool on) { QMetaObject::invokeMethod(serialiser, "turnMeOn", Q_ARG(bool, on)); }

private slots:
    void initTestCase()
    {
        QVERIFY2(loader.load(), qPrintable(loader.errorString()));
        serialiser = loader.instance()->metaObject()->newInstance();
        block = qobject_cast<PluginInterface *>(serialiser);
        QVERIFY(block);
        // Instance 2 gives the names the cases expect, such as soundserial.2.
        block->descriptor.instance = 2;
        QCOMPARE(block->descriptor.socketCount, 7u);
        QVERIFY(!QImage(block->descriptor.iconPath).isNull());
        // Creates the worker; later cases rely on it existing.
        QMetaObject::invokeMethod(serialiser, "run");
    }

    void init()
    {
        // A new collector per case; the old one's connections go when it is destroyed.
        sink = std::make_unique<Collector>();
        connect(serialiser, SIGNAL(output(QString,QVariant)), sink.get(), SLOT(output(QString,QVariant)));
        connect(serialiser, SIGNAL(processing(QString,QVariant)), sink.get(), SLOT(busy(QString,QVariant)));
    }

    // Each case starts with the block off; switching off also waits for any running pass.
    void cleanup() { switchOn(false); }

    void framesAndChannels_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("frames");
        QTest::addColumn<int>("channels");
        QTest::addColumn<int>("skip");
        QTest::addColumn<int>("channel");
        QTest::addColumn<QVariantList>("values");
        QVariantList channel0, both;
        // Step 101 (skip 100 plus one) over 1000 frames keeps frames 0, 101, …, 909; frame 101
        // channel 0 holds 1010.
        for (int f = 0; f < 1000; f += 101) {
            channel0 << double(f * 10);
            both << double(f * 10) << double(f * 10 + 1);
        }
        QTest::newRow("one channel, skip 100") << int(QMetaType::Double) << 1000 << 2 << 100 << 0 << channel0;
        QTest::newRow("channel past count: all") << int(QMetaType::Double) << 1000 << 2 << 100 << 5 << both;
        QTest::newRow("channel equal to count: all") << int(QMetaType::Double) << 1000 << 2 << 100 << 2 << both;
        // Three frames, step 1, channel 2 of 3 gives 2, 12, 22.
        QTest::newRow("last channel") << int(QMetaType::UInt) << 3 << 3 << 0 << 2
                                      << QVariantList{2u, 12u, 22u};
        QTest::newRow("int, 4 frames, every frame") << int(QMetaType::Int) << 4 << 1 << 0 << 0
                                                    << QVariantList{0, 10, 20, 30};
        // 50 frames with step 101 keep frame 0 only.
        QTest::newRow("fewer frames than the step") << int(QMetaType::Int) << 50 << 1 << 100 << 0 << QVariantList{0};
        // Step 1001 over 2500 frames keeps frames 0, 1001 and 2002.
        QTest::newRow("skip 1000") << int(QMetaType::Int) << 2500 << 1 << 1000 << 0 << QVariantList{0, 10010, 20020};
    }

    void framesAndChannels()
    {
        QFETCH(int, type);
        QFETCH(int, frames);
        QFETCH(int, channels);
        QFETCH(int, skip);
        QFETCH(int, channel);
        QFETCH(QVariantList, values);
        block->exchangeSettings(serialiserSettings(skip, channel), nullptr, nullptr);
        QSignalSpy busy(serialiser, SIGNAL(IamBusy(QString,QString,int)));
        switchOn(true);
        // Exactly one notice, since cleanup left the block off.
        QCOMPARE(busy.size(), 1);
        QCOMPARE(busy[0], (QVariantList{"soundserial.2", "Работает ", 8}));
        auto input = samples(QMetaType::Type(type), frames, channels);
        feed(input.get());
        // Freed before the pass ends, which only works if the block is copied on input.
        input.reset(); // the serialiser works on its own copy
        // Waits for the queued processing(false) that marks the end of the pass.
        QTRY_COMPARE(sink->processing, (QList<bool>{true, false}));
        QCOMPARE(sink->values, values);
        for (const QVariant &v : sink->values)
            QCOMPARE(v.typeId(), type);
    }

    void offDropsBlocks()
    {
        block->exchangeSettings(serialiserSettings(0, 0), nullptr, nullptr);
        auto input = samples(QMetaType::Int, 10, 1);
        feed(input.get());
        // Gives any queued signal time to arrive before checking that none came.
        QTest::qWait(20);
        QVERIFY(sink->processing.isEmpty());
        QVERIFY(sink->values.isEmpty());
    }

    // A block that arrives during a pass replaces the data, not the pass's type.
    void typeOfPassStays()
    {
        block->exchangeSettings(serialiserSettings(0, 0), nullptr, nullptr);
        switchOn(true);
        BufferedSignal sevens(200000, 0, 0, nullptr, QMetaType::Int, 1);
        for (uint f = 0; f < 200000; ++f)
            sevens.writeValue(7, f, 0);
        BufferedSignal doubles(150000, 0, 0, nullptr, QMetaType::Double, 1);
        for (uint f = 0; f < 150000; ++f)
            doubles.writeValue(-2.7, f, 0);
        feed(&sevens);
        // The first value arriving shows the 200000-frame pass is running before the second block
        // goes in.
        while (sink->values.isEmpty()) // the pass has begun
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        feed(&doubles);
        // One true per accepted feed and one false, because the second start did nothing while the
        // pass ran.
        QTRY_COMPARE_WITH_TIMEOUT(sink->processing, (QList<bool>{true, true, false}), 20000);
        // The count comes from the first block, which the pass fixed at its start.
        QCOMPARE(sink->values.size(), 200000);
        for (const QVariant &v : sink->values) {
            QCOMPARE(v.typeId(), int(QMetaType::Int));
            // 7 from before the replacement, -2 from -2.7 truncated by the Int pass, 0 for frames
            // past the new 150000.
            QVERIFY(v.toInt() == 7 || v.toInt() == -2 || v.toInt() == 0);
        }
        QCOMPARE(sink->values.last().toInt(), 0); // beyond the new data
        QVERIFY(sink->values.contains(QVariant(-2)));
    }

    void switchOffWaitsForPass()
    {
        block->exchangeSettings(serialiserSettings(0, 0), nullptr, nullptr);
        switchOn(true);
        auto input = samples(QMetaType::Double, 300000, 1);
        feed(input.get());
        // Lets the pass start so the switch-off lands mid-pass.
        QTest::qWait(5);
        QSignalSpy busy(serialiser, SIGNAL(IamBusy(QString,QString,int)));
        switchOn(false);
        QCOMPARE(busy.size(), 1);
        QCOMPARE(busy[0], (QVariantList{"soundserial.2", QString(), 0}));
        QTRY_COMPARE(sink->processing, (QList<bool>{true, false}));
        const qsizetype emitted = sink->values.size();
        // Fewer than all frames came out, so the pass ended early.
        QVERIFY(emitted < 300000);
        QTest::qWait(20);
        // The count stays the same after 20 ms, so the worker emitted nothing more after
        // switch-off returned.
        QCOMPARE(sink->values.size(), emitted); // nothing after the switch-off returned
        for (qsizetype i = 0; i < emitted; ++i)
            QCOMPARE(sink->values[i].toDouble(), double(i * 10)); // in order
    }

    // The switch-off returns only when the worker's pass has ended: the worker
    // is held inside its pass while the switch-off is asked.
    void switchOffReturnsAfterTheWorker()
    {
        block->exchangeSettings(serialiserSettings(0, 0), nullptr, nullptr);
        PassHolder holder;
        // A direct connection runs the holder's slot in the worker thread, which blocks the pass
        // inside output.
        connect(serialiser, SIGNAL(output(QString,QVariant)), &holder, SLOT(output(QString,QVariant)),
                Qt::DirectConnection);
        switchOn(true);
        auto input = samples(QMetaType::Double, 10, 1);
        feed(input.get());
        // Found as a child because the worker thread's parent is the serialiser.
        auto *worker = serialiser->findChild<QThread *>();
        QVERIFY(worker);
        // Frees the holder and joins the worker even if a check fails, so no blocked thread is
        // left behind.
        const auto letGo = qScopeGuard([&] {
            holder.asked.release();
            holder.released.release();
            worker->wait();
        });
        QVERIFY(holder.entered.tryAcquire(1, 20000));
        QVERIFY(worker->isRunning());
        // Lets the holder start its one-second hold just before the switch-off.
        holder.asked.release();
        switchOn(false);
        // A switch-off that waits returns only after the hold ends; one that does not would find
        // the worker still running.
        QVERIFY2(!worker->isRunning(), "the switch-off returned while the worker was inside its pass");
    }

    void stopEndsWorker()
    {
        QSignalSpy dead(serialiser, SIGNAL(pluginDead(SEGINTERFACES*)));
        switchOn(true);
        QMetaObject::invokeMethod(serialiser, "stop");
        QCOMPARE(dead.size(), 1);
        // The signal carries the block's own descriptor.
        QCOMPARE(dead[0][0].value<SEGINTERFACES *>(), &block->descriptor);
        // stop deleted the worker, so run makes a fresh one.
        QMetaObject::invokeMethod(serialiser, "run"); // back to a working block for later cases
    }
};

QTEST_MAIN(TstSoundSerial)
#include "tst_soundserial.moc"
