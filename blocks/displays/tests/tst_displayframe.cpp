// What the display, button and container blocks share: descriptors, the rows
// that open and close their tables, naming, the order of the common settings,
// the answers to requests and the way onto and off the panel.

#include <QAbstractScrollArea>
#include <QPixmap>
#include <QWindow>
#include <memory>
#include <vector>

#include "displaytest.h"
#include "rowtexts.h"

namespace {

// Expected facts per module: its widget class, caption, total row count, initial size, whether it
// has font keys and whether its table has the tool-tip row.
struct Family {
    const char *module;
    const char *widgetClass;
    const char *caption;
    int rows;
    QSize size;
    bool withFont;
    // Only panelline has no tool-tip row in its tail.
    bool toolTipRow;
};

// The data rows index into this array, so its order is the order of the data rows.
const Family family[] = {
    {"panelprogress", "QProgressBar", "Прогресс", 12, {100, 20}, true, true},
    {"panelconsole", "QPlainTextEdit", "Мини-консоль", 8, {100, 80}, false, true},
    {"panelline", "QFrame", "Линия", 8, {50, 10}, false, false},
    {"pgroupbox", "QGroupBox", "Рамка", 10, {50, 40}, true, true},
    {"paneltextlabel", "QLabel", "Надпись", 11, {50, 20}, true, true},
    {"panelbutton", "QPushButton", "Кнопка", 12, {30, 10}, true, true},
    {"panelcheckbox", "QCheckBox", "Флажок", 11, {100, 20}, true, true},
    {"panelradiobtn", "QRadioButton", "Радио", 11, {100, 10}, true, true},
    {"panellcdint", "QLCDNumber", "LCD-целое", 8, {100, 40}, false, true},
    {"panellcdflt", "QLCDNumber", "LCD-вещественное", 7, {100, 40}, false, true},
};

using rowtexts::text;

// Counts the paint events a widget receives.
struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Adds one for each Paint event. Returning false still lets the widget receive the event.
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

// The row with its connection type and flags.
QString rowText(const SOCKETINFO &r)
{
    // Appending the connection type and flags makes rows that differ only there compare unequal.
    return rowtexts::rowText(r) + "|" + QString::number(r.connectionType) + "|" + QString::number(r.flags);
}

} // namespace


// The first of three instances joined to a panel, its widget 100 x 40 at (100, 100).
struct WidgetOnPanel {
    ThreeInstances three;
    RealPanel panel;
    QObject *obj = nullptr;
    QWidget *w = nullptr;

    explicit WidgetOnPanel(const char *module) : three(module) {}
    bool load()
    {
        // Stops at the first failing step, in which case obj and w stay null.
        if (!three.load() || !panel.load() || !joinPanel(three[0], panel))
            return false;
        obj = three[0];
        w = three.widget<QWidget>(0);
        // The fixed geometry keeps the point (20, 15) used for the double click inside the widget.
        w->setGeometry(100, 100, 100, 40);
        return true;
    }
};

class DisplayFrame : public QObject {
    Q_OBJECT

