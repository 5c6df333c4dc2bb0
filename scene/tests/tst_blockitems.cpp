// Block items, plugs, the collection and the scheme scene, driven with real
// items, synthetic drops and synthetic mouse events.

#include <QFontMetrics>
#include <QGraphicsProxyWidget>
#include <QMovie>
#include <QScrollBar>
#include <QtTest>

#include "schemefixture.h"

// Each private slot is a QtTest case, run in the order declared here. A slot ending in _data fills
// the table of rows for the slot of the same name without it, which then runs once per row and
// reads the row through QFETCH. Every case builds its own TestHost, so no scene, undo stack or
// registry state carries from one case to the next.
class BlockItemsTest : public QObject {
    Q_OBJECT

private slots:
    void sizeRule_data();
    void sizeRule();
    void plugLayout();
    void hidingRenumbersAndShrinks();
    void collectionArrangement();
    void collectionSceneFitsTheShownGroup();
    void dropFromCollectionSnapsAndFindsFreePlace();
    void dropOnOccupiedPlaceMovesDiagonally();
    void foreignPayloadIsRefused();
    void plugDragConnectsMatchingRows();
    void toolTipListsConnections();
    void gridDots();
    void renameCountsHiddenPlugs();
    void busyAnimation();
    void selectionMovesTogether();
    void dragWithoutDropPutsBack();
    void dropRefusedOverPlug();
    void plugMenuEntries();
    void plugDragOntoOwnBlock_data();
    void plugDragOntoOwnBlock();
    void plugDragReleaseUnmarksEmptyKeys();
    void freePlaceSearchGivesUp();
    void panelWidgetToolTip();
    void plugDragHeldNearViewEdge_data();
    void plugDragHeldNearViewEdge();
    void hoverFrameEndsWhenTheBlockMoves();
    void dropJoinsSystemRowsByKey();
    void collectionTurnsTheBlockOff();
    void blockWindowShownOnTheScheme();
    void controlDragSelectsByRubberBand();
    void busyLabel_data();
    void busyLabel();
};

// Gives the box the block's caption takes up on screen: the application font at 13 pixels,
// measured by QFontMetrics. sizeRule uses it to work out the expected width and height without
// hard-coding pixel sizes, which vary by platform font.
static QRect nameBox(const QString &text)
{
    QFont font = QApplication::font();
    font.setPixelSize(13);
    return QFontMetrics(font).boundingRect(text);
}

// Truncates v to an int first, then rounds up to the next multiple of step. For example, 59.0 with
// step 10 gives 60, and 60.0 stays 60. A fraction is dropped before rounding, so 60.5 also gives
// 60. The callers pass only positive values.
static int roundUp(double v, int step)
{
    const int w = int(v);
    return w % step ? (w / step + 1) * step : w;
}

// Runs sizeRule at two grid steps so the rounding and the margins are checked against more than
// one step.
void BlockItemsTest::sizeRule_data()
{
    QTest::addColumn<int>("grid");
    QTest::newRow("grid 10") << 10;
    QTest::newRow("grid 20") << 20;
}

// Size by the rule: body width and height rounded up to the grid, plug
// columns one row taller than the longer one, margins of three steps beside
// plugs and one step elsewhere; no rounding in the collection.
void BlockItemsTest::sizeRule()
{
    // The rows of this block are three inputs and one output, so the longer plug column has three
    // rows and the body must hold four grid rows.
    QFETCH(int, grid);
    TestHost host;
    host.applyGridStep(grid);
    FixtureBlock *b = host.addBlock("sized", {"in1", "in2", "in3", "out1"});
    const QRect box = nameBox(QStringLiteral("Блок.0"));
    // box.height() / 2 is integer division, so an odd caption height loses its half pixel before
    // it is stored in the double.
    const double textW = box.width() + 10, half = box.height() / 2;

    // In the collection the block takes the raw size: the caption width plus 10, but at least 32,
    // by 32 + 20 + half a caption height.
    QCOMPARE(b->item->boundingRect(), QRectF(0, 0, std::max(textW, 32.0), 32 + 20 + half));

    host.place(b, QPointF(200, 200));
    const double w = roundUp(std::max(textW, 32.0), grid);
    // Four grid rows against the raw height. With grid 10 and half = 7: max(40, 59) = 59, rounded
    // up to 60. With grid 20: max(80, 59) = 80, which stays 80.
    const double h = roundUp(std::max(4.0 * grid, 32 + 20 + half), grid);
    QCOMPARE(b->item->boundingRect(), QRectF(0, 0, w, h));
    // The occupied area runs three grid steps past both sides, since this block has plugs on the
    // left and on the right, and one step above and below.
    QCOMPARE(b->item->occupiedRect(), QRectF(200 - 3 * grid, 200 - grid, w + 6 * grid, h + 2 * grid));

    FixtureBlock *noInputs = host.addBlock("outonly", {"out1"});
    host.place(noInputs, QPointF(600, 200));
    const QRectF occupied = noInputs->item->occupiedRect();
    // A block with no inputs keeps only one step of margin on its left, but still three on its
    // right beside its output.
    QCOMPARE(occupied.left(), 600.0 - grid);
    QCOMPARE(occupied.right(), 600.0 + noInputs->item->boundingRect().width() + 3 * grid);
}

