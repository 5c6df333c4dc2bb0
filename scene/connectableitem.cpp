// Block item: construction, size rule, painting, hover and mouse.

#include "connectableitem.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGraphicsProxyWidget>
#include <QGraphicsSceneMouseEvent>
#include <QLabel>
#include <QLineF>
#include <QMovie>
#include <QPainter>

#include "connectionplug.h"
#include "connectionregistry.h"
#include "dragdropscene.h"
#include "schemehost.h"

// Q_INIT_RESOURCE may not be used inside a namespace, so it is called from this plain function.
static void initSceneResources() { Q_INIT_RESOURCE(scene); }

QString translated(const char *context, const char *text)
{
    // A null text gives an empty string and is not passed to translate.
    return text ? QCoreApplication::translate(context, text) : QString();
}

bool hasMethod(const QObject *object, const char *signature)
{
    // indexOfMethod expects the normalized signature, for example "getSomeText()".
    return object && object->metaObject()->indexOfMethod(signature) >= 0;
}

ConnectableItem::ConnectableItem(SEGINTERFACES *descriptor)
    : QObject(nullptr), QGraphicsItem(nullptr), interface(descriptor)
{
    // The resources are registered once per process, when the first block is built.
    static bool resourcesReady = false;
    if (!resourcesReady) {
        initSceneResources();
        resourcesReady = true;
    }
    setFlags(ItemIsMovable | ItemIsSelectable | ItemIgnoresParentOpacity | ItemDoesntPropagateOpacityToChildren |
             ItemSendsGeometryChanges);
    setOpacity(1.0);
    setAcceptHoverEvents(true);
    busyLabel = new QLabel;
    busyLabel->setAttribute(Qt::WA_NoSystemBackground);
    busyMovie = new QMovie(QStringLiteral(":/new/prefix1/anim-1-color.gif"), QByteArray(), this);
    // Starting and then stopping the movie loads its first frame and leaves it paused, ready for
    // when the label is first shown.
    busyMovie->start();
    busyMovie->stop();
    busyProxy = new QGraphicsProxyWidget(this);
    busyLabel->setMovie(busyMovie);
    busyProxy->setWidget(busyLabel);
    busyLabel->hide();
    font = QApplication::font();
    font.setPixelSize(13);
    // A null icon path is passed as empty, which leaves the picture empty; changePic also computes
    // the first geometry.
    changePic(QString::fromUtf8(interface->iconPath ? interface->iconPath : ""));
}

// The proxy owns and deletes the label; the plugs and the movie are children.
ConnectableItem::~ConnectableItem()
{
    // The scene is told while the item still exists.
    if (DragDropScene *s = dragScene())
        s->blockLeft(this);
}

DragDropScene *ConnectableItem::dragScene() const { return qobject_cast<DragDropScene *>(scene()); }

SchemeHost *ConnectableItem::host() const
{
    DragDropScene *s = dragScene();
    return s ? s->host() : nullptr;
}

QPoint ConnectableItem::sceneGrid() const
{
    DragDropScene *s = dragScene();
    // Only the scheme scene has a grid. Elsewhere the grid is 0 by 0, which turns off rounding in
    // calcrect and gives no plug height or margins.
    if (s && s->isScheme)
        return QPoint(s->gridX, s->gridY);
    return QPoint(0, 0);
}

bool ConnectableItem::isOnScheme() const
{
    DragDropScene *s = dragScene();
    return s && s->isScheme;
}

void ConnectableItem::resetText()
{
    // For a caption that translates to "Timer" and instance 2, the text is "Timer.2".
    text = translated("ConnectableItem", interface->caption) + QStringLiteral(".%1").arg(interface->instance);
}

