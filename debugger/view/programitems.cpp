/*
 * Implements the drawn items declared in the header and the scene that holds the cursor. Each
 * record-naming constructor stores a back-pointer in its record, and colours come from the global
 * settings with fixed fallbacks. Sizes live in itemWidth and rect (Gioperation uses frameRect,
 * Giblock its own width and height). addChild grows an item to its newest child, and
 * fitToLastChild then refits each enclosing item in turn. The scene keeps the single cursor item;
 * setCursorItem repaints the old and the new one. Hover handlers shade an item and sometimes its
 * parent through HoverShade, so leaving undoes exactly what entering did.
 */
#include "programitems.h"

#include <QFontMetricsF>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>

#include "debuggersettings.h"
#include "parameterrules.h"

namespace {

// Reads one colour through a pointer to a Settings member; while debuggerSettings is null the
// fallback is returned, black unless given.
QColor setting(QColor Settings::*member, const QColor& fallback = QColor(Qt::black))
{
    return debuggerSettings ? debuggerSettings->*member : fallback;
}

Gitem* asItem(QGraphicsItem* i)
{
    return dynamic_cast<Gitem*>(i);
}

} // namespace

// --- Gitem ---

Gitem::Gitem(OperationCall* o, PARHEADER* p, BLOCKHEADER* b) : operation(o), parameter(p), block(b)
{
    // Without this the item gets no hover events, so none of the hover shading below would happen.
    setAcceptHoverEvents(true);
    const QColor cursor = setting(&Settings::cursorColor, Qt::yellow);
    frameWithCursor = cursor.darker(30);
    backgroundWithCursor = cursor;
    backgroundWithoutCursor = setting(&Settings::emptyBackgroundColor, Qt::white);
    breakpointBackground = setting(&Settings::breakpointColor, Qt::red);
    breakpointCursorBackground = setting(&Settings::breakpointCursorColor, Qt::red);
    background = backgroundWithoutCursor;
    frame = frameWithoutCursor;
    // Only the first non-null of the three records gets the back-pointer, so an item built with
    // both an operation and a parameter is found only from the operation.
    if (o)
        o->item = this;
    else if (p)
        p->item = this;
    else if (b)
        b->item = this;
}

// The line-end item is invisible and zero wide, and its empty boundingRect keeps it from drawing
// or being hit; it only marks a line break in the previous/next chain that cursor movement skips.
Gitem::Gitem()
{
    itemWidth = 0;
    lineEnd = 1;
    setVisible(false);
}

void Gitem::setWidth(int width)
{
    // The scene must be told before the size changes; rectDirty makes boundingRect rebuild rect
    // from the new width on its next call.
    prepareGeometryChange();
    itemWidth = width;
    rectDirty = true;
}

int Gitem::width() const
{
    return itemWidth;
}

void Gitem::fitToLastChild()
{
    // With no child, a plain item falls back to 15 pixels wide, while a Giblock keeps its own
    // size.
    if (!lastChild) {
        if (!dynamic_cast<Giblock*>(this))
            setWidth(15);
        return;
    }
    // The width needed is the child's x plus its width plus a 5 pixel margin, e.g. a child at x 40
    // and 20 wide needs 65. The item only grows, never shrinks, and each growth asks the parent to
    // refit, so it climbs the nesting.
    int needed = int(lastChild->x() + lastChild->boundingRect().width() + 5);
    if (needed > boundingRect().width()) {
        setWidth(needed);
        if (auto* parent = asItem(parentItem()))
            parent->fitToLastChild();
    }
}

void Gitem::addChild(QGraphicsItem* child)
{
    child->setParentItem(this);
    // One z step above the parent, so the child is drawn and hit over the parent's background.
    child->setZValue(zValue() + 1);
    // Only the newest child is measured, so children are expected to be added from left to right.
    lastChild = child;
    fitToLastChild();
}

bool Gitem::isCursorItem() const
{
    auto* s = dynamic_cast<GraphicsScene*>(scene());
    return s && s->isCursorItem(this);
}

void Gitem::setHasCursor(bool has)
{
    // Items naming nothing, and parameter items whose class is RY_CLASS_NONE, keep their colours
    // when the cursor comes or goes.
    if (!operation && !block && !(parameter && parameterClass(parameter) != RY_CLASS_NONE))
        return;
    // A shown breakpoint keeps its breakpoint colouring, in its cursor or plain variant.
    if (has)
        background = breakpointShown() ? breakpointCursorBackground : backgroundWithCursor;
    else
        background = breakpointShown() ? breakpointBackground : backgroundWithoutCursor;
    frame = has ? frameWithCursor : frameWithoutCursor;
    update();
}

