// The host window's own behaviour: grid list, zoom rules, changed state, log,
// block windows, value relay from a program's thread, block local menus.

#include <QApplication>
#include <QScreen>
#include <QMenu>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QToolButton>
#include <QScrollBar>
#include <QWheelEvent>

#include "connectableitem.h"
#include "mainscene.h"
#include "coresettingsdir.h"
#include "mainwindow.h"
#include "messages.h"
#include "variantsettings.h"

// A block object reached by name: records what the host invokes on it.
class Receiver : public QObject {
    Q_OBJECT
public:
    // Each call appends its pin and value, or the slot's name, to calls. addText also records the
    // thread it ran on, so a test can check both what ran and where.
    QStringList calls;
    QList<Qt::HANDLE> threads;
public slots:
    // deliverSignal names the slot as text, and the tests name "addText" or a name Receiver lacks.
    void addText(QString pin, QVariant value)
    {
        calls << pin + "|" + value.toString();
        threads << QThread::currentThreadId();
    }
    void hiddeAllInputs() { calls << "hiddeAllInputs"; }
    void blockAction() { calls << "blockAction"; }
};

// A Ry control block as the host sees it: it sends requests from its own thread.
class Sender : public QObject {
    Q_OBJECT
signals:
    // The signature matches MainWindow's deliverSignal slot word for word, because the connection
    // below is made with SIGNAL/SLOT strings.
    void deliverSignal(const char *segname, uint instance, const char *method, QVariant value);
};

// Registers the host's compiled resources, so picturesAreDrawn can load ":/new/prefix/splash.png"
// from the test.
static void initHostResources() { Q_INIT_RESOURCE(host); }

class TstWindowShell : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void picturesAreDrawn();
    void gridListAndSteps();
    void zoomRules();
    void unnamedEmptySchemeIsNeverChanged();
    void logAppendsNumbers();
    void blockWindowsKeepGeometryAndObeyFlagFour();
    void restoredWindowsLieWholeOnTheScreen_data();
    void restoredWindowsLieWholeOnTheScreen();
    void deliverSignalFromAnotherThreadReachesTheAddressedInstance();
    void localMenuEntries();
    void localMenuFollowsPlaceSelectionAndClipboard();
    void controlsShowTheirTextsWhole();

private:
    // One temporary directory serves the whole class: core settings, log.txt and block settings
    // files all go into it.
    QTemporaryDir dir;
    // Built once in initTestCase and shared, so state left by one test, such as the zoom or the
    // grid list index, carries into the tests that follow in declared order.
    MainWindow *window = nullptr;
};

void TstWindowShell::initTestCase()
{
    // Called before the window is built, so the window starts from settings in dir.
    prepareCoreSettings(dir, dir.path());
    // Every host message is answered Ok at once, whatever its kind or buttons, so no dialog waits
    // for a user.
    setMessageHandler([](MessageKind, const QString &, const QString &, QMessageBox::StandardButtons,
                         QMessageBox::StandardButton) { return QMessageBox::Ok; });
    // Without block plug-ins beside the test the start-up stops after the scenes.
    window = new MainWindow(qobject_cast<QApplication *>(QCoreApplication::instance()), nullptr);
    window->resize(800, 700);
    window->show();
    // The scheme scene must exist even though start-up stops early.
    QVERIFY(window->schemeScene);
}

void TstWindowShell::picturesAreDrawn()
{
    initHostResources();
    QVERIFY(!QPixmap(":/new/prefix/splash.png").isNull());
    // Each push button in the window must have an icon that renders at 32x24; a failure names the
    // button by its object name.
    for (QPushButton *b : window->findChildren<QPushButton *>())
        QVERIFY2(!b->icon().pixmap(32, 24).isNull(), qPrintable(b->objectName()));
}

void TstWindowShell::gridListAndSteps()
{
    // The list starts on its second entry, step 20. Index 0 gives 10, and index 1 gives 20 again.
    QCOMPARE(window->ui.gridStepComboBox->currentText(), QString::fromUtf8("крупная"));
    QCOMPARE(window->currentGridStep(), 20);
    window->ui.gridStepComboBox->setCurrentIndex(0);
    QCOMPARE(window->currentGridStep(), 10);
    window->ui.gridStepComboBox->setCurrentIndex(1);
    QCOMPARE(window->currentGridStep(), 20);
}

