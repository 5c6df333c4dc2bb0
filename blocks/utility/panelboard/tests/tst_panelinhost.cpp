// The instrument panel and real input blocks in the real host window, made in
// this process: widget blocks gather in the panel through the host's joins,
// the bundled demo scheme works, and clearing or switching schemes takes the
// panel and its widget blocks off the scheme with their joins.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QStyleHints>
#include <QTemporaryDir>
#include <QTest>

#include "connectableitem.h"
#include "connectionregistry.h"
#include "coresettingsdir.h"
#include "integrator.h"
#include "mainwindow.h"
#include "messages.h"

namespace {

const QStringList modules{"panelboard", "panelslider", "paneldial", "panelintedit"};
// Loaded too, not in the demo.
const QStringList boxModules{"pgroupbox", "paneltextlabel"};

QString undoEntry(const QString &what) { return QString::fromUtf8("Отменить: ") + what; }

} // namespace

class PanelInHost : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    MainWindow *window = nullptr;
    QStringList boxes;
    QHash<QString, SEGINTERFACES *> blocks; // by segment name

    QObject *panel() const { return blocks["panelboard"]->object; }
    IntegratorHead *head() const { return static_cast<IntegratorHead *>(panel()); }
    QWidget *widget(const char *segname) const { return qobject_cast<QWidget *>(blocks[segname]->object); }
    bool onScheme(const char *segname) const { return blocks[segname]->flags & OnScheme; }
    QString programs(const QString &name = QString()) const { return QDir(dir.filePath("programs")).filePath(name); }

    void copyScheme(const QString &from, const QString &name)
    {
        QDir().mkpath(programs(name));
        for (const QFileInfo &f : QDir(from).entryInfoList(QDir::Files))
            QVERIFY(QFile::copy(f.absoluteFilePath(), programs(name + "/" + f.fileName())));
    }
    // Joins between drawn rows, which the scheme shows as lines.
    int drawnJoins() const
    {
        int n = 0;
        for (const ConnectionRecord &r : window->connectionRegistry()->records())
            n += r.signal->caption && r.slot->caption;
        return n;
    }
    // The panel's menu entries; picks the first starting with the prefix.
    QStringList menu(const QString &pick = QString())
    {
        QMetaObject::invokeMethod(panel(), "menuRequested");
        QMenu *m = head()->panelWindow->findChildren<QMenu *>().value(0);
        QStringList entries;
        if (!m)
            return entries;
        QAction *picked = nullptr;
        for (QAction *a : m->actions()) {
            entries << a->text();
            if (!picked && !pick.isEmpty() && a->text().startsWith(pick))
                picked = a;
        }
        if (picked)
            picked->trigger();
        delete m;
        return entries;
    }

