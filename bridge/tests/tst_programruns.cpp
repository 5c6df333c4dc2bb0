// Runs of a program-running block end cleanly in the real program: nothing of
// one run reaches the next through many Holds and Runs, the program's stop
// handler runs to its end at every shutdown, and a second Hold ends a stop
// handler that does not end by itself.
//
// Each case runs a short series by default; longer ones are asked for with
//     tst_programruns --cycles N --shutdowns N [QtTest arguments]

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTest>

#include "appinstall.h"

namespace {

int soakCycles = 100;
int shutdowns = 15;

QByteArray connection(const char *signal, const char *receiver, const char *slot)
{
    return QByteArray("  <signal name=\"2") + signal + "(QString,QVariant)\">\n   <receiver recname=\"" + receiver +
           "\" instance=\"0\" xpos=\"400\" ypos=\"100\" slot=\"" + slot + "(QString,QVariant)\"/>\n  </signal>\n";
}

QByteArray scheme(const QByteArray &blocks)
{
    return "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<!DOCTYPE vorel11scheme>\n<vorel11scheme>\n" + blocks +
           "</vorel11scheme>\n";
}

QByteArray block(const char *segname, int x, const QByteArray &connections = {})
{
    return QByteArray(" <interfaces segname=\"") + segname + "\" instance=\"0\" xpos=\"" + QByteArray::number(x) +
           "\" ypos=\"100\">\n" + connections + " </interfaces>\n";
}

QString report(const TempAppDir &app, const QString &key, const char *fixture = "fixprogramsoak")
{
    return QSettings(app.filePath(QStringLiteral("reports/%1.0.ini").arg(QLatin1String(fixture))), QSettings::IniFormat)
        .value(key)
        .toString();
}

const char *timeLimitWarning = "Не все модули завершили работу";

} // namespace

class TstProgramRuns : public QObject {
    Q_OBJECT

private slots:
    void holdAndRunAgainAndAgain();
    void everyShutdownRunsTheStopHandler_data();
    void everyShutdownRunsTheStopHandler();
    void secondHoldEndsAnEndlessStopHandler();
};

// A driver feeds the block's two inputs all the time while it holds and runs
// the scheme, switching the program between two every other cycle; it checks
// each echo against the run it belongs to and each run's start and stop reports.
void TstProgramRuns::holdAndRunAgainAndAgain()
{
    TempAppDir app;
    installEngines(app, {"ry_controlinterface.so"}, {"rycontrolinterface.so"});
    copyInto(app, fixtures + "fixprogramsoak.so", QStringLiteral("plugins/fixprogramsoak.so"));
    // The driver's first program (it writes the second itself).
    writeFile(app.filePath(QStringLiteral("Ry-интерфейс.0.ry")),
              "uint in0 0;\nuint in1 1;\nuint out0 0;\nuint out1 1;\nint v;\nint w;\n"
              "onstop { send out1 2; };\nsend out1 1;\n"
              "oninput in0 { getinput v; send out0 v; };\noninput in1 { getinput w; send out0 w; };\n"
              "loop { delay 1; };\n");
    installAutoRunScheme(
        app, "soak",
        scheme(block("fixprogramsoak", 100,
                     connection("feedFirst", "rycontrolinterface", "universalIn01") +
                         connection("feedSecond", "rycontrolinterface", "universalIn02")) +
               block("rycontrolinterface", 400,
                     connection("universalOut01", "fixprogramsoak", "echo") +
                         connection("universalOut02", "fixprogramsoak", "marker"))));

    QProcessEnvironment cycles;
    cycles.insert("FIXPROGRAMSOAK_CYCLES", QString::number(soakCycles));
    const AppRun r = app.run(cycles, 60000 + 500 * soakCycles);
    QVERIFY2(r.finished, qPrintable(r.messages));
    QCOMPARE(r.exitCode, 0);
    QVERIFY2(report(app, "faults").isEmpty(), qPrintable(report(app, "faults")));
    QCOMPARE(report(app, "cycles").toInt(), soakCycles);
    QCOMPARE(report(app, "starts").toInt(), soakCycles);
    QCOMPARE(report(app, "stops").toInt(), soakCycles);
    QVERIFY(report(app, "echoes").toLongLong() > 0);
    QVERIFY2(!r.messages.contains("Critical") && !r.messages.contains("Warning"), qPrintable(r.messages));
}