void TstWindowShell::zoomRules()
{
    QGraphicsView *view = window->ui.graphicsView;
    // Resetting to 1:1 first makes the factors absolute: in multiplies by 1.1 and out by 0.9.
    // After both the scale is 0.99, not 1.0, so the second check compares with that product.
    window->on_zoom11_clicked();
    window->on_zoomIn_clicked();
    QCOMPARE(view->transform().m11(), 1.1);
    window->on_zoomOut_clicked();
    QVERIFY(qFuzzyCompare(view->transform().m11(), 1.1 * 0.9));
    QCOMPARE(window->viewTransform(), view->transform());

    // The wheel zooms (forward in, back out) instead of scrolling.
    window->on_zoom11_clicked();
    const QPointF at(view->viewport()->rect().center());
    // An angle delta of 120 is one wheel notch forward and applies one 1.1 step. The notch back
    // below applies one 0.9 step. The pixel delta is null.
    QWheelEvent forward(at, view->viewport()->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                        Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view->viewport(), &forward);
    QCOMPARE(view->transform().m11(), 1.1);
    QWheelEvent back(at, view->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view->viewport(), &back);
    QVERIFY(qFuzzyCompare(view->transform().m11(), 1.1 * 0.9));

    // A double click on an empty place goes back to 1:1.
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->viewport()->rect().center());
    QCOMPARE(view->transform(), QTransform());
}

void TstWindowShell::unnamedEmptySchemeIsNeverChanged()
{
    // Even when told of a change, the unnamed, empty scheme keeps save and save-as disabled.
    window->schemeChanged(true);
    QVERIFY(!window->ui.saveScheme->isEnabled());
    QVERIFY(!window->ui.saveSchemeAs->isEnabled());
}

void TstWindowShell::logAppendsNumbers()
{
    // writeLog appends to log.txt in the current directory, so the test switches to dir and
    // removes any old log. Each number is followed by a space, giving "5 12 ".
    QDir::setCurrent(dir.path());
    QFile::remove("log.txt");
    window->writeLog(5);
    window->writeLog(12);
    QFile log(dir.filePath("log.txt"));
    QVERIFY(log.open(QIODevice::ReadOnly));
    QCOMPARE(log.readAll(), QByteArray("5 12 "));
}

void TstWindowShell::blockWindowsKeepGeometryAndObeyFlagFour()
{
    QWidget blockWindow;
    blockWindow.setGeometry(100, 120, 300, 200);
    auto *settings = new VariantSettings(dir.filePath("settings/win.0"), &blockWindow);
    // The empty braces zero every field not set below, so instance is 0 and the block is addressed
    // as "win.0".
    SEGINTERFACES d{};
    d.caption = "Окно";
    d.segname = "win";
    d.flags = WindowOnlyOnScheme;
    d.window = &blockWindow;
    d.settings = settings;
    d.object = &blockWindow;

    // Loading declares both keys even for a block that declares neither.
    SettingsList list;
    // Even when the list starts empty, restoreWindowGeometry leaves exactly two entries in it,
    // Geometry then WidgetWindowStates.
    window->restoreWindowGeometry(&d, &list);
    QCOMPARE(list.size(), 2);
    QCOMPARE(list.at(0).key, QString("Geometry"));
    QCOMPARE(list.at(1).key, QString("WidgetWindowStates"));
    settings->setSettingsList(list);

    window->interfaces()->append(&d);
    // With only WindowOnlyOnScheme set, the window stays hidden. Adding OnScheme lets the same
    // call show it.
    window->windowShowHideQStringBoolSlot("win.0", false);
    QVERIFY(!blockWindow.isVisible()); // flag 4, in the collection
    d.flags |= OnScheme;
    window->windowShowHideQStringBoolSlot("win.0", false);
    QVERIFY(blockWindow.isVisible());

    blockWindow.move(150, 160);
    // The moved geometry must reach win.0.pst at once, while the settings object reports no
    // change.
    window->saveWindowGeometry(&d);
    QVERIFY(!settings->isChanged());
    QCOMPARE(QSettings(dir.filePath("settings/win.0.pst"), QSettings::IniFormat).value("Geometry").toByteArray(),
             blockWindow.saveGeometry());
    // The entry is removed before d and blockWindow go out of scope, so the shared window is left
    // holding no pointer to them.
    window->interfaces()->removeAll(&d);
}