void ConnectableItem::calcrect()
{
    resetText();
    const QRect box = QFontMetrics(font).boundingRect(text);
    textHalfHeight = box.height() / 2;
    textBoxWidth = box.width() + 10;
    const int pw = picture.isNull() ? 0 : picture.width();
    const int ph = picture.isNull() ? 0 : picture.height();
    const QPoint grid = sceneGrid();
    const int gx = grid.x(), gy = grid.y();
    // The body needs one grid step for each plug on the side with more plugs, plus one; for
    // example, 3 inputs, 5 outputs and gy 10 give 60.
    const double plugHeight = isOnScheme() ? double(std::max(inputCount, outputCount) + 1) * gy : 0.0;
    double w = textBoxWidth >= pw ? textBoxWidth : pw;
    // The height is the larger of the plug height and the picture height plus 20 plus half the
    // text height.
    double h = plugHeight > ph + 20 + textHalfHeight ? plugHeight : ph + 20 + textHalfHeight;
    // Width and height are rounded up to whole grid steps: 47 with gx 10 becomes 50, and an exact
    // multiple is kept.
    if (gx != 0) {
        const int whole = int(w);
        if (whole % gx != 0)
            w = (whole / gx + 1) * gx;
    }
    if (gy != 0) {
        const int whole = int(h);
        if (whole % gy != 0)
            h = (whole / gy + 1) * gy;
    }
    prepareGeometryChange();
    bounding = QRectF(0, 0, w, h);
    // The occupied rectangle reaches one grid step above and below, three steps on a side with
    // plugs and one step on a side without. With gx=gy=10, a 50x60 body at (100,200) and inputs
    // only, it is 90x80 at (70,190).
    const int left = inputCount != 0 ? 3 * gx : gx;
    const int right = outputCount != 0 ? 3 * gx : gx;
    const QPointF at = scenePos();
    occupied = QRectF(at.x() - left, at.y() - gy, w + left + right, h + 2 * gy);
    // The position and grid are stored so that occupiedRect can shift the rectangle after a move
    // and can tell when to compute it again.
    occupiedAt = at;
    occupiedGrid = grid;
    for (ConnectionPlug *plug : std::as_const(plugs))
        plug->updateGeometry();
    if (DragDropScene *s = dragScene())
        s->blocksChanged();
}

// Every change of the body's size runs calcrect, and so does every move
// between the scenes; a move alone shifts the rectangle. So the rectangle is
// computed again only when the grid under the item differs.
QRectF ConnectableItem::occupiedRect()
{
    if (sceneGrid() != occupiedGrid)
        calcrect();
    // If the rectangle was computed at (100,200) and the item is now at (130,200), it comes back
    // shifted 30 to the right.
    return occupied.translated(scenePos() - occupiedAt);
}

void ConnectableItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->drawPixmap(0, 0, picture);
    // The proxy is moved only when its position differs from busyPos.
    if (busyProxy->pos() != busyPos)
        busyProxy->setPos(busyPos);
    painter->setFont(font);
    painter->setPen(Qt::black);
    // The text's baseline is at the body height minus half the text height, 5 units from the left
    // edge.
    painter->drawText(QPointF(5, int(bounding.height() - textHalfHeight)), text);
    painter->setBrush(Qt::NoBrush);
    if (hovered)
        painter->setPen(QPen(Qt::blue, 3, Qt::SolidLine));
    else
        painter->setPen(QPen(Qt::gray, 0, Qt::SolidLine));
    painter->drawRect(bounding);
    if (isSelected()) {
        painter->setPen(QPen(Qt::green, 2, Qt::SolidLine));
        painter->drawRect(QRectF(2, 2, bounding.width() - 4, bounding.height() - 4));
    }
}

void ConnectableItem::changePic(QString path)
{
    picture = QPixmap();
    if (!path.isEmpty())
        picture.load(path);
    // busyPos puts the busy label at the picture's bottom-right corner; with no picture, both
    // coordinates are negative.
    busyPos = QPointF(picture.width() - busyLabel->width(), picture.height() - busyLabel->height());
    calcrect();
}

void ConnectableItem::jobAinimation(bool show, bool animate)
{
    // show alone shows or hides the label. The movie starts or stops only when animate is set, so
    // show without animate shows the paused frame.
    busyLabel->setVisible(show);
    if (animate) {
        if (show)
            busyMovie->start();
        else
            busyMovie->stop();
    }
    update();
}

void ConnectableItem::createPlugs()
{
    // The block's own plugs come first, then those of each interface it owns, in the host list's
    // order.
    addPlugs(interface);
    if (SchemeHost *h = host())
        for (SEGINTERFACES *d : std::as_const(*h->interfaces()))
            if (d->owner == interface)
                addPlugs(d);
}

