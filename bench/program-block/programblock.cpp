// Values through a program-running block: input -> Ry echo program -> output,
// beside a bare cross-thread queued Qt call (main thread -> worker thread ->
// main thread) measured in the same run. Prints values per second for a burst
// and the round-trip latency (median, p99) of one value at a time, and checks
// that nothing is lost or reordered.

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdio>

#include "enginerig.h"

namespace {

// Counts what comes back and checks its order.
class Sink : public QObject {
    Q_OBJECT

public:
    // Number of values taken so far, which is also the value expected next.
    qint64 received = 0;
    qint64 outOfOrder = 0;
    // The count at which count() quits the loop; measure raises it for each latency round.
    qint64 wanted = 0;
    QEventLoop *loop = nullptr;

public slots:
    void take(QString, QVariant value) { count(value.toDouble()); }
    void takeNumber(double value) { count(value); }

private:
    // Values must return as 0, 1, 2, … so each value unequal to the count so far is out of order:
    // 0, 1, 3 marks 3. Quits the loop once wanted is reached, only when one is set.
    void count(double value)
    {
        if (value != double(received))
            ++outOfOrder;
        if (++received >= wanted && loop)
            loop->quit();
    }
};

// The reference: a worker thread that answers every call with a queued signal.
class Echo : public QObject {
    Q_OBJECT

signals:
    void answer(double value);

public slots:
    // Runs on the worker thread after moveToThread; the answer goes back queued to the main
    // thread.
    void ask(double value) { emit answer(value); }
};

struct Figures {
    double perSecond = 0;
    double medianUs = 0;
    double p99Us = 0;
    qint64 lost = 0;
    qint64 reordered = 0;
};

// Sends burst values at once, then latency values one at a time; send(i) feeds value i.
template <typename Send>
Figures measure(Sink &sink, Send send, int burst, int latencyRounds)
{
    Figures f;
    QEventLoop loop;
    // The sink points at this local loop only while measure runs; it is cleared before returning.
    sink.loop = &loop;
    sink.received = sink.outOfOrder = 0;
    sink.wanted = burst;
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < burst; ++i)
        send(i);
    // Quits the wait after 60 s if values stop coming; the shortfall is then counted as lost.
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    // Values may all be back already while being sent; exec would then wait for a quit that never
    // comes.
    if (sink.received < burst)
        loop.exec();
    // For example, 200,000 values in 1.6 s give 125,000 values per second.
    f.perSecond = burst / (clock.nsecsElapsed() / 1e9);
    f.lost = burst - sink.received;
    f.reordered = sink.outOfOrder;

    QList<double> rounds;
    // Latency rounds run only when the burst lost nothing; each raises wanted by one and waits for
    // that single value.
    for (int i = 0; i < latencyRounds && f.lost == 0; ++i) {
        sink.wanted = burst + i + 1;
        clock.restart();
        send(burst + i);
        if (sink.received < sink.wanted)
            loop.exec();
        rounds << clock.nsecsElapsed() / 1e3;
    }
    f.lost += burst + latencyRounds - sink.received;
    f.reordered = sink.outOfOrder;
    std::sort(rounds.begin(), rounds.end());
    if (!rounds.isEmpty()) {
        f.medianUs = rounds[rounds.size() / 2];
        // With 5,000 rounds the p99 index is min(4,999, 4,950) = 4,950; with one round both
        // figures use index 0.
        f.p99Us = rounds[std::min<qsizetype>(rounds.size() - 1, rounds.size() * 99 / 100)];
    }
    sink.loop = nullptr;
    return f;
}

void print(const char *name, const Figures &f)
{
    std::printf("%-34s %12.0f %12.1f %12.1f %8lld %10lld\n", name, f.perSecond, f.medianUs, f.p99Us,
                static_cast<long long>(f.lost), static_cast<long long>(f.reordered));
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Burst size and latency rounds come from the arguments, at least 1 each; a non-numeric
    // argument gives atoi 0 and so 1.
    const int burst = argc > 1 ? std::max(1, atoi(argv[1])) : 200000;
    const int latencyRounds = argc > 2 ? std::max(1, atoi(argv[2])) : 5000;

    EngineRig rig;
    // The echo program reads each input into v and sends it on k0, forever.
    if (!rig.load() || !rig.compile("float v;\nuint k0 0;\nloop { getinput v; send k0 v; };\n")) {
        std::fprintf(stderr, "cannot load the block and its engines\n");
        return 1;
    }
    // Turning the block on asks the runner, through this connection, to compile or execute its
    // program.
    QObject::connect(rig.block, SIGNAL(localMenuRun(QString)), rig.runner, SLOT(compileOrExecute(QString)));
    QMetaObject::invokeMethod(rig.block, "onScene");
    QMetaObject::invokeMethod(rig.block, "turnMeOn", Q_ARG(bool, true));
    // Gives the program 100 ms to start before checking that the runner is busy.
    QTest::qWait(100);
    if (!EngineRig::busy(rig.runner)) {
        std::fprintf(stderr, "the echo program did not start\n");
        return 1;
    }

    Sink blockSink;
    QObject::connect(rig.block, SIGNAL(universalOut01(QString,QVariant)), &blockSink, SLOT(take(QString,QVariant)));
    const QString pin = QStringLiteral("bench");
    // Values go in by a direct call from the main thread; answers come back on universalOut01.
    const Figures block = measure(blockSink, [&](int i) {
        QMetaObject::invokeMethod(rig.block, "universalIn01", Qt::DirectConnection, Q_ARG(QString, pin),
                                  Q_ARG(QVariant, QVariant(double(i))));
    }, burst, latencyRounds);
    // The block is switched off before the reference is measured.
    QMetaObject::invokeMethod(rig.block, "turnMeOn", Q_ARG(bool, false));

    QThread worker;
    Echo echo;
    echo.moveToThread(&worker);
    worker.start();
    Sink qtSink;
    // The answer emitted on the worker thread is queued to the main thread, whose loop measure
    // runs.
    QObject::connect(&echo, &Echo::answer, &qtSink, &Sink::takeNumber, Qt::QueuedConnection);
    const Figures queued = measure(qtSink, [&](int i) {
        QMetaObject::invokeMethod(&echo, "ask", Qt::QueuedConnection, Q_ARG(double, double(i)));
    }, burst, latencyRounds);
    worker.quit();
    worker.wait();

    std::printf("%d values in a burst, then %d one at a time\n", burst, latencyRounds);
    std::printf("%-34s %12s %12s %12s %8s %10s\n", "path", "values/s", "median us", "p99 us", "lost", "reordered");
    print("input -> Ry echo -> output", block);
    print("bare queued call, there and back", queued);
    std::printf("target: at least 100000 values/s, p99 under 1000 us, nothing lost or reordered\n");
    QTest::qWait(200);
    // The exit status depends only on the block's figures.
    return block.lost || block.reordered ? 1 : 0;
}

#include "programblock.moc"
