#pragma once
// A throw-away core settings directory for a host window made in the test's
// own process: complete core settings whose directories exist.

#include <QDir>
#include <QSettings>
#include <QTemporaryDir>

inline void prepareCoreSettings(const QTemporaryDir &dir, const QString &programsDir)
{
    QDir d(dir.path());
    d.mkdir("settings");
    d.mkdir("copies");
    d.mkpath(programsDir);
    {
        QSettings core(dir.filePath("coresettings.pst"), QSettings::IniFormat);
        core.setValue("SettingsDefined", true);
        core.setValue("programsDir", programsDir);
        core.setValue("pluginSettingsDir", dir.filePath("settings"));
        core.setValue("pluginsCopiesDir", dir.filePath("copies"));
    }
    qputenv("VOREL11CORESETTINGSPATH", dir.path().toLocal8Bit());
}
