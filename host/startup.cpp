// Start-up: builds the running system in its fixed order.

#include <QApplication>
#include <QDir>
#include <QGraphicsScene>
#include <QLibrary>
#include <QScrollBar>
#include <QTimer>

#include "connectableitem.h"
#include "connectionregistry.h"
#include "coredescriptor.h"
#include "mainwindow.h"
#include "instancenames.h"
#include "messages.h"
#include "variantsettings.h"

// Builds the window in a fixed order: interface list, core descriptor and settings, both scenes,
// block plug-ins with their items, language engines, connections, then run. If the plug-in
// directory is missing or the language engines fail to load, the constructor returns early, so run
// is never emitted and started() is never queued.
MainWindow::MainWindow(QApplication *app, QObject *splash, QWidget *parent)
    : QMainWindow(parent), application(app)
{
    // The splash is optional; when it is given, each loadingLib text is shown on it through its
    // showMessage slot.
    if (splash)
        connect(this, SIGNAL(loadingLib(QString)), splash, SLOT(showMessage(QString)));
    ui.setupUi(this);
    ui.splitter->setStyleSheet(QStringLiteral("QSplitter::handle{image: url(:/new/prefix1/splitter.png);}"));
    fillGridCombo();
    ui.graphicsView->setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    connect(&undoStack, &QUndoStack::canUndoChanged, ui.undo, &QWidget::setEnabled);
    connect(&undoStack, &QUndoStack::canRedoChanged, ui.redo, &QWidget::setEnabled);
    connect(&undoStack, &QUndoStack::cleanChanged, this, &MainWindow::schemeClean);
    connect(ui.graphicsView->horizontalScrollBar(), &QScrollBar::valueChanged, this, &MainWindow::sceneViewportChange);
    connect(ui.graphicsView->verticalScrollBar(), &QScrollBar::valueChanged, this, &MainWindow::sceneViewportChange);

    // Ry control blocks send their requests from a program's thread.
    qRegisterMetaType<const char *>("const char*");
    // The registry receives the list when it is created, so the list must exist first; the core
    // descriptor becomes its first entry, with this window as both object and window.
    allInterfaces = new InterfaceList;
    registry = new ConnectionRegistry(this, allInterfaces, this);
    SEGINTERFACES *core = coreDescriptor();
    core->object = this;
    core->window = this;
    allInterfaces->append(core);
    setObjectName(instanceObjectName(core));

    // Runs before any plug-in is loaded, and may run a nested event loop until a refused core
    // setting has been edited.
    readCoreSettings();

    // With no stopping plug-ins counted, closeEvent shuts down at once instead of emitting stop
    // and waiting for reports.
    stopCount = 0;
    ui.graphicsView->viewport()->installEventFilter(this);
    connect(ui.schemesCombo, &QComboBox::currentTextChanged, this, &MainWindow::on_schemesCombo_currentIndexChanged);
    connect(&watcher, &QFileSystemWatcher::directoryChanged, this, qOverload<QString>(&MainWindow::loadSchemesCombo));
    // gridX and gridY are already 20 from fillGridCombo, whose changeGrid emission came before the
    // connection below, so the scene takes its step from these arguments.
    schemeScene = new MainScene(this, 0, 0, 65536, 65536, gridX, gridY);
    schemeScene->setParent(this);
    ui.graphicsView->setScene(schemeScene);
    connect(this, &MainWindow::changeGrid, schemeScene, &MainScene::changeGrid);
    collectionScene = new CollectionScene(this, 0, 0, ui.graphicsView_2->width(), 65536);
    collectionScene->setParent(this);
    ui.graphicsView_2->setScene(collectionScene);

    // Returns false only when the plugins directory is missing.
    if (!loadBlockPlugins())
        return;
    // Every instance with a picture gets its block item, parked in the collection.
    for (SEGINTERFACES *d : std::as_const(*allInterfaces))
        if (d->iconPath && !d->item) {
            d->item = new ConnectableItem(d);
            collectionScene->addItem(d->item);
            // A block is shown only when its translated group equals the current tab's text; the
            // others stay hidden until makeGroupVisible runs on a tab change.
            d->item->setVisible(d->group && tr(d->group) == currentGroupName());
            d->item->update();
        }
    collectionScene->arrangeItems();
    connect(ui.groupTabs, &QTabWidget::currentChanged, collectionScene, &CollectionScene::makeGroupVisible);
    if (!loadLanguageEngines())
        return;
    // Automatic connections are made before run is emitted, and plugs are created only after it.
    registry->autoConnectAll();
    emit run();
    for (SEGINTERFACES *d : std::as_const(*allInterfaces)) {
        announceInstance(d);
        if (d->item)
            d->item->createPlugs();
    }
    // Queued so that started() runs from the event loop after the constructor has returned.
    QTimer::singleShot(1, this, &MainWindow::started);
}

MainWindow::~MainWindow() = default;

VariantSettings *MainWindow::coreSettings() const { return coreDescriptor()->settings; }

