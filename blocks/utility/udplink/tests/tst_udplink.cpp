// The UDP link module on loopback: links exchange values both ways, the wire
// bytes match the peers' format, and hostile datagrams decode to nothing.

#include <QNetworkDatagram>
#include <QPluginLoader>
#include <QSignalSpy>
#include <QTest>
#include <QUdpSocket>
#include <limits>

#include "plugincontract.h"

namespace {

// Every socket in these tests binds and sends on this address, so no datagram leaves the host.
const QHostAddress loopback(QHostAddress::LocalHost);

// A port the system has just given out, free again for the test to use.
quint16 freePort()
{
    // Binding to port 0 lets the system pick a port; the probe closes when the function returns,
    // so the number it reports can then be bound by a link.
    QUdpSocket probe;
    probe.bind(loopback, 0);
    return probe.localPort();
}

// Declares the three keys that UDPlink::exchangeSettings reads: the target address, the target
// port and the receive port.
SettingsList linkSettings(quint16 target, quint16 receive, const QString &address = "127.0.0.1")
{
    SettingsList list;
    list.declare("IPaddress", address, Setting::IpAddress, "");
    list.declare("IPport", target, Setting::Int, "");
    list.declare("myIPport", receive, Setting::Int, "");
    return list;
}

// Test datagrams are written as hex text and turned into raw bytes here.
QByteArray hex(const char *text) { return QByteArray::fromHex(text); }

// Counts every message that reaches countMessages while it is the installed handler;
// hostileDatagrams resets it to zero before each row.
int loggedMessages = 0;
void countMessages(QtMsgType, const QMessageLogContext &, const QString &) { ++loggedMessages; }

} // namespace

// Loads the plugin once and makes two links aimed at each other's receive port. Each test that
// reconfigures a link puts it back to this pairing at its end, so later tests find the pair as
// initTestCase left it.
class TstUdpLink : public QObject {
    Q_OBJECT

    QPluginLoader loader{QStringLiteral(VOREL_APP_DIR "/plugins/udplink.so")};
    // Two separate link objects, each with its own socket; `first` keeps instance 0 and `second`
    // gets instance 1.
    QObject *first = nullptr;
    QObject *second = nullptr;
    quint16 firstPort = 0;
    quint16 secondPort = 0;

    // Goes through exchangeSettings, which in UDPlink aborts the socket and binds it again to
    // `receive`; the message and key pointers are passed as null.
    static void configure(QObject *link, quint16 target, quint16 receive, const QString &address = "127.0.0.1")
    {
        qobject_cast<PluginInterface *>(link)->exchangeSettings(linkSettings(target, receive, address), nullptr,
                                                                nullptr);
    }
    // Calls dataOut by name; UDPlink::dataOut ignores the pin-name argument and encodes only
    // `value`.
    static void send(QObject *link, const QVariant &value)
    {
        QMetaObject::invokeMethod(link, "dataOut", Q_ARG(QString, "Ползунок.0"), Q_ARG(QVariant, value));
    }

private slots:
    // Creating the links through the meta-object works because the UDPlink constructor is
    // Q_INVOKABLE.
    void initTestCase()
    {
        QVERIFY2(loader.load(), qPrintable(loader.errorString()));
        first = loader.instance()->metaObject()->newInstance();
        second = loader.instance()->metaObject()->newInstance();
        QVERIFY(first && second);
        // Instance 1 makes `second` report values under a name ending in ".1", which roundTrip
        // checks; pinName rebuilds the name whenever the instance changes.
        qobject_cast<PluginInterface *>(second)->descriptor.instance = 1;
        firstPort = freePort();
        secondPort = freePort();
        // Cross-wired: each link sends to the other's receive port and listens on its own.
        configure(first, secondPort, firstPort);
        configure(second, firstPort, secondPort);
    }