QRectF Gitem::boundingRect() const
{
    if (lineEnd)
        return QRectF();
    if (rectDirty) {
        // The cast lets the const getter cache the rectangle: 20 high and centred on y 0, so from
        // -10 to 10.
        auto* self = const_cast<Gitem*>(this);
        self->rect = QRectF(0, -10, itemWidth, 20);
        self->rectDirty = false;
    }
    return rect;
}

QPainterPath Gitem::shape() const
{
    QPainterPath path;
    path.addRect(boundingRect());
    return path;
}

void Gitem::paintDecoration(QPainter* painter)
{
    painter->setPen(frame);
    // The edit colour wins over the cursor colour; an item neither in edit nor under the cursor
    // gets no fill here.
    if (inEdit) {
        painter->setBrush(editColor);
        painter->drawRect(boundingRect());
    } else if (isCursorItem()) {
        painter->setBrush(breakpointShown() ? breakpointCursorBackground : backgroundWithCursor);
        painter->drawRect(boundingRect());
    }
}

void Gitem::paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) {}

void Gitem::hoverEnterEvent(QGraphicsSceneHoverEvent* event)
{
    QGraphicsItem::hoverEnterEvent(event);
}

void Gitem::hoverLeaveEvent(QGraphicsSceneHoverEvent* event)
{
    QGraphicsItem::hoverLeaveEvent(event);
}

void Gitem::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    // Other buttons are neither handled nor accepted.
    if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton)
        return;
    auto* s = dynamic_cast<GraphicsScene*>(scene());
    if (!s)
        return;
    s->setCursorItem(this);
    // A click on a block puts the cursor bar on its top edge.
    if (auto* b = dynamic_cast<Giblock*>(this))
        b->cursorPosition = 2;
    if (event->button() == Qt::RightButton && s->mainWindow)
        QMetaObject::invokeMethod(s->mainWindow, "showItemMenu", Q_ARG(int, GraphicsScene::menuCode(this)));
    event->accept();
}

void Gitem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    QGraphicsItem::mouseReleaseEvent(event);
    update();
}

// --- Gitext ---

Gitext::Gitext(const QString& t, OperationCall* o, PARHEADER* p) : Gitem(o, p, nullptr)
{
    font = QFont(QStringLiteral("arial"), 10);
    textColor = setting(&Settings::commentTextColor);
    backgroundWithoutCursor = background = setting(&Settings::emptyBackgroundColor, Qt::white);
    frameWithoutCursor = frame = setting(&Settings::operationFrameColor);
    // Qualified, so Gitext's own sizing runs; an override would not run during construction
    // anyway.
    Gitext::setText(t);
}

void Gitext::setText(const QString& t)
{
    prepareGeometryChange();
    text = t;
    QFontMetricsF metrics(font);
    if (!t.isEmpty()) {
        // The width is the text advance plus 1, e.g. an advance of 20.4 gives 21; the height is
        // the font height plus 4, centred on y 0.
        itemWidth = int(metrics.horizontalAdvance(t) + 1);
        const double h = metrics.height() + 4;
        rect = QRectF(0, -h / 2, itemWidth, h);
    } else {
        // Empty text gets a fixed width of 30 and a height of its children plus 4, only 4 when it
        // has no children.
        itemWidth = 30;
        const double h = childrenBoundingRect().height() + 4;
        rect = QRectF(0, -h / 2, itemWidth, h);
    }
    // Marked clean so boundingRect returns this rectangle rather than rebuilding the base 20 high
    // one.
    rectDirty = false;
}

void Gitext::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    const QRectF r = boundingRect();
    painter->fillRect(r, background);
    if (hovered) {
        painter->setPen(background);
        // On hover an outline in the shaded background is drawn 4 pixels wider on each side and 3
        // pixels shorter at top and bottom.
        painter->drawRect(QRectF(r.x() - 4, r.y() + 3, r.width() + 8, r.height() - 6));
    }
    painter->setPen(textColor);
    painter->setFont(font);
    painter->drawText(r, Qt::AlignCenter, text);
}

