/*
 * Keeps one copied settings list in the main window. copySettings takes every record of a block,
 * and copySomeSettings takes only those ticked in a Setselector. pasteSettings hands the list to
 * pasteSettingsInto for another block.
 */
#include "settingscopypaste.h"

#include "mainwindow.h"
#include "setselector.h"
#include "variantsettings.h"

SettingsList allSettingsOf(const SEGINTERFACES *descriptor)
{
    return descriptor && descriptor->settings ? descriptor->settings->settingsList() : SettingsList();
}

void pasteSettingsInto(SEGINTERFACES *descriptor, const SettingsList &copied)
{
    if (copied.isEmpty() || !descriptor || !descriptor->settings)
        return;
    descriptor->settings->pasteValues(copied);
    if (!descriptor->object)
        return;
    // One string receives both the block's message and its key; neither is read afterwards.
    QString ignored;
    QMetaObject::invokeMethod(descriptor->object, "exchangeSettings", Qt::AutoConnection,
                              Q_ARG(SettingsList, descriptor->settings->settingsList()), Q_ARG(QString *, &ignored),
                              Q_ARG(QString *, &ignored));
}

void MainWindow::copySettings(SEGINTERFACES *descriptor) { copiedSettings = allSettingsOf(descriptor); }

void MainWindow::copySomeSettings(SEGINTERFACES *descriptor)
{
    // Cleared first, so cancelling the selector, or a block without settings, leaves nothing to
    // paste.
    copiedSettings.clear();
    if (!descriptor || !descriptor->settings)
        return;
    Setselector selector(descriptor, this);
    selector.exec();
    if (selector.applied)
        copiedSettings = selector.chosen;
}

void MainWindow::pasteSettings(SEGINTERFACES *descriptor) { pasteSettingsInto(descriptor, copiedSettings); }
