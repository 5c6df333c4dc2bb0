#pragma once
// Block modules in the real program: an application directory with the test
// engines, the block that marks the event loop and the modules; one start until
// the event loop runs; the instances' settings files.

#include <QFile>
#include <QSettings>
#include <QStringList>

#include "hostprocess.h"

// With the compile-and-save engine the program is not in user mode and needs no scheme.
inline bool prepareBlockApp(const TempAppDir &app, const QStringList &modules)
{
    const QString fixtures = QStringLiteral(VOREL_TEST_BIN_DIR "/fixtures/");
    bool ok = QFile::copy(fixtures + "engines/RY_STD.so", app.filePath("RY_STD.so"))
              && QFile::copy(fixtures + "engines/RY_STDnc.so", app.filePath("RY_STDnc.so"))
              && QFile::copy(fixtures + "fixinvokable.so", app.filePath("plugins/fixinvokable.so"));
    for (const QString &m : modules)
        ok = ok
             && QFile::copy(QStringLiteral(VOREL_APP_DIR "/plugins/") + m + ".so",
                            app.filePath("plugins/" + m + ".so"));
    return ok;
}

inline QVariant stored(const TempAppDir &app, const QString &instance, const QString &key)
{
    return QSettings(app.filePath("settings/" + instance + ".pst"), QSettings::IniFormat).value(key);
}

inline void store(const TempAppDir &app, const QString &instance, const QString &key, const QVariant &value)
{
    QSettings file(app.filePath("settings/" + instance + ".pst"), QSettings::IniFormat);
    file.setValue(key, value);
}

// One start, until the program's event loop runs; its messages.
inline bool start(const TempAppDir &app, QString *messages)
{
    HostProcess host(app);
    const bool running = host.waitForEventLoop("fixinvokable.2");
    host.stop();
    *messages = host.messages();
    return running;
}
