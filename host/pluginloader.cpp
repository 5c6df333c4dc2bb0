// Loading of block plug-ins and their instances.

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPluginLoader>

#include "instancenames.h"
#include "mainwindow.h"
#include "messages.h"
#include "variantsettings.h"

namespace {

// A loader that failed leaves the root object's children first, so that
// releasing the module (which deletes the root object) cannot delete the
// loader inside its own unload call.
void releaseLoader(QPluginLoader *loader)
{
    loader->setParent(nullptr);
    loader->unload();
    delete loader;
}

bool sameKeys(const SettingsList &a, const SettingsList &b)
{
    // Only the keys are compared, position by position; values are ignored, and the same keys in
    // another order count as different.
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i)
        if (a.at(i).key != b.at(i).key)
            return false;
    return true;
}

} // namespace

void MainWindow::loadModule(const QString &path)
{
    // The first instance is always loaded from the module's own file. Its flags and instanceCount
    // then decide how further instances are made.
    SEGINTERFACES *first = loadBlockPlugin(path);
    if (!first)
        return;
    // Without a module-copy directory, copies would land beside the modules themselves.
    if (pluginsCopiesDirectory.isEmpty() ||
        (!QDir(pluginsCopiesDirectory).exists() && !QDir().mkpath(pluginsCopiesDirectory))) {
        showMessage(MessageKind::Critical, this, tr("Ошибка!"),
                    tr("Не удалось создать необходимый каталог\n\n") + pluginsCopiesDirectory +
                        tr("\n\nбез него нормальная работа невозможна."));
        // An empty directory name stops only blocks that need file copies, that is, those without
        // an invokable constructor. A named directory that could not be made does not stop the
        // loading.
        if (pluginsCopiesDirectory.isEmpty() && !(first->flags & InvokableConstructor))
            return;
    }

    const QFileInfo module(path);
    const QString copies = QDir(pluginsCopiesDirectory).filePath(QStringLiteral("plugins"));
    // Instance 0 is the load above, so instanceCount 3 loads instances 1 and 2. Counts of 0 or 1
    // load nothing more. The count is read on each pass, so a lower stored "instancesNumber" ends
    // the loop sooner.
    for (uint n = 1; n < first->instanceCount; ++n) {
        // A block with an invokable constructor loads the same file again, and loadBlockPlugin
        // makes the new object from the root's meta-object.
        if (first->flags & InvokableConstructor) {
            if (!loadBlockPlugin(path))
                break;
            continue;
        }
        // A copy numbered n is made from "name.*" and loaded from the copies directory. The first
        // failure stops all later instances.
        const QString copy = copyPluginModule(module.absolutePath(), copies,
                                              module.completeBaseName() + QStringLiteral(".*"), n);
        if (copy.isEmpty() || !loadBlockPlugin(findLibraryIn(copy, copies)))
            break;
    }
}

