/*
 * Lays out a program tree of blocks, operation calls and parameters as graphics items in a
 * QGraphicsScene, arranged like lines of text. buildProgram clears the scene, clears every
 * record's item pointer, then walks placeBlock → placeOperation → placeParameter, which recurse
 * into nested operations and blocks. They share a pen position in the current block's coordinates:
 * placeItem moves it right, newLine moves it down and back to the indent. Chained items are linked
 * into a previous/next list through lastItem, and the count of unbound parameters rises back to
 * buildProgram. Settings come from debuggerSettings, with fixed fallbacks when it is absent.
 */
#include "programview.h"

#include <QFontMetricsF>
#include <QVBoxLayout>

#include <functional>

#include "debuggersettings.h"
#include "parameterrules.h"
#include "programtext.h"

namespace {

int setting(quint32 Settings::*member, int fallback)
{
    // The unsigned setting is converted to int; with no settings object the fallback is returned.
    return debuggerSettings ? int(debuggerSettings->*member) : fallback;
}

int setting(qint32 Settings::*member, int fallback)
{
    return debuggerSettings ? debuggerSettings->*member : fallback;
}

bool flag(bool Settings::*member)
{
    // With no settings object every flag counts as on.
    return !debuggerSettings || debuggerSettings->*member;
}

QString shown(const char* engineText)
{
    return programWord("QObject", engineText);
}

// Every record's item pointer cleared, so a record that is not drawn has none.
void forgetItems(BLOCKHEADER* b);

// The parameter list is walked up to and including endParameter, which is itself a record in the
// list, so its item pointer is cleared as well.
void forgetItems(OperationCall* o)
{
    o->item = nullptr;
    for (PARHEADER* p = o->firstParameter;; p = p->next) {
        p->item = nullptr;
        if (p->nested)
            forgetItems(p->nested);
        if (p->block)
            forgetItems(p->block);
        if (p == &o->endParameter)
            break;
    }
}

void forgetItems(BLOCKHEADER* b)
{
    b->item = nullptr;
    // The block-end statement is cleared too, because the loop breaks only after handling it.
    for (OperationCall* s = b->firstStatement;; s = s->next) {
        forgetItems(s);
        if (isBlockEnd(s))
            break;
    }
}

} // namespace

ArrowItem::ArrowItem(Center* owner) : center(owner) {}

ArrowItem::~ArrowItem()
{
    // Clearing the owner's pointer lets scene->clear() delete the arrow without leaving
    // Center::arrow dangling, so a later removeArrow does not delete it twice.
    if (center && center->arrow == this)
        center->arrow = nullptr;
}

Center::Center(QWidget* window) : QWidget(window), mainWindow(window)
{
    setObjectName("Center");
    leftIndent = setting(&Settings::leftIndent, 10);
    scene = new GraphicsScene(window);
    // the drawing is rebuilt whole at every change: no index to keep up
    scene->setItemIndexMethod(QGraphicsScene::NoIndex);
    clearScene();
    // The connection is made only when the window has the slot.
    if (window && window->metaObject()->indexOfSlot("slSetHasCursorItem(Gitem*)") >= 0)
        connect(scene, SIGNAL(sigSetHasCursorItem(Gitem*)), window, SLOT(slSetHasCursorItem(Gitem*)));
    view = new QGraphicsView(this);
    view->setMinimumSize(300, 300);
    view->setScene(scene);
    view->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    view->setViewportUpdateMode(QGraphicsView::SmartViewportUpdate);
    if (debuggerSettings) {
        view->setTransform(debuggerSettings->scaleFactor);
        view->setBackgroundBrush(debuggerSettings->emptyBackgroundColor);
    }
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(1);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(view, 3);
}

// scene->clear() deletes every item, including the arrow and the selection band; the pen and line
// state restart at the origin.
void Center::clearScene()
{
    pen = QPointF(0, 0);
    lineHeight = 0;
    currentBlock = nullptr;
    currentOperation = nullptr;
    selection = nullptr;
    scene->cursorItem = nullptr;
    scene->clear();
}