void TstWindowShell::restoredWindowsLieWholeOnTheScreen_data()
{
    QTest::addColumn<QRect>("stored");
    QTest::addColumn<int>("state");
    // Rows are built from the primary screen's free area, so the off-screen places follow whatever
    // screen runs the test.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QTest::newRow("on the screen") << QRect(100, 120, 300, 200) << 0;
    QTest::newRow("right of the screen") << QRect(screen.right() + 500, 100, 300, 200) << 0;
    QTest::newRow("below the screen") << QRect(100, screen.bottom() + 300, 300, 200) << 0;
    QTest::newRow("partly left and above") << QRect(-150, -120, 300, 200) << 0;
    QTest::newRow("across the bottom right corner")
        << QRect(screen.right() - 100, screen.bottom() - 50, 300, 200) << 0;
    // The stored size is 400 wider and 300 taller than the screen, so this place cannot be kept
    // even if moved.
    QTest::newRow("larger than the screen") << QRect(-40, 30, screen.width() + 400, screen.height() + 300) << 0;
    // A minimised window must keep its state, and it is not required to be exposed when shown.
    QTest::newRow("minimised off the screen") << QRect(screen.right() + 500, 100, 300, 200)
                                              << int(Qt::WindowMinimized);
}

// A place stored on another screen, or one since made smaller, is not used as it stands.
void TstWindowShell::restoredWindowsLieWholeOnTheScreen()
{
    QFETCH(QRect, stored);
    QFETCH(int, state);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget storing;
    storing.setGeometry(stored);
    QWidget blockWindow;
    blockWindow.setGeometry(10, 10, 50, 50);
    SEGINTERFACES d{};
    d.segname = "win";
    d.window = &blockWindow;
    SettingsList list;
    // The geometry comes from a real widget's saveGeometry, so the bytes are in the form
    // restoreGeometry reads.
    list.append(Setting{"Geometry", storing.saveGeometry(), Setting::ByteArray});
    list.append(Setting{"WidgetWindowStates", state, Setting::Int});
    window->restoreWindowGeometry(&d, &list);

    QCOMPARE(int(blockWindow.windowState()), state);
    QVERIFY2(screen.contains(blockWindow.geometry()), qPrintable(QString("%1,%2 %3x%4")
                                                                     .arg(blockWindow.x())
                                                                     .arg(blockWindow.y())
                                                                     .arg(blockWindow.width())
                                                                     .arg(blockWindow.height())));
    // A place that fits is kept exactly. A place off the screen that is narrower than the screen
    // and less than half its height only moves. For example, 300x200 stored 500 pixels past the
    // right edge stays 300x200 and is brought inside.
    if (screen.contains(stored))
        QCOMPARE(blockWindow.geometry(), stored);
    else if (stored.width() < screen.width() && stored.height() < screen.height() / 2)
        QCOMPARE(blockWindow.size(), stored.size());
    blockWindow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&blockWindow) || state == int(Qt::WindowMinimized));
    // After showing, the frame is checked too, so the border must also lie within the area.
    QVERIFY(screen.contains(blockWindow.frameGeometry()));
}

void TstWindowShell::deliverSignalFromAnotherThreadReachesTheAddressedInstance()
{
    Receiver first, second;
    SEGINTERFACES a{}, b{};
    // Both blocks share one segname, so only the instance number tells the addressed one apart.
    a.segname = b.segname = "panelcombo";
    a.instance = 0;
    b.instance = 1;
    a.object = &first;
    b.object = &second;
    window->interfaces()->append(&a);
    window->interfaces()->append(&b);

    Sender sender;
    QVERIFY(QObject::connect(&sender, SIGNAL(deliverSignal(const char*,uint,const char*,QVariant)), window,
                             SLOT(deliverSignal(const char*,uint,const char*,QVariant))));
    // Emits three requests from a separate thread: a valid one to instance 1, one to an instance 7
    // that does not exist, and one naming a slot Receiver lacks. Only the first may reach a block.
    QThread *program = QThread::create([&sender] {
        emit sender.deliverSignal("panelcombo", 1, "addText", QVariant(QStringLiteral("строка")));
        emit sender.deliverSignal("panelcombo", 7, "addText", QVariant(1));  // no such instance
        emit sender.deliverSignal("panelcombo", 1, "noSuchSlot", QVariant(1)); // no such method
    });
    program->start();
    QVERIFY(program->wait(5000));
    delete program;
    // Delivery goes to the GUI thread, so QTRY_COMPARE spins the event loop until the one call
    // arrives. The extra 50 ms gives the two bad requests time to arrive and be dropped.
    QTRY_COMPARE(second.calls.size(), 1);
    QTest::qWait(50);
    // The pin part is empty: only the value reaches the block, recorded after the separator.
    QCOMPARE(second.calls, QStringList{QString::fromUtf8("|строка")});
    QCOMPARE(second.threads.first(), QThread::currentThreadId()); // served in the GUI thread
    QVERIFY(first.calls.isEmpty());
    window->interfaces()->removeAll(&a);
    window->interfaces()->removeAll(&b);
}

