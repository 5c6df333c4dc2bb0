#pragma once
// Runs the real program from a throw-away application directory.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

// The environment of a headless run: message boxes print to standard error,
// the core settings beside the program; extra variables are set beside these.
inline QProcessEnvironment headlessEnvironment(const QProcessEnvironment &extra = {})
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("VOREL15_HEADLESS_MESSAGES", "1");
    env.remove("VOREL11CORESETTINGSPATH");
    for (const QString &k : extra.keys())
        env.insert(k, extra.value(k));
    return env;
}

struct AppRun {
    int exitCode = -1;
    bool finished = false;
    QString messages; // standard error: one line per message box
};

class TempAppDir {
public:
    // A directory holding a copy of the program and the directories of a fresh install.
    explicit TempAppDir(bool withPlugins = true)
    {
        QDir d(dir.path());
        QFile::copy(QStringLiteral(VOREL_APP_DIR "/VOREL15"), d.filePath("VOREL15"));
        d.mkdir("settings");
        d.mkdir("copies");
        if (withPlugins)
            d.mkdir("plugins");
    }
    QString path() const { return dir.path(); }
    QString filePath(const QString &name) const { return QDir(dir.path()).filePath(name); }

    AppRun run(const QProcessEnvironment &extra = {}, int waitMs = 30000) const
    {
        QProcess p;
        p.setProcessEnvironment(headlessEnvironment(extra));
        p.setWorkingDirectory(dir.path());
        p.start(filePath("VOREL15"), {});
        AppRun r;
        r.finished = p.waitForFinished(waitMs);
        if (!r.finished) {
            p.kill();
            p.waitForFinished();
        }
        r.exitCode = p.exitCode();
        r.messages = QString::fromUtf8(p.readAllStandardError());
        return r;
    }

private:
    QTemporaryDir dir;
};