void BlockItemsTest::plugLayout()
{
    TestHost host;
    host.applyGridStep(10);
    FixtureBlock *b = host.addBlock("plugs", {"in1", "out1", "out2"});
    // Plugs of a block still in the collection have an empty bounding rect, so nothing can be hit
    // or drawn.
    for (ConnectionPlug *plug : b->item->plugList())
        QVERIFY(plug->boundingRect().isEmpty()); // nothing on show in the collection
    host.place(b, QPointF(100, 100));
    const double w = b->item->boundingRect().width();
    ConnectionPlug *out2 = b->plug("out2");
    QCOMPARE(out2->pos().x(), w);
    // The plug's top is at 15.67 and its height is 8.66, so its centre lies at 20 in block
    // coordinates, two grid steps down. That matches the plug point's scene y of 100 + 20 = 120
    // checked below.
    QVERIFY(qAbs(out2->pos().y() - 15.67) < 1e-9);
    QCOMPARE(out2->boundingRect(), QRectF(0, 0, 20, 8.66));
    // An output's plug point lies on the plug's outer end: the block's right edge plus the 20-wide
    // plug, in scene coordinates.
    QVERIFY(qAbs(out2->plugPoint().x() - (100 + w + 20)) < 1e-9);
    QVERIFY(qAbs(out2->plugPoint().y() - 120) < 1e-9);
    ConnectionPlug *in1 = b->plug("in1");
    // An input plug hangs 22.5 to the left of the body, yet its plug point is 20 left of the
    // block's x (100 - 20 = 80). Its top at 5.67 puts its centre one grid step down.
    QCOMPARE(in1->pos().x(), -22.5);
    QVERIFY(qAbs(in1->pos().y() - 5.67) < 1e-9);
    QCOMPARE(in1->boundingRect().width(), 22.5);
    QVERIFY(qAbs(in1->plugPoint().x() - 80) < 1e-9);
}

void BlockItemsTest::hidingRenumbersAndShrinks()
{
    TestHost host;
    host.applyGridStep(20);
    FixtureBlock *b = host.addBlock("hiding", {"out1", "out2", "out3", "in1"});
    host.place(b, QPointF(100, 100));
    const double tall = b->item->boundingRect().height();
    QCOMPARE(tall, 80.0); // four grid rows for three outputs
    // hidePlug with no argument acts on the plug last chosen for the menu, so setMenuPlug must
    // come first.
    b->item->setMenuPlug(b->plug("out2"));
    QMetaObject::invokeMethod(b->item, "hidePlug");
    // Once out2 is hidden, out3 takes index 1 next to out1 at index 0. The hidden plug collapses
    // to an empty rect at the origin, and the body shrinks by one grid row, from 80 to 60.
    QCOMPARE(b->plug("out3")->index, 1u);
    QVERIFY(b->plug("out2")->boundingRect().isEmpty());
    QCOMPARE(b->plug("out2")->pos(), QPointF(0, 0));
    QCOMPARE(b->item->boundingRect().height(), 60.0);
    QCOMPARE(host.stack.count(), 1);
    QCOMPARE(host.stack.text(0), QStringLiteral("Скрыть соединитель"));

    // By name: hiding records an undo entry, showing does not.
    QMetaObject::invokeMethod(b->item, "hidePlug", Q_ARG(SOCKETINFO *, b->row("out1")));
    QCOMPARE(host.stack.count(), 2);
    QMetaObject::invokeMethod(b->item, "unhidePlug", Q_ARG(SOCKETINFO *, b->row("out1")));
    QCOMPARE(host.stack.count(), 2);

    // Into the collection: every hidden row is shown again, one entry each.
    host.moveFromSchemeToCollection(b->item, false);
    // Only out2 is still hidden at this point, since out1 was shown again above, so moving to the
    // collection adds exactly one entry and the count goes from 2 to 3.
    QCOMPARE(host.stack.count(), 3);
    QVERIFY(!(b->row("out2")->flags & SocketHidden));
    // Undoing that entry hides out2 again, which shows that the re-show was recorded per row.
    host.stack.undo();
    QVERIFY(b->row("out2")->flags & SocketHidden);
}

void BlockItemsTest::collectionArrangement()
{
    TestHost host;
    FixtureBlock *a0 = host.addBlock("alpha", {"out1"}, 0);
    FixtureBlock *a10 = host.addBlock("alpha", {"out1"}, 10);
    FixtureBlock *a2 = host.addBlock("alpha", {"out1"}, 2);
    FixtureBlock *b0 = host.addBlock("beta", {"in1"}, 0);
    FixtureBlock *hidden = host.addBlock("gamma", {"in1"}, 0);
    // A block whose group is not the visible one (group 0 here) stays in the collection scene but
    // is hidden.
    hidden->descriptor.group = "Другая";
    host.collectionScene->makeGroupVisible(0);
    QVERIFY(!hidden->item->isVisible());

    const auto width = [](FixtureBlock *b) { return int(b->item->boundingRect().width()); };
    const int h = int(a0->item->boundingRect().height());
    // The layout starts at (30, 20) and puts 30 between blocks in a row. Blocks sharing a name
    // fill one row, and the next name starts a new row 20 below the tallest one.
    QCOMPARE(a0->item->pos(), QPointF(30, 20));
    QCOMPARE(a10->item->pos(), QPointF(30 + width(a10) + 30, 20)); // "alpha.10" sorts before "alpha.2"
    QCOMPARE(a2->item->pos(), QPointF(30 + width(a10) + 30 + width(a2) + 30, 20));
    QCOMPARE(b0->item->pos(), QPointF(30, 20 + h + 20));
}

// The collection scrolls over the tab on show only: blocks of other tabs keep
// their old places but must not stretch the scene into empty space.
void BlockItemsTest::collectionSceneFitsTheShownGroup()
{
    TestHost host;
    for (const char *name : {"r1", "r2", "r3", "r4", "r5", "r6"})
        host.addBlock(name, {"out1"}, 0);
    FixtureBlock *lone = host.addBlock("lone", {"in1"}, 0);
    lone->descriptor.group = "Другая";
    host.collectionScene->makeGroupVisible(0);
    // Six names give six rows, so the scene for group 0 is tall.
    const QRectF tall = host.collectionScene->sceneRect();

    // makeGroupVisible(1) shows the group named in host.group, so the group is changed before it
    // is called.
    host.group = QStringLiteral("Другая");
    host.collectionScene->makeGroupVisible(1);
    const QRectF lonely = host.collectionScene->sceneRect();
    // The scene fits the one visible block plus a margin of 20, ignoring the six hidden rows that
    // keep their old places.
    QCOMPARE(lonely.height(), lone->item->sceneBoundingRect().height() + 20);
    QVERIFY(lonely.height() < tall.height() / 3);
}

