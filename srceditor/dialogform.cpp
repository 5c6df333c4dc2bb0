/*
 * Widens and heightens the captions of a fixed-layout dialog to fit their text, and shifts the
 * other children to make room. fitAlong runs once across and then once down. A caption that grows
 * pushes every child starting beyond its old end by one amount, but only if some such child would
 * now overlap it. extent then measures the far edge the children need plus the form's leading
 * margin. The dialog is fixed at that size or the form size, whichever is larger.
 */
#include "dialogform.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QLabel>
#include <algorithm>

namespace {

bool isCaption(const QWidget *w)
{
    return qobject_cast<const QLabel *>(w) || qobject_cast<const QAbstractButton *>(w) ||
           qobject_cast<const QDialogButtonBox *>(w);
}

// One direction of the form: along it a child grows and the children beyond it
// move; across it two children meet when their spans overlap.
struct Axis {
    bool horizontal;
    int start(const QRect &r) const { return horizontal ? r.x() : r.y(); }
    int length(const QRect &r) const { return horizontal ? r.width() : r.height(); }
    int end(const QRect &r) const { return start(r) + length(r); }
    // Non-captions report their current length, so they never grow; they only move.
    int needed(const QWidget *w) const
    {
        const int hint = horizontal ? w->sizeHint().width() : w->sizeHint().height();
        return isCaption(w) ? hint : length(w->geometry());
    }
    bool meetAcross(const QRect &a, const QRect &b) const
    {
        return horizontal ? a.top() <= b.bottom() && b.top() <= a.bottom()
                          : a.left() <= b.right() && b.left() <= a.right();
    }
    QRect grown(QRect r, int by) const { return horizontal ? r.adjusted(0, 0, by, 0) : r.adjusted(0, 0, 0, by); }
    QRect moved(QRect r, int by) const { return horizontal ? r.translated(by, 0) : r.translated(0, by); }
};

void fitAlong(const QList<QWidget *> &children, const Axis &axis, int gap)
{
    QList<QWidget *> ordered = children;
    // Stable, so children with equal starts keep their findChildren order.
    std::stable_sort(ordered.begin(), ordered.end(), [&](QWidget *a, QWidget *b) {
        return axis.start(a->geometry()) < axis.start(b->geometry());
    });
    for (QWidget *w : ordered) {
        const QRect old = w->geometry();
        const int growth = axis.needed(w) - axis.length(old);
        if (growth <= 0)
            continue;
        const QRect now = axis.grown(old, growth);
        w->setGeometry(now);
        int push = 0;
        for (QWidget *other : children) {
            const QRect o = other->geometry();
            // Example: a label at x 10, width 50, hint 80 grows by 30 to end at 90; a button at x
            // 70 on the same rows gives push 90 + 10 - 70 = 30, and every child from x 60 on moves
            // 30 to the right.
            if (other != w && axis.start(o) >= axis.end(old) && axis.meetAcross(now, o))
                push = std::max(push, axis.end(now) + gap - axis.start(o));
        }
        if (push > 0)
            for (QWidget *other : children)
                if (other != w && axis.start(other->geometry()) >= axis.end(old))
                    other->setGeometry(axis.moved(other->geometry(), push));
    }
}

// The far edge the children need, with the form's own margin before it.
int extent(const QList<QWidget *> &children, const Axis &axis)
{
    int margin = std::numeric_limits<int>::max(), far = 0;
    for (const QWidget *w : children) {
        margin = std::min(margin, axis.start(w->geometry()));
        far = std::max(far, axis.start(w->geometry()) + axis.needed(w));
    }
    // The smallest start stands for the margin and is repeated after the far edge: children from x
    // 8 reaching 300 give 308.
    return children.isEmpty() ? 0 : far + margin;
}

} // namespace

void fitDialogToCaptions(QDialog *dialog, const QSize &formSize)
{
    const QList<QWidget *> children = dialog->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    const Axis across{true}, down{false};
    fitAlong(children, across, 10);
    fitAlong(children, down, 0);
    const QSize size(std::max(formSize.width(), extent(children, across)),
                     std::max(formSize.height(), extent(children, down)));
    dialog->resize(size);
    dialog->setMinimumSize(size);
    dialog->setMaximumSize(size);
}