QPointF Center::penIn(QGraphicsItem* item) const
{
    return item->mapFromItem(currentBlock, pen);
}

void Center::tickWaitCursor()
{
    if (mainWindow)
        QMetaObject::invokeMethod(mainWindow, "waitCursorTick");
}

int Center::buildProgram(RyTree* t)
{
    // The cursor's records are noted before the scene is cleared, because its items are deleted
    // but the records remain.
    Gitem* cursor = scene->cursorItem;
    OperationCall* rememberedOperation = cursor ? cursor->operation : nullptr;
    PARHEADER* rememberedParameter = cursor ? cursor->parameter : nullptr;
    // forget is false, so arrowOperation survives and the arrow is redrawn on the new drawing.
    removeArrow(false);
    clearScene();
    // Drawn in the empty-background colour at y −20, the line widens the scene rectangle above the
    // drawing without being seen.
    scene->addLine(0, -20, 5, -20, QPen(debuggerSettings ? debuggerSettings->emptyBackgroundColor : QColor(Qt::white)))
        ->setZValue(5000);
    tree = t;
    lastItem = nullptr;
    if (!t || !t->root)
        return 0;
    leftIndent = setting(&Settings::leftIndent, 10);
    // Records in hidden blocks get no new item, so clearing first keeps them from pointing at
    // deleted items; the arrow and cursor checks below rely on that.
    forgetItems(t->root);
    const int unbound = placeBlock(t->root);
    if (arrowOperation && arrowOperation->item)
        showArrow(arrowOperation);
    Gitem* restored = nullptr;
    // Cursor order: the remembered operation's item if it names the record, else the parameter's
    // item, else the end record of the parameter's block, else the root's first statement when
    // nothing was remembered. Otherwise the cursor is left null.
    if (rememberedOperation && rememberedOperation->item &&
        static_cast<Gitem*>(rememberedOperation->item)->namesRecord())
        restored = static_cast<Gitem*>(rememberedOperation->item);
    else if (rememberedParameter && rememberedParameter->item)
        restored = static_cast<Gitem*>(rememberedParameter->item);
    else if (rememberedParameter && rememberedParameter->block && rememberedParameter->block->item)
        restored = static_cast<Gitem*>(rememberedParameter->block->endRecord.item);
    else if (!rememberedOperation && !rememberedParameter)
        restored = static_cast<Gitem*>(t->root->firstStatement->item);
    scene->setCursorItem(restored);
    update();
    return unbound;
}

void Center::placeItem(Gitem* item)
{
    // Chained items join the doubly linked list in drawing order.
    if (item->chained()) {
        item->previous = lastItem;
        if (lastItem)
            lastItem->next = item;
    }
    item->editColor = debuggerSettings ? debuggerSettings->editColor : QColor(Qt::red);
    const int margin = setting(&Settings::RightMargin, 1000);
    // Wraps before an item that would pass the margin; a margin of 0 turns wrapping off. Example:
    // margin 1000, pen.x 980 and width 30 give 1010, so a new line comes first.
    if (!item->lineEnd && margin && pen.x() + item->width() > margin)
        newLine(false);
    Gitem* parent = currentOperation ? static_cast<Gitem*>(currentOperation) : currentBlock;
    // Inside an operation the item becomes a child of its frame, so the block-relative pen is
    // mapped into the frame's coordinates.
    item->setPos(currentOperation ? penIn(currentOperation) : pen);
    parent->addChild(item);
    pen.rx() += item->width();
    if (pen.x() > currentBlock->width())
        currentBlock->setWidth(int(pen.x()));
    lineHeight = std::max(lineHeight, int(item->boundingRect().height()));
    if (item->chained())
        lastItem = item;
}

