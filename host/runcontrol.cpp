// Run control: switching the blocks on the scheme on and off, busy reports,
// and requests of the Ry control blocks relayed to their widget blocks.

#include <QDateTime>
#include <QTimer>

#include "connectableitem.h"
#include "mainwindow.h"
#include "instancenames.h"
#include "messages.h"

void MainWindow::turnSchemeOn(bool on)
{
    if (!schemeScene)
        return;
    // Only blocks placed on the scheme are switched, each one called synchronously and only if
    // hasMethod finds turnMeOn(bool).
    for (ConnectableItem *item : schemeScene->connectableItems()) {
        SEGINTERFACES *d = item->descriptor();
        if (d && hasMethod(d->object, "turnMeOn(bool)"))
            QMetaObject::invokeMethod(d->object, "turnMeOn", Qt::DirectConnection, Q_ARG(bool, on));
    }
}

void MainWindow::on_schemeRunHold_toggled(bool on)
{
    // While a scheme is loading, the requested state is only stored in runAfterLoad; no block is
    // switched now.
    if (loadingScheme) {
        runAfterLoad = on;
        return;
    }
    turnSchemeOn(on);
}

void MainWindow::deliverSignal(const char *segname, uint instance, const char *method, QVariant value)
{
    if (!segname || !method)
        return;
    // The loop runs over a copy because the invoked methods may change allInterfaces during the
    // loop.
    const InterfaceList snapshot = *allInterfaces;
    for (SEGINTERFACES *d : snapshot) {
        if (!d->segname || qstrcmp(d->segname, segname) != 0 || d->instance != instance || !d->object)
            continue;
        // Every instance with this segname and instance number receives the call, with an empty
        // string as the first argument.
        QMetaObject::invokeMethod(d->object, method, Qt::AutoConnection, Q_ARG(QString, QString()),
                                  Q_ARG(QVariant, value));
    }
}

void MainWindow::pluginBusy(QString name, QString, int state)
{
    for (SEGINTERFACES *d : std::as_const(*allInterfaces)) {
        if (instanceName(d) != name)
            continue;
        if (!d->item)
            break;
        d->item->jobAinimation(state != 0, animateExec);
        break;
    }
    // The count never drops below 0, so a surplus "done" report cannot make it negative.
    busyCount += state != 0 ? 1 : -1;
    if (busyCount < 0)
        busyCount = 0;
    {
        // Blocking signals keeps setChecked from firing the toggled handler, which would switch
        // the whole scheme.
        const QSignalBlocker blocker(ui.schemeRunHold);
        ui.schemeRunHold->setText(QString::number(busyCount));
        ui.schemeRunHold->setChecked(busyCount > 0);
    }
    emit changeRunningNumber(ui.schemeRunHold->isChecked(), uint(busyCount));
    if (state != 0)
        _timeChecker();
}

void MainWindow::timeChecker(qint64 stamp)
{
    // A stamp no more than 1000 ms old re-arms the check one second later while anything is still
    // busy. An older stamp, e.g. 1500 ms, stops the scheme and warns.
    if (QDateTime::currentMSecsSinceEpoch() - stamp <= 1000) {
        if (busyCount > 0)
            QTimer::singleShot(1000, this, &MainWindow::_timeChecker);
        return;
    }
    turnSchemeOn(false);
    showMessage(MessageKind::Critical, this, tr("Внимание!"),
                tr("Cхема потребовала слишком много ресурсов,\nи была принудительно остановлена!"));
}
