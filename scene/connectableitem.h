#pragma once
// The picture of one block instance on a scene: icon, name, frame, the plugs of
// its drawn rows, a busy animation, and the slots behind the block and plug menus.

#include <QFont>
#include <QGraphicsItem>
#include <QObject>
#include <QPixmap>

#include "plugincontract.h"

class ConnectionPlug;
class DragDropScene;
class QGraphicsProxyWidget;
class QLabel;
class QMovie;
class SchemeHost;

class ConnectableItem : public QObject, public QGraphicsItem {
    Q_OBJECT
    Q_INTERFACES(QGraphicsItem)

public:
    enum { Type = QGraphicsItem::UserType + 1 };

    explicit ConnectableItem(SEGINTERFACES *descriptor);
    ~ConnectableItem() override;

    QRectF boundingRect() const override { return bounding; }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    int type() const override { return Type; }

    void createPlugs();
    void addPlugs(SEGINTERFACES *descriptor);
    void putOnScheme(bool invokeOnScene);
    void putIntoCollection(const QString &currentGroup);
    QRectF occupiedRect();
    ConnectionPlug *plugOf(const SOCKETINFO *row) const;
    SEGINTERFACES *socketOwner(SEGINTERFACES *own, const SOCKETINFO *row) const;
    void setMenuLine(SEGINTERFACES *sender, const SOCKETINFO *senderRow, SEGINTERFACES *receiver,
                     const SOCKETINFO *receiverRow);
    void setMenuPlug(ConnectionPlug *plug) { menuPlug = plug; }
    QPoint sceneGrid() const;
    bool isOnScheme() const;
    QPixmap renderPixmap();
    void connectSockets(SEGINTERFACES *a, const SOCKETINFO *rowA, SEGINTERFACES *b, const SOCKETINFO *rowB);
    void relayoutPlugs(bool showHidden);
    void unhideAllPlugs(bool redraw);
    // The connection list of a descriptor as the tool tip shows it.
    QString describeConnections(SEGINTERFACES *descriptor) const;

    SEGINTERFACES *descriptor() const { return interface; }
    const QList<ConnectionPlug *> &plugList() const { return plugs; }
    const QString &name() const { return text; }
    uint inputs() const { return inputCount; }
    uint outputs() const { return outputCount; }
    DragDropScene *dragScene() const;
    SchemeHost *host() const;
    bool isHovered() const { return hovered; }

public slots:
    void jobAinimation(bool show, bool animate);
    void disconnectLine();
    void connectPlug();
    void disconnectPlug();
    void calcrect();
    void renamePlug();
    void hidePlug();
    void hidePlug(SOCKETINFO *row, bool saveundo);
    void hidePlug(SOCKETINFO *row) { hidePlug(row, true); }
    void unhidePlug(SOCKETINFO *row, bool saveundo);
    void unhidePlug(SOCKETINFO *row) { unhidePlug(row, false); }
    bool isHiddenPlug(SOCKETINFO *row);
    void hiddeAllInputs();
    void hiddeAllOutputs();
    void hiddeAllUnused();
    void showAllHidden();
    void nameChanged();
    void openAllSettings();
    void copyAllSettings();
    void copySomeSettings();
    void applyAllSettings();
    void selectAllSimilarType();
    void selectAllOnScheme();
    void moveToCollection();
    void moveToScheme();
    void changePic(QString path);
    void resetText();

signals:
    void itemDoubleClicked();

protected:
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) override;
    void hoverEnterEvent(QGraphicsSceneHoverEvent *event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent *event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void dragEnterEvent(QGraphicsSceneDragDropEvent *event) override;
    void dragMoveEvent(QGraphicsSceneDragDropEvent *event) override { dragEnterEvent(event); }
    void dragLeaveEvent(QGraphicsSceneDragDropEvent *) override {}
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;

private:
    void hideRows(bool (*pick)(ConnectableItem *, ConnectionPlug *));
    void endHover();
    void afterPlugChange();

    QFont font;
    QRectF bounding;
    QRectF occupied;
    // Where occupied was computed: a later test at another place only shifts it.
    QPointF occupiedAt;
    QPoint occupiedGrid{-1, -1};
    QPixmap picture;
    QString text;
    bool hovered = false;
    QLabel *busyLabel = nullptr;
    QMovie *busyMovie = nullptr;
    QGraphicsProxyWidget *busyProxy = nullptr;
    QPointF busyPos;
    double textHalfHeight = 0;
    double textBoxWidth = 0;
    uint inputCount = 0;
    uint outputCount = 0;
    QList<ConnectionPlug *> plugs;
    SEGINTERFACES *menuLineSender = nullptr;
    SEGINTERFACES *menuLineReceiver = nullptr;
    const SOCKETINFO *menuLineSenderSocket = nullptr;
    const SOCKETINFO *menuLineReceiverSocket = nullptr;
    ConnectionPlug *menuPlug = nullptr;
    SEGINTERFACES *interface;
};

// tr() of an 8-bit source text in a context; empty for null.
QString translated(const char *context, const char *text);
// Whether a block object has a method of that normalized signature: methods
// called by name that a block lacks are skipped without a warning.
bool hasMethod(const QObject *object, const char *signature);