void Center::newLine(bool withLineEnd)
{
    // A frame spanning several lines is widened to the end of the line being closed.
    if (currentOperation) {
        const QPointF p = penIn(currentOperation);
        QRectF frame = currentOperation->frameRect;
        if (p.x() > frame.right())
            frame.setRight(p.x());
        currentOperation->setFrame(frame);
    }
    if (withLineEnd)
        placeItem(new Gitem);
    // Example: lineHeight 16 and the default InterLine of 2 move the pen down 18.
    pen.ry() += lineHeight + setting(&Settings::InterLine, 2);
    if (currentOperation)
        pen.setX(currentOperation->mapToItem(currentBlock, currentOperation->frameRect.topLeft()).x());
    else
        pen.setX(leftIndent);
    lineHeight = 0;
}

int Center::placeBlock(BLOCKHEADER* b)
{
    // Only a nested block starts on a new line; the root begins at the current pen.
    const bool root = tree && b == tree->root;
    if (!root)
        newLine(false);
    auto* item = new Giblock(b);
    item->setHeight(10);
    item->setWidth(root ? setting(&Settings::RightMargin, 1000) : leftIndent);
    // The block is drawn 12 above the pen because its own pen starts at y 12.
    item->setPos(root ? QPointF(pen.x(), pen.y() - 12) : QPointF(pen.x() + leftIndent, pen.y() - 12));
    Giblock* enclosing = currentBlock;
    const QPointF enclosingPen = pen;
    if (enclosing) {
        enclosing->addChild(item);
        item->setZValue(item->zValue() + 1);
    }
    if (item->chained()) {
        item->previous = lastItem;
        if (lastItem)
            lastItem->next = item;
        lastItem = item;
    }
    // From here the pen is in the new block's coordinates; enclosingPen holds the outer one.
    pen = QPointF(leftIndent, 12);
    currentBlock = item;
    int count = 0;
    // A hidden block draws no statements and reports no unbound parameters.
    if (!b->hidden) {
        Gioperation* saved = currentOperation;
        currentOperation = nullptr;
        for (OperationCall* s = b->firstStatement;; s = s->next) {
            count += placeOperation(s);
            if (isBlockEnd(s))
                break;
        }
        currentOperation = saved;
    }
    item->setHeight(int(pen.y() - 5));
    item->fitToLastChild();
    currentBlock = enclosing;
    // the whole drawing joins the scene at once: placing items outside it costs no index updates
    if (!enclosing)
        scene->addItem(item);
    if (enclosing) {
        // The pen returns to the enclosing block below this one. Example: enclosingPen.x 10,
        // leftIndent 10, a block at y 40 with height 60 give the pen (20, 110).
        pen = QPointF(enclosingPen.x() + leftIndent, item->y() + item->height() + 10);
        enclosing->setHeight(enclosing->height() + item->height());
        // The enclosing block is kept at least 30 wider than the nested one.
        if (enclosing->width() <= item->width() + 29)
            enclosing->setWidth(item->width() + 30);
    }
    return count;
}

