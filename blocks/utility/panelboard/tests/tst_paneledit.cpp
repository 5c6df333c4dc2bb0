// The instrument panel's edit mode with real widget blocks: undo and redo are
// offered only while editing, Hold keeps the panel in edit mode, an undone
// move whose group box has gone leaves the widget where it is, and a window
// state the panel sets without a change leaves the user's next change reported.

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QStyleHints>

#include "paneldrag.h"
#include "widgettest.h"

class PanelEditTest : public QObject {
    Q_OBJECT

    std::unique_ptr<RealPanel> panel;
    std::unique_ptr<LoadedBlock> slider;
    QWidget *a = nullptr;

    QObject *p() const { return panel->object; }
    QString pin() const { return QString::fromUtf8("Виртуальный прибор.0"); }

    void join(QObject *w)
    {
        exchange(w, {});
        QVERIFY(joinToPanel(w, p()));
    }

    static bool offersUndoOrRedo(const QStringList &entries)
    {
        for (const QString &e : entries)
            if (e.startsWith(QString::fromUtf8("Отменить: ")) || e.startsWith(QString::fromUtf8("Повторить: ")))
                return true;
        return false;
    }

private slots:
    void initTestCase() { QApplication::styleHints()->setMouseDoubleClickInterval(20); }

    void init()
    {
        panel = std::make_unique<RealPanel>();
        QVERIFY(panel->load());
        slider = std::make_unique<LoadedBlock>(QStringLiteral("panelslider"));
        QVERIFY(slider->load());
        a = qobject_cast<QWidget *>(slider->objects.first());
        join(a);
        QVERIFY(QMetaObject::invokeMethod(a, "onDialog"));
        a->move(40, 60);
    }
    void cleanup()
    {
        if (a)
            QMetaObject::invokeMethod(a, "offDialog");
        slider.reset();
        panel.reset();
    }

    // A move recorded in edit mode is offered for undo and, once undone, for
    // redo, only while the panel is in edit mode.
    void undoAndRedoOnlyInEditMode()
    {
        panel->setEditMode(true);
        drag(a, QPoint(30, 20));
        QCOMPARE(a->pos(), QPoint(70, 80));
        panel->setEditMode(false);
        QCOMPARE(panel->menu(), QStringList{QString::fromUtf8("Редактировать")});
        panel->setEditMode(true);
        QVERIFY(panel->undo());
        QCOMPARE(a->pos(), QPoint(40, 60));
        QVERIFY(offersUndoOrRedo(panel->menu()));
        panel->setEditMode(false);
        QCOMPARE(panel->menu(), QStringList{QString::fromUtf8("Редактировать")});
        QCOMPARE(a->pos(), QPoint(40, 60));
    }

    // The scheme's Hold leaves the panel in edit mode and the scheme unchanged;
    // Run leaves edit mode.
    void holdKeepsEditMode()
    {
        panel->setEditMode(true);
        QSignalSpy changed(p(), SIGNAL(schemeChanged(bool)));
        QVERIFY(QMetaObject::invokeMethod(p(), "turnMeOn", Q_ARG(bool, false)));
        QVERIFY(panel->head->editMode);
        QVERIFY(changed.isEmpty());
        QCOMPARE(panel->menu().first(), QString::fromUtf8("Использовать"));
        QVERIFY(QMetaObject::invokeMethod(p(), "turnMeOn", Q_ARG(bool, true)));
        QVERIFY(!panel->head->editMode);
    }

    // Out of a group box onto the panel, then the box goes: undoing the move
    // leaves the widget on the panel, where the user sees it.
    void undoAfterTheGroupBoxHasGone()
    {
        auto boxes = std::make_unique<LoadedBlock>(QStringLiteral("pgroupbox"));
        QVERIFY(boxes->load());
        auto *box = qobject_cast<QWidget *>(boxes->objects.first());
        join(box);
        QVERIFY(QMetaObject::invokeMethod(box, "onDialog"));
        box->setGeometry(100, 40, 200, 150);
        SettingsList inBox;
        setStored(inBox, "parentID", 0);
        setStored(inBox, "Geometry", QRect(20, 40, 30, 20));
        exchange(a, inBox);
        QCOMPARE(a->parentWidget(), box);
        panel->setEditMode(true);
        drag(a, QPoint(250, 0));
        QCOMPARE(a->parentWidget(), panel->window());
        const QPoint out = a->pos();

        QVERIFY(QMetaObject::invokeMethod(box, "offDialog"));
        boxes.reset();
        panel->undo();
        QCOMPARE(a->parentWidget(), panel->window());
        QVERIFY(!a->isWindow());
        QCOMPARE(a->pos(), out);
        QVERIFY(!offersUndoOrRedo(panel->menu()));
    }

    // Asked for the state its window already has, the panel changes nothing and
    // the user's next change of the window state is still reported.
    void unchangedWindowStateKeepsTheNextChange()
    {
        QMainWindow *w = panel->window();
        QSignalSpy minimized(p(), SIGNAL(dialogMinimized(QString,QVariant)));
        const auto minimize = [this](bool on) {
            QVERIFY(QMetaObject::invokeMethod(p(), "minimizeDialog", Q_ARG(QString, pin()), Q_ARG(QVariant, on)));
        };
        minimize(false);
        QVERIFY(w->windowState() & Qt::WindowMaximized);
        minimize(false);
        QVERIFY(minimized.isEmpty());
        w->setWindowState(Qt::WindowMinimized);
        QCOMPARE(minimized.size(), 1);
        QCOMPARE(minimized[0], (QVariantList{pin(), true}));
        minimize(true);
        w->setWindowState(Qt::WindowNoState);
        QCOMPARE(minimized.size(), 2);
        QCOMPARE(minimized[1], (QVariantList{pin(), false}));
    }
};

QTEST_MAIN(PanelEditTest)
#include "tst_paneledit.moc"
