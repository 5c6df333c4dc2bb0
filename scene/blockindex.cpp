/*
 * Builds a coarse spatial index: each block's occupied rectangle, shrunk by one unit on every
 * side, is filed under every 256-unit grid cell it reaches, and inBlock tests a point only against
 * the rectangles listed for its cell. The index shows the blocks as they were at the last build.
 */
#include "blockindex.h"

#include <cmath>

#include "connectableitem.h"

// floor keeps negative coordinates in their own cells: -1 gives cell -1, not 0.
int BlockIndex::cellOf(double v) { return int(std::floor(v / cell)); }

void BlockIndex::build(const QList<ConnectableItem *> &blocks)
{
    rects.clear();
    cells.clear();
    all = QRectF();
    for (ConnectableItem *block : blocks) {
        const QRectF r = block->occupiedRect();
        all |= r;
        rects.append(QRectF(r.x() + 1, r.y() + 1, r.width() - 2, r.height() - 2));
        const QRectF &shrunk = rects.last();
        for (int cy = cellOf(shrunk.top()); cy <= cellOf(shrunk.bottom()); ++cy)
            for (int cx = cellOf(shrunk.left()); cx <= cellOf(shrunk.right()); ++cx)
                cells[{cx, cy}].append(int(rects.size() - 1));
    }
}

bool BlockIndex::inBlock(QPointF p) const
{
    const auto found = cells.constFind({cellOf(p.x()), cellOf(p.y())});
    if (found == cells.constEnd())
        return false;
    for (int i : *found)
        if (rects.at(i).contains(p))
            return true;
    return false;
}
