// The bundled examples "udpsend" and "udpreceive" in two real programs talking
// over the UDP link on loopback. The sender's program reads the level of the
// panel's slider when it starts and again whenever the slider moves, and sends
// it, multiplied by ten, through its UDP link; the receiver shows what arrives
// on its LCD and in its system console. Both links use free ports. The
// sender's program is then compiled in the source editor and run under the
// debugger to a breakpoint, on, and to its end.

#include <QUdpSocket>

#include "exampleapp.h"

namespace {

// A port in the links' range that nothing on this machine holds now.
quint16 freeUdpPort(quint16 other)
{
    for (quint16 port = quint16(49152 + QCoreApplication::applicationPid() % 8000); port < 65535; ++port) {
        QUdpSocket probe;
        if (port != other && probe.bind(QHostAddress::AnyIPv4, port))
            return port;
    }
    return 0;
}

} // namespace

class TstExampleUdp : public QObject {
    Q_OBJECT

private slots:
    void valueTravelsBetweenSchemes()
    {
        ExampleApp receiver({{"udpreceive"}, {"udplink", "panelboard", "panellcdint", "hostconsole"}, {}});
        ExampleApp sender({{"udpsend"},
                           {"udplink", "panelboard", "panelslider", "rycontrolinterface", "rypanelslider", "rysrceditor"},
                           {"ry_controlinterface", "ry_panelslider"},
                           true});
        const quint16 senderPort = freeUdpPort(0);
        const quint16 receiverPort = freeUdpPort(senderPort);
        QVERIFY(senderPort && receiverPort);
        sender.setBlockSetting("udpsend/udplink.0", "myIPport", senderPort);
        sender.setBlockSetting("udpsend/udplink.0", "IPport", receiverPort);
        receiver.setBlockSetting("udpreceive/udplink.0", "myIPport", receiverPort);
        receiver.setBlockSetting("udpreceive/udplink.0", "IPport", senderPort);

        QVERIFY2(receiver.start(), qPrintable(receiver.messages()));
        QVERIFY2(sender.start(), qPrintable(sender.messages()));
        receiver.command("click|schemeRunHold");
        QTRY_COMPARE_WITH_TIMEOUT(receiver.widget("schemeRunHold"), QStringLiteral("on"), 10000);
        sender.command("click|schemeRunHold");

        // The slider stands at 25 when the sender starts.
        QTRY_VERIFY2_WITH_TIMEOUT(receiver.widget("LCD-целое.0") == QLatin1String("250"),
                                  qPrintable(receiver.widget("LCD-целое.0") + " / " + sender.messages()), 20000);
        sender.command("set|Движок.0|value|42");
        QTRY_COMPARE_WITH_TIMEOUT(receiver.widget("LCD-целое.0"), QStringLiteral("420"), 10000);
        QCOMPARE(receiver.report("systemconsole"), QStringLiteral("250 420 "));
        QCOMPARE(sender.widget("Движок.0"), QStringLiteral("42"));

        // The sender's program in the source editor, compiled there.
        sender.command("click|schemeRunHold");
        QTRY_COMPARE_WITH_TIMEOUT(sender.widget("schemeRunHold"), QStringLiteral("off"), 10000);
        sender.compileInEditor(32530, 32570);

        // Under the debugger: paused at the breakpoint on the first statement,
        // continued; the level it starts with goes out, then the slider's 7.
        sender.debugToBreakpoint(32530, 32570, "click|schemeRunHold");
        sender.continueDebugging();
        QTRY_COMPARE_WITH_TIMEOUT(receiver.report("systemconsole").count(QLatin1Char(' ')), 3, 20000);
        sender.command("set|Движок.0|value|7");
        QTRY_COMPARE_WITH_TIMEOUT(receiver.widget("LCD-целое.0"), QStringLiteral("70"), 10000);
        sender.command("click|schemeRunHold");
        QTRY_VERIFY2_WITH_TIMEOUT(sender.debugEnded(), qPrintable(sender.report("debugger") + " / " + sender.messages()),
                                  20000);

        QVERIFY2(sender.messageBoxes().isEmpty(), qPrintable(sender.messageBoxes().join('\n')));
        QVERIFY2(receiver.messageBoxes().isEmpty(), qPrintable(receiver.messageBoxes().join('\n')));
    }
};

QTEST_GUILESS_MAIN(TstExampleUdp)
#include "tst_example_udp.moc"