void Gitext::hoverEnterEvent(QGraphicsSceneHoverEvent* event)
{
    // The lightened colour is recorded so leaving restores the one it replaced.
    ownShade.apply(background, background.lighter(130));
    hovered = 1;
    update();
    Gitem::hoverEnterEvent(event);
}

void Gitext::hoverLeaveEvent(QGraphicsSceneHoverEvent* event)
{
    ownShade.takeBack(background, background.darker(130));
    hovered = 0;
    update();
    Gitem::hoverLeaveEvent(event);
}

// --- Gioperation ---

Gioperation::Gioperation(const QString& t, OperationCall* o, int frameMode) : Gitext(QString(), o, nullptr), mode(frameMode)
{
    textColor = setting(&Settings::operationTextColor);
    // All three frame colours are the same, so the cursor does not change an operation's frame.
    frame = frameWithoutCursor = frameWithCursor = setting(&Settings::operationFrameColor);
    arrayFrameColor = setting(&Settings::arrayFrameColor, Qt::gray);
    halfDigitHeight = QFontMetricsF(font).boundingRect(QStringLiteral("0")).height() / 2;
    Gioperation::setText(t);
}

void Gioperation::setText(const QString& t)
{
    prepareGeometryChange();
    text = t;
    emptyText = t.isEmpty();
    // An operation with no text starts with a zero-size frame that fitToLastChild widens to cover
    // its children.
    if (emptyText) {
        frameRect = QRectF();
        itemWidth = 0;
    } else {
        QFontMetricsF metrics(font);
        // Non-empty text gets the tight text rectangle from the font metrics as its frame.
        frameRect = metrics.boundingRect(t);
        itemWidth = int(metrics.horizontalAdvance(t) + 1);
    }
}

void Gioperation::setFrame(const QRectF& r)
{
    prepareGeometryChange();
    frameRect = r;
}

void Gioperation::fitToLastChild()
{
    if (emptyText && lastChild) {
        const QRectF child = mapRectFromItem(lastChild, lastChild->boundingRect());
        // The frame keeps its left and top and only stretches right to the child's right edge, in
        // this item's coordinates; the parent is refitted even when nothing grew.
        if (child.right() > frameRect.right())
            setFrame(frameRect.united(QRectF(frameRect.left(), frameRect.top(), child.right() - frameRect.left(), 0)));
        if (auto* parent = dynamic_cast<Gitem*>(parentItem()))
            parent->fitToLastChild();
        return;
    }
    Gitem::fitToLastChild();
}

QRectF Gioperation::boundingRect() const
{
    return frameRect;
}

void Gioperation::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->fillRect(frameRect, background);
    // The frame is drawn only under the cursor, on hover or with a breakpoint: mode 1 in the
    // background colour, the other modes in the array frame colour.
    if (isCursorItem() || hovered || breakpointShown()) {
        painter->setPen(mode == 1 ? background : arrayFrameColor);
        painter->drawRect(frameRect);
    }
    if (!emptyText) {
        painter->setPen(textColor);
        painter->setFont(font);
        painter->drawText(frameRect, Qt::AlignCenter, text);
    }
}

void Gioperation::hoverEnterEvent(QGraphicsSceneHoverEvent* event)
{
    // Hovering a nested operation lightens the enclosing one by 10 percent while the hovered one
    // darkens by 30; each shade is recorded so leaving undoes it.
    if (auto* parent = dynamic_cast<Gioperation*>(parentItem())) {
        parentShade.apply(parent->background, parent->background.lighter(110));
        parent->update();
    }
    hovered = 1;
    ownShade.apply(background, background.darker(130));
    update();
    Gitem::hoverEnterEvent(event);
}

void Gioperation::hoverLeaveEvent(QGraphicsSceneHoverEvent* event)
{
    if (auto* parent = dynamic_cast<Gioperation*>(parentItem())) {
        parentShade.takeBack(parent->background, parent->background.darker(110));
        parent->update();
    }
    hovered = 0;
    ownShade.takeBack(background, background.lighter(130));
    update();
    Gitem::hoverLeaveEvent(event);
}

// --- variables, constants, help texts ---

Givar::Givar(const QString& t, PARHEADER* p) : Gitext(t, nullptr, p)
{
    textColor = setting(&Settings::varTextColor);
}

void Givar::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    // Decoration first, so the text is drawn over it.
    paintDecoration(painter);
    Gitext::paint(painter, option, widget);
}

