// Block windows: geometry kept in the instance's settings, show requests by
// instance name, descriptions as tool tips.

#include <QCursor>
#include <QToolTip>

#include "instancenames.h"
#include "mainwindow.h"
#include "onscreen.h"
#include "variantsettings.h"

void MainWindow::saveWindowGeometry(SEGINTERFACES *d)
{
    // Saves nothing unless the instance has both a window and settings; the two keys are the ones
    // restoreWindowGeometry reads back.
    if (!d->window || !d->settings)
        return;
    d->settings->changeVariant(QStringLiteral("Geometry"), d->window->saveGeometry(), false, true);
    d->settings->changeVariant(QStringLiteral("WidgetWindowStates"), int(d->window->windowState()), true, true);
}

void MainWindow::restoreWindowGeometry(SEGINTERFACES *d, SettingsList *list)
{
    if (!d->window)
        return;
    // Works on a copy: the given list, else the instance's settings, else an empty list. declare
    // falls back to the window's current geometry and state, so a missing entry leaves the window
    // unchanged.
    SettingsList work = list ? *list : (d->settings ? d->settings->settingsList() : SettingsList());
    const QByteArray geometry =
        work.declare(QStringLiteral("Geometry"), d->window->saveGeometry(), Setting::ByteArray, QString())
            .toByteArray();
    d->window->restoreGeometry(geometry);
    const int state = work.declare(QStringLiteral("WidgetWindowStates"), int(d->window->windowState()),
                                   Setting::Int, QString())
                          .toInt();
    d->window->setWindowState(Qt::WindowStates(state));
    keepOnScreen(d->window);
    // Only a caller-supplied list receives the declared entries.
    if (list)
        *list = work;
}

void MainWindow::windowShowHideQStringBoolSlot(QString name, bool settings)
{
    for (SEGINTERFACES *d : std::as_const(*allInterfaces)) {
        if (instanceName(d) != name)
            continue;
        // With settings set, every matching instance opens its settings editor and no window is
        // shown.
        if (settings) {
            editSetting(instanceObjectName(d), QString());
            continue;
        }
        if (!d->window)
            continue;
        // Matching this flag value ends the whole loop, so later instances with the same name are
        // not shown either.
        if ((d->flags & 6) == WindowOnlyOnScheme)
            return;
        d->window->setVisible(true);
        d->window->activateWindow();
    }
}

void MainWindow::cursorOverPlugManagerQString(QString name)
{
    for (SEGINTERFACES *d : std::as_const(*allInterfaces)) {
        if (instanceName(d) != name)
            continue;
        if (d->description)
            QToolTip::showText(QCursor::pos(), tr(d->description));
        else
            QToolTip::showText(QPoint(0, 0), QString());
    }
}
