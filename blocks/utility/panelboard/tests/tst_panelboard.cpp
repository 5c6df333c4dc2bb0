// The instrument panel block on its own and with two real widget blocks joined
// to it as the host joins them: gathering, modes, grid, undo and the pins.

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QStatusBar>
#include <QStyleHints>
#include <QSystemTrayIcon>

#include "paneldrag.h"
#include "widgettest.h"

class PanelTest : public QObject {
    Q_OBJECT

    std::unique_ptr<RealPanel> panel;
    std::unique_ptr<LoadedBlock> slider;
    std::unique_ptr<LoadedBlock> dial;
    QWidget *a = nullptr;
    QWidget *b = nullptr;

    QObject *p() const { return panel->object; }
    QString pin() const { return QString::fromUtf8("Виртуальный прибор.0"); }

    // A fresh panel that the host's start-up never unlocked.
    void reloadLocked()
    {
        panel.reset();
        panel = std::make_unique<RealPanel>();
        QVERIFY(panel->load(false));
    }

private slots:
    void initTestCase() { QApplication::styleHints()->setMouseDoubleClickInterval(20); }

    void init()
    {
        panel = std::make_unique<RealPanel>();
        QVERIFY(panel->load());
        slider = std::make_unique<LoadedBlock>(QStringLiteral("panelslider"));
        dial = std::make_unique<LoadedBlock>(QStringLiteral("paneldial"));
        QVERIFY(slider->load());
        QVERIFY(dial->load());
        a = qobject_cast<QWidget *>(slider->objects.first());
        b = qobject_cast<QWidget *>(dial->objects.first());
        for (QObject *w : {static_cast<QObject *>(a), static_cast<QObject *>(b)}) {
            exchange(w, {});
            QVERIFY(joinToPanel(w, p()));
        }
    }
    void cleanup()
    {
        for (QWidget *w : {a, b})
            if (w)
                QMetaObject::invokeMethod(w, "offDialog");
        slider.reset();
        dial.reset();
        panel.reset();
    }

    void descriptorAndRows()
    {
        const SEGINTERFACES *d = LoadedBlock::descriptor(p());
        QCOMPARE(d->caption, "Виртуальный прибор");
        QCOMPARE(d->segname, "panelboard");
        QCOMPARE(d->group, "Системные");
        QCOMPARE(d->instanceCount, 1u);
        QCOMPARE(d->flags, uint(WindowOnlyOnScheme));
        QCOMPARE(d->runSlot, "1run()");
        QCOMPARE(d->onSceneMethod, "onScene");
        QCOMPARE(d->window, panel->window());
        QVERIFY(!QImage(d->iconPath).isNull());
        QCOMPARE(QImage(d->iconPath).size(), QSize(120, 24));
        QCOMPARE(d->socketCount, 18u);
        for (uint i = 0; i < d->socketCount; ++i) {
            const char *sig = d->sockets[i].signature;
            const QByteArray method = QMetaObject::normalizedSignature(sig + 1);
            const int index = sig[0] == '1' ? p()->metaObject()->indexOfSlot(method)
                                            : p()->metaObject()->indexOfSignal(method);
            QVERIFY2(index >= 0, sig);
            QCOMPARE(bool(d->sockets[i].paired), i == 12);
            QCOMPARE(d->sockets[i].caption == nullptr, i >= 9);
        }
        QCOMPARE(d->sockets[12].key, "WidgetPointerForIntegrator");
        QVERIFY(p()->qt_metacast("Integrator"));
        QVERIFY(p()->qt_metacast(VOREL_PLUGIN_IID));
    }