Giconst::Giconst(const QString& t, PARHEADER* p, const QColor& color) : Gitext(t, nullptr, p)
{
    textColor = color;
}

void Giconst::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    paintDecoration(painter);
    Gitext::paint(painter, option, widget);
}

GitextConst::GitextConst(const QString& t, PARHEADER* p) : Gitext(QString(), nullptr, p)
{
    textColor = setting(&Settings::textConstTextColor);
    backgroundWithoutCursor = background = setting(&Settings::emptyBackgroundColor, Qt::white);
    // The base constructor sized the empty text; this call applies the extra width for the slanted
    // sides.
    GitextConst::setText(t);
}

void GitextConst::setText(const QString& t)
{
    Gitext::setText(t);
    // Five extra pixels so the slanted sides of the outline do not cover the text.
    itemWidth += 5;
    rect.setWidth(itemWidth);
}

void GitextConst::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    const QRectF r = boundingRect();
    painter->setBrush(Qt::NoBrush);
    painter->setPen(textColor);
    if (isCursorItem())
        painter->setBrush(inEdit ? editColor : backgroundWithCursor);
    // Top edge runs 3 pixels past the right end, bottom edge starts 3 pixels before the left,
    // giving a slanted outline.
    const QPointF corners[4] = {{r.x(), r.y()}, {r.x() + r.width() + 3, r.y()}, {r.x() + r.width(), r.y() + r.height()},
                                {r.x() - 3, r.y() + r.height()}};
    painter->drawPolygon(corners, 4);
    Gitext::paint(painter, option, widget);
}

Giautocomment::Giautocomment(const QString& t) : Gitext(QString())
{
    // Italic is set before the text so the width is measured in the italic font.
    font.setItalic(true);
    textColor = setting(&Settings::autocommentTextColor);
    setText(t);
}

// --- Giblock ---

Giblock::Giblock(BLOCKHEADER* b) : Gitem(nullptr, nullptr, b)
{
    blockFrame = setting(&Settings::blockFrameColor, Qt::gray);
    blockBackground = setting(&Settings::emptyBackgroundColor, Qt::white);
    frameWithCursor = setting(&Settings::cursorColor, Qt::yellow);
    hidden = b && b->hidden;
    // A hidden block is 30 by 5; an open one starts at 500 by 200 until it is resized.
    blockWidth = hidden ? 30 : 500;
    blockHeight = hidden ? 5 : 200;
}

void Giblock::setWidth(int width)
{
    prepareGeometryChange();
    blockWidth = width;
    // Both widths are kept, so fitToLastChild and boundingRect see the same value.
    itemWidth = width;
}

int Giblock::width() const
{
    return blockWidth;
}

void Giblock::setHeight(int height)
{
    prepareGeometryChange();
    blockHeight = height;
}

QRectF Giblock::boundingRect() const
{
    // A hidden block ignores its stored size.
    return hidden ? QRectF(0, 0, 30, 5) : QRectF(0, 0, blockWidth, blockHeight);
}

void Giblock::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    const QRectF r = boundingRect();
    painter->fillRect(r, blockBackground);
    if (isCursorItem()) {
        painter->setPen(QPen(frameWithCursor, 1));
        painter->drawRect(r);
        painter->setPen(QPen(frameWithCursor, 3));
        // A thick bar on the top or bottom edge shows where the cursor stands; position 0 shows
        // only the thin frame.
        if (cursorPosition == 2)
            painter->drawLine(r.topLeft(), r.topRight());
        else if (cursorPosition == 4)
            painter->drawLine(r.bottomLeft(), r.bottomRight());
    } else {
        painter->setPen(blockFrame);
        painter->drawRect(r);
    }
}

void Giblock::hoverEnterEvent(QGraphicsSceneHoverEvent* event)
{
    if (auto* parent = dynamic_cast<Giblock*>(parentItem())) {
        // Blocks shade the other way round from operations: the enclosing block darkens and the
        // hovered one lightens, both by 10 percent.
        parentShade.apply(parent->blockBackground, parent->blockBackground.darker(110));
        parent->update();
    }
    ownShade.apply(blockBackground, blockBackground.lighter(110));
    update();
    Gitem::hoverEnterEvent(event);
}