void TstWindowShell::localMenuEntries()
{
    // The table ends at an entry whose text is null. Its one entry names the slot blockAction on
    // the block's object.
    static MENUENTRY own[] = {{"Действие", "blockAction", 0, nullptr}, {nullptr, nullptr, 0, nullptr}};
    Receiver object;
    SEGINTERFACES d{};
    d.caption = "Блок";
    d.segname = "menublock";
    d.object = &object;
    d.menu = own;
    auto *item = new ConnectableItem(&d);
    d.item = item;
    window->schemeScene->addItem(item);
    item->setPos(200, 200);

    window->showBlockMenu(item);
    // The block's own entry comes first, then a separator, with the host's sub-menus at positions
    // 2 and 4.
    auto *menu = window->findChild<QMenu *>();
    QVERIFY(menu);
    const QList<QAction *> top = menu->actions();
    QCOMPARE(top.at(0)->text(), QString::fromUtf8("Действие"));
    QVERIFY(top.at(1)->isSeparator());
    QMenu *items = top.at(2)->menu();
    QVERIFY(items);
    QCOMPARE(items->actions().at(2)->text(), QString::fromUtf8("переместить в коллекцию"));
    QVERIFY(items->actions().at(1)->isEnabled());
    QMenu *settingsMenu = top.at(4)->menu();
    // Entry 3 of the settings sub-menu stays off until something has been copied, while entry 1 is
    // on.
    QVERIFY(!settingsMenu->actions().at(3)->isEnabled()); // nothing copied yet
    QVERIFY(settingsMenu->actions().at(1)->isEnabled());

    // A block action runs on the selected block's object.
    top.at(0)->trigger();
    QCOMPARE(object.calls, QStringList{"blockAction"});
    menu->hide();
    window->schemeScene->removeItem(item);
    delete item;
}

void TstWindowShell::localMenuFollowsPlaceSelectionAndClipboard()
{
    Receiver objects[3];
    SEGINTERFACES d[3]{};
    ConnectableItem *items[3];
    // Only block 0 gets settings, one declared integer key, so it is the block whose settings can
    // be copied.
    VariantSettings settings(dir.filePath("menublock.0"), nullptr);
    settings.list.declare("fontsize", 12, Setting::Int, "Размер");
    for (int i = 0; i < 3; ++i) {
        d[i].caption = "Блок";
        d[i].segname = "menublock";
        d[i].instance = uint(i);
        d[i].object = &objects[i];
        items[i] = new ConnectableItem(&d[i]);
        d[i].item = items[i];
        window->schemeScene->addItem(items[i]);
        items[i]->setPos(100 + 150 * i, 300);
    }
    d[0].settings = &settings;
    // Without a table of its own the menu holds the separator and the host's three sub-menus.
    auto entries = [&](int titleIndex) {
        // Only the window's direct children are searched, and the actions of the sub-menu at
        // titleIndex are returned.
        QMenu *menu = window->findChild<QMenu *>(QString(), Qt::FindDirectChildrenOnly);
        return menu->actions().at(titleIndex)->menu()->actions();
    };
    auto select = [&](std::initializer_list<int> which) {
        // Clearing first makes each case start from exactly the listed blocks.
        window->schemeScene->clearSelection();
        for (int i : which)
            items[i]->setSelected(true);
    };

    // Two blocks selected before the click (Ctrl held): copying is not offered.
    select({0, 1});
    window->showBlockMenu(items[2]);
    // The clicked block is added to the selection rather than replacing it, so three blocks are
    // selected and the copy entry is off.
    QVERIFY(!entries(3).at(1)->isEnabled());
    QVERIFY(items[2]->isSelected());
    // An entry runs on every selected block.
    entries(2).at(1)->trigger();
    // Block 2, clicked while unselected, ran the entry as well, once like the others.
    for (const Receiver &o : objects)
        QCOMPARE(o.calls, QStringList{"hiddeAllInputs"});

    // One other block selected: copying is offered; nothing copied, nothing to paste.
    select({0});
    window->showBlockMenu(items[1]);
    QVERIFY(entries(3).at(1)->isEnabled());
    QVERIFY(!entries(3).at(3)->isEnabled());
    // Copying from block 0, the one with settings, turns on entry 3 in the next menu shown.
    window->copySettings(&d[0]);
    window->showBlockMenu(items[1]);
    QVERIFY(entries(3).at(3)->isEnabled());

    // A block in the collection is offered the way onto the scheme, and no "select all".
    window->schemeScene->removeItem(items[2]);
    window->collectionScene->addItem(items[2]);
    window->showBlockMenu(items[2]);
    QCOMPARE(entries(1).at(2)->text(), QString::fromUtf8("переместить на схему"));
    QVERIFY(!entries(1).at(1)->isEnabled());
    window->findChild<QMenu *>()->hide();

    // The copied settings refer to d[0], which ends with this test. Each item is removed from
    // whatever scene now holds it, since block 2 moved.
    window->copySettings(nullptr);
    for (ConnectableItem *item : items) {
        item->scene()->removeItem(item);
        delete item;
    }
}