    static void addModules()
    {
        QTest::addColumn<int>("index");
        // One data row per family entry, named by module and carrying its index into family.
        for (int i = 0; i < int(std::size(family)); ++i)
            QTest::newRow(family[i].module) << i;
    }

private slots:
    void descriptorAndRows_data() { addModules(); }
    void descriptorAndRows()
    {
        QFETCH(int, index);
        const Family &f = family[index];
        LoadedBlock block(f.module);
        QVERIFY2(block.load(), qPrintable(block.loader.errorString()));
        const SEGINTERFACES *d = LoadedBlock::descriptor(block.objects[0]);
        QCOMPARE(text(d->caption), text(f.caption));
        QCOMPARE(text(d->segname), text(f.module));
        // The icon path is built from the module name, for example ":/panelline/w.png".
        QCOMPARE(text(d->iconPath), ":/" + text(f.module) + "/w.png");
        QCOMPARE(text(d->group), QStringLiteral("Элементы интерфейса"));
        QCOMPARE(int(d->socketCount), f.rows);
        QCOMPARE(d->instanceCount, 3u);
        QCOMPARE(d->flags, 9u);
        QCOMPARE(text(d->onSceneMethod), QStringLiteral("onDialog"));
        QCOMPARE(text(d->offSceneMethod), QStringLiteral("offDialog"));
        // Every optional descriptor pointer is expected to be null.
        QVERIFY(!d->callbacks && !d->menu && !d->runSlot && !d->stopSlot && !d->description);
        QCOMPARE(QPixmap(text(d->iconPath)).size(), QSize(80, 32));

        QStringList head, tail;
        // The first three rows are the same for every module. A leading 2 marks a signal signature
        // and a leading 1 a slot, as Qt's SIGNAL and SLOT macros encode them.
        for (int i = 0; i < 3; ++i)
            head << rowText(d->sockets[i]);
        QCOMPARE(head, (QStringList{"-|WidgetPointerForIntegrator|2sendMyWidget(QWidget*)|1|0|0",
                                    "-|-|1setIntegrator(Integrator*)|0|0|0",
                                    "-|editSetting(QString,QString)|2editSetting(QString,QString)|0|0|0"}));
        QStringList expectedTail;
        if (f.toolTipRow)
            expectedTail << "Задание подсказки|QString,QVariant|1_setToolTip(QString,QVariant)|0|0|0";
        expectedTail << "Разрешить-запретить|QString,QVariant|1_setEnabled(QString,QVariant)|0|0|0"
                     << "Показать-скрыть|QString,QVariant|1_setVisible(QString,QVariant)|0|0|0";
        const bool ownRowAfterTail = qstrcmp(d->sockets[f.rows - 1].signature, "1_setChecked(QString,QVariant)") == 0;
        // The tail is the last rows, or the rows just before a trailing _setChecked row. For
        // panelbutton (12 rows, a tail of 3, a trailing _setChecked row) it starts at 12 - 3 - 1 =
        // 8, and for panelline (8 rows, a tail of 2) at 6.
        const int tailStart = f.rows - int(expectedTail.size()) - (ownRowAfterTail ? 1 : 0);
        for (int i = tailStart; i < tailStart + int(expectedTail.size()); ++i)
            tail << rowText(d->sockets[i]);
        QCOMPARE(tail, expectedTail);
        // Every drawn row is keyed for the pin-name and value pair.
        for (uint i = 0; i < d->socketCount; ++i)
            if (d->sockets[i].caption)
                QCOMPARE(text(d->sockets[i].key), QStringLiteral("QString,QVariant"));

        QObject *obj = block.objects[0];
        QVERIFY(obj->inherits(f.widgetClass));
        // qt_metacast with a name in the object's inheritance or interface list returns the object
        // itself.
        QVERIFY(obj->qt_metacast("WControl") == obj);
        QVERIFY(obj->qt_metacast("isWidget") == obj);
        QVERIFY(obj->qt_metacast("vorel15.PluginInterface/1.0"));
    }

    // Every constructor names the object after the segment with 0; the host renames it.
    void namingAndSize_data() { addModules(); }
    void namingAndSize()
    {
        QFETCH(int, index);
        const Family &f = family[index];
        LoadedBlock block(f.module);
        QVERIFY(block.loader.instance());
        QObject *root = block.loader.instance();
        block.objects.append(root);
        // newInstance builds a second object through the class's invokable constructor, bypassing
        // the host's naming.
        QObject *second = root->metaObject()->newInstance();
        block.objects.append(second);
        // The constructor alone names the object "<module>.0".
        QCOMPARE(second->objectName(), text(f.module) + ".0");
        auto *w = qobject_cast<QWidget *>(second);
        QCOMPARE(w->size(), f.size);
        QCOMPARE(w->pos(), QPoint(0, 0));
        QVERIFY(!w->parentWidget());
        // Renaming with instance 1 gives "<caption>.1", and the "tooltip" setting follows the new
        // name.
        LoadedBlock::name(second, 1);
        QCOMPARE(second->objectName(), text(f.caption) + ".1");
        const SettingsList list = exchange(second, SettingsList());
        QCOMPARE(valueOf(list, "tooltip").toString(), text(f.caption) + ".1");

        // The common keys come together, with or without the font.
        QStringList common{"tooltip", "Geometry", "enabled", "visible", "parentID", "width", "height"};
        if (f.withFont)
            common = QStringList{"fontstyle", "fontsize"} + common;
        const QStringList keys = keysOf(list);
        // Finds where the common block starts, then checks that it is contiguous from there.
        const int at = int(keys.indexOf(common.first()));
        QVERIFY(at >= 0);
        QCOMPARE(keys.mid(at, common.size()), common);
        if (!f.withFont)
            QVERIFY(!keys.contains("fontstyle"));

        // The common slot declares the font keys last, and only when asked.
        const QStringList base = f.withFont ? common.mid(2) : common;
        // The exchangeSettings slot lists only the base keys when withFont is false. When it is
        // true it appends the font keys at the end, unlike the block's full list, where they come
        // first.
        for (bool withFont : {false, true}) {
            SettingsList slotList;
            QVERIFY(QMetaObject::invokeMethod(second, "exchangeSettings", Q_ARG(SettingsList *, &slotList),
                                              Q_ARG(bool, withFont)));
            QCOMPARE(keysOf(slotList), withFont ? base + QStringList({"fontstyle", "fontsize"}) : base);
        }
    }

