// Operations per second of a tight loop run freely under the debugger (its
// own engine build, the hook before every operation, the debug thread)
// beside the run-only engine on the same program, medians of three runs each.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "debugsession.h"

namespace {

constexpr int iterations = 20000000;
constexpr int rounds = 3;

// Taken by value so sorting leaves the caller's list in order; for three runs v[1] is the median.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Wall-clock seconds of one run of the run-only engine on a program file.
double runOnly(const QString& tool, const QString& program)
{
    // The time includes the process's start-up, which main measures with an empty program and
    // subtracts. Returns -1 when the process runs past 120 s or exits with a non-zero code.
    QProcess p;
    QElapsedTimer clock;
    clock.start();
    p.start(tool, {program});
    if (!p.waitForFinished(120000) || p.exitCode() != 0)
        return -1;
    return double(clock.nsecsElapsed()) / 1e9;
}

bool writeProgram(const QString& path, const QByteArray& text)
{
    QFile f(path);
    // True only when the file opens and every byte is written.
    return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
}

double underDebugger(DebugSession& session)
{
    // The local loop ends on the session's finished signal, so the time covers starting, the whole
    // run and the finish notification.
    QEventLoop loop;
    QObject::connect(&session, &DebugSession::finished, &loop, &QEventLoop::quit);
    QElapsedTimer clock;
    clock.start();
    session.slStartDebug();
    loop.exec();
    return double(clock.nsecsElapsed()) / 1e9;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The run-only engine's path is the one required argument; exit code 2 marks wrong usage.
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_debugger_run RUN_ONLY_TOOL\n");
        return 2;
    }
    const QString tool = QString::fromLocal8Bit(argv[1]);
    QTemporaryDir dir;
    const QString empty = dir.filePath("empty.ry"), source = dir.filePath("tight.ry");
    // An empty program measures the engine's start-up; the other adds 1 to 20,000,000 into n and
    // prints the sum.
    if (!writeProgram(empty, "int i;\n")
        || !writeProgram(source, QByteArray("int i n;\nn = 0;\nfor i 1 ") + QByteArray::number(iterations)
                                     + " 1 { n = (n + i); };\nputs \"sum\" n;\n"))
        return 1;
    // the run-only engine's start-up, taken off its times
    { RyTree startup(empty.toLocal8Bit().constData(), nullptr); }
    // runOnly is handed the .cp files beside these sources in the same directory.
    RyTree tree(source.toLocal8Bit().constData(), nullptr);
    if (tree.loadFailed()) {
        std::fprintf(stderr, "the program did not compile: error %d\n", ry_state.error_code);
        return 1;
    }
    // One session is reused for all three rounds.
    DebugSession session;
    std::vector<double> plain, debugged, startups;
    double count = 0;
    for (int i = 0; i < rounds; ++i) {
        startups.push_back(runOnly(tool, dir.filePath("empty.cp")));
        plain.push_back(runOnly(tool, dir.filePath("tight.cp")));
        // Cleared before each debug run, so count holds one run's operations; the last round's
        // count is used.
        ry_state.operation_count = 0;
        debugged.push_back(underDebugger(session));
        count = double(ry_state.operation_count);
        // Any failed run stops the benchmark before medians are formed.
        if (ry_state.error_code != 0 || plain.back() < 0 || startups.back() < 0) {
            std::fprintf(stderr, "a run failed (debugger error %d)\n", ry_state.error_code);
            return 1;
        }
    }
    // Rates per second: with 60,000,000 operations, a debug median of 2 s gives a = 30,000,000;
    // plain 1.1 s minus start-up 0.1 s gives b = 60,000,000, a ratio of 0.50.
    const double a = count / median(debugged), b = count / (median(plain) - median(startups));
    std::printf("tight loop, %d passes, %.0f operations per run (medians of %d runs)\n", iterations, count, rounds);
    std::printf("  run-only engine:        %12.0f op/s (start-up of %.3f s taken off)\n", b, median(startups));
    std::printf("  free run in debugger:   %12.0f op/s\n", a);
    std::printf("  ratio %.2f (target: at least 0.50)\n", a / b);
    return 0;
}
