// The settings dialog over the real block plug-ins of the application directory.

#include <QDir>
#include <QPluginLoader>
#include <QTemporaryDir>
#include <QTest>

#include "instancenames.h"
#include "messages.h"
#include "settingsdialog.h"
#include "settingspage.h"
#include "variantsettings.h"

// Loads every block plug-in once for all tests and gives each one a settings file in its own
// temporary directory.
class TstSettingsDialogBlocks : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void everyShownSettingHasAnEditor();
    void unchangedPagesAreAccepted();

private:
    QTemporaryDir dir;
    QList<QPluginLoader *> loaders;
    InterfaceList blocks;
    QStringList boxes;
};

void TstSettingsDialogBlocks::initTestCase()
{
    // Records each box as title and text and replies Cancel, so a refusal makes applyChanges fail
    // and its text appears in the failure message.
    setMessageHandler([this](MessageKind, const QString &title, const QString &text, QMessageBox::StandardButtons,
                             QMessageBox::StandardButton) {
        boxes << title + ": " + text;
        return QMessageBox::Cancel;
    });
    const QDir plugins(QStringLiteral(VOREL_APP_DIR "/plugins"));
    for (const QString &file : plugins.entryList({"*.so"}, QDir::Files, QDir::Name)) {
        auto *loader = new QPluginLoader(plugins.filePath(file), this);
        auto *block = qobject_cast<PluginInterface *>(loader->instance());
        if (!block)
            continue;
        loaders.append(loader);
        SEGINTERFACES *d = &block->descriptor;
        // When the descriptor has no object, the plug-in's root instance is used in its place.
        if (!d->object)
            d->object = loader->instance();
        d->object->setObjectName(instanceObjectName(d));
        auto *settings = new VariantSettings(QDir(dir.path()).filePath(instanceName(d)), d->object);
        QString message, key;
        // One round trip through the block's exchangeSettings fills the new list with its
        // declarations; a default that is refused fails the test.
        settings->setSettingsList(block->exchangeSettings(settings->settingsList(), &message, &key));
        QVERIFY2(message.isEmpty(), qPrintable(message));
        d->settings = settings;
        blocks.append(d);
    }
    // Skipped rather than failed when no plug-in loads.
    if (blocks.isEmpty())
        QSKIP("no block plug-ins built");
}

void TstSettingsDialogBlocks::cleanupTestCase()
{
    setMessageHandler(nullptr);
    for (QPluginLoader *l : std::as_const(loaders))
        l->unload();
}

void TstSettingsDialogBlocks::everyShownSettingHasAnEditor()
{
    SettingsDialog dialog(blocks, QString(), QString(), nullptr, false, 2);
    for (SEGINTERFACES *d : std::as_const(blocks)) {
        // Blocks without a group get no tree entry in the dialog, so they are skipped here.
        if (!d->group)
            continue;
        dialog.editField(instanceObjectName(d), QString());
        QCOMPARE(dialog.current, d);
        int expected = 0;
        for (const Setting &s : d->settings->settingsList()) {
            // Only these types get an editor; captioned settings of any other type get no row, so
            // the row count must equal the number of captioned settings of these types.
            const bool editable = QList<int>{Setting::Bool, Setting::Int, Setting::Double, Setting::String,
                                             Setting::Color, Setting::Directory, Setting::Choice, Setting::File,
                                             Setting::IpAddress}
                                      .contains(s.type);
            if (s.displayName.isEmpty() || !editable)
                continue;
            ++expected;
            QVERIFY2(pageRow(&dialog, s.key) >= 0, qPrintable(instanceName(d) + ": " + s.key));
        }
        QCOMPARE(dialog.ui.tableWidget->rowCount(), expected);
    }
}

void TstSettingsDialogBlocks::unchangedPagesAreAccepted()
{
    SettingsDialog dialog(blocks, QString(), QString(), nullptr, false, 2);
    for (SEGINTERFACES *d : std::as_const(blocks)) {
        if (!d->group)
            continue;
        dialog.editField(instanceObjectName(d), QString());
        boxes.clear();
        // Applying an untouched page must raise no refusal and must leave the block's settings
        // file on disk.
        QVERIFY2(dialog.applyChanges(), qPrintable(instanceName(d) + ": " + boxes.join('\n')));
        QVERIFY(QFileInfo::exists(d->settings->fileName()));
    }
}

QTEST_MAIN(TstSettingsDialogBlocks)
#include "tst_settingsdialog_blocks.moc"