    // On the scheme a widget asks for the panel; only a waiting widget takes it.
    void joinsAndLeavesThePanel_data() { addModules(); }
    void joinsAndLeavesThePanel()
    {
        QFETCH(int, index);
        ThreeInstances three(family[index].module);
        QVERIFY(three.load());
        RealPanel panel;
        QVERIFY(panel.load());
        for (QObject *obj : three.block.objects) {
            // All three instances are joined, but only the ones sent onDialog take the panel.
            QVERIFY(joinToPanel(obj, panel.object));
        }
        QVERIFY(QMetaObject::invokeMethod(three[0], "onDialog"));
        QCOMPARE(three.widget<QWidget>(0)->parentWidget(), panel.window());
        QVERIFY(three.widget<QWidget>(0)->isVisible());
        // Instance 1 is joined but has no parent until it receives its own onDialog.
        QVERIFY(!three.widget<QWidget>(1)->parentWidget());
        QVERIFY(!three.widget<QWidget>(1)->isVisible());
        QVERIFY(QMetaObject::invokeMethod(three[1], "onDialog"));
        QVERIFY(three.widget<QWidget>(1)->isVisible());
        // offDialog takes the widget off the panel and hides it.
        QVERIFY(QMetaObject::invokeMethod(three[0], "offDialog"));
        QVERIFY(!three.widget<QWidget>(0)->parentWidget());
        QVERIFY(!three.widget<QWidget>(0)->isVisible());
        QVERIFY(QMetaObject::invokeMethod(three[1], "offDialog"));
    }

    // On the panel being edited a double click selects the widget, which then
    // shows its green frame, and asks for its settings once.
    void designModeFrameAndDoubleClick_data() { addModules(); }
    void designModeFrameAndDoubleClick()
    {
        QFETCH(int, index);
        WidgetOnPanel on(family[index].module);
        QVERIFY(on.load());
        RealPanel &panel = on.panel;
        QObject *obj = on.obj;
        QWidget *w = on.w;
        panel.setEditMode(true);
        QWindow *window = panel.window()->windowHandle();
        // Mouse events are sent to the window, so it must be exposed first.
        QVERIFY(QTest::qWaitForWindowExposed(window));
        auto *area = qobject_cast<QAbstractScrollArea *>(w);
        // A scroll area such as the console paints on its viewport, so paints are counted there.
        QWidget *canvas = area ? area->viewport() : w;
        // Lets pending events pass before the counter is installed.
        QTest::qWait(20);
        PaintCounter painted;
        canvas->installEventFilter(&painted);
        QSignalSpy settings(obj, SIGNAL(editSetting(QString,QString)));
        // The point is mapped to panel window coordinates because the events go to the window.
        const QPoint at = w->mapTo(panel.window(), QPoint(20, 15));
        QTest::mouseDClick(window, Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, at);
        // The double click asks for the settings exactly once.
        QCOMPARE(settings.size(), 1);
        // Waits until the widget has repainted with its frame.
        QTRY_VERIFY(painted.paints > 0);
        const QImage image = w->grab().toImage();
        // Scans the middle row of the canvas across the whole grab. A green pixel there means a
        // vertical edge of the frame crosses it.
        const int row = canvas->mapTo(w, QPoint(0, canvas->height() / 2)).y();
        bool framed = false;
        for (int x = 0; x < image.width(); ++x)
            framed = framed || QColor(image.pixel(x, row)) == QColor(Qt::green);
        QVERIFY(framed);
        QVERIFY(QMetaObject::invokeMethod(obj, "offDialog"));
    }