void BlockItemsTest::dropFromCollectionSnapsAndFindsFreePlace()
{
    TestHost host;
    host.applyGridStep(10);
    FixtureBlock *b = host.addBlock("dropped", {"in1", "out1"});
    // The drag takes hold of the block 5 pixels into it, so its top-left lands at (1014, 2021)
    // before snapping to the grid.
    QVERIFY(host.dragAndDrop(b, QPointF(5, 5), host.schemeScene, QPointF(1019, 2026)));
    QCOMPARE(b->item->scene(), static_cast<QGraphicsScene *>(host.schemeScene));
    QCOMPARE(b->item->pos(), QPointF(1010, 2020)); // 1014 -> 1010, 2021 -> 2020
    QVERIFY(b->descriptor.flags & OnScheme);
    QCOMPARE(host.stack.count(), 1);
    QCOMPARE(host.stack.text(0), QStringLiteral("Перемещение из коллекции на схему"));
    // A drop from the collection records one entry, sets OnScheme on the block's descriptor and
    // marks the scheme as changed.
    QVERIFY(host.schemeIsChanged);

    // Within the scheme: a move entry with both places.
    QVERIFY(host.dragAndDrop(b, QPointF(5, 5), host.schemeScene, QPointF(516, 515)));
    QCOMPARE(b->item->pos(), QPointF(510, 510)); // 511 -> 510, 510 stays
    QCOMPARE(host.stack.count(), 2);
    // The first undo takes back the move within the scheme. The second takes back the move from
    // the collection, so the block returns to the collection and loses OnScheme.
    host.stack.undo();
    QCOMPARE(b->item->pos(), QPointF(1010, 2020));
    host.stack.undo();
    QCOMPARE(b->item->scene(), static_cast<QGraphicsScene *>(host.collectionScene));
    QVERIFY(!(b->descriptor.flags & OnScheme));

    // In snap, a tie goes down: 15 gives 10 and 16 gives 20. A negative value, -17, gives -10.
    QCOMPARE(MainScene::snap(14, 10), 10);
    QCOMPARE(MainScene::snap(15, 10), 10);
    QCOMPARE(MainScene::snap(16, 10), 20);
    QCOMPARE(MainScene::snap(-17, 10), -10);
}

void BlockItemsTest::dropOnOccupiedPlaceMovesDiagonally()
{
    TestHost host;
    host.applyGridStep(10);
    FixtureBlock *first = host.addBlock("first", {"in1", "out1"});
    FixtureBlock *second = host.addBlock("second", {"in1", "out1"});
    host.place(first, QPointF(500, 500));
    // Dropping the second block exactly onto the first makes the drop search for free room along
    // the diagonal.
    QVERIFY(host.dragAndDrop(second, QPointF(0, 0), host.schemeScene, QPointF(500, 500)));
    const QPointF moved = second->item->pos() - QPointF(500, 500);
    QCOMPARE(moved.x(), moved.y());
    // The search moves by 1, then 2, then 3 grid steps, so the total offset is a triangular number
    // of steps. For example, 60 is reached after n = 3 (10, 30, 60). The loop finds the first n
    // whose sum reaches the offset, and the check then requires the sum to match exactly.
    int n = 0;
    while (n * (n + 1) / 2 * 10 < moved.x())
        ++n;
    QCOMPARE(n * (n + 1) / 2 * 10.0, moved.x()); // steps of 1, 2, 3 ... grid steps
    // The place found must not overlap any item, including the first block and its margins.
    QVERIFY(host.schemeScene->collidingItems(second->item).isEmpty());
    QVERIFY(!host.schemeScene->collidingItems(first->item).contains(second->item));
}

void BlockItemsTest::foreignPayloadIsRefused()
{
    TestHost host;
    FixtureBlock *b = host.addBlock("kept", {"in1"});
    QMimeData foreign;
    // Eight bytes under the item-pointer format that no drag of this process produced; the drop
    // must refuse them.
    QByteArray address(8, '\x11');
    foreign.setData(QStringLiteral("application/itempointer"), address);
    QVERIFY(!TestHost::drop(host.schemeScene, &foreign, QPointF(100, 100)));

    // A payload of this process from a drag that has ended is refused too.
    b->item->setSelected(true);
    // The caller owns the payload that beginDrag returns. Keeping it after endDrag gives a payload
    // whose drag is already over.
    std::unique_ptr<QMimeData> old(host.collectionScene->beginDrag(b->item, QPointF()));
    host.collectionScene->endDrag(Qt::IgnoreAction);
    QVERIFY(!TestHost::drop(host.schemeScene, old.get(), QPointF(100, 100)));
    QCOMPARE(b->item->scene(), static_cast<QGraphicsScene *>(host.collectionScene));
    // A refused drop leaves everything as it was: the block stays in the collection, the scheme
    // holds no connectable items and no undo entry is made.
    QVERIFY(host.schemeScene->connectableItems().isEmpty());
    QCOMPARE(host.stack.count(), 0);
}