void ConnectableItem::addPlugs(SEGINTERFACES *descriptor)
{
    for (uint32_t i = 0; i < descriptor->socketCount; ++i) {
        SOCKETINFO *row = &descriptor->sockets[i];
        if (!row->caption)
            continue;
        // Signal rows become outputs and other rows inputs, each numbered from 0 in order of
        // appearance.
        const uint index = isSignalRow(row) ? outputCount++ : inputCount++;
        plugs.append(new ConnectionPlug(this, row, index));
    }
    calcrect();
}

void ConnectableItem::relayoutPlugs(bool showHidden)
{
    inputCount = outputCount = 0;
    for (ConnectionPlug *plug : std::as_const(plugs)) {
        // Hidden plugs keep their place in plugs but get no index. The others are numbered again
        // from 0 on each side, so the body shrinks around them.
        if ((plug->row()->flags & SocketHidden) && !showHidden) {
            plug->shown = false;
            continue;
        }
        plug->shown = true;
        plug->index = plug->isOutput() ? outputCount++ : inputCount++;
    }
    calcrect();
}

ConnectionPlug *ConnectableItem::plugOf(const SOCKETINFO *row) const
{
    for (ConnectionPlug *plug : plugs)
        if (plug->row() == row)
            return plug;
    return nullptr;
}

static bool holdsRow(const SEGINTERFACES *d, const SOCKETINFO *row)
{
    // Membership is decided by address within the table, not by the row's contents.
    return d->sockets && row >= d->sockets && row < d->sockets + d->socketCount;
}

SEGINTERFACES *ConnectableItem::socketOwner(SEGINTERFACES *own, const SOCKETINFO *row) const
{
    if (holdsRow(own, row))
        return own;
    if (SchemeHost *h = host())
        for (SEGINTERFACES *d : std::as_const(*h->interfaces()))
            if (d->owner == own && holdsRow(d, row))
                return d;
    // When neither own nor any interface it owns holds the row, own is returned, not null.
    return own;
}

void ConnectableItem::setMenuLine(SEGINTERFACES *sender, const SOCKETINFO *senderRow, SEGINTERFACES *receiver,
                                  const SOCKETINFO *receiverRow)
{
    menuLineSender = sender;
    menuLineSenderSocket = senderRow;
    menuLineReceiver = receiver;
    menuLineReceiverSocket = receiverRow;
}

QPixmap ConnectableItem::renderPixmap()
{
    // Each side is at least 1, so the pixmap is never null.
    QPixmap pixmap(qMax(1, int(bounding.width())), qMax(1, int(bounding.height())));
    pixmap.fill(Qt::transparent);
    if (scene()) {
        QPainter painter(&pixmap);
        // The scene area under the item is rendered, so child plugs and anything overlapping there
        // appear too.
        scene()->render(&painter, QRectF(pixmap.rect()), sceneBoundingRect(), Qt::KeepAspectRatio);
    }
    return pixmap;
}

QString ConnectableItem::describeConnections(SEGINTERFACES *descriptor) const
{
    SchemeHost *h = host();
    if (!h)
        return QString();
    ConnectionRegistry *registry = h->connectionRegistry();
    auto blockName = [](SEGINTERFACES *d) {
        // An owned interface is named by its owner, so a row of an owned interface reads as
        // belonging to the block.
        SEGINTERFACES *shown = d->owner ? d->owner : d;
        return translated("ConnectableItem", shown->caption) + QStringLiteral(".%1").arg(shown->instance);
    };
    QString result;
    for (uint32_t i = 0; i < descriptor->socketCount; ++i) {
        const SOCKETINFO *row = &descriptor->sockets[i];
        // Only rows with both a caption and a key are listed, one line for each of their
        // connections.
        if (!row->caption || !row->key)
            continue;
        const QString own = translated("ConnectableItem", row->caption);
        for (const ConnectionRecord &r : registry->connectionsAt(descriptor, int(i))) {
            if (isSignalRow(row))
                result += own + QStringLiteral(" --> ") + blockName(r.receiver) + QLatin1Char(' ') +
                          translated("ConnectableItem", r.slot->caption) + QLatin1Char('\n');
            else
                result += own + QStringLiteral(" <-- ") + blockName(r.sender) + QLatin1Char(' ') +
                          translated("ConnectableItem", r.signal->caption) + QLatin1Char('\n');
        }
    }
    // Interfaces owned by this one add their lines through a nested call.
    for (SEGINTERFACES *d : std::as_const(*h->interfaces()))
        if (d->owner == descriptor)
            result += describeConnections(d);
    // Only the call for an interface without an owner trims the last newline or supplies the
    // no-connections text; nested calls return their lines as they are, so the joined text stays
    // whole.
    if (!descriptor->owner) {
        if (result.isEmpty())
            result = QCoreApplication::translate("ConnectableItem", "Нет подключений");
        else
            result.chop(1);
    }
    return result;
}

