// Per-scheme settings of the blocks: while a block sits on a named scheme its
// settings live in a copy in the scheme's directory, its own settings parked.

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "connectableitem.h"
#include "instancenames.h"
#include "mainwindow.h"
#include "schemefile.h"
#include "variantsettings.h"

namespace {

PluginInterface *pluginOf(const SEGINTERFACES *d)
{
    return d && d->object ? static_cast<PluginInterface *>(d->object->qt_metacast(VOREL_PLUGIN_IID)) : nullptr;
}

bool isBound(const SEGINTERFACES *d, const PluginInterface *plugin)
{
    return plugin->homeSettings && plugin->homeSettings != d->settings;
}

void followSettings(SEGINTERFACES *d, VariantSettings *from, VariantSettings *to)
{
    if (d->object->metaObject()->indexOfSignal("changeVariant(QString,QVariant,bool,bool)") < 0)
        return;
    QObject::disconnect(d->object, SIGNAL(changeVariant(QString,QVariant,bool,bool)), from,
                        SLOT(changeVariant(QString,QVariant,bool,bool)));
    QObject::connect(d->object, SIGNAL(changeVariant(QString,QVariant,bool,bool)), to,
                     SLOT(changeVariant(QString,QVariant,bool,bool)));
}

} // namespace

void MainWindow::bindSchemeSettings(QString scheme, SEGINTERFACES *d) { bindToScheme(scheme, d, false); }

// keepValues: the copy starts from the block's present values even when the
// directory already holds one (a scheme saved under a name keeps what it shows).
void MainWindow::bindToScheme(const QString &scheme, SEGINTERFACES *d, bool keepValues)
{
    PluginInterface *plugin = pluginOf(d);
    if (isUnnamedScheme(scheme) || !d || !d->settings || !plugin)
        return;
    VariantSettings *current = d->settings;
    const bool bound = isBound(d, plugin);
    const QString path = QDir(scheme).filePath(instanceName(d));
    if (bound && QFileInfo(current->fileName()) == QFileInfo(path + QStringLiteral(".pst")))
        return; // already on this very copy
    auto *copy = new VariantSettings(path, d->object);
    const bool fromPresent = copy->isEmpty() || bound || keepValues;
    if (fromPresent) {
        copy->setSettingsList(current->settingsList());
        copy->syncSettings();
    } else {
        QString message, key;
        copy->setSettingsList(plugin->exchangeSettings(copy->settingsList(), &message, &key));
    }
    if (bound) {
        // The previous scheme's copy is released; the block's own settings stay parked.
        followSettings(d, current, copy);
        delete current; // written first when changed
    } else {
        plugin->homeSettings = current;
        followSettings(d, current, copy);
    }
    d->settings = copy;
    // A copy made from the present values keeps the window where it is now:
    // the stored place it copied may be older than the one on screen.
    if (fromPresent)
        saveWindowGeometry(d);
    else
        restoreWindowGeometry(d, nullptr);
}

void MainWindow::unbindSchemeSettings(SEGINTERFACES *d, bool removeFile)
{
    PluginInterface *plugin = pluginOf(d);
    if (!d || !d->settings || !plugin || !isBound(d, plugin))
        return;
    auto *own = qobject_cast<VariantSettings *>(plugin->homeSettings);
    if (!own)
        return;
    saveWindowGeometry(d);
    QString message, key;
    plugin->exchangeSettings(own->settingsList(), &message, &key);
    VariantSettings *copy = d->settings;
    followSettings(d, copy, own);
    const QString file = copy->fileName();
    delete copy;
    if (removeFile)
        QFile::remove(file);
    d->settings = own;
}

void MainWindow::bindSchemeInstances(const QString &scheme, bool keepValues)
{
    for (QGraphicsItem *item : schemeScene->items())
        if (item->type() == ConnectableItem::Type)
            bindToScheme(scheme, static_cast<ConnectableItem *>(item)->descriptor(), keepValues);
    emit schemeOpened(scheme);
}

void MainWindow::removeUnusedSchemeSettings()
{
    const QString scheme = schemeName();
    if (isUnnamedScheme(scheme))
        return;
    const QDir directory(scheme);
    if (!directory.exists())
        return;
    // The saved scheme decides as well: closing without saving keeps the
    // settings of the blocks it names, and a scheme file that cannot be read
    // whole (damaged, or not there) keeps every settings file.
    QFile schemeFile(directory.filePath(scheme + QStringLiteral(".vl11")));
    QSet<QString> saved;
    if (!schemeFile.open(QIODevice::ReadOnly) || !schemeDocumentInstances(schemeFile.readAll(), &saved))
        return;
    QSet<QString> inUse, instances;
    for (SEGINTERFACES *d : std::as_const(*allInterfaces)) {
        instances.insert(instanceName(d) + QStringLiteral(".pst"));
        if (d->item && d->item->scene() == schemeScene && d->settings)
            inUse.insert(QFileInfo(d->settings->fileName()).absoluteFilePath());
    }
    const QFileInfoList files = directory.entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QFileInfo &f : files)
        if (f.suffix() == QLatin1String("pst") && instances.contains(f.fileName()) &&
            !inUse.contains(f.absoluteFilePath()) && !saved.contains(f.completeBaseName()))
            QFile::remove(f.absoluteFilePath());
}