void BlockItemsTest::plugDragConnectsMatchingRows()
{
    TestHost host;
    FixtureBlock *a = host.addBlock("source", {"out1", "number"});
    FixtureBlock *b = host.addBlock("target", {"in1", "takeNumber", "out2"});
    host.place(a, QPointF(200, 200));
    host.place(b, QPointF(600, 300));
    const auto centre = [](ConnectionPlug *p) { return p->mapToScene(p->boundingRect().center()); };

    // Onto a plug of the same direction: nothing.
    TestHost::leftDrag(host.schemeScene, centre(a->plug("out1")), centre(b->plug("out2")));
    QVERIFY(host.registry->records().isEmpty());
    // Onto another key: nothing.
    TestHost::leftDrag(host.schemeScene, centre(a->plug("out1")), centre(b->plug("takeNumber")));
    QVERIFY(host.registry->records().isEmpty());
    // A short drag: nothing.
    TestHost::leftDrag(host.schemeScene, centre(a->plug("out1")), centre(a->plug("out1")) + QPointF(1, 1));
    QVERIFY(host.registry->records().isEmpty());
    QCOMPARE(host.stack.count(), 0);

    // out1 and in1 share a key, so this drag makes one connection record, one drawn line and one
    // undo entry.
    TestHost::leftDrag(host.schemeScene, centre(a->plug("out1")), centre(b->plug("in1")));
    QCOMPARE(host.registry->records().size(), 1);
    const ConnectionRecord r = host.registry->records().first();
    QCOMPARE(r.sender, &a->descriptor);
    QCOMPARE(r.signal, a->row("out1"));
    QCOMPARE(r.receiver, &b->descriptor);
    QCOMPARE(host.schemeScene->connectionLines().size(), 1);
    QCOMPARE(host.stack.text(0), QStringLiteral("Подключение сигнала"));
    // The line drawn while the button was held is a plain QGraphicsLineItem. None may remain after
    // the release.
    for (QGraphicsItem *item : host.schemeScene->items())
        QVERIFY(item->type() != QGraphicsLineItem::Type); // the provisional line is gone

    // From the slot side the pair is ordered sender first as well.
    TestHost::leftDrag(host.schemeScene, centre(b->plug("takeNumber")), centre(a->plug("number")));
    QCOMPARE(host.registry->records().size(), 2);
    QCOMPARE(host.registry->records().last().sender, &a->descriptor);
    QCOMPARE(host.schemeScene->connectionLines().size(), 2);

    // The two undos remove the records and lines in reverse order. The redo brings back only the
    // first connection.
    host.stack.undo();
    host.stack.undo();
    QVERIFY(host.registry->records().isEmpty());
    QVERIFY(host.schemeScene->connectionLines().isEmpty());
    host.stack.redo();
    QCOMPARE(host.registry->records().size(), 1);
    QCOMPARE(host.schemeScene->connectionLines().size(), 1);
}

void BlockItemsTest::toolTipListsConnections()
{
    TestHost host;
    FixtureBlock *a = host.addBlock("tipa", {"out1"}, 0, "Источник");
    FixtureBlock *b = host.addBlock("tipb", {"in1", "in2"}, 3, "Приёмник");
    host.place(a, QPointF(100, 100));
    host.place(b, QPointF(500, 100));
    // The block numbers passed to addBlock (0 and 3) show in the text after the other block's
    // title. The arrow points from sender to receiver on both sides: "-->" on the sender, "<--" on
    // the receiver.
    QCOMPARE(a->item->describeConnections(&a->descriptor), QStringLiteral("Нет подключений"));
    host.connectUndoable(&a->descriptor, a->row("out1"), &b->descriptor, b->row("in2"));
    QCOMPARE(a->item->describeConnections(&a->descriptor), QStringLiteral("Выход 1 --> Приёмник.3 Вход 2"));
    QCOMPARE(b->item->describeConnections(&b->descriptor), QStringLiteral("Вход 2 <-- Источник.0 Выход 1"));
}

// The grid is drawn as dots on the grid lines of the exposed rectangle.
void BlockItemsTest::gridDots()
{
    TestHost host;
    host.applyGridStep(10);
    QImage image(30, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        // Source rect (-15, 3) maps scene point (x, y) to pixel (x + 15, y - 3). So pixels
        // (5|15|25, 7|17) are scene points (-10|0|10, 10|20), all on the 10-step grid.
        host.schemeScene->render(&painter, QRectF(0, 0, 30, 20), QRectF(-15, 3, 30, 20));
    }
    for (int x : {5, 15, 25})
        for (int y : {7, 17})
            QCOMPARE(image.pixelColor(x, y), QColor(Qt::black));
    // Pixel (10, 7) is scene (-5, 10), between grid lines in x, and pixel (5, 12) is scene (-10,
    // 15), between them in y, so both stay white: dots appear only where lines cross.
    QCOMPARE(image.pixelColor(10, 7), QColor(Qt::white));
    QCOMPARE(image.pixelColor(5, 12), QColor(Qt::white));

    // With a grid step of 0 no dots are drawn, yet the background is still painted white over the
    // image's black fill.
    host.applyGridStep(0);
    image.fill(Qt::black);
    {
        QPainter painter(&image);
        host.schemeScene->render(&painter, QRectF(0, 0, 30, 20), QRectF(-15, 3, 30, 20));
    }
    QCOMPARE(image.pixelColor(5, 7), QColor(Qt::white));
}

void BlockItemsTest::renameCountsHiddenPlugs()
{
    TestHost host;
    FixtureBlock *b = host.addBlock("renaming", {"out1", "out2", "out3"}, 1);
    host.place(b, QPointF(100, 100));
    // out1 is hidden directly, with no menu plug involved.
    b->item->hidePlug(b->row("out1"), false);
    b->item->setMenuPlug(b->plug("out3"));
    QMetaObject::invokeMethod(b->item, "renamePlug");
    // Although out3 is shown as the second visible row, the setting key uses its index among all
    // signal rows, 2, along with block number 1. Hidden rows are counted.
    QCOMPARE(host.editedSettings, QStringList{QStringLiteral("Блок.1/KeySignal.2")});
}

void BlockItemsTest::busyAnimation()
{
    TestHost host;
    FixtureBlock *b = host.addBlock("busy", {"in1"});
    // Checks the busy animation resource before the block uses it: it loads, has 9 frames, and
    // each frame is 32 by 32.
    QMovie movie(QStringLiteral(":/new/prefix1/anim-1-color.gif"));
    QVERIFY(movie.isValid());
    QCOMPARE(movie.frameCount(), 9);
    QVERIFY(movie.jumpToFrame(0));
    QCOMPARE(movie.currentPixmap().size(), QSize(32, 32));
    // The first argument shows the busy state and the second sets whether it animates; the movie
    // is the block's QObject child.
    QMetaObject::invokeMethod(b->item, "jobAinimation", Q_ARG(bool, true), Q_ARG(bool, true));
    QCOMPARE(b->item->findChild<QMovie *>()->state(), QMovie::Running);
    QMetaObject::invokeMethod(b->item, "jobAinimation", Q_ARG(bool, false), Q_ARG(bool, true));
    QCOMPARE(b->item->findChild<QMovie *>()->state(), QMovie::NotRunning);
}

