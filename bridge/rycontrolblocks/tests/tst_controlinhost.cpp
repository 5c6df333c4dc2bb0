// In the real program with the real engines: a program run by a
// program-running block sets the maximum and the value of progress bar 1
// through its control block, reads the bar's text back and sends it to an
// output; the other bars keep theirs.

#include <QSettings>
#include <QTest>
#include <QTextCodec>

#include "appinstall.h"
#include "hostprocess.h"

namespace {

// The value 150 lies beyond the bar's first maximum of 100: the bar shows it
// only when the new maximum came first. The reading is repeated in case the
// GUI thread was too busy to answer within the reading's short wait.
const char *program = "str t;\n"
                      "int i;\n"
                      "uint output 0;\n"
                      "progressSetMax 1 200;\n"
                      "progressSetValue 1 150;\n"
                      "for i 1 100 1 { t = (progressGetText 1); breakif (t == \"150\"); delay 20; };\n"
                      "send output t;\n";

QByteArray scheme()
{
    return "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<!DOCTYPE vorel11scheme>\n<vorel11scheme>\n"
           " <interfaces segname=\"fixprogressprobe\" instance=\"0\" xpos=\"500\" ypos=\"100\">\n"
           " </interfaces>\n"
           " <interfaces segname=\"rycontrolinterface\" instance=\"0\" xpos=\"100\" ypos=\"100\">\n"
           "  <signal name=\"2universalOut01(QString,QVariant)\">\n"
           "   <receiver recname=\"fixprogressprobe\" instance=\"0\" slot=\"collect(QString,QVariant)\" xpos=\"500\" ypos=\"100\"/>\n"
           "  </signal>\n"
           " </interfaces>\n"
           "</vorel11scheme>\n";
}

QString report(const TempAppDir &app, const QString &key)
{
    return QSettings(app.filePath("reports/fixprogressprobe.0.ini"), QSettings::IniFormat).value(key).toString();
}

} // namespace

class TstControlInHost : public QObject {
    Q_OBJECT

private slots:
    void programSetsAndReadsOneProgressBar();
};

void TstControlInHost::programSetsAndReadsOneProgressBar()
{
    TempAppDir app;
    installEngines(app, {"ry_controlinterface.so", "ry_panelprogress.so"},
                   {"rycontrolinterface.so", "rypanelprogress.so", "panelprogress.so"});
    copyInto(app, fixtures + "fixprogressprobe.so", QStringLiteral("plugins/fixprogressprobe.so"));
    writeFile(app.filePath(QStringLiteral("Ry-интерфейс.0.ry")), program);
    installAutoRunScheme(app, "bar", scheme());

    HostProcess host(app);
    QTRY_VERIFY2_WITH_TIMEOUT(!report(app, "got").isEmpty(), qPrintable(host.messages()), 20000);
    QCOMPARE(report(app, "got"), QStringLiteral("QString:150"));
    QCOMPARE(report(app, "bar1"), QStringLiteral("150"));
    const QString untouched = report(app, "bar0");
    QCOMPARE(report(app, "bar2"), untouched);
    QVERIFY2(untouched != QLatin1String("150") && untouched != QLatin1String("none"), qPrintable(untouched));
    const QString messages = host.messages();
    QVERIFY2(!messages.contains("Critical") && !messages.contains("Warning"), qPrintable(messages));
}

QTEST_GUILESS_MAIN(TstControlInHost)
#include "tst_controlinhost.moc"