    // One row per type the link carries; the uint64 row uses the largest value, and the double row
    // uses a sum whose low bits would show any loss of precision.
    void roundTrip_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::newRow("bool") << QVariant(true);
        QTest::newRow("int") << QVariant(-123456);
        QTest::newRow("uint") << QVariant(4000000000u);
        QTest::newRow("int64") << QVariant(qint64(-1) << 40);
        QTest::newRow("uint64") << QVariant(std::numeric_limits<quint64>::max());
        QTest::newRow("double bits") << QVariant(0.1 + 0.2);
        QTest::newRow("float") << QVariant(1.5f);
        QTest::newRow("character") << QVariant(QChar(0x0416));
        QTest::newRow("text") << QVariant(QString("Привет, мир ✓"));
        QTest::newRow("empty text") << QVariant(QString(""));
        QTest::newRow("bytes") << QVariant(QByteArray("\x00\x01\xff", 3));
        // Type, null flag and length take 9 of the 65507 bytes an IPv4 datagram holds.
        QTest::newRow("largest datagram") << QVariant(QByteArray(65507 - 9, '\x5a'));
    }

    // Both directions, one link to the other.
    void roundTrip()
    {
        // The spies exist before anything is sent, so no signal can be missed; QTRY_COMPARE runs
        // the event loop until readyRead has been handled.
        QFETCH(QVariant, value);
        QSignalSpy atSecond(second, SIGNAL(dataIn(QString,QVariant)));
        QSignalSpy atFirst(first, SIGNAL(dataIn(QString,QVariant)));
        send(first, value);
        send(second, value);
        QTRY_COMPARE(atSecond.size(), 1);
        QTRY_COMPARE(atFirst.size(), 1);
        // The name comes from the receiving link: `first` sends to `second`, so `second` reports
        // ".1".
        QCOMPARE(atSecond[0][0].toString(), "UDP-сокет.1");
        QCOMPARE(atFirst[0][0].toString(), "UDP-сокет.0");
        for (const QVariant &got : {atSecond[0][1], atFirst[0][1]}) {
            // The type is checked apart from the value, because QVariant equality alone can find
            // numbers of different types equal.
            QCOMPARE(got.typeId(), value.typeId());
            QCOMPARE(got, value);
        }
    }

    // Each row pairs a value with the exact datagram expected for it, written as hex.
    void wireBytes_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("bool") << QVariant(true) << hex("000000010001");
        QTest::newRow("int") << QVariant(5) << hex("000000020000000005");
        QTest::newRow("uint") << QVariant(0xfffffffeu) << hex("0000000300fffffffe");
        QTest::newRow("int64") << QVariant(qint64(-2)) << hex("0000000400fffffffffffffffe");
        QTest::newRow("double") << QVariant(0.5) << hex("00000006003fe0000000000000");
        QTest::newRow("float as double") << QVariant(1.5f) << hex("00000087003ff8000000000000");
        QTest::newRow("text") << QVariant(QString("Ая")) << hex("0000000a00000000040410044f");
        QTest::newRow("bytes") << QVariant(QByteArray("ab")) << hex("0000000c00000000026162");
    }

    // The exact datagram both ways, against a plain socket.
    void wireBytes()
    {
        QFETCH(QVariant, value);
        QFETCH(QByteArray, bytes);
        QUdpSocket raw;
        QVERIFY(raw.bind(loopback, 0));
        // For this row only, `first` sends to the raw socket; its receive port stays the same, so
        // the raw socket can also send it the expected bytes.
        configure(first, raw.localPort(), firstPort);
        send(first, value);
        QTRY_VERIFY(raw.hasPendingDatagrams());
        // Comparing hex text makes any mismatch readable in the test output.
        QCOMPARE(raw.receiveDatagram().data().toHex(), bytes.toHex());

        QSignalSpy received(first, SIGNAL(dataIn(QString,QVariant)));
        raw.writeDatagram(bytes, loopback, firstPort);
        QTRY_COMPARE(received.size(), 1);
        QCOMPARE(received[0][1], value);
        // Aims `first` back at `second`.
        configure(first, secondPort, firstPort);
    }

    // Each row gives an incoming datagram, the type and null flag it should decode to, and the
    // bytes produced when that value is sent on. Where `sentBack` differs from `bytes`, the
    // decoder accepted the input but the value it built is written in another form.
    void edgeDatagrams_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("isNull");
        QTest::addColumn<QByteArray>("sentBack");
        QTest::newRow("null flag") << hex("000000020100000005") << int(QMetaType::Int) << true
                                   << hex("000000020100000005");
        QTest::newRow("null flag 2") << hex("000000020200000005") << int(QMetaType::Int) << false
                                     << hex("000000020000000005");
        QTest::newRow("bool 2") << hex("000000010002") << int(QMetaType::Bool) << false << hex("000000010001");
        QTest::newRow("null text") << hex("0000000a00ffffffff") << int(QMetaType::QString) << false
                                   << hex("0000000a00ffffffff");
        QTest::newRow("empty text") << hex("0000000a0000000000") << int(QMetaType::QString) << false
                                    << hex("0000000a0000000000");
        QTest::newRow("null text, null flag") << hex("0000000a01ffffffff") << int(QMetaType::QString) << true
                                              << hex("0000000a01ffffffff");
        QTest::newRow("null bytes") << hex("0000000c00ffffffff") << int(QMetaType::QByteArray) << false
                                    << hex("0000000c00ffffffff");
        QTest::newRow("empty bytes") << hex("0000000c0000000000") << int(QMetaType::QByteArray) << false
                                     << hex("0000000c0000000000");
        QTest::newRow("signalling NaN") << hex("0000000600fff0000000000001") << int(QMetaType::Double) << false
                                        << hex("0000000600fff0000000000001");
        QTest::newRow("float NaN payload") << hex("00000087007ff0000000000001") << int(QMetaType::Float) << false
                                           << hex("00000087007ff8000000000000");
        QTest::newRow("char") << hex("0000008300ff") << int(QMetaType::Char) << false << hex("0000008300ff");
        QTest::newRow("character") << hex("0000000700d7ff") << int(QMetaType::QChar) << false
                                   << hex("0000000700d7ff");
        QTest::newRow("unpaired surrogate") << hex("0000000a0000000004d8000041") << int(QMetaType::QString) << false
                                            << hex("0000000a0000000004d8000041");
        QTest::newRow("uint64") << hex("0000000500ffffffffffffff01") << int(QMetaType::ULongLong) << false
                                << hex("0000000500ffffffffffffff01");
    }

    // Values at the edges of the format: what arrives, and the bytes it makes
    // when sent on again.
    void edgeDatagrams()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, type);
        QFETCH(bool, isNull);
        QFETCH(QByteArray, sentBack);
        QUdpSocket raw;
        QVERIFY(raw.bind(loopback, 0));
        QSignalSpy received(first, SIGNAL(dataIn(QString,QVariant)));
        raw.writeDatagram(bytes, loopback, firstPort);
        QTRY_COMPARE(received.size(), 1);
        const QVariant value = received[0][1];
        QCOMPARE(value.typeId(), type);
        QCOMPARE(value.isNull(), isNull);
        // The received value is sent back to the raw socket, so the output bytes come from the
        // decoded value alone.
        configure(first, raw.localPort(), firstPort);
        send(first, value);
        QTRY_VERIFY(raw.hasPendingDatagrams());
        QCOMPARE(raw.receiveDatagram().data().toHex(), sentBack.toHex());
        configure(first, secondPort, firstPort);
    }

    // Datagrams that must decode to an invalid QVariant: short, overlong, impossible lengths or
    // counts, unsupported types, deep nesting and noise.
    void hostileDatagrams_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("type only") << hex("00000002");
        QTest::newRow("truncated int") << hex("0000000200000000");
        QTest::newRow("trailing bytes") << hex("00000002000000000500");
        QTest::newRow("text, trailing byte") << hex("0000000a0000000002004100");
        QTest::newRow("bytes, trailing byte") << hex("0000000c00000000016162");
        QTest::newRow("char, trailing byte") << hex("00000083004100");
        QTest::newRow("truncated text") << hex("0000000a0000000010004100");
        QTest::newRow("odd text length") << hex("0000000a000000000300410042");
        QTest::newRow("odd text length, filled") << hex("0000000a0000000003004100");
        QTest::newRow("huge text length") << hex("0000000a00fffffffe0041");
        QTest::newRow("unknown type") << hex("0000fff0000000000000");
        QTest::newRow("invalid type") << hex("0000000000");
        QTest::newRow("huge list count") << hex("0000000900ffffffff0000000200000000");
        QTest::newRow("huge map count") << hex("0000000800ffffffff");
        QByteArray nested;
        // 5000 copies of a nine-byte prefix make 45000 bytes, which still fit in one datagram.
        for (int i = 0; i < 5000; ++i)
            nested += hex("000000090000000001");
        QTest::newRow("deep nesting") << nested;
        QTest::newRow("image") << hex("0000004500000000020000000100000001");
        QTest::newRow("user type") << hex("0000007f00000000054675636b00");
        QTest::newRow("64k of noise") << QByteArray(65000, '\xa5');
    }

    // No decode, no log line per datagram, and the link still works after it.
    void hostileDatagrams()
    {
        QFETCH(QByteArray, bytes);
        QUdpSocket raw;
        QSignalSpy received(first, SIGNAL(dataIn(QString,QVariant)));
        loggedMessages = 0;
        // Installed only around the send and the wait, and restored before the checks, so failures
        // are still reported the usual way.
        const QtMessageHandler previous = qInstallMessageHandler(countMessages);
        raw.writeDatagram(bytes, loopback, firstPort);
        // UDPlink::readData emits dataIn for every datagram it reads, so a rejected one still
        // arrives, with an invalid value.
        QTRY_COMPARE(received.size(), 1);
        qInstallMessageHandler(previous);
        QVERIFY(!received[0][1].isValid());
        QCOMPARE(loggedMessages, 0);
        // A well-formed datagram after the hostile one shows the socket still receives.
        raw.writeDatagram(hex("000000020000000007"), loopback, firstPort);
        QTRY_COMPARE(received.size(), 2);
        QCOMPARE(received[1][1], QVariant(7));
    }

    void ownValuesAndOrder()
    {
        // `first` sends to its own receive port; all 20 datagrams must arrive, in the order they
        // were sent.
        configure(first, firstPort, firstPort);
        QSignalSpy received(first, SIGNAL(dataIn(QString,QVariant)));
        for (int i = 0; i < 20; ++i)
            send(first, i);
        QTRY_COMPARE(received.size(), 20);
        for (int i = 0; i < 20; ++i)
            QCOMPARE(received[i][1], QVariant(i));
        configure(first, secondPort, firstPort);
    }

    // The pin name sent with a value follows the instance number the program gives.
    void pinNameFollowsInstance()
    {
        QSignalSpy received(first, SIGNAL(dataIn(QString,QVariant)));
        QUdpSocket raw;
        raw.writeDatagram(hex("000000020000000001"), loopback, firstPort);
        QTRY_COMPARE(received.size(), 1);
        auto *plugin = qobject_cast<PluginInterface *>(first);
        // Only the instance number changes between the two datagrams, so the second name shows
        // that pinName's cache follows it.
        plugin->descriptor.instance = 7;
        raw.writeDatagram(hex("000000020000000002"), loopback, firstPort);
        QTRY_COMPARE(received.size(), 2);
        // Reset before the comparisons, so a failing QCOMPARE cannot leave the instance at 7 for
        // later tests.
        plugin->descriptor.instance = 0;
        QCOMPARE(received[0][0].toString(), "UDP-сокет.0");
        QCOMPARE(received[1][0].toString(), "UDP-сокет.7");
    }

    void rebindMovesReceivePort()
    {
        const quint16 fresh = freePort();
        // Rebinding drops the old port, so the first datagram, sent to `secondPort`, should be
        // lost.
        configure(second, firstPort, fresh);
        QSignalSpy received(second, SIGNAL(dataIn(QString,QVariant)));
        QUdpSocket raw;
        raw.writeDatagram(hex("000000020000000001"), loopback, secondPort);
        raw.writeDatagram(hex("000000020000000002"), loopback, fresh);
        QTRY_COMPARE(received.size(), 1);
        // Gives a late datagram from the old port time to appear; the count must stay at 1 and the
        // value must be the one sent to the new port.
        QTest::qWait(50);
        QCOMPARE(received.size(), 1);
        QCOMPARE(received[0][1], QVariant(2));
        configure(second, firstPort, secondPort);
    }

    void failures()
    {
        QSignalSpy errors(first, SIGNAL(wasError(QString,QVariant)));
        // An unparsable address leaves `target` null, so dataOut emits wasError straight away and
        // no QTRY wait is needed.
        configure(first, secondPort, firstPort, "999.1.2.3");
        send(first, 1);
        QCOMPARE(errors.size(), 1);
        // The error carries the link's own name and `true`.
        QCOMPARE(errors[0], (QVariantList{"UDP-сокет.0", true}));
        configure(first, secondPort, firstPort);
        QSignalSpy atSecond(second, SIGNAL(dataIn(QString,QVariant)));
        send(first, 1);
        QTRY_COMPARE(atSecond.size(), 1);
        QCOMPARE(errors.size(), 1); // a good send says nothing

        // A port already taken: reported once, and sending still works.
        QUdpSocket holder;
        // `holder` binds to AnyIPv4, the same address bindReceivePort uses, so `first` cannot bind
        // the port it is given.
        QVERIFY(holder.bind(QHostAddress::AnyIPv4, 0));
        // Expects the single warning that bindReceivePort logs for a failed bind.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("UDP-сокет.0: порт \\d+ для приёма занят"));
        configure(first, secondPort, holder.localPort());
        QCOMPARE(errors.size(), 2);
        send(first, 3);
        QTRY_COMPARE(atSecond.size(), 2);
        // The restored bind succeeds, so the error count stays at 2.
        configure(first, secondPort, firstPort);
        QCOMPARE(errors.size(), 2);
    }
};

// Provides main(), creating the application object that the sockets and the event loop need.
QTEST_MAIN(TstUdpLink)
#include "tst_udplink.moc"