// Three selected blocks keep their offsets to the pressed one; each move is
// its own undo entry.
void BlockItemsTest::selectionMovesTogether()
{
    TestHost host;
    FixtureBlock *a = host.addBlock("sa", {"in1"});
    FixtureBlock *b = host.addBlock("sb", {"in1"});
    FixtureBlock *c = host.addBlock("sc", {"in1"});
    host.place(a, QPointF(100, 100));
    host.place(b, QPointF(300, 100));
    host.place(c, QPointF(100, 300));
    b->item->setSelected(true);
    c->item->setSelected(true);
    // Only a is dragged, but b and c are selected too, so they move by the same (900, 900) offset
    // as a.
    QVERIFY(host.dragAndDrop(a, QPointF(5, 5), host.schemeScene, QPointF(1005, 1005)));
    QCOMPARE(a->item->pos(), QPointF(1000, 1000));
    QCOMPARE(b->item->pos(), QPointF(1200, 1000));
    QCOMPARE(c->item->pos(), QPointF(1000, 1200));
    QCOMPARE(host.stack.count(), 3);
    // Each of the three entries carries the same text, one per moved block.
    for (int i = 0; i < 3; ++i)
        QCOMPARE(host.stack.text(i), QStringLiteral("Взять элемент из коллекции"));
    host.stack.undo();
    host.stack.undo();
    host.stack.undo();
    QCOMPARE(a->item->pos(), QPointF(100, 100));
    QCOMPARE(b->item->pos(), QPointF(300, 100));
    QCOMPARE(c->item->pos(), QPointF(100, 300));
}

void BlockItemsTest::dragWithoutDropPutsBack()
{
    TestHost host;
    // twoBlocks places two blocks, and joinAndDraw connects out1 to in1 and draws the line between
    // them.
    auto [a, b] = host.twoBlocks(QPointF(100, 100), QPointF(500, 100));
    host.joinAndDraw(a, "out1", b, "in1");
    a->item->setSelected(true);
    // Starting a drag takes the block out of its scene and removes the lines drawn to it.
    std::unique_ptr<QMimeData> data(host.schemeScene->beginDrag(a->item, QPointF(3, 3)));
    QVERIFY(!a->item->scene());
    QVERIFY(host.schemeScene->connectionLines().isEmpty());
    // Ending the drag with no accepted action puts the block back at its old place and redraws its
    // line.
    host.schemeScene->endDrag(Qt::IgnoreAction);
    QCOMPARE(a->item->scene(), static_cast<QGraphicsScene *>(host.schemeScene));
    QCOMPARE(a->item->pos(), QPointF(100, 100));
    QCOMPARE(host.schemeScene->connectionLines().size(), 1);
}

void BlockItemsTest::dropRefusedOverPlug()
{
    TestHost host;
    auto [a, b] = host.twoBlocks(QPointF(100, 100), QPointF(500, 100));
    FixtureBlock *moving = host.addBlock("moving", {"in2"});
    moving->item->setSelected(true);
    std::unique_ptr<QMimeData> data(host.collectionScene->beginDrag(moving->item, QPointF()));
    // Sends one synthetic drag-move to the scheme with the collection payload and reports whether
    // the scene accepted it.
    const auto accepts = [&](QPointF at) {
        QGraphicsSceneDragDropEvent move(QEvent::GraphicsSceneDragMove);
        move.setMimeData(data.get());
        move.setScenePos(at);
        move.setProposedAction(Qt::MoveAction);
        move.setPossibleActions(Qt::MoveAction);
        QCoreApplication::sendEvent(host.schemeScene, &move);
        return move.isAccepted();
    };
    // The drop is refused over a plug. Over a block's body, or over empty space far away, it is
    // accepted.
    QVERIFY(!accepts(b->plug("in1")->sceneBoundingRect().center()));
    QVERIFY(accepts(b->item->sceneBoundingRect().center()));
    QVERIFY(accepts(QPointF(3000, 3000)));
    host.collectionScene->endDrag(Qt::IgnoreAction);
    // a exists only because of the structured binding; the checks use b alone.
    Q_UNUSED(a);
}

// "Скрыть" only for a row without connections, "Отключить" only for a joined
// one, "Переименовать" only for a renamable row.
void BlockItemsTest::plugMenuEntries()
{
    TestHost host;
    FixtureBlock *a = host.addBlock("menus", {"out1", "out3"});
    FixtureBlock *b = host.addBlock("menut", {"in1"});
    host.place(a, QPointF(100, 100));
    host.place(b, QPointF(500, 100));
    host.joinAndDraw(a, "out1", b, "in1");
    // These are the exact entry texts the menu is expected to show, compared as they are spelled.
    const QString join = QStringLiteral("Подклчючить"), hide = QStringLiteral("Скрыть"),
                  part = QStringLiteral("Отключить"), rename = QStringLiteral("Переименовать");
    const struct {
        ConnectionPlug *plug;
        QStringList entries;
    } cases[] = {
        {a->plug("out1"), {join, part}},
        {b->plug("in1"), {join, part}},
        {a->plug("out3"), {join, hide, rename}},
    };
    // execPlugMenu opens the plug's menu, and openMenuTexts reads the entries of the menu that is
    // open.
    for (const auto &c : cases) {
        c.plug->execPlugMenu();
        QCOMPARE(openMenuTexts(), c.entries);
    }
}

void BlockItemsTest::plugDragOntoOwnBlock_data()
{
    QTest::addColumn<QByteArray>("segname");
    QTest::addColumn<int>("joined");
    QTest::newRow("any block") << QByteArray("selfjoin") << 1;
    // A block with this name must not join its own output to its own input.
    QTest::newRow("program-running block") << QByteArray("rycontrolinterface") << 0;
}