    // The first widget asks the host to put the panel on the scheme; once the
    // host has, the second does not. Both widgets land in the panel window.
    void widgetsGatherInThePanel()
    {
        SEGINTERFACES *d = LoadedBlock::descriptor(p());
        QSignalSpy toScene(p(), SIGNAL(moveMeToScene(SEGINTERFACES*)));
        QSignalSpy answers(p(), SIGNAL(sendMe(Integrator*)));
        connect(p(), SIGNAL(moveMeToScene(SEGINTERFACES*)), this, SLOT(putOnScheme(SEGINTERFACES*)));
        QVERIFY(QMetaObject::invokeMethod(a, "onDialog"));
        QVERIFY(QMetaObject::invokeMethod(b, "onDialog"));
        QCOMPARE(toScene.size(), 1);
        QVERIFY(d->flags & OnScheme);
        QCOMPARE(answers.size(), 2);
        QCOMPARE(a->parentWidget(), panel->window());
        QCOMPARE(b->parentWidget(), panel->window());
        // A null widget only gets the answer.
        QVERIFY(QMetaObject::invokeMethod(p(), "getWidget", Q_ARG(QWidget *, nullptr)));
        QCOMPARE(answers.size(), 3);
        QCOMPARE(toScene.size(), 1);
        QWidget *answer = nullptr;
        QVERIFY(QMetaObject::invokeMethod(p(), "_getDialog", Q_RETURN_ARG(QWidget *, answer)));
        QCOMPARE(answer, panel->window());

        // The panel going first leaves the widgets to their own modules.
        panel.reset();
        QVERIFY(!a->parentWidget());
        QVERIFY(!b->parentWidget());
        QVERIFY(QMetaObject::invokeMethod(a, "offDialog"));
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), a->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(b, &press); // no panel to ask about edit mode
    }

    void modesWindowAndMenu()
    {
        QMainWindow *w = panel->window();
        QSignalSpy changed(p(), SIGNAL(schemeChanged(bool)));
        QSignalSpy startedStopped(p(), SIGNAL(startedStopped(QString,QVariant)));
        QVERIFY(QMetaObject::invokeMethod(p(), "schemeOpened", Q_ARG(QString, "demo")));
        QCOMPARE(w->windowTitle(), "demo");
        QCOMPARE(w->minimumSize(), w->maximumSize());
        QVERIFY(changed.isEmpty());
        QCOMPARE(panel->menu(), QStringList{QString::fromUtf8("Редактировать")});

        panel->menu(QString::fromUtf8("Редактировать"));
        QVERIFY(panel->head->editMode);
        QCOMPARE(w->windowTitle(), QString::fromUtf8("demo (редактирование)"));
        QCOMPARE(w->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
        QVERIFY(w->statusBar()->isSizeGripEnabled());
        QCOMPARE(panel->menu(), QStringList{QString::fromUtf8("Использовать")});
        QVERIFY(changed.isEmpty());

        // Switching on leaves edit mode and marks the scheme changed.
        QVERIFY(QMetaObject::invokeMethod(p(), "turnMeOn", Q_ARG(bool, true)));
        QVERIFY(!panel->head->editMode);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed[0][0].toBool(), true);
        QCOMPARE(startedStopped.size(), 1);
        QCOMPARE(startedStopped[0][0].toString(), pin());
        QCOMPARE(startedStopped[0][1].toBool(), true);
        QVERIFY(!w->statusBar()->isSizeGripEnabled());

        // Landing on the scheme enters edit mode, but not before the host's start-up is over.
        QVERIFY(QMetaObject::invokeMethod(p(), "onScene"));
        QVERIFY(panel->head->editMode);
        reloadLocked();
        QVERIFY(QMetaObject::invokeMethod(p(), "onScene"));
        QVERIFY(!panel->head->editMode);
        QVERIFY(panel->menu().isEmpty());
    }

    void gridOfDots()
    {
        QMainWindow *w = panel->window();
        SettingsList list;
        setStored(list, "color", QColor(Qt::white));
        setStored(list, "dotscolor", QColor(Qt::red));
        const SettingsList declared = exchange(p(), list);
        QStringList expected{"color", "dotscolor"};
        if (QSystemTrayIcon::isSystemTrayAvailable())
            expected << "trayiconname" << "traytooltip";
        QCOMPARE(keysOf(declared), expected);
        panel->setEditMode(true);
        w->resize(95, 300);
        const int y = w->centralWidget()->geometry().center().y() / 10 * 10;
        QImage image = w->grab().toImage();
        QCOMPARE(QColor(image.pixel(90, y)), QColor(Qt::red));
        QCOMPARE(QColor(image.pixel(0, y)), QColor(Qt::red));
        QCOMPARE(QColor(image.pixel(85, y)), QColor(Qt::white));
        QCOMPARE(QColor(image.pixel(90, y + 5)), QColor(Qt::white));
        panel->setEditMode(false);
        image = w->grab().toImage();
        QCOMPARE(QColor(image.pixel(90, y)), QColor(Qt::white));
    }

    // Undo puts a dragged widget back, redo moves it again; undo of a widget
    // that has gone meanwhile does nothing.
    void moveAndResizeUndo()
    {
        QVERIFY(QMetaObject::invokeMethod(a, "onDialog"));
        QVERIFY(QMetaObject::invokeMethod(b, "onDialog"));
        a->move(40, 60);
        b->move(200, 60);
        panel->setEditMode(true);
        drag(a, QPoint(30, 20));
        QCOMPARE(a->pos(), QPoint(70, 80));
        QStringList entries = panel->menu();
        QCOMPARE(entries.last(), QString::fromUtf8("Отменить: Перемещение ") + a->objectName());
        // The block's settings follow: saved, the scheme shows what the panel shows.
        Receiver settings;
        QObject::connect(a, SIGNAL(changeVariant(QString,QVariant,bool,bool)), &settings,
                         SLOT(changeVariant(QString,QVariant,bool,bool)));
        QVERIFY(panel->undo());
        QCOMPARE(a->pos(), QPoint(40, 60));
        QCOMPARE(settings.take().last().args, (QVariantList{"Geometry", a->geometry(), false, false}));
        QVERIFY(panel->redo());
        QCOMPARE(a->pos(), QPoint(70, 80));
        QCOMPARE(settings.take().last().args, (QVariantList{"Geometry", a->geometry(), false, false}));

        // A wheel resize is recorded when the widget is deselected.
        const QSize size = b->size();
        drag(b, QPoint(0, 0));
        QWheelEvent wheel(QPointF(5, 5), b->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(b, &wheel);
        QCOMPARE(b->size(), size + QSize(10, 0));
        mouse(QEvent::MouseButtonPress, panel->window(), panel->window()->mapToGlobal(QPoint(5, 300)));
        QObject::connect(b, SIGNAL(changeVariant(QString,QVariant,bool,bool)), &settings,
                         SLOT(changeVariant(QString,QVariant,bool,bool)));
        QSignalSpy resized(b, SIGNAL(resized()));
        QVERIFY(panel->undo());
        QCOMPARE(b->size(), size);
        QCOMPARE(settings.take().last().args, (QVariantList{"height", size.height(), false, false}));
        QVERIFY(panel->redo());
        QCOMPARE(b->size(), size + QSize(10, 0));
        QCOMPARE(resized.size(), 2);

        // The dial leaves: its commands become obsolete, the slider's stay.
        QVERIFY(QMetaObject::invokeMethod(b, "offDialog"));
        dial.reset();
        b = nullptr;
        QVERIFY(panel->undo());
        QVERIFY(panel->undo());
        QCOMPARE(a->pos(), QPoint(40, 60));
    }

    // Out of a group box onto the panel: undo puts the widget back into the box
    // at its old place, redo takes it out again; its settings follow each time.
    void moveOutOfAGroupBoxUndone()
    {
        LoadedBlock boxes(QStringLiteral("pgroupbox"));
        QVERIFY(boxes.load());
        auto *box = qobject_cast<QWidget *>(boxes.objects.first());
        exchange(box, {});
        QVERIFY(joinToPanel(box, p()));
        QVERIFY(QMetaObject::invokeMethod(box, "onDialog"));
        QVERIFY(QMetaObject::invokeMethod(a, "onDialog"));
        box->setGeometry(100, 40, 200, 150);
        SettingsList inBox;
        setStored(inBox, "parentID", 0);
        setStored(inBox, "Geometry", QRect(20, 40, 30, 20));
        exchange(a, inBox);
        QCOMPARE(a->parentWidget(), box);
        Receiver settings;
        QObject::connect(a, SIGNAL(changeVariant(QString,QVariant,bool,bool)), &settings,
                         SLOT(changeVariant(QString,QVariant,bool,bool)));
        panel->setEditMode(true);
        drag(a, QPoint(250, 0));
        QCOMPARE(a->parentWidget(), panel->window());
        const QPoint out = a->pos();
        settings.clear();

        QVERIFY(panel->undo());
        QCOMPARE(a->parentWidget(), box);
        QCOMPARE(a->pos(), QPoint(20, 40));
        QVERIFY(a->isVisible());
        QCOMPARE(settings.take().last().args, (QVariantList{"parentID", 0, false, true}));
        QVERIFY(panel->redo());
        QCOMPARE(a->parentWidget(), panel->window());
        QCOMPARE(a->pos(), out);
        QCOMPARE(settings.take().last().args, (QVariantList{"parentID", -1, false, true}));
        QVERIFY(QMetaObject::invokeMethod(box, "offDialog"));
    }

    void pins()
    {
        QMainWindow *w = panel->window();
        QSignalSpy runHold(p(), SIGNAL(on_schemeRunHold_toggled(bool)));
        QSignalSpy exit(p(), SIGNAL(exitRequested()));
        QSignalSpy closing(p(), SIGNAL(dialogClosing(QString,QVariant)));
        QSignalSpy minimized(p(), SIGNAL(dialogMinimized(QString,QVariant)));
        QSignalSpy edit(p(), SIGNAL(editSetting(QString,QString)));
        const auto pinCall = [this](const char *slot, const QVariant &v) {
            QVERIFY(QMetaObject::invokeMethod(p(), slot, Q_ARG(QString, pin()), Q_ARG(QVariant, v)));
        };
        pinCall("startStop", true);
        pinCall("startStop", true);
        pinCall("startStop", false);
        QCOMPARE(runHold.size(), 2);
        // The scheme switched by the host: a control echoing the state back to the
        // input asks for nothing, and the next change is a request again.
        QVERIFY(QMetaObject::invokeMethod(p(), "turnMeOn", Q_ARG(bool, true)));
        pinCall("startStop", true);
        QCOMPARE(runHold.size(), 2);
        QVERIFY(QMetaObject::invokeMethod(p(), "turnMeOn", Q_ARG(bool, false)));
        pinCall("startStop", false);
        QCOMPARE(runHold.size(), 2);
        pinCall("startStop", true);
        QCOMPARE(runHold.size(), 3);
        QCOMPARE(runHold.last().at(0).toBool(), true);
        pinCall("exitApplication", false);
        QVERIFY(exit.isEmpty());
        pinCall("exitApplication", true);
        QCOMPARE(exit.size(), 1);

        w->close();
        QVERIFY(w->isVisible());
        QCOMPARE(closing.size(), 1);
        QCOMPARE(closing[0], (QVariantList{pin(), true}));
        QTest::mouseDClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(5, 300));
        QCOMPARE(edit.size(), 1);
        QCOMPARE(edit[0], (QVariantList{pin(), QString()}));

        // The panel's own state changes are not reported; the user's next one is.
        pinCall("minimizeDialog", false);
        QVERIFY(w->windowState() & Qt::WindowMaximized);
        pinCall("minimizeDialog", true);
        QVERIFY(w->isMinimized());
        QVERIFY(minimized.isEmpty());
        w->setWindowState(Qt::WindowNoState);
        QCOMPARE(minimized.size(), 1);
        QCOMPARE(minimized[0], (QVariantList{pin(), false}));

        // Without a tray icon: hidden and back once started with the main window.
        pinCall("closeDialog", true);
        QVERIFY(!w->isVisible());
        pinCall("closeDialog", false);
        QVERIFY(w->isVisible());
    }

    // In user mode (the host never unlocks the panel) the window never hides
    // itself without a tray icon to bring it back: it minimises.
    void userModeMinimisesInsteadOfHiding()
    {
        reloadLocked();
        QVERIFY(QMetaObject::invokeMethod(p(), "closeDialog", Q_ARG(QString, pin()), Q_ARG(QVariant, true)));
        QVERIFY(panel->window()->isVisible());
        QVERIFY(panel->window()->isMinimized());
    }

public slots:
    void putOnScheme(SEGINTERFACES *d) { d->flags |= OnScheme; }
};

QTEST_MAIN(PanelTest)
#include "tst_panelboard.moc"
