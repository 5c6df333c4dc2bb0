// The drawn program's items: one per visible piece of the program tree,
// pointing at its record (and the record back at it), chained in placing
// order for cursor movement; the scene keeps the cursor item.
#pragma once

#include <QColor>
#include <QFont>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QPen>

#include "programtree.h"

// A colour change made while the mouse is over an item. Taking it back
// restores the colour it replaced, so that passing the mouse over the program
// many times (or scrolling it under the mouse) leaves no shade behind; when the
// colour was set anew meanwhile (the cursor look), the reverse change applies.
class HoverShade {
public:
    void apply(QColor& colour, const QColor& shaded)
    {
        before = colour;
        after = shaded;
        colour = shaded;
    }
    void takeBack(QColor& colour, const QColor& reversed) const { colour = colour == after ? before : reversed; }

private:
    QColor before, after;
};

class Gitem : public QGraphicsItem {
public:
    // An item naming a record (at most one of the three).
    Gitem(OperationCall* operation, PARHEADER* parameter, BLOCKHEADER* block);
    // The invisible line-end item.
    Gitem();

    virtual void setWidth(int width);
    virtual int width() const;
    virtual void fitToLastChild();
    virtual void addChild(QGraphicsItem* child);
    virtual void paintDecoration(QPainter* painter);

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    // Whether the item takes part in cursor movement.
    bool chained() const { return lineEnd || operation || parameter || block; }
    bool namesRecord() const { return operation || parameter || block; }
    bool isCursorItem() const;
    void setHasCursor(bool has);
    bool breakpointShown() const { return operation && operation->breakpoint && !isBlockEnd(operation); }

    QFont font;
    int itemWidth = 30;
    QColor textColor, background, frame, frameWithCursor, frameWithoutCursor, backgroundWithCursor,
        backgroundWithoutCursor, breakpointBackground, breakpointCursorBackground, editColor;
    OperationCall* operation = nullptr;
    PARHEADER* parameter = nullptr;
    BLOCKHEADER* block = nullptr;
    QGraphicsItem* lastChild = nullptr;
    Gitem* previous = nullptr;
    Gitem* next = nullptr;
    uint8_t inEdit = 0;
    uint8_t lineEnd = 0;
    QRectF rect;
    bool rectDirty = true;
    uint8_t hovered = 0;
    // the item's own hover shade, and the one it puts on its parent frame
    HoverShade ownShade, parentShade;

protected:
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
};

class Gitext : public Gitem {
public:
    Gitext(const QString& text, OperationCall* operation = nullptr, PARHEADER* parameter = nullptr);
    virtual void setText(const QString& text);
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    QString text;

protected:
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;
};

class Gioperation : public Gitext {
public:
    // mode 1: an ordinary frame or name; 0: outer frame of an element access; 2: its inner frame
    Gioperation(const QString& text, OperationCall* operation, int mode);
    void setText(const QString& text) override;
    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    void fitToLastChild() override;
    void setFrame(const QRectF& frame);

    QRectF frameRect;
    bool emptyText = true;
    int mode = 1;
    QColor arrayFrameColor;
    double halfDigitHeight = 0;

protected:
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;
};

class Givar : public Gitext {
public:
    Givar(const QString& text, PARHEADER* parameter);
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
};

class Giconst : public Gitext {
public:
    Giconst(const QString& text, PARHEADER* parameter, const QColor& color);
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
};

class GitextConst : public Gitext {
public:
    GitextConst(const QString& text, PARHEADER* parameter);
    void setText(const QString& text) override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
};

class Giautocomment : public Gitext {
public:
    explicit Giautocomment(const QString& text);
};

class Giblock : public Gitem {
public:
    explicit Giblock(BLOCKHEADER* block);
    void setWidth(int width) override;
    int width() const override;
    void setHeight(int height);
    int height() const { return blockHeight; }
    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    QColor blockFrame, blockBackground;
    int blockHeight = 200;
    int blockWidth = 500;
    int cursorPosition = 0;  // 0 none, 2 at the top, 4 at the bottom
    uint8_t hidden = 0;

protected:
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
};

enum GemptyKind : int { RY_EMPTY_UNBOUND = 1, RY_EMPTY_ADD = 2, RY_EMPTY_BLOCK_END = 3 };

class Gempty : public Gitem {
public:
    Gempty(int kind, OperationCall* operation, PARHEADER* parameter);
    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    QPen pen;
    int kind;

protected:
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;
};

class Selection : public QGraphicsItem {
public:
    explicit Selection(const QRectF& rect);
    QRectF boundingRect() const override { return rect; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    QRectF rect;
};

class Center;

class ArrowItem : public QGraphicsItem {
public:
    explicit ArrowItem(Center* center);
    ~ArrowItem() override;
    QRectF boundingRect() const override { return QRectF(0, -5, 10, 10); }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    Center* center;
};

class GraphicsScene : public QGraphicsScene {
    Q_OBJECT

public:
    explicit GraphicsScene(QObject* mainWindow);
    void setCursorItem(Gitem* item);
    bool isCursorItem(const Gitem* item) const { return item && item == cursorItem; }
    // What a right click hit, for the item menu: 0 block end, 1 operation,
    // 2 variable, 3 constant, 4 block, 5 end parameter, 6 unbound or nested.
    static int menuCode(const Gitem* item);

    Gitem* cursorItem = nullptr;
    QObject* mainWindow;

signals:
    void sigSetHasCursorItem(Gitem* item);
    void sigFocusIn();
    void sigFocusOut();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

// Cursor movement over the drawn program.
Gitem* previousItem(Gitem* item);
Gitem* nextItem(Gitem* item);
Gitem* itemBelow(Gitem* item);
Gitem* itemAbove(Gitem* item);