// An output dragged onto an input of its own block joins them, except on the
// program-running block.
void BlockItemsTest::plugDragOntoOwnBlock()
{
    QFETCH(QByteArray, segname);
    QFETCH(int, joined);
    TestHost host;
    FixtureBlock *b = host.addBlock(segname.constData(), {"out1", "in1"});
    host.place(b, QPointF(300, 300));
    const auto centre = [](ConnectionPlug *p) { return p->mapToScene(p->boundingRect().center()); };
    // Drags from the block's own output to its own input on the same block.
    TestHost::leftDrag(host.schemeScene, centre(b->plug("out1")), centre(b->plug("in1")));
    QCOMPARE(host.registry->records().size(), joined);
    QCOMPARE(host.schemeScene->connectionLines().size(), joined);
}

// The release of a plug drag leaves no plug marked, also none of the rows
// whose key is the empty text.
void BlockItemsTest::plugDragReleaseUnmarksEmptyKeys()
{
    TestHost host;
    // The blank and takeBlank rows carry the empty key, so a drag from blank marks candidates by
    // that key.
    FixtureBlock *a = host.addBlock("blanka", {"out1", "blank"});
    FixtureBlock *b = host.addBlock("blankb", {"in1", "takeBlank"});
    FixtureBlock *c = host.addBlock("blankc", {"takeBlank"});
    host.place(a, QPointF(100, 100));
    host.place(b, QPointF(400, 100));
    host.place(c, QPointF(400, 400));
    const auto centre = [](ConnectionPlug *p) { return p->mapToScene(p->boundingRect().center()); };
    // The drags run one after the other, from out1 to in1 and then from blank to takeBlank. After
    // each release, block c's takeBlank plug must have no highlight and no label left. The source
    // row's name is the failure message.
    for (const char *from : {"out1", "blank"}) {
        const char *to = qstrcmp(from, "out1") == 0 ? "in1" : "takeBlank";
        TestHost::leftDrag(host.schemeScene, centre(a->plug(from)), centre(b->plug(to)));
        QVERIFY(host.registry->isConnectedAt(&a->descriptor, a->rowIndex(from), &b->descriptor, b->rowIndex(to)));
        QVERIFY2(!c->plug("takeBlank")->isHighlighted() && !c->plug("takeBlank")->hasLabel(), from);
    }
}

// Blocks on every place the diagonal search tries: past 32,000 pixels the
// block stays where it was put, and the warning opens afterwards.
void BlockItemsTest::freePlaceSearchGivesUp()
{
    // RecordedMessages collects the texts of message boxes opened during the case.
    RecordedMessages messages;
    TestHost host;
    host.applyGridStep(1000);
    const QPointF p0(1000, 1000);
    // After the wall at 0, the offsets are triangular multiples of the 1000 step (1, 3, 6, 10, 15,
    // 21, 28), as in the diagonal search. The next try, 36000, lies past 32,000.
    for (int offset : {0, 3000, 6000, 10000, 15000, 21000, 28000})
        host.place(host.addBlock("wall", {}), p0 + QPointF(offset, offset));
    FixtureBlock *b = host.addBlock("homeless", {});
    // The block stays at p0 when no room is found, and no message shows during the call itself.
    host.moveFromCollectionToScheme(b->item, p0, true, false);
    QCOMPARE(b->item->pos(), p0);
    QVERIFY(messages.texts.isEmpty());
    // The warning is queued, so it opens only on a later turn of the event loop; the test lets two
    // turns run.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    // The box's title and text are compared as one string, joined by "|".
    QCOMPARE(messages.texts,
             QStringList{QStringLiteral("ВНИМАНИЕ!|Не найдено подходящее место на сцене.\nПопробуйте "
                                        "перенести объект в другом направлении\nили упростить схему.")});
}

// A panel widget block's tool tip starts with its own text; its hover end is
// reported to it. Other blocks show the connections alone.
void BlockItemsTest::panelWidgetToolTip()
{
    TestHost host;
    FixtureBlock *widget = host.addBlock("slider", {"out1"}, 0, "Ползунок");
    FixtureBlock *plain = host.addBlock("plain", {"in1"}, 1, "Простой");
    // Only a block flagged PanelWidgetBlock shows its widget text and hears the hover end.
    widget->descriptor.flags |= PanelWidgetBlock;
    widget->object.widgetText = QStringLiteral("Значение 5");
    plain->object.widgetText = QStringLiteral("не показывается");
    host.place(widget, QPointF(100, 100));
    host.place(plain, QPointF(500, 100));
    // Sends a hover enter or leave straight to the block and returns its tool tip after the event.
    const auto hover = [&host](FixtureBlock *b, bool enter) {
        QGraphicsSceneHoverEvent e(enter ? QEvent::GraphicsSceneHoverEnter : QEvent::GraphicsSceneHoverLeave);
        host.schemeScene->sendEvent(b->item, &e);
        return b->item->toolTip();
    };
    // The widget's text comes first, then a blank line, then the connection list.
    QCOMPARE(hover(widget, true), QStringLiteral("Значение 5\n\nНет подключений"));
    hover(widget, false);
    QCOMPARE(widget->object.leaves, 1);
    QCOMPARE(hover(plain, true), QStringLiteral("Нет подключений"));
    hover(plain, false);
    // The plain block's widget text is never shown, and its hover leave is not reported.
    QCOMPARE(plain->object.leaves, 0);
    host.connectUndoable(&widget->descriptor, widget->row("out1"), &plain->descriptor, plain->row("in1"));
    QCOMPARE(hover(widget, true), QStringLiteral("Значение 5\n\nВыход 1 --> Простой.1 Вход 1"));
}

void BlockItemsTest::plugDragHeldNearViewEdge_data()
{
    QTest::addColumn<double>("zoom");
    QTest::newRow("1:1") << 1.0;
    QTest::newRow("1.33") << 1.33;
    // A small zoom like this one makes each view pixel cover several scene units, so a fixed
    // scroll covers more of the scheme.
    QTest::newRow("0.37, as a whole scheme shown") << 0.37;
}