private slots:
    void initTestCase()
    {
        QApplication::styleHints()->setMouseDoubleClickInterval(20);
        prepareCoreSettings(dir, programs());
        setMessageHandler([this](MessageKind, const QString &title, const QString &text,
                                 QMessageBox::StandardButtons, QMessageBox::StandardButton defaultButton) {
            boxes << title + ": " + text;
            return defaultButton;
        });
        // Without a plug-in directory beside the test the start-up stops after the scenes.
        window = new MainWindow(qobject_cast<QApplication *>(QCoreApplication::instance()), nullptr);
        boxes.clear();
        // The start-up as the host runs it with these modules in its plug-in directory.
        for (const QString &m : modules + boxModules) {
            SEGINTERFACES *d = window->loadBlockPlugin(QStringLiteral(VOREL_APP_DIR "/plugins/") + m + ".so");
            QVERIFY2(d, qPrintable(m));
            d->item = new ConnectableItem(d);
            window->collectionScene->addItem(d->item);
            blocks[m] = d;
        }
        window->connectionRegistry()->autoConnectAll();
        emit window->run();
        for (SEGINTERFACES *d : std::as_const(blocks))
            d->item->createPlugs();
        emit window->normalModeStarted();
        QDir::setCurrent(programs());
        copyScheme(QStringLiteral(VOREL_SOURCE_DIR "/examples/demo"), "demo");
        QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join('\n')));
    }
    void cleanupTestCase()
    {
        delete window;
        setMessageHandler(nullptr);
    }
    void init()
    {
        window->resetToEmptyScheme();
        boxes.clear();
    }

    // A design-mode drag of a widget by the given distance, as the mouse does it.
    static void drag(QWidget *w, QPoint by)
    {
        const QPoint start = w->mapToGlobal(QPoint(5, 5)) / 10 * 10;
        QMouseEvent press(QEvent::MouseButtonPress, w->mapFromGlobal(start), start, Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &press);
        QTest::qWait(60);
        const QPoint end = start + by;
        QMouseEvent move(QEvent::MouseMove, w->mapFromGlobal(end), end, Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(w, &move);
        QMouseEvent release(QEvent::MouseButtonRelease, w->mapFromGlobal(end), end, Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w, &release);
    }

    void widgetsJoinThePanelThroughTheHost()
    {
        QSignalSpy toScene(panel(), SIGNAL(moveMeToScene(SEGINTERFACES*)));
        window->moveFromCollectionToScheme(blocks["panelslider"]->item, QPointF(200, 200), false, false);
        QVERIFY(onScheme("panelboard"));
        window->moveFromCollectionToScheme(blocks["paneldial"]->item, QPointF(400, 200), false, false);
        QCOMPARE(toScene.size(), 1);
        QWidget *slider = widget("panelslider");
        QWidget *dial = widget("paneldial");
        QCOMPARE(slider->parentWidget(), head()->panelWindow);
        QCOMPARE(dial->parentWidget(), head()->panelWindow);
        QVERIFY(head()->panelWindow->isVisible());
        QVERIFY(head()->editMode); // the panel landed on the scheme

        // Drag the slider; undo puts it back, redo moves it again.
        slider->move(40, 60);
        dial->move(200, 60);
        drag(slider, QPoint(30, 40));
        QCOMPARE(slider->pos(), QPoint(70, 100));
        QVERIFY(menu().contains(undoEntry(QString::fromUtf8("Перемещение ") + slider->objectName())));
        menu(undoEntry(QString()));
        QCOMPARE(slider->pos(), QPoint(40, 60));
        menu(QString::fromUtf8("Повторить: "));
        QCOMPARE(slider->pos(), QPoint(70, 100));

        // Switching on leaves edit mode.
        window->turnSchemeOn(true);
        QVERIFY(!head()->editMode);
        window->turnSchemeOn(false);
        QVERIFY(boxes.isEmpty());
    }

    // The bundled demo: the panel with its controls; the slider turns the dial.
    // Opening another scheme takes them off with their joins; reopening the demo
    // brings back the same blocks and joins without a word.
    void demoSchemeAndSwitching()
    {
        QVERIFY(window->loadMainScene("demo"));
        for (const QString &m : modules)
            QVERIFY2(onScheme(qPrintable(m)), qPrintable(m));
        QVERIFY(head()->panelWindow->isVisible());
        QVERIFY(!head()->editMode);
        QWidget *slider = widget("panelslider");
        QWidget *dial = widget("paneldial");
        QCOMPARE(slider->parentWidget(), head()->panelWindow);
        QCOMPARE(dial->parentWidget(), head()->panelWindow);
        QVERIFY(!slider->geometry().intersects(dial->geometry()));
        const QByteArray demo = window->schemeDocument();
        QCOMPARE(drawnJoins(), 2);

        window->turnSchemeOn(true);
        slider->setProperty("value", 37);
        QCOMPARE(dial->property("value").toInt(), 37);
        window->turnSchemeOn(false);

        QDir().mkpath(programs("other"));
        QVERIFY(window->writeSchemeFile("other"));
        window->resetToEmptyScheme();
        QVERIFY(window->writeSchemeFile("other"));
        QVERIFY(window->loadMainScene("demo"));
        QVERIFY(window->loadMainScene("other"));
        for (const QString &m : modules)
            QVERIFY2(!onScheme(qPrintable(m)), qPrintable(m));
        QVERIFY(!head()->panelWindow->isVisible());
        QCOMPARE(drawnJoins(), 0);
        QCOMPARE(QDir(programs("other")).entryList(QDir::Files), QStringList{"other.vl11"});

        QVERIFY(window->loadMainScene("demo"));
        QCOMPARE(window->schemeDocument(), demo);
        QCOMPARE(drawnJoins(), 2);
        QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join('\n')));

        window->resetToEmptyScheme();
        for (const QString &m : modules)
            QVERIFY2(!onScheme(qPrintable(m)), qPrintable(m));
        QVERIFY(!head()->panelWindow->isVisible());
    }

    // A widget dragged into a group box is inside it again, at the same place,
    // when the saved scheme is opened anew.
    void groupBoxHoldsItsWidgetAcrossReopening()
    {
        window->moveFromCollectionToScheme(blocks["pgroupbox"]->item, QPointF(200, 400), false, false);
        window->moveFromCollectionToScheme(blocks["paneltextlabel"]->item, QPointF(400, 400), false, false);
        QWidget *box = widget("pgroupbox");
        QWidget *label = widget("paneltextlabel");
        QVERIFY(head()->editMode);
        box->setGeometry(20, 20, 300, 200);
        label->move(400, 300);
        drag(label, QPoint(-330, -250));
        QCOMPARE(label->parentWidget(), box);
        const QPoint inBox = label->pos();
        QDir().mkpath(programs("boxes"));
        QVERIFY(window->saveUnderName("boxes"));
        window->resetToEmptyScheme();
        QVERIFY(!label->parentWidget());
        QVERIFY(window->loadMainScene("boxes"));
        QCOMPARE(label->parentWidget(), box);
        QCOMPARE(label->pos(), inBox);
        QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join('\n')));
        window->resetToEmptyScheme();
    }
};

QTEST_MAIN(PanelInHost)
#include "tst_panelinhost.moc"
