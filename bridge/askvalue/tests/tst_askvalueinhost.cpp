// Message boxes of a Ry program in the real program with the real engines: the
// program asks through ry_askvalue, the box shows on the instrument panel's
// window, and the answer and a time-out's 0 come back to the program, which
// shows each in a box of its own (the statement form).

#include <QSettings>
#include <QTest>
#include <QTextCodec>

#include "appinstall.h"
#include "hostprocess.h"

namespace {

QString report(const TempAppDir &app, const QString &key)
{
    return QSettings(app.filePath("reports/fixboxanswer.0.ini"), QSettings::IniFormat).value(key).toString();
}

} // namespace

class TstAskValueInHost : public QObject {
    Q_OBJECT

private slots:
    void programAsksAndGetsAnswers()
    {
        TempAppDir app;
        installEngines(app, {"ry_controlinterface.so", "ry_askvalue.so"},
                       {"rycontrolinterface.so", "askvalue.so", "panelboard.so"});
        copyInto(app, fixtures + "fixboxanswer.so", "plugins/fixboxanswer.so");
        const QString program = QStringLiteral("uint r;\n"
                                               "r = (message \"нет?\" 4 81920 16384 \"\" \"\" 0);\n"
                                               "message (concat \"ответ \" (str r));\n"
                                               "r = (message \"ждать\" 0 1024 0 \"\" \"\" 1);\n"
                                               "message (concat \"ответ \" (str r));\n");
        writeFile(app.filePath(QStringLiteral("Ry-интерфейс.0.ry")),
                  QTextCodec::codecForName("windows-1251")->fromUnicode(program));
        installAutoRunScheme(
            app, "ask",
            "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<!DOCTYPE vorel11scheme>\n<vorel11scheme>\n"
            " <interfaces segname=\"panelboard\" instance=\"0\" xpos=\"100\" ypos=\"500\"/>\n"
            " <interfaces segname=\"rycontrolinterface\" instance=\"0\" xpos=\"100\" ypos=\"100\"/>\n"
            "</vorel11scheme>\n");

        HostProcess host(app);
        const QString expected =
            QString::fromUtf8("нет?/panel/modal|ответ 65536/panel/modal|ждать/panel/modal|ответ 0/panel/modal");
        QTRY_VERIFY2_WITH_TIMEOUT(report(app, "boxes") == expected,
                                  qPrintable(report(app, "boxes") + " / " + host.messages()), 30000);
        const QString messages = host.messages();
        QVERIFY2(!messages.contains("Critical") && !messages.contains("Warning"), qPrintable(messages));
    }
};

QTEST_GUILESS_MAIN(TstAskValueInHost)
#include "tst_askvalueinhost.moc"
