// The console in the real program with the real engines: a block asks to run
// its program, and the program's output and its run-time error in Russian
// appear in the console window, which the host joined to the engines' rows.

#include <QSettings>
#include <QTest>
#include <QTextCodec>

#include "hostprocess.h"

class TstConsolePrograms : public QObject {
    Q_OBJECT

private slots:
    void programOutputAndErrorReachTheConsole()
    {
        TempAppDir app;
        for (const char *engine : {"RY_STD.so", "RY_STDnc.so"})
            QVERIFY(QFile::copy(QStringLiteral(VOREL_APP_DIR "/") + engine, app.filePath(engine)));
        for (const char *block : {"fixprogram", "fixconsolewatch"})
            QVERIFY(QFile::copy(QStringLiteral(VOREL_TEST_BIN_DIR "/fixtures/") + block + ".so",
                                app.filePath(QStringLiteral("plugins/") + block + ".so")));
        QVERIFY(QFile::copy(QStringLiteral(VOREL_APP_DIR "/plugins/hostconsole.so"),
                            app.filePath("plugins/hostconsole.so")));
        // Block 0 runs this program (compiled first, its source being newer);
        // block 1 asks for a program that does not exist.
        QFile source(app.filePath("prog0.ry"));
        QVERIFY(source.open(QIODevice::WriteOnly));
        // Ry sources are windows-1251, as the source editor writes them.
        source.write(QTextCodec::codecForName("windows-1251")
                         ->fromUnicode(QStringLiteral("puts \"привет из программы\";\nint z 0;\nint q;\nq = (1 / z);\n")));
        source.close();

        HostProcess host(app);
        QVERIFY2(host.waitForEventLoop("fixconsolewatch.0"), qPrintable(host.messages()));
        const QString report = app.filePath("reports/fixconsolewatch.0.ini");
        const auto shown = [&report] { return QSettings(report, QSettings::IniFormat).value("text").toString(); };
        QTRY_VERIFY2_WITH_TIMEOUT(shown().contains("Деление на ноль"), qPrintable(shown()), 30000);
        const QString text = shown();
        QVERIFY2(text.contains("привет из программы"), qPrintable(text));
        QVERIFY2(text.contains("ВНИМАНИЕ! Программа"), qPrintable(text));
        QVERIFY2(text.indexOf("привет из программы") < text.indexOf("Деление на ноль"), qPrintable(text));
        host.stop();
        QVERIFY2(!host.messages().contains("Critical"), qPrintable(host.messages()));
    }
};

QTEST_GUILESS_MAIN(TstConsolePrograms)
#include "tst_consoleprograms.moc"
