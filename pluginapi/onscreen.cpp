/*
 * Keeps a top-level window reachable. It measures the frame around the client area and picks the
 * screen whose available area overlaps that frame most. It then shrinks the size to fit that area
 * and slides the frame inside it, one axis at a time through within.
 */
#include "onscreen.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>

namespace {

QScreen *screenShowingMostOf(const QRect &frame)
{
    QScreen *best = nullptr;
    qint64 bestArea = 0;
    for (QScreen *screen : QGuiApplication::screens()) {
        const QRect common = screen->availableGeometry() & frame;
        // The product is taken in 64 bits so that a large overlap cannot overflow int. An empty
        // intersection gives 0, which never beats a screen already found, and ties keep the first
        // screen.
        const qint64 area = qint64(common.width()) * common.height();
        if (area > bestArea) {
            bestArea = area;
            best = screen;
        }
    }
    return best ? best : QGuiApplication::primaryScreen();
}

// The start that puts a span of this length inside [low, low + room), or low when it is longer.
int within(int start, int length, int low, int room)
{
    // Example: start 1800, length 400, low 0, room 1920 gives min(1800, 1520) = 1520. A length of
    // 2000 gives min(1800, -80), which is raised to 0 so the start edge stays visible.
    return qMax(low, qMin(start, low + room - length));
}

} // namespace

void keepOnScreen(QWidget *window)
{
    if (!window || !window->isWindow() || (window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        return;
    const QRect inner = window->geometry();
    const QRect frameNow = window->frameGeometry();
    QMargins border(inner.left() - frameNow.left(), inner.top() - frameNow.top(), frameNow.right() - inner.right(),
                    frameNow.bottom() - inner.bottom());
    if (border.isNull() && !window->isVisible()) {
        const QStyle *style = window->style();
        const int side = style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, window);
        border = QMargins(side, style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window), side, side);
    }
    QScreen *screen = screenShowingMostOf(inner.marginsAdded(border));
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    // minimumSize is applied last, so it wins over fitting: a window whose minimum is larger than
    // the screen stays that large.
    const QSize size = inner.size()
                           .boundedTo(available.size().shrunkBy(border))
                           .expandedTo(window->minimumSize());
    // A window never placed is placed by the window manager when it is shown.
    if (!window->isVisible() && !window->testAttribute(Qt::WA_Moved)) {
        if (size != inner.size())
            window->resize(size);
        return;
    }
    const QRect frame = QRect(inner.topLeft(), size).marginsAdded(border);
    // The shift is worked out on the frame but applied to the client rectangle, which moves both
    // by the same amount.
    const QPoint shift(within(frame.left(), frame.width(), available.left(), available.width()) - frame.left(),
                       within(frame.top(), frame.height(), available.top(), available.height()) - frame.top());
    const QRect target(inner.topLeft() + shift, size);
    if (target != inner)
        window->setGeometry(target);
}
