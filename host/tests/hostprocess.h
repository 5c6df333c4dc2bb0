#pragma once
// The real program running from a TempAppDir until a test has seen what it needs.
// The program never leaves its event loop by itself after a good start, so the
// test waits for a report file that a test plug-in writes from the event loop,
// and the process is killed when this object goes.

#include <QProcess>
#include <QSettings>
#include <QTest>

#include "apprun.h"

class HostProcess {
public:
    // extra: variables set beside the headless ones (the platform with a screen of a given size).
    explicit HostProcess(const TempAppDir &app, const QProcessEnvironment &extra = {}) : app(app)
    {
        process.setProcessEnvironment(headlessEnvironment(extra));
        process.setWorkingDirectory(app.path());
        process.start(app.filePath("VOREL15"), {});
        process.waitForStarted();
    }
    ~HostProcess() { stop(); }

    // Waits until reports/<name>.ini was written from this process's event loop;
    // false when the process ended first or took unreasonably long.
    bool waitForEventLoop(const QString &name)
    {
        const QString report = app.filePath("reports/" + name + ".ini");
        for (int i = 0; i < 600; ++i) {
            if (QSettings(report, QSettings::IniFormat).value("eventLoop").toLongLong() == process.processId())
                return true;
            if (process.state() == QProcess::NotRunning || process.waitForFinished(50))
                return false;
        }
        return false;
    }

    // Waits for the program to end by itself; its exit code, or -1 when it
    // still ran after waitMs or crashed.
    int waitForExit(int waitMs)
    {
        if (process.state() != QProcess::NotRunning && !process.waitForFinished(waitMs))
            return -1;
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

    void stop()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
        }
        messageText += QString::fromUtf8(process.readAllStandardError());
    }

    // Message lines so far ("<kind>: <title>: <text>", line breaks as \n).
    QString messages()
    {
        messageText += QString::fromUtf8(process.readAllStandardError());
        return messageText;
    }

private:
    const TempAppDir &app;
    QProcess process;
    QString messageText;
};
