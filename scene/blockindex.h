#pragma once
// The rectangles the blocks of a scene claim, shrunk by one pixel, filed by
// the cells of a coarse grid: which block holds a point is asked of the few
// blocks whose rectangles reach its cell.

#include <QHash>
#include <QList>
#include <QPair>
#include <QRectF>

class ConnectableItem;

class BlockIndex {
public:
    void build(const QList<ConnectableItem *> &blocks);
    bool inBlock(QPointF p) const;
    // The union of the blocks' whole rectangles; null without blocks.
    QRectF bounds() const { return all; }

private:
    static constexpr double cell = 256;
    static int cellOf(double v);

    QList<QRectF> rects;
    QHash<QPair<int, int>, QList<int>> cells;
    QRectF all;
};
