// Every bundled example with every block module, extension library and tool
// the build makes: closing the main window ends the program with code 0, with
// the scheme held or running, long before the host would give up waiting for
// its plug-ins; also after the panel's window was closed, which keeps it open.

#include "exampleapp.h"

namespace {

// Well under the host's own limit for the plug-ins' stop reports.
constexpr int exitWithinMs = 4000;

} // namespace

class TstExampleShutdown : public QObject {
    Q_OBJECT

private slots:
    void closingEndsTheProgram_data()
    {
        QTest::addColumn<QString>("scheme");
        QTest::addColumn<bool>("running");
        QTest::addColumn<QString>("closedFirst"); // the title of a window closed before the main one
        for (const char *scheme : {"demo", "testrig", "askconsole", "udpsend", "udpreceive"})
            for (const bool running : {false, true})
                QTest::addRow("%s %s", scheme, running ? "running" : "held") << QString(scheme) << running << QString();
        QTest::addRow("demo running, panel closed first") << "demo" << true << "demo";
    }

    void closingEndsTheProgram()
    {
        QFETCH(QString, scheme);
        QFETCH(bool, running);
        QFETCH(QString, closedFirst);
        ExampleParts parts;
        parts.schemes = {scheme};
        parts.everything = true;
        ExampleApp app(parts);
        QVERIFY2(app.start(), qPrintable(app.messages()));
        if (running) {
            app.command("click|schemeRunHold");
            QTRY_COMPARE_WITH_TIMEOUT(app.widget("schemeRunHold"), QStringLiteral("on"), 10000);
            QTest::qWait(300); // the programs under way
        }
        if (!closedFirst.isEmpty()) {
            app.command("close|" + closedFirst);
            app.command("pause|3");
            QTRY_COMPARE_WITH_TIMEOUT(app.commandsDone(), running ? 3 : 2, 10000);
        }
        const int code = app.closeAndWaitForExit(exitWithinMs);
        QVERIFY2(code == 0, qPrintable(QStringLiteral("exit code %1 / ").arg(code) + app.messages()));
        QVERIFY2(!app.messages().contains(QStringLiteral("Не все модули завершили работу")), qPrintable(app.messages()));
    }
};

QTEST_GUILESS_MAIN(TstExampleShutdown)
#include "tst_example_shutdown.moc"
