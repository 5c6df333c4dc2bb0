// The panel's tray icon and the tray settings that follow the open scheme.

#include <QDir>
#include <QIcon>

#include "panelboard.h"
#include "variantsettings.h"

void Integrator::createTrayIcon(const QString &fileName)
{
    // An empty name drops the icon and forgets the file, so schemeOpened does not recreate it.
    if (fileName.isEmpty()) {
        delete trayIcon;
        trayIcon = nullptr;
        trayIconFile.clear();
        return;
    }
    // Relative to the programs directory: the file lies in the scheme's own directory.
    const QIcon icon(QDir(schemeName).filePath(fileName));
    // An existing icon is reused, so activated stays connected only once.
    if (trayIcon) {
        trayIcon->setIcon(icon);
    } else {
        trayIcon = new QSystemTrayIcon(icon);
        connect(trayIcon, &QSystemTrayIcon::activated, this,
                qOverload<QSystemTrayIcon::ActivationReason>(&Integrator::trayIconActivated));
    }
    trayIconFile = fileName;
}

void Integrator::trayIconActivated(QSystemTrayIcon::ActivationReason reason)
{
    // Only Trigger, the plain click, reaches the pin; other activation reasons are ignored.
    if (reason == QSystemTrayIcon::Trigger)
        emit trayIconActivated(pinName(), true);
}

void Integrator::setTrayTooltip(QString text)
{
    if (trayIcon)
        trayIcon->setToolTip(text);
}

void Integrator::setTrayTooltip(QString, QVariant text) { setTrayTooltip(text.toString()); }

// Rewrites the stored settings so the tooltip takes the new scheme name and the icon file
// setting's extra data holds it; absent keys are skipped, and without a settings object nothing
// changes.
void Integrator::followSchemeInSettings()
{
    VariantSettings *settings = descriptor.settings;
    if (!settings)
        return;
    SettingsList list = settings->settingsList();
    const int tip = list.indexOfKey(QStringLiteral("traytooltip"));
    if (tip >= 0)
        list[tip].value = schemeName;
    const int file = list.indexOfKey(QStringLiteral("trayiconname"));
    if (file >= 0)
        list[file].extradata1 = schemeName;
    settings->setSettingsList(list);
}
