#pragma once
// A bundled example in the real program: a throw-away application directory
// holding the program, the engines, the block modules and extension libraries
// an example uses, a copy of the example as the programs directory, and the
// stand-in user (fixexampleuser), driven through commands.txt and read back
// through its report.

#include <QDir>
#include <QDirIterator>
#include <QSettings>
#include <QTest>

#include "hostprocess.h"

struct ExampleParts {
    QStringList schemes;    // directories under examples/; the first one opens
    QStringList blocks;     // block modules
    QStringList libraries;  // Ry extension libraries
    bool debugger = false;  // RY_DBG beside the program
    bool everything = false; // every block module and extension library the build made, and RY_DBG
};

class ExampleApp {
public:
    explicit ExampleApp(const ExampleParts &parts)
    {
        const QString bin = QStringLiteral(VOREL_APP_DIR "/");
        QStringList engines{"RY_STD.so", "RY_STDnc.so"};
        if (parts.debugger || parts.everything)
            engines << "RY_DBG.so";
        for (const QString &e : engines)
            copy(bin + e, e);
        QDir(app.path()).mkdir("ryext");
        for (const QString &l : parts.libraries)
            copy(bin + "ryext/" + l + ".so", "ryext/" + l + ".so");
        for (const QString &b : parts.blocks)
            copy(bin + "plugins/" + b + ".so", "plugins/" + b + ".so");
        if (parts.everything)
            for (const QString &dir : {QStringLiteral("plugins/"), QStringLiteral("ryext/")})
                for (const QFileInfo &f : QDir(bin + dir).entryInfoList({"*.so"}, QDir::Files))
                    if (!QFile::exists(app.filePath(dir + f.fileName())))
                        copy(f.absoluteFilePath(), dir + f.fileName());
        copy(QStringLiteral(VOREL_TEST_BIN_DIR "/fixtures/fixexampleuser.so"), "plugins/fixexampleuser.so");

        // The examples' programs lie in the programs directory itself, each
        // scheme in a directory of its own.
        const QDir examples(QStringLiteral(VOREL_SOURCE_DIR "/examples"));
        QDir(app.path()).mkpath("programs");
        for (const QFileInfo &f : examples.entryInfoList({"*.ry", "*.ryp"}, QDir::Files))
            copy(f.absoluteFilePath(), "programs/" + f.fileName());
        for (const QString &s : parts.schemes) {
            QDir(app.path()).mkpath("programs/" + s);
            for (const QFileInfo &f : QDir(examples.filePath(s)).entryInfoList(QDir::Files))
                copy(f.absoluteFilePath(), "programs/" + s + "/" + f.fileName());
        }
        QSettings core(app.filePath("coresettings.pst"), QSettings::IniFormat);
        core.setValue("SettingsDefined", true);
        core.setValue("programsDir", programs());
        core.setValue("pluginSettingsDir", app.filePath("settings"));
        core.setValue("pluginsCopiesDir", app.filePath("copies"));
        core.setValue("lastSceneLoaded", parts.schemes.value(0));
    }

    QString programs(const QString &name = QString()) const { return QDir(app.filePath("programs")).filePath(name); }

    // Changes a block setting the example keeps beside its scheme ("udpsend/udplink.0").
    void setBlockSetting(const QString &instance, const QString &key, const QVariant &value)
    {
        QSettings(programs(instance + ".pst"), QSettings::IniFormat).setValue(key, value);
    }

    // The program's next starts see one screen of this size (the headless
    // platform's own screen is 800 by 600).
    void useScreen(int width, int height)
    {
        const QString config = app.filePath("screen.json");
        QFile f(config);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QStringLiteral("{ \"screens\": [ { \"name\": \"screen\", \"x\": 0, \"y\": 0, \"width\": %1, "
                               "\"height\": %2, \"logicalDpiX\": 96, \"logicalDpiY\": 96 } ] }\n")
                    .arg(width)
                    .arg(height)
                    .toUtf8());
        platform.insert("QT_QPA_PLATFORM", "offscreen:configfile=" + config);
    }

    // Starts the program (again after it ended: the commands given to the
    // last run are done with); true once the stand-in user runs in its event loop.
    bool start()
    {
        host.reset();
        QFile::remove(app.filePath("commands.txt"));
        host = std::make_unique<HostProcess>(app, platform);
        return host->waitForEventLoop("fixexampleuser.0");
    }
    QString messages() { return host ? host->messages() : QString(); }

    // The message boxes the program itself showed (one line each when headless).
    QStringList messageBoxes()
    {
        QStringList boxes;
        for (const QString &line : messages().split(QLatin1Char('\n')))
            for (const char *kind : {"critical: ", "warning: ", "information: ", "question: "})
                if (line.startsWith(QLatin1String(kind)))
                    boxes << line;
        return boxes;
    }

    void command(const QString &line)
    {
        QFile f(app.filePath("commands.txt"));
        QVERIFY(f.open(QIODevice::Append));
        f.write((line + QLatin1Char('\n')).toUtf8());
    }
    QString report(const QString &key) const
    {
        return QSettings(app.filePath("reports/fixexampleuser.0.ini"), QSettings::IniFormat).value(key).toString();
    }
    QString widget(const QString &name) const { return report("widget." + name); }

    // The program of the block at scheme point (x, y), opened from the block's
    // menu in the source editor and compiled there.
    void compileInEditor(int x, int y)
    {
        command(QStringLiteral("menu|%1|%2").arg(x).arg(y));
        command("pick|Редактировать");
        command("click|compileProgramButton");
        QTRY_VERIFY2_WITH_TIMEOUT(report("compiles") == QLatin1String("ok"),
                                  qPrintable(report("compiles") + " / " + messages()), 20000);
    }
    // The same program opened in the debugger from the block's menu, with a
    // breakpoint on the first statement, where the debugger's cursor stands;
    // the start command runs it there, to the breakpoint.
    void debugToBreakpoint(int x, int y, const QString &start)
    {
        command(QStringLiteral("menu|%1|%2").arg(x).arg(y));
        command("pick|Отлаживать");
        command("trigger|action_set_breakpoint");
        command(start);
        QTRY_VERIFY2_WITH_TIMEOUT(report("debugger").startsWith(QStringLiteral("Остановка перед операцией")),
                                  qPrintable(report("debugger") + " / " + messages()), 20000);
        QVERIFY(!debugEnded());
    }
    void continueDebugging() { command("trigger|action_start_debug"); }
    bool debugEnded() const { return report("debugger").contains(QStringLiteral("Программа завершена")); }
    int commandsDone() const { return report("done").toInt(); }

    // Closes the main window as the user does; the program's exit code, or -1
    // when it has not ended within waitMs.
    int closeAndWaitForExit(int waitMs)
    {
        command("close");
        return host->waitForExit(waitMs);
    }

private:
    void copy(const QString &from, const QString &to)
    {
        QDir().mkpath(QFileInfo(app.filePath(to)).path());
        QVERIFY2(QFile::copy(from, app.filePath(to)), qPrintable(from));
    }

    TempAppDir app;
    QProcessEnvironment platform;
    std::unique_ptr<HostProcess> host;
};