int Center::placeOperation(OperationCall* o)
{
    tickWaitCursor();
    o->item = nullptr;
    const int horSpace = setting(&Settings::HorSpace, 7);
    // The block-end mark is drawn 2 higher than the line, then the pen's y is restored and the
    // line is closed with a line-end item.
    if (isBlockEnd(o)) {
        pen.rx() += 5;
        auto* end = new Gempty(RY_EMPTY_BLOCK_END, o, nullptr);
        const double y = pen.y();
        pen.ry() -= 2;
        placeItem(end);
        pen.setY(y);
        newLine(true);
        return 0;
    }
    Gioperation* saved = currentOperation;
    const bool access = o->kind == RY_KIND_ELEMENT;
    const bool statement = o->block != nullptr;
    // the frame names the operation only for an element access, which has no name item
    auto* frame = new Gioperation(QString(), access ? o : nullptr, access ? 0 : 1);
    placeItem(frame);
    frame->setFrame(QRectF(0, 0, 0, 0));
    currentOperation = frame;
    // A statement owning a block takes no parentheses; an element access uses brackets inside an
    // inner frame; any other call uses parentheses.
    if (statement) {
        pen.rx() += horSpace;
    } else if (!access) {
        pen.rx() += horSpace;
        placeItem(new Gitext(QStringLiteral("(")));
    }
    int count = 0;
    PARHEADER* p = o->firstParameter;
    // An infix operation puts its first parameter before its name.
    if (o->infix && p != &o->endParameter) {
        count += placeParameter(p, o);
        p = p->next;
    }
    if (access) {
        auto* inner = new Gioperation(QString(), nullptr, 2);
        placeItem(inner);
        inner->setFrame(QRectF(0, 0, 0, 0));
        currentOperation = inner;
        placeItem(new Gitext(QStringLiteral("[")));
    } else {
        pen.rx() += horSpace;
        const bool alias = flag(&Settings::AliasOn);
        auto* name = new Gioperation(shown(operationName(o, alias)), o, 1);
        // With a breakpoint both backgrounds become the breakpoint background; otherwise
        // background takes backgroundWithoutCursor.
        name->background = name->backgroundWithoutCursor = o->breakpoint
                                                                ? name->breakpointBackground
                                                                : name->backgroundWithoutCursor;
        placeItem(name);
        name->moveBy(0, QFontMetricsF(name->font).height() / 4 + 1);
    }
    // The loop ends after endParameter, which may draw the add placeholder.
    for (;; p = p->next) {
        count += placeParameter(p, o);
        if (p == &o->endParameter)
            break;
    }
    if (!statement) {
        pen.rx() += horSpace;
        placeItem(new Gitext(access ? QStringLiteral("]") : QStringLiteral(")")));
    }
    // Visits currentOperation, then frame; when they are the same frame it runs once. Each frame's
    // bottom is set at the pen's mid-line, its top reaches at least half a line up, and its right
    // edge reaches the pen.
    for (Gioperation* f = currentOperation; f; f = f == frame ? nullptr : frame) {
        const QPointF p1 = f->mapFromItem(currentBlock, QPointF(pen.x(), pen.y() + lineHeight / 2.0));
        QRectF r = f->frameRect;
        r.setTop(std::min(r.top(), -lineHeight / 2.0));
        r.setBottom(p1.y());
        if (p1.x() > r.right())
            r.setRight(p1.x());
        f->setFrame(r);
    }
    if (statement) {
        // Clearing the operation makes newLine put the line end in the block and return the pen to
        // leftIndent.
        currentOperation = nullptr;
        newLine(true);
    }
    currentOperation = saved;
    return count;
}

void Center::placeHelp(PARHEADER* p, bool before)
{
    // Nothing is drawn for the end parameter or an empty help text.
    if (!flag(&Settings::AutoComents) || isEndParameter(p))
        return;
    const char* text = parameterHelp(p, before);
    if (!text || !*text)
        return;
    const int horSpace = setting(&Settings::HorSpace, 7);
    pen.rx() += horSpace;
    placeItem(new Giautocomment(shown(text)));
    pen.rx() += horSpace;
}