    // On the panel being edited, the scheme item's hover (its tool-tip text)
    // marks the widget with a blue frame until the item is left; outside edit
    // mode the hover draws nothing. The console's hover only reads its text.
    void hoverFrameFromTheSchemeItem_data() { addModules(); }
    void hoverFrameFromTheSchemeItem()
    {
        QFETCH(int, index);
        WidgetOnPanel on(family[index].module);
        QVERIFY(on.load());
        RealPanel &panel = on.panel;
        QObject *obj = on.obj;
        QWidget *w = on.w;
        // Calling getSomeText plays the scheme item's hover.
        QVERIFY(QMetaObject::invokeMethod(obj, "getSomeText"));
        QVERIFY(!showsHoverFrame(w));
        // Leaving outside edit mode must also draw nothing.
        QVERIFY(QMetaObject::invokeMethod(obj, "schemeItemLeaved"));
        panel.setEditMode(true);
        QVERIFY(!showsHoverFrame(w));
        QVERIFY(QMetaObject::invokeMethod(obj, "getSomeText"));
        // The console is expected to show no frame, because its getSomeText only reads the text.
        QCOMPARE(showsHoverFrame(w), qstrcmp(family[index].module, "panelconsole") != 0);
        QVERIFY(QMetaObject::invokeMethod(obj, "schemeItemLeaved"));
        QVERIFY(!showsHoverFrame(w));
        QVERIFY(QMetaObject::invokeMethod(obj, "offDialog"));
    }

    // Pin names differ in the instance number; a double click asks for the settings.
    void pinNamesAndSettingsRequest_data() { addModules(); }
    void pinNamesAndSettingsRequest()
    {
        QFETCH(int, index);
        ThreeInstances three(family[index].module);
        QVERIFY(three.load());
        // The receiver collects the editSetting calls in the order they arrive.
        Receiver receiver;
        for (int i = 0; i < 3; ++i) {
            QVERIFY(joinRow(three[i], "editSetting(QString,QString)", &receiver, SLOT(editSetting(QString,QString))));
            // Joining and double-clicking in instance order makes pins follow instance numbers.
            QVERIFY(QMetaObject::invokeMethod(three[i], "itemDoubleClicked"));
        }
        QStringList pins;
        for (const auto &c : receiver.take())
            pins << c.args[0].toString();
        const QString caption = text(family[index].caption);
        // For example "Кнопка.0", "Кнопка.1" and "Кнопка.2".
        QCOMPARE(pins, (QStringList{caption + ".0", caption + ".1", caption + ".2"}));
    }

    // Only the addressed instance answers a Ry control block's request.
    void requestsAnsweredByTheAddressedInstance_data()
    {
        QTest::addColumn<QString>("module");
        QTest::addColumn<QString>("request");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("slot");
        // Each row holds the module, the request row's key, the answer signal and the receiver
        // slot encoded by the SLOT macro.
        QTest::newRow("progress") << "panelprogress" << "requestForProgress(unsigned int)"
                                  << "answeredNewProgress(QString)" << SLOT(answerText(QString));
        QTest::newRow("button") << "panelbutton" << "requestForButton(unsigned int)" << "answeredNewButton(bool)"
                                << SLOT(answerBool(bool));
        QTest::newRow("check box") << "panelcheckbox" << "requestForCheck(unsigned int)" << "answeredNewCheck(uint)"
                                   << SLOT(answerUInt(uint));
        QTest::newRow("radio") << "panelradiobtn" << "requestForRadio(unsigned int)" << "answeredNewRadio(bool)"
                               << SLOT(answerBool(bool));
    }
    void requestsAnsweredByTheAddressedInstance()
    {
        QFETCH(QString, module);
        QFETCH(QString, request);
        QFETCH(QString, answer);
        QFETCH(QString, slot);
        ThreeInstances three(module);
        QVERIFY(three.load());
        DisplayReceiver receiver;
        for (int i = 0; i < 3; ++i) {
            const SOCKETINFO *row = rowOf(three[i], qPrintable(request));
            // The request row must be paired and keyed by the request signature itself.
            QVERIFY(row && row->paired && row->key == request);
            // row->signature already carries its slot code, so it is passed to connect as is.
            QVERIFY(QObject::connect(&receiver, SIGNAL(request(unsigned int)), three[i], row->signature));
            QVERIFY(joinRow(three[i], qPrintable(answer), &receiver, qPrintable(slot)));
        }
        // 0, 1 and 2 each address one instance; 3 and 99 address none.
        for (uint n : {0u, 1u, 2u, 3u, 99u}) {
            std::vector<std::unique_ptr<QSignalSpy>> spies;
            // Prefixing "2" makes the answer name a signal string that QSignalSpy accepts.
            for (int i = 0; i < 3; ++i)
                spies.push_back(std::make_unique<QSignalSpy>(three[i], qPrintable("2" + answer)));
            emit receiver.request(n);
            for (int i = 0; i < 3; ++i)
                QCOMPARE(spies[i]->size(), uint(i) == n ? 1 : 0);
        }
        // Over all the requests the receiver gets three answers, one from each of the three
        // addressed instances.
        QCOMPARE(receiver.take().size(), 3);
    }
};

QTEST_MAIN(DisplayFrame)
#include "tst_displayframe.moc"