// A plug drag whose pointer holds still near the view's edge scrolls the view
// a bounded distance, and the join to a plug there is made on release.
void BlockItemsTest::plugDragHeldNearViewEdge()
{
    QFETCH(double, zoom);
    TestHost host;
    QGraphicsView &view = host.schemeView;
    view.setTransform(QTransform::fromScale(zoom, zoom));
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QWidget *viewport = view.viewport();
    const QPointF topLeft = view.mapToScene(QPoint(0, 0));
    FixtureBlock *a = host.addBlock("near", {"out1"});
    FixtureBlock *b = host.addBlock("edge", {"in1"});
    host.place(a, topLeft + QPointF(100, 100));
    // The input plug's centre about 40 pixels from the right edge of the viewport.
    const double plugToBlock = b->item->mapFromItem(b->item->plugOf(b->row("in1")),
                                                    b->item->plugOf(b->row("in1"))->boundingRect().center()).x();
    const QPointF edgePoint = view.mapToScene(QPoint(viewport->width() - 40, 200));
    host.place(b, QPointF(edgePoint.x() - plugToBlock, edgePoint.y()));
    const auto inView = [&view](ConnectionPlug *p) {
        return view.mapFromScene(p->mapToScene(p->boundingRect().center()));
    };
    // Mapping between scene and view rounds, and the scene rect may limit where the block sits, so
    // the view is scrolled until the plug's centre is exactly 40 pixels from the right edge.
    view.horizontalScrollBar()->setValue(view.horizontalScrollBar()->value() + inView(b->plug("in1")).x() -
                                         (viewport->width() - 40));
    QCOMPARE(inView(b->plug("in1")).x(), viewport->width() - 40);
    const int startX = view.horizontalScrollBar()->value();

    // Presses on a's output and moves to b's input in four steps, so each move comes as a separate
    // event, as during a real drag.
    QTest::mousePress(viewport, Qt::LeftButton, {}, inView(a->plug("out1")));
    for (int step = 1; step <= 4; ++step) {
        const QPoint from = inView(a->plug("out1")), to = inView(b->plug("in1"));
        QTest::mouseMove(viewport, from + (to - from) * step / 4);
    }
    // Holding still: the queued scrolls run out.
    for (int round = 0; round < 40; ++round)
        QTest::qWait(5);
    const int scrolled = view.horizontalScrollBar()->value() - startX;
    // The view may scroll toward the edge, but no more than 60 pixels, however long the pointer is
    // held.
    QVERIFY2(scrolled >= 0 && scrolled <= 60, qPrintable(QString::number(scrolled)));
    // The pointer follows the plug, which the scroll moved a little.
    QTest::mouseMove(viewport, inView(b->plug("in1")));
    QTest::qWait(20);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, inView(b->plug("in1")));
    QVERIFY(host.registry->isConnectedAt(&a->descriptor, a->rowIndex("out1"), &b->descriptor, b->rowIndex("in1")));
    QCOMPARE(host.schemeScene->connectionLines().size(), 1);
}

// A block taken from under the pointer, by a move or its undo, loses its hover
// frame; a panel widget block hears that the hover ended.
void BlockItemsTest::hoverFrameEndsWhenTheBlockMoves()
{
    TestHost host;
    FixtureBlock *b = host.addBlock("slider", {"out1"}, 0, "Ползунок");
    b->descriptor.flags |= PanelWidgetBlock;
    host.place(b, QPointF(100, 100));
    // Sends a hover enter to the block and checks that the block now shows its hover frame.
    const auto enter = [&host, b] {
        QGraphicsSceneHoverEvent e(QEvent::GraphicsSceneHoverEnter);
        host.schemeScene->sendEvent(b->item, &e);
        QVERIFY(b->item->isHovered());
    };
    enter();
    QVERIFY(host.dragAndDrop(b, QPointF(5, 5), host.schemeScene, QPointF(405, 305)));
    QCOMPARE(b->item->pos(), QPointF(400, 300));
    QVERIFY(!b->item->isHovered());
    // The move clears the hover frame and reports one hover end to the panel widget.
    QCOMPARE(b->object.leaves, 1);
    enter();
    // The undo also moves the block out from under the pointer, so it clears the frame again and
    // reports a second end.
    host.stack.undo();
    QCOMPARE(b->item->pos(), QPointF(100, 100));
    QVERIFY(!b->item->isHovered());
    QCOMPARE(b->object.leaves, 2);
}

// A block dropped from the collection has its system slot rows joined to every
// signal row of the same key; a move within the scheme joins nothing twice.
void BlockItemsTest::dropJoinsSystemRowsByKey()
{
    TestHost host;
    FixtureBlock *core = host.addBlock("core", {"sysNumber"});
    // sysTakeNumber on this block and sysNumber on core share a key, so the drop joins them.
    FixtureBlock *b = host.addBlock("listener", {"sysTakeNumber", "in1"});
    QVERIFY(host.registry->records().isEmpty());
    QVERIFY(host.dragAndDrop(b, QPointF(5, 5), host.schemeScene, QPointF(300, 300)));
    QCOMPARE(host.registry->records().size(), 1);
    const ConnectionRecord r = host.registry->records().first();
    QCOMPARE(r.sender, &core->descriptor);
    QCOMPARE(r.signal, core->row("sysNumber"));
    QCOMPARE(r.receiver, &b->descriptor);
    QCOMPARE(r.slot, b->row("sysTakeNumber"));
    // One record joins the two system rows, yet no line is drawn.
    QVERIFY(host.schemeScene->connectionLines().isEmpty()); // system rows have no plugs
    // A second move within the scheme must not add a duplicate record.
    QVERIFY(host.dragAndDrop(b, QPointF(5, 5), host.schemeScene, QPointF(500, 300)));
    QCOMPARE(host.registry->records().size(), 1);
}