void ConnectableItem::hoverEnterEvent(QGraphicsSceneHoverEvent *)
{
    hovered = true;
    setFocus(Qt::OtherFocusReason);
    // Only a top-level block on the scheme gets a tooltip: a panel widget's own text, if any, then
    // a blank line and the connection list.
    if (isOnScheme() && !interface->owner) {
        QString widgetText;
        if ((interface->flags & PanelWidgetBlock) && hasMethod(interface->object, "getSomeText()"))
            QMetaObject::invokeMethod(interface->object, "getSomeText", Qt::DirectConnection,
                                      Q_RETURN_ARG(QString, widgetText));
        setToolTip(widgetText + (widgetText.isEmpty() ? QString() : QStringLiteral("\n\n")) +
                   describeConnections(interface));
    }
    update();
}

void ConnectableItem::hoverLeaveEvent(QGraphicsSceneHoverEvent *) { endHover(); }

void ConnectableItem::endHover()
{
    hovered = false;
    // The widget object is told that the hover ended whichever scene the item is in.
    if ((interface->flags & PanelWidgetBlock) && hasMethod(interface->object, "schemeItemLeaved()"))
        QMetaObject::invokeMethod(interface->object, "schemeItemLeaved");
    update();
}

void ConnectableItem::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    // Without Ctrl, a press clears the selection first; with Ctrl, the current selection stays.
    if (!(event->modifiers() & Qt::ControlModifier))
        if (DragDropScene *s = dragScene())
            s->deselectAll();
    if (event->button() == Qt::RightButton)
        if (SchemeHost *h = host())
            h->showBlockMenu(this);
    // Accepting the press makes this item the mouse grabber, so the following move events come
    // here.
    event->accept();
}

void ConnectableItem::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    const QLineF moved(event->buttonDownScreenPos(Qt::LeftButton), event->screenPos());
    // A drag starts only when the left button is held and has moved at least the platform's drag
    // distance in screen pixels.
    if (!(event->buttons() & Qt::LeftButton) || moved.length() < QApplication::startDragDistance()) {
        event->accept();
        return;
    }
    setSelected(true);
    if (DragDropScene *s = dragScene())
        s->startDrag(this, event);
}

void ConnectableItem::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *) { openAllSettings(); }

void ConnectableItem::dragEnterEvent(QGraphicsSceneDragDropEvent *event) { event->accept(); }

QVariant ConnectableItem::itemChange(GraphicsItemChange change, const QVariant &value)
{
    if (change == ItemSceneChange) {
        // A block leaving its scene gets no hover leave: the hover ends here.
        if (hovered)
            endHover();
        // At ItemSceneChange, scene() is still the old scene; at ItemSceneHasChanged it is already
        // the new one, so the item leaves one scene and enters the other.
        if (DragDropScene *old = dragScene())
            old->blockLeft(this);
    } else if (change == ItemSceneHasChanged) {
        if (DragDropScene *now = dragScene())
            now->blockEntered(this);
    } else if (change == ItemPositionHasChanged) {
        // The scene is told after every move of the block.
        if (DragDropScene *s = dragScene())
            s->blocksChanged();
    }
    return QGraphicsItem::itemChange(change, value);
}