void Giblock::hoverLeaveEvent(QGraphicsSceneHoverEvent* event)
{
    if (auto* parent = dynamic_cast<Giblock*>(parentItem())) {
        parentShade.takeBack(parent->blockBackground, parent->blockBackground.lighter(110));
        parent->update();
    }
    ownShade.takeBack(blockBackground, blockBackground.darker(110));
    update();
    Gitem::hoverLeaveEvent(event);
}

void Giblock::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    Gitem::mousePressEvent(event);
    // Repaints so the cursor bar set by the base handler appears at once.
    update();
}

// --- Gempty ---

Gempty::Gempty(int k, OperationCall* o, PARHEADER* p) : Gitem(o, p, nullptr), kind(k)
{
    backgroundWithoutCursor = background = setting(&Settings::fantomColor, Qt::lightGray);
    // The unbound kind is outlined in the item's frame colour, the others in a darker shade of
    // their fill.
    pen = QPen(kind == RY_EMPTY_UNBOUND ? frame : background.darker(140));
}

QRectF Gempty::boundingRect() const
{
    // Unbound marks are 10 by 10, add marks 5 by 10, and block-end marks a thin 15 by 4 bar.
    switch (kind) {
    case RY_EMPTY_UNBOUND: return QRectF(0, -5, 10, 10);
    case RY_EMPTY_ADD: return QRectF(0, -5, 5, 10);
    default: return QRectF(0, -3, 15, 4);
    }
}

void Gempty::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (kind != RY_EMPTY_UNBOUND) {
        painter->setPen(pen);
        painter->setBrush(background);
    } else if (isCursorItem() && inEdit) {
        painter->setPen(pen);
        painter->setBrush(breakpointBackground);
    } else {
        painter->setPen(breakpointBackground);
        painter->setBrush(background);
    }
    painter->drawRect(boundingRect());
}

void Gempty::hoverEnterEvent(QGraphicsSceneHoverEvent* event)
{
    ownShade.apply(background, background.lighter(120));
    update();
    Gitem::hoverEnterEvent(event);
}

void Gempty::hoverLeaveEvent(QGraphicsSceneHoverEvent* event)
{
    ownShade.takeBack(background, background.darker(120));
    update();
    Gitem::hoverLeaveEvent(event);
}

// --- selection band, arrow ---

Selection::Selection(const QRectF& r) : rect(r)
{
    // The band is drawn at 10 percent opacity so the program stays readable under it.
    setOpacity(0.1);
}

void Selection::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    const QColor c = setting(&Settings::selectionColor, Qt::cyan);
    painter->setPen(c);
    painter->setBrush(c);
    painter->drawRect(rect);
}

void ArrowItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    const QColor c = setting(&Settings::arrowStopColor, Qt::red);
    painter->setPen(c);
    painter->setBrush(c);
    // A triangle pointing right, 10 wide and 10 high, matching boundingRect.
    const QPointF triangle[3] = {{0, -5}, {0, 5}, {10, 0}};
    painter->drawPolygon(triangle, 3);
}

// --- scene ---

GraphicsScene::GraphicsScene(QObject* window) : QGraphicsScene(window), mainWindow(window) {}

void GraphicsScene::setCursorItem(Gitem* item)
{
    // Setting the same item again repaints nothing and emits no signal.
    if (item == cursorItem)
        return;
    Gitem* old = cursorItem;
    cursorItem = item;
    // The old item drops its look before the new one takes it; the signal is emitted even when the
    // new item is null.
    if (old)
        old->setHasCursor(false);
    if (item) {
        item->setHasCursor(true);
        setFocusItem(item, Qt::OtherFocusReason);
    }
    emit sigSetHasCursorItem(item);
}

int GraphicsScene::menuCode(const Gitem* item)
{
    // Order matters: a block item gives 4 before anything else is checked, and an operation item
    // gives 0 or 1 before its parameter is looked at.
    if (item->block)
        return 4;
    if (item->operation)
        return isBlockEnd(item->operation) ? 0 : 1;
    PARHEADER* p = item->parameter;
    if (!p)
        return 6;
    if (isEndParameter(p))
        return 5;
    if (p->nested || !p->value)
        return 6;
    // A parameter with a value gives 3 when its cell is a constant, otherwise 2.
    return isConstantCell(p->value) ? 3 : 2;
}

void GraphicsScene::focusInEvent(QFocusEvent*)
{
    // Scene focus changes are passed on as signals for the window to react to.
    emit sigFocusIn();
}

void GraphicsScene::focusOutEvent(QFocusEvent*)
{
    emit sigFocusOut();
}
