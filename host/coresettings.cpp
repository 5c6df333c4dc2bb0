// The core's own settings: declared, checked and applied to the host.

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextCodec>

#include "coredescriptor.h"
#include "mainwindow.h"
#include "messages.h"
#include "nationalcodecs.h"
#include "variantsettings.h"

// Each setting is declared on the list in turn, and the value that declare yields is converted and
// applied to a host field. The three directory settings are checked for existence before they are
// applied. The first one that fails fills *message and *key (the failing setting's key) and
// returns at once. Settings after it are then neither declared nor applied in that call, and their
// fields keep their earlier values.
SettingsList MainWindow::exchangeSettings(SettingsList list, QString *message, QString *key)
{
    // The application directory is the base of the defaults of all three directory settings, such
    // as app + "/settings".
    const QString app = QCoreApplication::applicationDirPath();

    // The pair {0, 323} is passed as the setting's bounds, and the result is stored unsigned.
    doublePrecision = list.declare("doubleprecision", 2, Setting::Int, tr(".Точность вещественных чисел"),
                                   QVariantList{0, 323}, 1,
                                   tr("В этом поле задается точность (количество знаков после запятой)\nотображения вещественных чисел в различных диалогах, включая\nнастройки. Это задание не влияет на точность вещественных чисел\nв создаваемых пользователями диалогах, там настройка отдельная.\nНеобходимо помнить, что расчеты выполняются с двойной точностью,\nно при выводе чисел производится округление до указанного здесь\nчисла знаков."))
                          .toUInt();
    // This setting is declared with no caption and no help text, unlike the other settings here.
    currentSchemeName = list.declare("lastSceneLoaded", QString(), Setting::String, QString()).toString();

    const QString programs = list.declare("programsDir", app, Setting::Directory,
                                          tr("Каталог, где находятся программы и схемы"), 0, 0,
                                          tr("При изменении этого каталога редактор исходных текстов и отладчик\nпереключатся на него автоматически."))
                                 .toString();
    // The check runs before anything is applied, so a missing directory leaves programsDirectory,
    // the watcher and the schemes list as they were.
    if (!QDir(programs).exists()) {
        *message = tr("Указанный каталог\n") + programs +
                   tr("\nне существует, необходимо выбрать\nили ввести существующий каталог с программами и схемами.");
        *key = QStringLiteral("programsDir");
        return list;
    }
    // Work happens only on a change. The old path leaves the watcher (skipped when none was stored
    // yet), the schemes list is rebuilt from the new directory, and then the new path is watched
    // and both directories are announced.
    if (programs != programsDirectory) {
        if (!programsDirectory.isEmpty())
            watcher.removePath(programsDirectory);
        programsDirectory = programs;
        reloadSchemesList();
        watcher.addPath(programsDirectory);
        emit newSettingsProgramsDir(pluginSettingsDirectory, programsDirectory);
    }

    const QString pluginSettings = list.declare("pluginSettingsDir", app + QStringLiteral("/settings"),
                                                Setting::Directory, tr("Каталог, где хранятся настройки плагинов"), 0, 0,
                                                tr("Не рекомендуется выбирать каталоги, где хранятся другие\nфайлы или программы. Каталог должен быть предназначен только\nдля хранения настроек."))
                                       .toString();
    if (!QDir(pluginSettings).exists()) {
        *message = tr("Указанный каталог\n") + pluginSettings +
                   tr("\nне существует, необходимо выбрать\nили ввести существующий каталог с настройками плагинов.");
        *key = QStringLiteral("pluginSettingsDir");
        return list;
    }
    // An empty stored directory or an unchanged one is simply taken. Only a real change moves the
    // settings files, and the pair of directories is announced only after a successful move, which
    // itself stores the new directory.
    if (pluginSettingsDirectory.isEmpty() || pluginSettingsDirectory == pluginSettings) {
        pluginSettingsDirectory = pluginSettings;
    } else if (movePluginSettingsDir(pluginSettings, QStringLiteral("*.pst"))) {
        emit newSettingsProgramsDir(pluginSettingsDirectory, programsDirectory);
    } else {
        // The files stayed where they were: keep the old directory rather than
        // storing a directory that does not hold them.
        *message = tr("Не удалось скопировать файлы настроек, оставлены предыдущие на старом месте");
        *key = QStringLiteral("pluginSettingsDir");
        return list;
    }

    const QString copies = list.declare("pluginsCopiesDir", app + QStringLiteral("/copies"), Setting::Directory,
                                        tr("Каталог, где хранятся копии плагинов"), 0, 0,
                                        tr("В этом каталоге будут храниться копии процессоров и отладчиков.\nКопии плагинов расширения будут храниться в подкаталоге plugins,вложенном в этот. Копии модулей расширения языка Ry будут хранитьсяв подкаталоге ryext, вложенном в этот"))
                               .toString();
    if (!QDir(copies).exists()) {
        *message = tr("Указанный каталог\n") + copies +
                   tr("\nне существует, необходимо выбрать\nили ввести существующий каталог для копий плагинов.");
        *key = QStringLiteral("pluginsCopiesDir");
        return list;
    }
    // The warning appears only when an earlier directory was set and differs from the new one. The
    // field below is overwritten in either case.
    if (!pluginsCopiesDirectory.isEmpty() && pluginsCopiesDirectory != copies) {
        showMessage(MessageKind::Warning, this, tr("Внимание!"),
                    tr("Новый каталог для хранения копий плагинов будетиспользоваться только после перезапуска приложения.ВНИМАНИЕ! Если старый каталог с копиями плагинов\n") +
                        pluginsCopiesDirectory +
                        tr("\nне нужен, удалите его вручную после выхода из\nприложения. До этого его удалить невозможно из-за\nблокировки файлов операционной системой."));
    }
    pluginsCopiesDirectory = copies;

    zoomByWheel = list.declare("MainSceneZoomByWheel", true, Setting::Bool, tr(".Изменять масштаб колёсиком мыши"), 0, 0,
                               tr("Если сброшено, то вращение колесика мыши скроллирует схему.\nЕсли установлено, то вращение колесика вверх уменьшает\nмасштаб схемы, а вниз увеличивает."))
                      .toBool();
    sceneAutoRun = list.declare("SceneAutoRun", false, Setting::Bool, tr(".Автозапуск схемы при успешной загрузке"), 0, 0,
                                tr("Если включено, то при успешной загрузке схема будет\nавтоматически запускаться. Это нужно для создания\nприложений, автоматически выполняющися при их открытии."))
                       .toBool();

    // The choice is stored as an index into this list of codec names available on the running
    // system, and the default index is taken from the same list.
    const QStringList codecs = nationalCodecNames();
    const int defaultCodec = defaultNationalCodecIndex(codecs);
    int codecIndex = list.declare("national8bit", defaultCodec, Setting::Choice,
                                        tr("Название 8-и битной кодировки национального алфавита"), codecs, 0,
                                        tr("Список содержит названия кодировок для символов национальных\nалфавитов, доступных в текущей системе. Необходимо выбрать\nподходящую кодировку, совпадающую с используемой в основной ОС.\nЕсли с файлами данных осуществляется работа в разных ОС с разными\nкодировками, то на всех компьютерах должна быть выбрана одна и\nта же кодировка. Иначе схемы работать не будут."))
                                   .toInt();
    // An index naming no codec of this system (such as one stored where the
    // list was longer) takes the default, so the page always shows a choice.
    if (codecIndex < 0 || codecIndex >= codecs.size()) {
        // Example: a stored index 7 with five codecs fails the range check and takes defaultCodec.
        // That index is then written back into the list's own entry, so the returned list carries
        // the corrected value too.
        codecIndex = defaultCodec;
        list[list.indexOfKey(QStringLiteral("national8bit"))].value = codecIndex;
    }
    nationalCodec = nationalCodecAt(codecs, codecIndex);

    // The splitter's current state is the default, so when nothing is stored, restoring it leaves
    // the layout unchanged.
    const QByteArray splitterState =
        list.declare("ScenesSplitter", ui.splitter->saveState(), Setting::ByteArray, QString()).toByteArray();
    ui.splitter->restoreState(splitterState);

    animateExec = list.declare("animateexec", true, Setting::Bool, tr(".Анимация процессов"), 0, 0,
                               tr("Если включено, то на схеме вращающиеся шестеренки\nбудут показывать работающие процессы. На маломощных\nкомпьютерах это может отнимать нужные ресурсы.\nВключение или отключение анимации будет работать\nпосле перезапуска схемы"))
                      .toBool();
    return list;
}