void MainWindow::readCoreSettings()
{
    // A directory named by the environment variable takes precedence over the program's directory;
    // mkdir creates only the last level of the path.
    QString dir = qEnvironmentVariable("VOREL11CORESETTINGSPATH");
    if (dir.isEmpty())
        dir = QCoreApplication::applicationDirPath();
    if (!QDir(dir).exists() && !QDir().mkdir(dir)) {
        showMessage(MessageKind::Critical, this, tr("Ошибка!"),
                    tr("Не удалось создать каталог для хранения файла настроек оболочки\n\n") + dir +
                        tr("\n\nБудет использоваться каталог приложения."));
        dir = QCoreApplication::applicationDirPath();
    }
    auto *settings = new VariantSettings(QDir(dir).filePath(QStringLiteral("coresettings")), this);
    coreDescriptor()->settings = settings;

    const SettingsList stored = settings->settingsList();
    QString message, key;
    // A non-empty key names a setting the core refused, and message says why.
    SettingsList result = exchangeSettings(stored, &message, &key);
    restoreWindowGeometry(coreDescriptor(), &result);
    // Only a change in the count or order of keys forces a write. For example, stored keys a,b and
    // result keys a,b,c differ in size and are synced, while changed values under the same keys
    // are only set in memory.
    bool differs = result.size() != stored.size();
    for (int i = 0; !differs && i < result.size(); ++i)
        differs = result.at(i).key != stored.at(i).key;
    settings->setSettingsList(result);
    if (differs)
        settings->syncSettings();

    ui.groupTabs->setTabText(0, tr("Системные"));
    if (!key.isEmpty()) {
        showMessage(MessageKind::Critical, this, tr("Ошибка настройки ") + objectName(), message);
        settingsWait = true;
        editSetting(tr("Ядро") + QStringLiteral(".0"), key);
        // Handles events, sleeping between them, until settingsWait is cleared.
        while (settingsWait)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        acceptCoreDefaultsForRefusedDirectories(settings);
    }
}

// The dialog closed without a usable directory: the refused record is dropped so
// that its default applies, as for a refused block setting; otherwise the host
// would have no settings or copy directory and write block settings anywhere.
void MainWindow::acceptCoreDefaultsForRefusedDirectories(VariantSettings *settings)
{
    // Starts from what is stored now and removes records one at a time; when the copy directory is
    // already set, it returns without any change.
    SettingsList stored = settings->settingsList();
    QStringList dropped;
    while (pluginsCopiesDirectory.isEmpty()) { // each round drops one more record
        QString message, key;
        const SettingsList result = exchangeSettings(stored, &message, &key);
        if (key.isEmpty()) {
            settings->setSettingsList(result);
            settings->syncSettings();
            return;
        }
        // For example, a refused directory record is removed and the next round takes its default;
        // if that default is refused too, the key is already in dropped and the loop gives up
        // without writing.
        const int at = stored.indexOfKey(key);
        if (at < 0 || dropped.contains(key))
            return; // the default itself is refused: nothing better to take
        dropped.append(key);
        stored.removeAt(at);
    }
}

bool MainWindow::loadBlockPlugins()
{
    QDir plugins(QCoreApplication::applicationDirPath() + QStringLiteral("/plugins"));
    if (!plugins.exists()) {
        showMessage(MessageKind::Critical, this, tr("Ошибка инициализации"),
                    tr("Отсутствует каталог плагинов, требуется переустановка приложения"));
        exitCode = 0;
        return false;
    }
    // Files are tried in name order; a module that fails to load does not change the result, which
    // reports only whether the directory exists.
    const QStringList files = plugins.entryList(QDir::Files, QDir::Name);
    for (const QString &f : files) {
        const QString path = plugins.filePath(f);
        if (QLibrary::isLibrary(path))
            loadModule(path);
    }
    return true;
}

void MainWindow::fillGridCombo()
{
    gridX = gridY = 20;
    const QStringList steps{tr("мелкая"), tr("крупная")};
    // Signals are blocked so that choosing the second step does not reach the combo's own
    // handlers; the grid is then announced once as 20 by 20.
    ui.gridStepComboBox->blockSignals(true);
    ui.gridStepComboBox->clear();
    ui.gridStepComboBox->addItems(steps);
    ui.gridStepComboBox->setCurrentIndex(1);
    ui.gridStepComboBox->blockSignals(false);
    emit changeGrid(20, 20);
}

QString MainWindow::currentGroupName() const { return ui.groupTabs->tabText(ui.groupTabs->currentIndex()); }

void MainWindow::started()
{
    if (!userMode) {
        emit normalModeStarted();
        show();
    }
    schemeChanged(false);
    // In user mode a scheme must have been loaded before; without one the window closes, which
    // goes through closeEvent and its canExit questions.
    if (isUnnamedScheme(currentSchemeName)) {
        if (userMode) {
            showMessage(MessageKind::Critical, this, tr("Системная ошибка!"),
                        tr("Без последней загруженной схемы работа невозможна."));
            close();
            return;
        }
        nameScheme(tr("Нет имени"));
    } else if (!loadMainScene(currentSchemeName)) {
        // Nothing is bound to the scheme that could not be read: the scene stays
        // unnamed, and the next start tries that scheme again.
        nameScheme(tr("Нет имени"));
        currentSchemeName = tr("Нет имени");
    }
    if (!userMode)
        schemeScene->redrawAllLines();
    // Marked unchanged again after loading and redrawing.
    schemeChanged(false);
    schemeScene->setProperty("viewChanged", false);
}
