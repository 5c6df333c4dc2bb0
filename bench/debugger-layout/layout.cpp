// Rebuild time of the debugger's drawn program for 500, 2,000 and 5,000
// statements (median of five rebuilds), beside the target of 200 ms at 2,000.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "debuggersettings.h"
#include "programview.h"

namespace {

// Builds a program of exactly the given count: one declaration of x, then statements cycling by i
// % 4, so 2,000 gives the declaration and 1,999 statements, about 500 of each form.
QByteArray program(int statements)
{
    QByteArray text = "int x 0;\n";
    for (int i = 1; i < statements; ++i) {
        switch (i % 4) {
        case 0: text += "x = (x + 1);\n"; break;
        case 1: text += "puts \"line\" (str x);\n"; break;
        case 2: text += "if (x > 3) { x = 0; };\n"; break;
        default: text += "x = (x * 2);\n"; break;
        }
    }
    return text;
}

} // namespace

int main(int argc, char** argv)
{
    // Set before QApplication exists, so Qt picks the offscreen platform and needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    // The settings file lives in the temporary directory, so nothing is left behind; the global is
    // deleted and cleared before exit.
    debuggerSettings = new Settings(dir.path(), "RY_DBG.pst");
    std::printf("%-12s %12s %12s\n", "statements", "median ms", "target ms");
    for (int n : {500, 2000, 5000}) {
        const QString path = dir.filePath(QString("bench%1.ry").arg(n));
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return 1;
        f.write(program(n));
        f.close();
        RyTree tree(path.toLocal8Bit().constData(), nullptr);
        // On failure the engine's error code from ry_state is printed.
        if (tree.loadFailed()) {
            std::printf("%d: the program did not load (error %d)\n", n, ry_state.error_code);
            return 1;
        }
        Center center(nullptr);
        std::vector<double> times;
        // Each size is rebuilt five times into the same Center, so every rebuild after the first
        // replaces an existing drawing.
        for (int run = 0; run < 5; ++run) {
            QCoreApplication::processEvents();  // as the window's event loop does between two edits
            QElapsedTimer clock;
            clock.start();
            center.buildProgram(&tree);
            times.push_back(double(clock.nsecsElapsed()) / 1e6);
        }
        std::sort(times.begin(), times.end());
        // After sorting, times[2] is the middle of five values, the median.
        std::printf("%-12d %12.1f %12s\n", n, times[2], n == 2000 ? "200" : "-");
    }
    delete debuggerSettings;
    debuggerSettings = nullptr;
    return 0;
}