namespace {

// The block's own settings object while it is bound to a scheme copy; null otherwise.
VariantSettings *parkedSettings(const SEGINTERFACES *d)
{
    // qt_metacast with the plug-in interface id yields the interface only for an object that
    // implements it. A descriptor without an object gives null at once.
    auto *pi = d->object ? static_cast<PluginInterface *>(d->object->qt_metacast(VOREL_PLUGIN_IID)) : nullptr;
    // No home settings, or home settings that are the descriptor's current ones, mean nothing is
    // parked.
    if (!pi || !pi->homeSettings || pi->homeSettings == d->settings)
        return nullptr;
    return qobject_cast<VariantSettings *>(pi->homeSettings);
}

// The same settings on the file of the same name in another directory.
VariantSettings *reopenedIn(const QString &directory, const VariantSettings *settings, QObject *owner)
{
    // completeBaseName drops only the last suffix, so "block.1.pst" gives "block.1". That base is
    // then placed in the new directory.
    const QString base = QFileInfo(settings->fileName()).completeBaseName();
    auto *fresh = new VariantSettings(QDir(directory).filePath(base), owner);
    // The values are carried over in memory, so the new object starts with the old object's list.
    fresh->setSettingsList(settings->settingsList());
    return fresh;
}

} // namespace

// The move runs in a fixed order. It syncs every block's settings to disk, copies the matching
// files, offers to delete the old ones, switches the directory, and then replaces each block's
// settings object with one opened in the new directory. A copy failure returns false before the
// directory or any object changes, though files already copied stay in newDir.
bool MainWindow::movePluginSettingsDir(const QString &newDir, const QString &pattern)
{
    const QString oldDir = pluginSettingsDirectory;
    const QStringList files = QDir(oldDir).entryList(QStringList{pattern}, QDir::Files, QDir::Unsorted);
    // Syncing first writes each block's values, and those of its parked object, into the files
    // about to be copied. The core descriptor and descriptors without settings are skipped.
    for (SEGINTERFACES *d : std::as_const(*allInterfaces)) {
        if (d == coreDescriptor() || !d->settings)
            continue;
        d->settings->syncSettings();
        if (VariantSettings *parked = parkedSettings(d))
            parked->syncSettings();
    }
    for (const QString &f : files) {
        // The core settings file lives with the core, never with the blocks' files.
        if (f == QLatin1String("coresettings.pst"))
            continue;
        // QFile::copy does not overwrite, so a file of the same name already in newDir also counts
        // as a failure here.
        if (!QFile::copy(QDir(oldDir).filePath(f), QDir(newDir).filePath(f))) {
            showMessage(MessageKind::Critical, this, tr("Ошибка файловой системы"),
                        tr("Не удалось скопировать файлы настроек, оставлены предыдущие на старом месте"));
            return false;
        }
    }
    // No is the default button. Answering No keeps the old files and directory, but the move still
    // completes.
    if (showMessage(MessageKind::Warning, this, tr("Внимание!"),
                    tr("Настройки всех плагинов перенесены в новый каталог\n") + newDir +
                        tr("\nУдалить старые настройки и каталог\n") + oldDir + tr("\nв котором они хранились?"),
                    QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes) {
        for (const QString &f : files)
            if (f != QLatin1String("coresettings.pst"))
                QFile::remove(QDir(oldDir).filePath(f));
        // QDir::rmdir removes only an empty directory, so a coresettings.pst left behind, or any
        // other file, keeps the old directory in place.
        QDir().rmdir(oldDir);
    }
    pluginSettingsDirectory = newDir;
    // Unlike the sync loop, this loop also skips descriptors without an object, since the new
    // settings objects are parented to that object and the interface is found through it.
    for (SEGINTERFACES *d : std::as_const(*allInterfaces)) {
        if (d == coreDescriptor() || !d->settings || !d->object)
            continue;
        // A block on a named scheme keeps its scheme copy; its own settings,
        // parked meanwhile, move so that they come back from the new place.
        if (VariantSettings *parked = parkedSettings(d)) {
            // pi is not null here, because parkedSettings found home settings through the same
            // cast.
            auto *pi = static_cast<PluginInterface *>(d->object->qt_metacast(VOREL_PLUGIN_IID));
            VariantSettings *fresh = reopenedIn(newDir, parked, d->object);
            pi->homeSettings = fresh;
            // Only the parked object is replaced. d->settings, the scheme copy, stays on its own
            // file.
            delete parked;
            continue;
        }
        VariantSettings *old = d->settings;
        VariantSettings *fresh = reopenedIn(newDir, old, d->object);
        // The block's changeVariant signal is moved from the old object to the new one before the
        // old one is deleted, so changes keep being delivered to a live object.
        QObject::disconnect(d->object, SIGNAL(changeVariant(QString,QVariant,bool,bool)), old,
                            SLOT(changeVariant(QString,QVariant,bool,bool)));
        QObject::connect(d->object, SIGNAL(changeVariant(QString,QVariant,bool,bool)), fresh,
                         SLOT(changeVariant(QString,QVariant,bool,bool)));
        d->settings = fresh;
        // A block that has left a scheme still names its own object as parked one.
        auto *pi = static_cast<PluginInterface *>(d->object->qt_metacast(VOREL_PLUGIN_IID));
        if (pi && pi->homeSettings == old)
            pi->homeSettings = fresh;
        // The old object is deleted only after the descriptor and the home pointer no longer name
        // it.
        delete old;
    }
    return true;
}