// The groups of the bundled block plug-ins and the grid list at the window's
// own size: no tab and no list text is cut; a tab the strip has no room for
// is brought into view with the strip's arrows.
void TstWindowShell::controlsShowTheirTextsWhole()
{
    QTabWidget *groups = window->ui.groupTabs;
    // The existing tabs are counted, so only the five added pages are deleted at the end; deleting
    // a page widget also removes its tab.
    const int before = groups->count();
    for (const char *group : {"Элементы интерфейса", "Процессоры Ry", "Логические элементы", "Обработка звука",
                              "Сетевые средства"})
        groups->addTab(new QWidget, QString::fromUtf8(group));
    // Letting events run gives the window time to lay out the new tabs before they are measured.
    QTest::qWait(0);
    QApplication::processEvents();
    QTabBar *bar = groups->tabBar();
    QVERIFY(bar->geometry().bottom() <= groups->rect().bottom());
    for (int i = 0; i < groups->count(); ++i) {
        const QString text = groups->tabText(i);
        // A tab must be taller than its text is wide, so the tabs stand on end with their text
        // along them. A 100-pixel text needs a tab more than 100 pixels high.
        QVERIFY2(bar->tabRect(i).height() > bar->fontMetrics().horizontalAdvance(text), qPrintable(text));
        const QRect room = bar->rect();
        if (room.contains(bar->tabRect(i)))
            continue;
        // The arrow towards the tab, as the user clicks it until the tab is in view.
        QList<QToolButton *> arrows;
        for (QToolButton *b : bar->findChildren<QToolButton *>())
            if (b->isVisible())
                arrows << b;
        // Exactly two scroll arrows must be visible. Sorted by height on the screen, the first is
        // the upper one.
        QCOMPARE(arrows.size(), 2);
        std::sort(arrows.begin(), arrows.end(), [](QToolButton *a, QToolButton *b) { return a->y() < b->y(); });
        QToolButton *towards = bar->tabRect(i).top() < room.top() ? arrows.first() : arrows.last();
        // Clicks are capped at the number of tabs, so the loop ends even if the tab never comes
        // into view; the check after it then fails.
        for (int clicks = 0; clicks < groups->count() && !room.contains(bar->tabRect(i)); ++clicks) {
            QTest::mouseClick(towards, Qt::LeftButton);
            QTest::qWait(300); // the strip scrolls with an animation
        }
        QVERIFY2(room.contains(bar->tabRect(i)), qPrintable(text));
    }
    const QComboBox *grid = window->ui.gridStepComboBox;
    // The list must be at least as wide as its size hint, so its longest entry is not cut.
    QVERIFY2(grid->width() >= grid->sizeHint().width(),
             qPrintable(QString("%1 < %2").arg(grid->width()).arg(grid->sizeHint().width())));
    while (groups->count() > before)
        delete groups->widget(before);
}

QTEST_MAIN(TstWindowShell)
#include "tst_windowshell.moc"
