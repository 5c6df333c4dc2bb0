#pragma once
// Putting the real deliverables and test files into a throw-away application
// directory for end-to-end tests of the bridge blocks.

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTest>

#include <initializer_list>

#include "apprun.h"

inline const QString appDir = QStringLiteral(VOREL_APP_DIR "/");
inline const QString fixtures = QStringLiteral(VOREL_TEST_BIN_DIR "/fixtures/");

// Copies from (an absolute path) to the application directory's relative path to.
inline void copyInto(const TempAppDir &app, const QString &from, const QString &to)
{
    QVERIFY2(QFile::copy(from, app.filePath(to)), qPrintable(from));
}

inline void writeFile(const QString &path, const QByteArray &content)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
}

// Copies both engines, the given Ry extension libraries (into ryext) and the
// given block plug-ins (into plugins) from the program's directory.
inline void installEngines(const TempAppDir &app, std::initializer_list<const char *> libraries,
                           std::initializer_list<const char *> blocks)
{
    for (const char *engine : {"RY_STD.so", "RY_STDnc.so"})
        copyInto(app, appDir + engine, engine);
    QDir(app.path()).mkdir("ryext");
    for (const char *library : libraries)
        copyInto(app, appDir + "ryext/" + library, QStringLiteral("ryext/") + library);
    for (const char *block : blocks)
        copyInto(app, appDir + "plugins/" + block, QStringLiteral("plugins/") + block);
}

// Writes the scheme name (name/name.vl11) and has the program open and run it at start.
inline void installAutoRunScheme(const TempAppDir &app, const QString &name, const QByteArray &scheme)
{
    QDir(app.path()).mkdir(name);
    writeFile(app.filePath(name + '/' + name + ".vl11"), scheme);
    QSettings core(app.filePath("coresettings.pst"), QSettings::IniFormat);
    core.setValue("SettingsDefined", true);
    core.setValue("lastSceneLoaded", name);
    core.setValue("SceneAutoRun", true);
}