SEGINTERFACES *MainWindow::loadBlockPlugin(const QString &path)
{
    emit loadingLib(path);
    auto *loader = new QPluginLoader(path);
    // Without this hint cleared a failed module could never really be released.
    loader->setLoadHints(QLibrary::LoadHints());
    QObject *root = loader->instance();
    if (!root) {
        showMessage(MessageKind::Critical, this, tr("ОШИБКА ПРИ ЗАГРУЗКЕ!"), loader->errorString());
        releaseLoader(loader);
        return nullptr;
    }
    // The loader is now owned by the plugin's root object and is deleted along with it.
    loader->setParent(root);

    auto *block = static_cast<PluginInterface *>(root->qt_metacast(VOREL_PLUGIN_IID));
    if (!block) {
        showMessage(MessageKind::Critical, this, tr("Ошибка инициализации модуля расширения:"), path);
        releaseLoader(loader);
        return nullptr;
    }
    // The descriptor is a member of the plugin object, so its address identifies that plugin
    // instance.
    SEGINTERFACES *d = &block->descriptor;

    // The count of instances already loaded with the same segname becomes this instance's number;
    // -1 means the limit is reached.
    const int n = nextInstanceNumber(d);
    if (n < 0) {
        releaseLoader(loader);
        return nullptr;
    }
    QObject *object = root;
    // Only later instances of a block with an invokable constructor get a fresh object. Otherwise
    // the root itself is used, which for a file copy is that copy's own root.
    if (n > 0 && (d->flags & InvokableConstructor)) {
        object = root->metaObject()->newInstance();
        block = object ? static_cast<PluginInterface *>(object->qt_metacast(VOREL_PLUGIN_IID)) : nullptr;
        if (!block) {
            delete object;
            showMessage(MessageKind::Critical, this, tr("Ошибка инициализации"),
                        tr("Модуль\n") + loader->fileName() + QStringLiteral("\n") +
                            tr("Не имеет метку Q_INVOKABLE у конструктора класса плагина"));
            releaseLoader(loader);
            return nullptr;
        }
        d = &block->descriptor;
    }

    // The same module reached again (a copy that is the module itself): not a new instance.
    if (allInterfaces->contains(d)) {
        releaseLoader(loader);
        return nullptr;
    }
    // The instance number is set only after the duplicate check, so a refused load leaves the
    // descriptor untouched.
    d->instance = uint32_t(n);
    if (!d->object)
        d->object = object;
    if (!nationalCodec.isEmpty())
        block->codecName = nationalCodec;

    // The settings file is named after the instance and parented to the plugin object.
    auto *settings = new VariantSettings(QDir(pluginSettingsDirectory).filePath(instanceName(d)), object);
    SettingsList list = exchangeBlockSettings(block, d, settings);
    restoreWindowGeometry(d, &list);

    if (list.isEmpty()) {
        delete settings;
    } else {
        // The stored "instancesNumber" can only lower the count, never raise it: with a count of
        // 4, a stored 2 gives 2, while a stored 0 or 6 leaves 4.
        if (d->instanceCount != 0) {
            const uint v = list.declare(QStringLiteral("instancesNumber"), QVariant(uint(d->instanceCount)),
                                        Setting::UInt, QString(), 0, 0)
                               .toUInt();
            if (v != 0 && v < d->instanceCount)
                d->instanceCount = v;
        }
        d->settings = settings;
        // The comparison is made before the list is replaced, so the file is written only when the
        // set of keys has changed.
        const bool differs = !sameKeys(list, settings->settingsList());
        settings->setSettingsList(list);
        if (differs)
            settings->syncSettings();
        // The connection is made only when the block declares this signal. Each change then goes
        // both to the settings store and to a scene refresh.
        if (d->object->metaObject()->indexOfSignal("changeVariant(QString,QVariant,bool,bool)") >= 0) {
            connect(d->object, SIGNAL(changeVariant(QString,QVariant,bool,bool)), settings,
                    SLOT(changeVariant(QString,QVariant,bool,bool)));
            connect(d->object, SIGNAL(changeVariant(QString,QVariant,bool,bool)), this, SLOT(updateScenes()));
        }
    }

    // Once recorded here, this instance is counted by nextInstanceNumber for the next load of the
    // same segname.
    allInterfaces->append(d);
    d->object->setObjectName(instanceObjectName(d));
    if (d->runSlot)
        connect(this, SIGNAL(run()), d->object, d->runSlot);
    if (d->stopSlot) {
        // Only a block that gets stop() and can answer it is waited for at shutdown.
        const QString caption = d->caption ? tr(d->caption) : QString();
        const bool stops = connect(this, SIGNAL(stop()), d->object, d->stopSlot);
        if (!stops)
            showMessage(MessageKind::Critical, this, tr("Ошибка в плагине"),
                        tr("Плагин ") + caption +
                            tr(" не имеет заявленного слота stop(),\nпоэтому возможно аварийное завершение"));
        const bool reports = d->object->metaObject()->indexOfSignal("pluginDead(SEGINTERFACES*)") >= 0 &&
                             connect(d->object, SIGNAL(pluginDead(SEGINTERFACES*)), this,
                                     SLOT(pluginDead(SEGINTERFACES*)));
        if (!reports)
            showMessage(MessageKind::Critical, this, tr("Ошибка в плагине"),
                        tr("Плагин ") + caption + tr(" не имеет сигнала pluginDead"));
        if (stops && reports)
            ++stopCount;
    }
    // A tab is added once for each translated group name, found by a linear search over the tab
    // texts.
    if (d->group) {
        const QString group = tr(d->group);
        bool found = false;
        for (int i = 0; i < ui.groupTabs->count() && !found; ++i)
            found = ui.groupTabs->tabText(i) == group;
        if (!found)
            ui.groupTabs->addTab(new QWidget, group);
    }
    return d;
}

// Asks the block for its settings until it accepts the stored values. A refused
// record is dropped so that the block declares its default; a block that keeps
// refusing, or names a key it did not return, gets all its defaults once.
SettingsList MainWindow::exchangeBlockSettings(PluginInterface *block, const SEGINTERFACES *d,
                                               VariantSettings *settings)
{
    const auto refusal = [this, d](const QString &message) {
        showMessage(MessageKind::Critical, this, tr("ВНИМАНИЕ!"),
                    tr("Настройки ") + instanceObjectName(d) + tr(" содержат недопустимое значение\n\n") +
                        message + tr("\n\nВместо него задано значение по-умолчанию"));
    };
    // The round counter limits the retries: once it reaches the size of the returned list, the
    // stored settings are cleared.
    for (int round = 0;; ++round) {
        QString message, key;
        SettingsList list = block->exchangeSettings(settings->settingsList(), &message, &key);
        if (message.isEmpty())
            return list;
        refusal(message);
        // The position of the refused key in the returned list is used to drop the record at that
        // position in the stored list.
        const int at = list.indexOfKey(key);
        SettingsList stored = settings->settingsList();
        if (at < 0 || at >= stored.size() || round >= list.size()) {
            settings->clearList();
            QString again, againKey;
            // The answer to an empty list is taken as it is; any complaint in it is ignored.
            return block->exchangeSettings(SettingsList(), &again, &againKey);
        }
        stored.removeAt(at);
        settings->setSettingsList(stored);
    }
}

int MainWindow::nextInstanceNumber(const SEGINTERFACES *d) const
{
    int count = 0;
    // A missing segname counts as empty, so nameless blocks are counted together.
    const QByteArray segname(d->segname ? d->segname : "");
    for (const SEGINTERFACES *e : std::as_const(*allInterfaces)) {
        if (QByteArray(e->segname ? e->segname : "") != segname)
            continue;
        // The sum is widened so that instance 0xFFFFFFFF plus one cannot wrap to 0. For example,
        // instanceCount 2 with a recorded instance 2 gives 3 > 2, so -1.
        if (uint64_t(e->instance) + 1 > d->instanceCount)
            return -1;
        ++count;
    }
    return count;
}

void MainWindow::announceInstance(SEGINTERFACES *d) { emit sendPlugName(instanceObjectName(d), instanceName(d)); }