// A block going back to the collection is switched off, by the block menu and
// by a drag alike; putting it on the scheme switches nothing on.
void BlockItemsTest::collectionTurnsTheBlockOff()
{
    TestHost host;
    FixtureBlock *b = host.addBlock("switched", {"in1"});
    host.place(b, QPointF(100, 100));
    // turns records every on or off call the block receives, in order.
    QVERIFY(b->object.turns.isEmpty());
    // The block's own menu entry sends it to the collection and switches it off once.
    QMetaObject::invokeMethod(b->item, "moveToCollection");
    QCOMPARE(b->object.turns, QList<bool>{false});
    // Putting the block on the scheme again adds nothing to turns.
    QVERIFY(host.dragAndDrop(b, QPointF(5, 5), host.schemeScene, QPointF(300, 300)));
    QCOMPARE(b->object.turns, QList<bool>{false});
    // A drag back to the collection switches it off a second time.
    QVERIFY(host.dragAndDrop(b, QPointF(5, 5), host.collectionScene, QPointF(10, 10)));
    QCOMPARE(b->object.turns, (QList<bool>{false, false}));
}

// A block's window shows while the block is on the scheme, except while a
// scheme file is read, and hides in the collection.
void BlockItemsTest::blockWindowShownOnTheScheme()
{
    TestHost host;
    FixtureBlock *b = host.addBlock("windowed", {"in1"});
    QWidget window;
    // The window pointer in the descriptor lets the scene show or hide the window as the block
    // moves.
    b->descriptor.window = &window;
    host.place(b, QPointF(100, 100));
    QVERIFY(window.isVisible());
    QVERIFY(host.dragAndDrop(b, QPointF(5, 5), host.collectionScene, QPointF(10, 10)));
    QVERIFY(!window.isVisible());
    // While host.loading is true, a drop onto the scheme leaves the window hidden.
    host.loading = true;
    QVERIFY(host.dragAndDrop(b, QPointF(5, 5), host.schemeScene, QPointF(300, 300)));
    QVERIFY(!window.isVisible());
    host.loading = false;
    // After loading ends, undo returns the block to the collection and redo places it on the
    // scheme again, and this time the window shows.
    host.stack.undo();
    host.stack.redo();
    QVERIFY(window.isVisible());
}

// With Control held at the press on empty space, dragging the pointer over the
// scheme view selects the blocks under the band; the view then scrolls by hand again.
void BlockItemsTest::controlDragSelectsByRubberBand()
{
    TestHost host;
    QGraphicsView &view = host.schemeView;
    // Without Control, a press on empty space scrolls the view by hand.
    view.setDragMode(QGraphicsView::ScrollHandDrag);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const QPointF topLeft = view.mapToScene(QPoint(0, 0));
    FixtureBlock *inside1 = host.addBlock("inside", {"in1"}, 0);
    FixtureBlock *inside2 = host.addBlock("inside", {"in1"}, 1);
    FixtureBlock *outside = host.addBlock("outside", {"in1"});
    host.place(inside1, topLeft + QPointF(100, 100));
    host.place(inside2, topLeft + QPointF(300, 100));
    host.place(outside, topLeft + QPointF(100, 400));
    QWidget *viewport = view.viewport();
    // The band runs from scene (60, 60) to (400, 200) relative to the view's top-left. It covers
    // the blocks at y = 100 but not the one at y = 400.
    const QPoint from = view.mapFromScene(topLeft + QPointF(60, 60));
    const QPoint to = view.mapFromScene(topLeft + QPointF(400, 200));

    QTest::mousePress(viewport, Qt::LeftButton, Qt::ControlModifier, from);
    // A press with Control switches the view to rubber-band mode for that one drag.
    QCOMPARE(view.dragMode(), QGraphicsView::RubberBandDrag);
    for (int step = 1; step <= 4; ++step)
        QTest::mouseMove(viewport, from + (to - from) * step / 4);
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::ControlModifier, to);
    QVERIFY(inside1->item->isSelected());
    QVERIFY(inside2->item->isSelected());
    QVERIFY(!outside->item->isSelected());
    // The release switches the mode back to scrolling by hand.
    QCOMPARE(view.dragMode(), QGraphicsView::ScrollHandDrag);

    // Without Control the press leaves the view scrolling by hand.
    QTest::mousePress(viewport, Qt::LeftButton, {}, from);
    QCOMPARE(view.dragMode(), QGraphicsView::ScrollHandDrag);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, from);
}

void BlockItemsTest::busyLabel_data()
{
    QTest::addColumn<bool>("show");
    QTest::addColumn<bool>("animate");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<bool>("running");
    QTest::newRow("busy, animated") << true << true << true << true;
    QTest::newRow("busy, still") << true << false << true << false;
    // Asking for animation without showing the busy state must leave the picture hidden and the
    // movie stopped.
    QTest::newRow("idle") << false << true << false << false;
}

// The busy picture shows while a block works; it moves only when animated.
void BlockItemsTest::busyLabel()
{
    QFETCH(bool, show);
    QFETCH(bool, animate);
    QFETCH(bool, shown);
    QFETCH(bool, running);
    TestHost host;
    FixtureBlock *b = host.addBlock("busy", {"in1"});
    host.place(b, QPointF(100, 100));
    QWidget *label = nullptr;
    // The busy picture is the widget inside the block's QGraphicsProxyWidget child.
    for (QGraphicsItem *child : b->item->childItems())
        if (auto *proxy = dynamic_cast<QGraphicsProxyWidget *>(child))
            label = proxy->widget();
    QVERIFY(label);
    // The picture starts hidden on a block just placed.
    QVERIFY(label->isHidden());
    QMetaObject::invokeMethod(b->item, "jobAinimation", Q_ARG(bool, show), Q_ARG(bool, animate));
    // The picture shows whenever busy is set, and its movie runs only when animation is also asked
    // for.
    QCOMPARE(!label->isHidden(), shown);
    QCOMPARE(b->item->findChild<QMovie *>()->state() == QMovie::Running, running);
}

// Creates the application object that the scenes, views and widgets need, then runs every slot of
// BlockItemsTest.
QTEST_MAIN(BlockItemsTest)
#include "tst_blockitems.moc"
