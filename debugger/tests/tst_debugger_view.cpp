// The drawn program: item counts and structure for small programs, the
// settings that shape it, the cursor item and the cursor walk.
#include <QFile>
#include <QGraphicsSceneMouseEvent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QtTest>

#include <memory>

#include "debuggersettings.h"
#include "programview.h"
#include "treerecords.h"

namespace {

// Collects every scene item of type T by dynamic_cast, in ascending stacking order. Each call
// scans the whole scene.
template <typename T>
QList<T*> itemsOf(Center& c)
{
    QList<T*> found;
    for (QGraphicsItem* i : c.graphicsScene()->items(Qt::AscendingOrder))
        if (auto* t = dynamic_cast<T*>(i))
            found << t;
    return found;
}

// Placeholders of one kind, such as RY_EMPTY_UNBOUND for each "..." drawn.
QList<Gempty*> placeholders(Center& c, int kind)
{
    QList<Gempty*> found;
    for (Gempty* e : itemsOf<Gempty>(c))
        if (e->kind == kind)
            found << e;
    return found;
}

// Names of the drawn operations whose emptyText flag is clear, sorted so that comparisons ignore
// drawing order. A name drawn twice is listed twice.
QStringList names(Center& c)
{
    QStringList texts;
    for (Gioperation* o : itemsOf<Gioperation>(c))
        if (!o->emptyText)
            texts << o->text;
    texts.sort();
    return texts;
}

// The chained items from the first on, in placing order.
QList<Gitem*> chain(Center& c)
{
    // The first item is one that is chained and has no previous item. If several match, the last
    // one found wins; if none does, the list is empty.
    Gitem* first = nullptr;
    for (Gitem* i : itemsOf<Gitem>(c))
        if (i->chained() && !i->previous)
            first = i;
    QList<Gitem*> all;
    for (Gitem* i = first; i; i = i->next)
        all << i;
    return all;
}

} // namespace

class ViewTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir;
    std::unique_ptr<RyTree> tree;
    std::unique_ptr<Center> center;

    // Resets the center before the tree, because drawn items hold pointers to the tree's records.
    // Returns -1 if the file cannot be written and -2 if the load fails. Otherwise it returns
    // buildProgram's result, which the tests compare with the number of "..." parameters: "puts
    // ... ... ...;" gives 3.
    int build(const QByteArray& source, const char* help = nullptr)
    {
        center.reset();
        tree.reset();
        QFile f(dir.filePath("view.ry"));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return -1;
        f.write(source);
        f.close();
        tree = std::make_unique<RyTree>(dir.filePath("view.ry").toLocal8Bit().constData(), help);
        if (tree->loadFailed())
            return -2;
        center = std::make_unique<Center>(nullptr);
        return center->buildProgram(tree.get());
    }

    // Unlike statementAt in the tree tests, there is no end check here: n must be within the
    // program.
    OperationCall* statement(int n)
    {
        OperationCall* s = tree->root->firstStatement;
        while (n-- > 0)
            s = s->next;
        return s;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        // The global settings are created once in the temporary directory. cleanup restores their
        // defaults after each test, so changes to aliases, margins or scale do not carry into the
        // next test.
        debuggerSettings = new Settings(dir.path(), "RY_DBG.pst");
    }

    void cleanup()
    {
        center.reset();
        tree.reset();
        debuggerSettings->setDefaults();
    }

    void cleanupTestCase()
    {
        delete debuggerSettings;
        debuggerSettings = nullptr;
    }

    void emptyProgram()
    {
        tree = std::make_unique<RyTree>(nullptr, nullptr);
        center = std::make_unique<Center>(nullptr);
        QCOMPARE(center->buildProgram(tree.get()), 0);
        // The empty program draws one frame and one end placeholder for the root block, and the
        // cursor starts on the root's end record.
        QCOMPARE(itemsOf<Giblock>(*center).size(), 1);
        QCOMPARE(placeholders(*center, RY_EMPTY_BLOCK_END).size(), 1);
        QCOMPARE(center->graphicsScene()->cursorItem, static_cast<Gitem*>(tree->root->endRecord.item));
    }

    // Program text is windows-1251: variable and block names and string
    // constants are drawn as they were written.
    void cyrillicTextsDrawnAsWritten()
    {
        const QString source = QStringLiteral("str приветствие \"Её ё № «»\"; block показ { puts приветствие; }; "
                                              "call показ;");
        // The source is encoded to windows-1251 before it is written, as program files are stored.
        QCOMPARE(build(QTextCodec::codecForName("windows-1251")->fromUnicode(source)), 0);
        QStringList texts;
        for (Gitext* t : itemsOf<Gitext>(*center))
            texts << t->text;
        const QString drawn = texts.join('|');
        // The variable name is drawn twice: in its declaration and as the parameter of puts.
        QVERIFY2(texts.count(QStringLiteral("приветствие")) == 2, qPrintable(drawn));
        QVERIFY2(texts.contains(QStringLiteral("показ")), qPrintable(drawn));
        QVERIFY2(drawn.contains(QStringLiteral("Её ё № «»")), qPrintable(drawn));
    }

    void itemsOfAProgram()
    {
        // The result is 1 for the single "...". The four variables counted below are x in the
        // declaration, twice in the assignment and once in puts. The two constants are 1 and 2,
        // and the blocks are the root and the exec block, each with its own end placeholder.
        QCOMPARE(build("int x 1; x = (x + 2); exec { puts \"a\" x ...; };"), 1);
        QCOMPARE(names(*center), QStringList({"+", "=", "exec", "int", "puts"}));
        QCOMPARE(itemsOf<Givar>(*center).size(), 4);
        QCOMPARE(itemsOf<Giconst>(*center).size(), 2);
        QCOMPARE(itemsOf<GitextConst>(*center).size(), 1);
        QCOMPARE(itemsOf<Giblock>(*center).size(), 2);
        QCOMPARE(placeholders(*center, RY_EMPTY_BLOCK_END).size(), 2);
        QCOMPARE(placeholders(*center, RY_EMPTY_UNBOUND).size(), 1);
        // every operation but "=" (at its maximum of two) offers a place for one more parameter
        QCOMPARE(placeholders(*center, RY_EMPTY_ADD).size(), 4);
        // The assignment's end-of-parameters record gets no drawn item.
        QVERIFY(!statement(1)->endParameter.item);
        QStringList texts;
        // Only texts tied to neither an operation nor a parameter are kept: the brackets around "x
        // + 2" and an "=".
        for (Gitext* t : itemsOf<Gitext>(*center))
            if (!dynamic_cast<Gioperation*>(t) && !t->operation && !t->parameter)
                texts << t->text;
        texts.sort();
        QCOMPARE(texts, QStringList({"(", ")", "="}));
        // records point at their items and back
        auto* name = static_cast<Gitem*>(statement(0)->item);
        QVERIFY(name);
        QCOMPARE(name->operation, statement(0));
        QCOMPARE(static_cast<Gitem*>(statement(0)->firstParameter->item)->parameter, statement(0)->firstParameter);
    }

    void threeUnboundParameters()
    {
        QCOMPARE(build("puts ... ... ...;"), 3);
        QCOMPARE(placeholders(*center, RY_EMPTY_UNBOUND).size(), 3);
        QCOMPARE(GraphicsScene::menuCode(placeholders(*center, RY_EMPTY_UNBOUND).first()), 6);
        QCOMPARE(GraphicsScene::menuCode(placeholders(*center, RY_EMPTY_ADD).first()), 5);
    }

    void hiddenBlockShowsItsFrameOnly()
    {
        // The first build counts the hidden block's "..."; once the block is hidden, the rebuild
        // returns 0 because the hidden statements are not drawn.
        QCOMPARE(build("exec { puts ...; };"), 1);
        BLOCKHEADER* inner = statement(0)->firstParameter->block;
        inner->hidden = 1;
        QCOMPARE(center->buildProgram(tree.get()), 0);
        auto* frame = static_cast<Giblock*>(inner->item);
        QVERIFY(frame);
        QCOMPARE(frame->boundingRect(), QRectF(0, 0, 30, 5));
        QVERIFY(!inner->firstStatement->item);
        frame->cursorPosition = 2;
        // Down from cursor position 2 moves the frame's cursor to 4 and lands on the exec
        // statement's end parameter.
        Gitem* below = itemBelow(frame);
        QCOMPARE(frame->cursorPosition, 4);  // passes over the hidden statements
        QCOMPARE(below->parameter, &statement(0)->endParameter);
    }

    void aliasesAndHelpTexts()
    {
        // With this help file, puts is drawn under the alias "say" along with two help texts.
        // Turning both settings off and rebuilding brings back the plain name and removes the help
        // texts.
        const QByteArray help = QByteArray(VOREL_SOURCE_DIR) + "/engine/tests/programs/opnames.fn";
        QCOMPARE(build("puts \"x\";", help.constData()), 0);
        QCOMPARE(names(*center), QStringList({"say"}));
        QCOMPARE(itemsOf<Giautocomment>(*center).size(), 2);
        debuggerSettings->AliasOn = false;
        debuggerSettings->AutoComents = false;
        center->buildProgram(tree.get());
        QCOMPARE(names(*center), QStringList({"puts"}));
        QCOMPARE(itemsOf<Giautocomment>(*center).size(), 0);
    }

    void wrapsAtTheRightMargin()
    {
        const QByteArray longStatement = "puts \"one\" \"two\" \"three\" \"four\" \"five\" \"six\" \"seven\";";
        build(longStatement);
        QSet<int> rows;
        for (GitextConst* t : itemsOf<GitextConst>(*center))
            rows << int(t->scenePos().y());
        // At the default margin, all seven string constants sit on one row. A margin of 120 wraps
        // them, and a margin of 0 puts them back on one row.
        QCOMPARE(rows.size(), 1);
        debuggerSettings->RightMargin = 120;
        center->buildProgram(tree.get());
        rows.clear();
        for (GitextConst* t : itemsOf<GitextConst>(*center))
            rows << int(t->scenePos().y());
        QVERIFY(rows.size() > 1);
        debuggerSettings->RightMargin = 0;
        center->buildProgram(tree.get());
        rows.clear();
        for (GitextConst* t : itemsOf<GitextConst>(*center))
            rows << int(t->scenePos().y());
        QCOMPARE(rows.size(), 1);
    }

    // nextItem and previousItem never stop on a line end; up and down move between lines.
    void cursorWalk()
    {
        build("int x 1;\nx = (x + 2);\nputs \"a\" x;\nexec { puts \"in\"; };\nputs \"end\";");
        const QList<Gitem*> all = chain(*center);
        QVERIFY(all.size() > 10);
        Gitem* i = all.first();
        int steps = 0;
        // The walk ends when nextItem returns its own argument at the last item; no item on the
        // way may be a line end.
        for (Gitem* n = nextItem(i); n != i; i = n, n = nextItem(i)) {
            QVERIFY(!n->lineEnd);
            ++steps;
        }
        QVERIFY(!i->lineEnd);
        for (Gitem* p = previousItem(i); p != i; i = p, p = previousItem(i))
            QVERIFY(!p->lineEnd);
        QCOMPARE(steps > 10, true);

        auto* first = static_cast<Gitem*>(statement(0)->item);
        Gitem* below = itemBelow(first);
        QVERIFY(below != first);
        QVERIFY(below->scenePos().y() > first->scenePos().y());
        // The item below belongs to the second statement, either directly or through the statement
        // of its parameter.
        QCOMPARE(below->operation ? below->operation : statementOf(below->parameter), statement(1));
        Gitem* back = itemAbove(below);
        QVERIFY(back->scenePos().y() < below->scenePos().y());

        // down from the statement holding a block: into the block, then out below it
        auto* holder = static_cast<Gitem*>(statement(3)->item);
        auto* frame = itemBelow(holder);
        QVERIFY(dynamic_cast<Giblock*>(frame));
        // Entering a block frame from above sets its cursor to 2; the next step down reaches the
        // block's first statement, and up from there returns to the frame.
        QCOMPARE(static_cast<Giblock*>(frame)->cursorPosition, 2);
        Gitem* inside = itemBelow(frame);
        QCOMPARE(inside->operation, frame->block->firstStatement);
        QCOMPARE(itemAbove(inside), frame);
    }

    void clicksAndSelection()
    {
        // A right-click moves the cursor onto the clicked placeholder. A left-click on the root
        // frame moves it to the frame with cursor position 2.
        QCOMPARE(build("puts ...; puts \"b\"; puts \"c\";"), 1);
        GraphicsScene* scene = center->graphicsScene();
        Gempty* unbound = placeholders(*center, RY_EMPTY_UNBOUND).first();
        QGraphicsSceneMouseEvent press(QEvent::GraphicsSceneMousePress);
        press.setButton(Qt::RightButton);
        press.setScenePos(unbound->scenePos());
        scene->sendEvent(unbound, &press);
        QCOMPARE(scene->cursorItem, static_cast<Gitem*>(unbound));
        auto* frame = static_cast<Giblock*>(tree->root->item);
        QGraphicsSceneMouseEvent left(QEvent::GraphicsSceneMousePress);
        left.setButton(Qt::LeftButton);
        scene->sendEvent(frame, &left);
        QCOMPARE(scene->cursorItem, static_cast<Gitem*>(frame));
        QCOMPARE(frame->cursorPosition, 2);

        // With the cursor on the first statement and no block or parameter chosen, two selectNext
        // calls select the second and third statements. The band runs from 12 above the second
        // item to 6 short of the third item's bottom, drawn at opacity 0.1.
        tree->cursorOperation = statement(0);
        tree->cursorBlock = nullptr;
        tree->cursorParameter = nullptr;
        tree->selectNext();
        tree->selectNext();
        center->showSelection();
        Selection* band = itemsOf<Selection>(*center).value(0);
        QVERIFY(band);
        auto* second = static_cast<Gitem*>(statement(1)->item);
        auto* third = static_cast<Gitem*>(statement(2)->item);
        QCOMPARE(band->rect.top(), second->scenePos().y() - 12);
        QCOMPARE(band->rect.bottom(), third->scenePos().y() + third->boundingRect().height() - 6);
        QCOMPARE(band->opacity(), 0.1);
    }

    void cursorItemLook()
    {
        build("puts \"a\"; puts \"b\";");
        statement(1)->breakpoint = 1;
        center->buildProgram(tree.get());
        auto* name = static_cast<Gitem*>(statement(1)->item);
        QCOMPARE(name->background, debuggerSettings->breakpointColor);
        GraphicsScene* scene = center->graphicsScene();
        QSignalSpy changed(scene, &GraphicsScene::sigSetHasCursorItem);
        // Moving the cursor onto the breakpoint item switches it to the breakpoint cursor colour
        // and signals once. Setting the same item again emits nothing.
        scene->setCursorItem(name);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(name->background, debuggerSettings->breakpointCursorColor);
        scene->setCursorItem(name);
        QCOMPARE(changed.size(), 1);

        // zoom and cursor survive a rebuild
        center->scaleUp();
        center->scaleUp();
        center->buildProgram(tree.get());
        QCOMPARE(scene->cursorItem, static_cast<Gitem*>(statement(1)->item));
        QCOMPARE(center->graphicsView()->transform(), QTransform().scale(1.1, 1.1).scale(1.1, 1.1));
        QCOMPARE(debuggerSettings->scaleFactor, center->graphicsView()->transform());
        center->showArrow(statement(0));
        QVERIFY(center->arrow);
        center->buildProgram(tree.get());
        QVERIFY(center->arrow);
        // The arrow survives a rebuild; removeArrow(true) clears both the arrow and the operation
        // it marked.
        center->removeArrow(true);
        QVERIFY(!center->arrow && !center->arrowOperation);
    }

    // The mouse passing over a name again and again leaves the name, its
    // statement's frame and the enclosing blocks in their own colours.
    void hoverLeavesNoShadeBehind()
    {
        build("if TRUE { puts \"a\"; };");
        GraphicsScene* scene = center->graphicsScene();
        // The inner statement is the first statement of the block passed as the if's second
        // parameter. Its name's parent is the statement frame, whose parent is that block, whose
        // parent is the root block.
        OperationCall* inner = statement(0)->firstParameter->next->block->firstStatement;
        auto* name = static_cast<Gitem*>(inner->item);
        auto* frame = static_cast<Gitem*>(name->parentItem());
        auto* block = dynamic_cast<Giblock*>(frame->parentItem());
        auto* outer = block ? dynamic_cast<Giblock*>(block->parentItem()) : nullptr;
        QVERIFY(block && outer);
        auto colours = [&] {
            return QList<QRgb>{name->background.rgba(), frame->background.rgba(), block->blockBackground.rgba(),
                               outer->blockBackground.rgba()};
        };
        const QList<QRgb> before = colours();
        auto hover = [&](QGraphicsItem* item, QEvent::Type type) {
            QGraphicsSceneHoverEvent event(type);
            scene->sendEvent(item, &event);
        };
        const QList<QGraphicsItem*> path = {outer, block, frame, name};
        // Five passes of entering from the outside in and leaving from the inside out must leave
        // all four colours as they were before.
        for (int pass = 0; pass < 5; ++pass) {
            for (QGraphicsItem* item : path)
                hover(item, QEvent::GraphicsSceneHoverEnter);
            for (auto it = path.crbegin(); it != path.crend(); ++it)
                hover(*it, QEvent::GraphicsSceneHoverLeave);
        }
        QCOMPARE(colours(), before);
    }
};

QTEST_MAIN(ViewTest)
#include "tst_debugger_view.moc"