int Center::placeParameter(PARHEADER* p, OperationCall* o)
{
    const int horSpace = setting(&Settings::HorSpace, 7);
    if (isEndParameter(p)) {
        // The add placeholder appears only while the call has room for more parameters.
        if (o->parameterCount < maxParameters(o)) {
            pen.rx() += leftIndent;
            placeItem(new Gempty(RY_EMPTY_ADD, nullptr, p));
        }
        return 0;
    }
    placeHelp(p, true);
    VALCELL* v = p->value;
    // A parameter with no value, nested operation or block draws an unbound placeholder and counts
    // 1, the number buildProgram returns.
    if (!v && !p->nested && !p->block) {
        pen.rx() += o->kind == RY_KIND_ELEMENT ? 3 : 2;
        placeItem(new Gempty(RY_EMPTY_UNBOUND, nullptr, p));
        placeHelp(p, false);
        return 1;
    }
    const bool constant = v && isConstantCell(v) && !p->block;
    // an initial value; an array declared with a size is no value
    const bool value = (p->nested && p->nested->kind != RY_KIND_ELEMENT) || constant;
    // The "=" appears only in a declaration statement with a declared type and an initial value.
    if (o->block && o->kind == RY_KIND_DECLARATION && declaredType(o) && value) {
        pen.rx() += horSpace;
        placeItem(new Gitext(QStringLiteral("=")));
    }
    int count = 0;
    if (p->nested) {
        count = placeOperation(p->nested);
    } else if (p->block) {
        count = placeBlock(p->block);
    } else if (!constant) {
        pen.rx() += horSpace;
        placeItem(new Givar(shown(RyTree::variableName(v)), p));
    } else {
        pen.rx() += horSpace;
        const char* text = constantText(v);
        const QString t = shown(text ? text : "");
        if (ry_is_str(v)) {
            // An empty string constant still gets a one-space item.
            placeItem(new GitextConst(t.isEmpty() ? QStringLiteral(" ") : t, p));
        } else {
            const bool isFloat = v->type == ry_type(RY_T_FLOAT);
            const QColor c = debuggerSettings ? (isFloat ? debuggerSettings->floatConstTextColor
                                                         : debuggerSettings->intConstTextColor)
                                              : QColor(Qt::blue);
            placeItem(new Giconst(t, p, c));
        }
    }
    placeHelp(p, false);
    return count;
}

void Center::showArrow(OperationCall* o)
{
    auto* item = o ? static_cast<Gitem*>(o->item) : nullptr;
    // An undrawn operation leaves any existing arrow where it is.
    if (!item)
        return;
    removeArrow(false);
    arrow = new ArrowItem(this);
    // The arrow sits at x 5, half the item's height above its scene position.
    arrow->setPos(5, item->scenePos().y() - item->boundingRect().height() / 2);
    scene->addItem(arrow);
    arrowOperation = o;
    update();
}

void Center::removeArrow(bool forget)
{
    delete arrow;
    arrow = nullptr;
    // forget false keeps arrowOperation so a rebuild can show the arrow again.
    if (forget)
        arrowOperation = nullptr;
    update();
}

void Center::showSelection()
{
    // The band is built once per drawing; clearScene resets selection.
    if (selection || !tree)
        return;
    QRectF band;
    if (tree->selectionCount() != 0) {
        double top = 1e18, bottom = -1e18;
        // Only blocks held directly by statement parameters are searched; blocks under nested
        // operations are not.
        std::function<void(BLOCKHEADER*)> walk = [&](BLOCKHEADER* b) {
            for (OperationCall* s = b->firstStatement; !isBlockEnd(s); s = s->next) {
                if (s->selected && s->item) {
                    auto* i = static_cast<Gitem*>(s->item);
                    top = std::min(top, i->scenePos().y() - 12);
                    bottom = std::max(bottom, i->scenePos().y() + i->boundingRect().height() - 6);
                }
                for (PARHEADER* p = s->firstParameter; p != &s->endParameter; p = p->next)
                    if (p->block)
                        walk(p->block);
            }
        };
        walk(tree->root);
        // With nothing selected or drawn the band stays empty, but the Selection is still added,
        // so later calls return early.
        if (top < bottom)
            band = QRectF(0, top, scene->sceneRect().width(), bottom - top);
    }
    selection = new Selection(band);
    scene->addItem(selection);
}

void Center::storeZoom()
{
    if (!debuggerSettings)
        return;
    // The view's transform is stored in the settings and passed on through exchange(true).
    debuggerSettings->scaleFactor = view->transform();
    debuggerSettings->exchange(true);
}

void Center::scaleUp()
{
    // Scaling by 1.1 and then 0.9 gives 0.99, not 1; scaleOne resets the transform exactly.
    view->scale(1.1, 1.1);
    storeZoom();
}

void Center::scaleDown()
{
    view->scale(0.9, 0.9);
    storeZoom();
}

void Center::scaleOne()
{
    view->resetTransform();
    storeZoom();
}
