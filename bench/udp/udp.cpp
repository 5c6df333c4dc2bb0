// Datagrams per second from one UDP link block to another on loopback, beside a
// plain QUdpSocket pair in the same run, and the highest paced rate without loss.
// The sender runs on its own thread; the receiver in the main event loop, as in
// the program. usage: bench_udp [datagrams]

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QNetworkDatagram>
#include <QPluginLoader>
#include <QThread>
#include <QUdpSocket>
#include <atomic>
#include <cstdio>
#include <functional>

#include "datagramcodec.h"
#include "plugincontract.h"

namespace {

const QHostAddress loopback(QHostAddress::LocalHost);
std::atomic<qint64> received{0};

quint16 freePort()
{
    QUdpSocket probe;
    probe.bind(loopback, 0);
    return probe.localPort();
}

// Counts what reaches the receiving side.
class Counter : public QObject {
    Q_OBJECT
public slots:
    void value(QString, QVariant) { ++received; }
};

// Hands values to the sending link through a connection, as a block on the
// scheme does.
class Source : public QObject {
    Q_OBJECT
signals:
    void value(QString pin, QVariant value);
};

// One way of sending and receiving: the two links, or two plain sockets.
struct Pair {
    QObject *sender;                // lives on the sender thread while it sends
    std::function<void(int)> send;
};

// Runs send(i) for i < count on a thread: paced at rate per second, or, with rate
// 0, as fast as a window of datagrams in flight allows. Returns seconds until
// every datagram arrived or nothing more came for 200 ms.
double runSender(const Pair &pair, qint64 count, double rate, qint64 *arrived)
{
    received = 0;
    std::atomic<bool> done{false};
    QThread *main = QThread::currentThread();
    QThread *sender = QThread::create([&] {
        QElapsedTimer clock;
        clock.start();
        for (qint64 i = 0; i < count; ++i) {
            if (rate > 0) {
                const qint64 due = qint64(double(i) * 1e9 / rate);
                while (clock.nsecsElapsed() < due) {
                }
            } else {
                while (i - received.load() > 256)
                    QThread::yieldCurrentThread();
            }
            pair.send(int(i));
        }
        pair.sender->moveToThread(main);
        done = true;
    });
    pair.sender->moveToThread(sender);
    QElapsedTimer timer;
    timer.start();
    sender->start();
    qint64 last = -1;
    QElapsedTimer quiet;
    quiet.start();
    while (received < count) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (received != last) {
            last = received;
            quiet.restart();
        } else if (done && quiet.elapsed() > 200) {
            break;
        }
    }
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    sender->wait();
    delete sender;
    *arrived = received;
    return seconds;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const qint64 count = argc > 1 ? QByteArray(argv[1]).toLongLong() : 200000;
    const QByteArray only = argc > 2 ? QByteArray(argv[2]) : QByteArray();

    QPluginLoader loader(QStringLiteral(VOREL_APP_DIR "/plugins/udplink.so"));
    if (!loader.load()) {
        std::fprintf(stderr, "%s\n", qPrintable(loader.errorString()));
        return 1;
    }
    QObject *from = loader.instance()->metaObject()->newInstance();
    QObject *to = loader.instance()->metaObject()->newInstance();
    const quint16 fromPort = freePort(), toPort = freePort();
    const auto configure = [](QObject *link, quint16 target, quint16 own) {
        SettingsList list;
        list.declare("IPaddress", "127.0.0.1", Setting::IpAddress, "");
        list.declare("IPport", target, Setting::Int, "");
        list.declare("myIPport", own, Setting::Int, "");
        qobject_cast<PluginInterface *>(link)->exchangeSettings(list, nullptr, nullptr);
    };
    configure(from, toPort, fromPort);
    configure(to, fromPort, toPort);
    Counter counter;
    QObject::connect(to, SIGNAL(dataIn(QString,QVariant)), &counter, SLOT(value(QString,QVariant)));
    Source source;
    QObject::connect(&source, SIGNAL(value(QString,QVariant)), from, SLOT(dataOut(QString,QVariant)));
    const QString pin = QStringLiteral("bench.0");
    const Pair links{from, [&source, &pin](int i) { emit source.value(pin, QVariant(i)); }};

    // The plain pair sends the same bytes and decodes what it receives.
    QUdpSocket rawFrom, rawTo;
    rawTo.bind(loopback, freePort());
    QObject::connect(&rawTo, &QUdpSocket::readyRead, [&rawTo] {
        while (rawTo.hasPendingDatagrams())
            if (decodeDatagram(rawTo.receiveDatagram().data()).isValid())
                ++received;
    });
    const quint16 rawPort = rawTo.localPort();
    const Pair raw{&rawFrom, [&rawFrom, rawPort](int i) {
                       QByteArray bytes;
                       encodeDatagram(i, &bytes);
                       rawFrom.writeDatagram(bytes, loopback, rawPort);
                   }};

    std::printf("UDP link to UDP link on 127.0.0.1, %lld datagrams of one int each\n", count);
    qint64 arrived = 0;
    double best[2] = {0, 0};
    for (int round = 0; round < 3; ++round) {
        const Pair *pairs[2] = {&links, &raw};
        for (int p = 0; p < 2; ++p) {
            if (!only.isEmpty() && only != (p == 0 ? "link" : "plain"))
                continue;
            const double s = runSender(*pairs[p], count, 0, &arrived);
            best[p] = qMax(best[p], double(arrived) / s);
        }
    }
    if (only != "plain")
        std::printf("  link pair:  %9.0f datagrams/s (best of 3)\n", best[0]);
    if (only != "link")
        std::printf("  plain pair: %9.0f datagrams/s (best of 3)\n", best[1]);
    if (!only.isEmpty())
        return 0;
    std::printf("  link / plain: %.2f   (target at least 0.90)\n", best[0] / best[1]);

    std::printf("Paced sending for one second, link to link:\n");
    double highest = 0;
    for (double rate : {25000.0, 50000.0, 75000.0, 100000.0, 150000.0, 200000.0}) {
        const qint64 n = qint64(rate);
        runSender(links, n, rate, &arrived);
        std::printf("  %7.0f/s: %lld of %lld arrived%s\n", rate, arrived, n, arrived == n ? "" : "  (loss)");
        if (arrived != n)
            break;
        highest = rate;
    }
    std::printf("  highest loss-free rate: %.0f datagrams/s (target: no loss at 50000)\n", highest);
    return 0;
}

#include "udp.moc"