// A looping program asks the instrument panel to end the program; the shutdown
// stops it, and its stop handler runs to its end every time: the further stops
// of the shutdown that come while it runs cut neither the handler nor its wait
// (a delay; a message box that closes by its time-out of 1 s).
void TstProgramRuns::everyShutdownRunsTheStopHandler_data()
{
    QTest::addColumn<QByteArray>("wait");
    QTest::addColumn<int>("waitMs");
    QTest::addColumn<int>("series");
    QTest::newRow("delay") << QByteArray("delay 300;") << 300 << shutdowns;
    QTest::newRow("message box") << QByteArray("message \"wait\" 0 1024 0 \"\" \"\" 1;") << 1000 << 1;
}
void TstProgramRuns::everyShutdownRunsTheStopHandler()
{
    QFETCH(QByteArray, wait);
    QFETCH(int, waitMs);
    QFETCH(int, series);
    TempAppDir app;
    installEngines(app, {"ry_controlinterface.so", "ry_askvalue.so"},
                   {"rycontrolinterface.so", "panelboard.so", "askvalue.so"});
    writeFile(app.filePath(QStringLiteral("Ry-интерфейс.0.ry")),
              "uint out0 0;\nuint yes 1;\n"
              "onstop { fileputs \"begun.txt\" \"begun\"; " + wait + " fileputs \"onstop.txt\" \"onstop\"; };\n"
              "loop { send out0 yes; delay 1; };\n");
    installAutoRunScheme(app, "ends",
                         scheme(block("rycontrolinterface", 100,
                                      connection("universalOut01", "panelboard", "exitApplication")) +
                                block("panelboard", 400)));
    const QString begun = app.filePath("begun.txt");
    const QString lines = app.filePath("onstop.txt");
    for (int run = 1; run <= series; ++run) {
        QFile::remove(begun);
        QFile::remove(lines);
        const AppRun r = app.run({}, 60000);
        QVERIFY2(r.finished, qPrintable(QStringLiteral("shutdown %1: %2").arg(run).arg(r.messages)));
        QCOMPARE(r.exitCode, 0);
        QFile written(lines);
        QVERIFY2(written.open(QIODevice::ReadOnly), qPrintable(QStringLiteral("shutdown %1 without onstop").arg(run)));
        QCOMPARE(written.readAll(), QByteArray("onstop "));
        // File times tick in steps of a few milliseconds.
        const qint64 waited = QFileInfo(begun).lastModified().msecsTo(QFileInfo(lines).lastModified());
        QVERIFY2(waited >= waitMs - 20,
                 qPrintable(QStringLiteral("shutdown %1: the handler waited %2 ms").arg(run).arg(waited)));
    }
}

// A stop handler that loops for ever goes on after a Hold, and a second Hold
// ends it at once; the program then runs again, is stopped so again, and
// closes without waiting out the time the plug-ins are given to stop.
void TstProgramRuns::secondHoldEndsAnEndlessStopHandler()
{
    TempAppDir app;
    installEngines(app, {"ry_controlinterface.so"}, {"rycontrolinterface.so"});
    copyInto(app, fixtures + "fixprogramstops.so", QStringLiteral("plugins/fixprogramstops.so"));
    writeFile(app.filePath(QStringLiteral("Ry-интерфейс.0.ry")),
              "uint out0 0;\nonstop { loop { delay 100; fileputs \"tick.txt\" \"t\"; }; };\n"
              "send out0 1;\nloop { delay 1; };\n");
    installAutoRunScheme(app, "stops",
                         scheme(block("rycontrolinterface", 100, connection("universalOut01", "fixprogramstops", "marker")) +
                                block("fixprogramstops", 400)));
    const AppRun r = app.run({}, 60000);
    QVERIFY2(r.finished, qPrintable(r.messages));
    QCOMPARE(r.exitCode, 0);
    QVERIFY2(report(app, "faults", "fixprogramstops").isEmpty(), qPrintable(report(app, "faults", "fixprogramstops")));
    QVERIFY2(QFileInfo(app.filePath("tick.txt")).size() > 0, "the stop handler did not run");
    const QStringList ended = report(app, "heldEndedMs", "fixprogramstops").split(QLatin1Char(','));
    QCOMPARE(ended.size(), 2);
    for (const QString &ms : ended)
        QVERIFY2(ms.toInt() < 1000, qPrintable(QStringLiteral("ended %1 ms after the second Hold").arg(ms)));
    QCOMPARE(report(app, "starts", "fixprogramstops").toInt(), 2);
    QVERIFY2(!r.messages.contains(QString::fromUtf8(timeLimitWarning)), qPrintable(r.messages));
}

namespace {

// Takes "--cycles N" and "--shutdowns N" out of the arguments.
QStringList takeCounts(int argc, char **argv)
{
    QStringList rest;
    for (int i = 0; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if ((a == "--cycles" || a == "--shutdowns") && i + 1 < argc) {
            (a == "--cycles" ? soakCycles : shutdowns) = qMax(1, QString::fromLocal8Bit(argv[++i]).toInt());
            continue;
        }
        rest << a;
    }
    return rest;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    TstProgramRuns test;
    return QTest::qExec(&test, takeCounts(argc, argv));
}

#include "tst_programruns.moc"
