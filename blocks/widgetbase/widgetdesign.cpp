/*
 * Gives a widget block its editing behaviour on the instrument panel: selecting, dragging, wheel
 * resizing, moving into and out of group boxes, and the selection frames. Press, move, wheel and
 * release are broadcast by slot name to every panel widget that has the matching slot, so a drag
 * started on one block moves every selected block. Each block's pressPoint and startPos are set by
 * press or buttonDown and read by moveMe. The first move or resize records the old place or size,
 * which buttonUp or deselect hands to the panel's undo. Joining needs onDialog before
 * setIntegrator, which drops a panel it did not ask for.
 */
#include "widgetdesign.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QGroupBox>
#include <QMainWindow>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <QWidget>

#include "widgetsettings.h"

WidgetDesign::WidgetDesign(QWidget *self) : self(self) {}

WidgetDesign::~WidgetDesign()
{
    if (dblClickTimer.isActive())
        dblClickTimer.stop();
}

QObject *WidgetDesign::panel() const { return head(); }

QWidget *WidgetDesign::panelWindow() const { return head() ? head()->panelWindow : nullptr; }

// Without a panel head the widget is never in design mode, so presses, moves and the hover frame
// fall back to the Qt widget's own handling.
bool WidgetDesign::designMode() const { return head() && head()->editMode; }

QList<QWidget *> WidgetDesign::panelWidgets() const
{
    QWidget *window = panelWindow();
    // findChildren is recursive, so blocks held inside group boxes are included; the list is empty
    // when the widget is on no panel.
    return window ? window->findChildren<QWidget *>() : QList<QWidget *>();
}

void WidgetDesign::reportChange(const QString &key, const QVariant &value, bool sync, bool change)
{
    // The owner's signal is reached by name because each module's WControl is its own class;
    // DirectConnection emits it before this returns.
    QMetaObject::invokeMethod(self, "changeVariant", Qt::DirectConnection, Q_ARG(QString, key),
                              Q_ARG(QVariant, value), Q_ARG(bool, sync), Q_ARG(bool, change));
}

void WidgetDesign::emitSignal(const char *name) { QMetaObject::invokeMethod(self, name, Qt::DirectConnection); }

namespace {

// Panel widgets that are not widget blocks lack the design slots; they are
// passed over without a word.
bool has(QObject *target, const char *signature) { return target->metaObject()->indexOfMethod(signature) >= 0; }

} // namespace

void WidgetDesign::releaseGrab()
{
    // Only a grab this widget holds is released; a grab held by another widget is left alone.
    if (QWidget::mouseGrabber() == self)
        self->releaseMouse();
}

// ---- events -----------------------------------------------------------------

bool WidgetDesign::press(QMouseEvent *event)
{
    if (!designMode())
        return false;
    const Qt::KeyboardModifiers mods = event->modifiers();
    // Alt alone, with no other modifier, fits the widget to its size hint and stores the geometry;
    // "resized" is emitted only when the size really changed.
    if (mods == Qt::AltModifier) {
        const QSize before = self->size();
        self->adjustSize();
        posChanged();
        if (self->size() != before)
            emitSignal("resized");
        return true;
    }
    // A second press within the double-click interval asks for the settings: with a 400 ms
    // interval, a press after 250 ms emits doubleclicked, one after 500 ms starts over as a first
    // press.
    if (dblClickTimer.isActive()) {
        emitSignal("doubleclicked");
        refresh();
        return true;
    }
    // The timer's events reach the owner's timerEvent, which passes them to timer() to end the
    // double-click window.
    dblClickTimer.start(QApplication::doubleClickInterval(), self);
    const QPoint global = event->globalPosition().toPoint();
    // Ctrl adds to the selection: nothing is deselected, and every block records the press point
    // and its own start position, so all of them drag together.
    if (mods == Qt::ControlModifier) {
        for (QWidget *w : panelWidgets())
            if (has(w, "buttonDown(QPoint)"))
                QMetaObject::invokeMethod(w, "buttonDown", Qt::DirectConnection, Q_ARG(QPoint, global));
    } else {
        // The broadcast also deselects this widget and commits any pending resize undo; selected
        // is set again below.
        for (QWidget *w : panelWidgets())
            if (has(w, "deselect()"))
                QMetaObject::invokeMethod(w, "deselect", Qt::DirectConnection);
        pressPoint = global;
        startPos = self->pos();
    }
    selected = true;
    refresh();
    return true;
}

bool WidgetDesign::move(QMouseEvent *event)
{
    const QPoint global = event->globalPosition().toPoint();
    // A null pressPoint means no press since the last buttonUp. With a drag distance of 10, a
    // press at (100,100) and the mouse at (104,103) give 7, which is not yet a drag.
    if (!designMode() || pressPoint.isNull()
        || (pressPoint - global).manhattanLength() < QApplication::startDragDistance())
        return false;
    // Only the pressed, selected widget broadcasts; each receiver's moveMe returns at once unless
    // it is selected too.
    if (selected)
        for (QWidget *w : panelWidgets())
            if (has(w, "moveMe(QMouseEvent*)"))
                QMetaObject::invokeMethod(w, "moveMe", Qt::DirectConnection, Q_ARG(QMouseEvent *, event));
    refresh();
    return true;
}

bool WidgetDesign::timer(int timerId)
{
    // Timers other than the double-click one belong to the Qt widget; false lets WControl pass
    // them on.
    if (timerId != dblClickTimer.timerId())
        return false;
    dblClickTimer.stop();
    return true;
}

void WidgetDesign::release()
{
    releaseGrab();
    // Every block logs its own move as one undo step and forgets its press point.
    for (QWidget *w : panelWidgets())
        if (has(w, "buttonUp()"))
            QMetaObject::invokeMethod(w, "buttonUp", Qt::DirectConnection);
}

void WidgetDesign::wheel(QWheelEvent *event)
{
    for (QWidget *w : panelWidgets())
        if (has(w, "resizeMe(QWheelEvent*)"))
            QMetaObject::invokeMethod(w, "resizeMe", Qt::DirectConnection, Q_ARG(QWheelEvent *, event));
}

// A scroll area (the console) paints its contents, and so its frames, on its viewport.
QWidget *WidgetDesign::canvas() const
{
    auto *area = qobject_cast<QAbstractScrollArea *>(self);
    return area ? area->viewport() : self;
}

void WidgetDesign::refresh()
{
    self->update();
    // The viewport is updated as well, since that is where frames are painted.
    if (canvas() != self)
        canvas()->update();
}

void WidgetDesign::paintFrames()
{
    const bool hoverFrame = (hovered || self->testAttribute(Qt::WA_UnderMouse)) && designMode();
    if (!selected && !hoverFrame)
        return;
    QWidget *target = canvas();
    QPainter painter(target);
    const int w = target->width();
    const int h = target->height();
    if (selected) {
        painter.setPen(QPen(QBrush(Qt::green), 2, Qt::SolidLine));
        // The hover frame ends one pixel further in than the green one: for a width of 50 they end
        // at x 48 and 47.
        painter.drawRect(QRect(QPoint(2, 2), QPoint(w - 2, h - 2)));
    }
    if (hoverFrame) {
        painter.setPen(QPen(QBrush(Qt::blue), 2, Qt::DotLine));
        painter.drawRect(QRect(QPoint(2, 2), QPoint(w - 3, h - 3)));
    }
}

void WidgetDesign::hidden() { releaseGrab(); }

// ---- joining and leaving the panel -------------------------------------------

void WidgetDesign::onDialog()
{
    awaitingIntegrator = true;
    QMetaObject::invokeMethod(self, "sendMyWidget", Qt::DirectConnection, Q_ARG(QWidget *, self));
}

void WidgetDesign::setIntegrator(Integrator *newPanel)
{
    // A call without a preceding onDialog, or a second one, is ignored.
    if (!awaitingIntegrator)
        return;
    integrator = newPanel;
    panelObject = newPanel ? integratorHead(newPanel) : nullptr;
    if (visibleAtStart)
        self->show();
    awaitingIntegrator = false;
}

void WidgetDesign::offDialog()
{
    QWidget *window = panelWindow();
    // Only a group box hands back its direct children; each keeps its place in window coordinates,
    // is shown and told it is no longer in a box.
    if (window && qobject_cast<QGroupBox *>(self)) {
        const QList<QWidget *> held = self->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
        for (QWidget *child : held) {
            const QPoint at = self->mapTo(window, child->pos());
            child->setParent(window);
            child->move(at);
            child->show();
            if (has(child, "resetParentID()"))
                QMetaObject::invokeMethod(child, "resetParentID", Qt::DirectConnection);
        }
    }
    self->setParent(nullptr);
    integrator = nullptr;
    panelObject = nullptr;
}

void WidgetDesign::resetParentID()
{
    parentID = -1;
    // A parentID of -1 marks a widget placed directly on the panel window.
    reportChange(QStringLiteral("parentID"), -1, false, true);
}

void WidgetDesign::posChanged() { reportChange(QStringLiteral("Geometry"), self->geometry(), false, false); }

// ---- design mode -------------------------------------------------------------

namespace {

// One coordinate of a dragged widget: whole steps of 10 pixels relative to the
// press; a mouse remainder of 6 to 9 rounds up.
int dragCoordinate(int start, int press, int mouse)
{
    // Example: start 100, press 123, mouse 157: 100 - 120 + 10 * (15 + 1) = 140.
    return start - (press - press % 10) + 10 * (mouse / 10 + (mouse % 10 > 5 ? 1 : 0));
}

QPoint mapBetween(QWidget *from, QWidget *to, QPoint p)
{
    if (from == to)
        return p;
    if (to->isAncestorOf(from))
        return from->mapTo(to, p);
    // mapTo needs an ancestor; any other pair goes through global coordinates.
    return to->mapFromGlobal(from->mapToGlobal(p));
}

} // namespace

void WidgetDesign::moveMe(QMouseEvent *event)
{
    if (!selected)
        return;
    QWidget *window = panelWindow();
    if (!window)
        return;
    const QPoint g = event->globalPosition().toPoint();
    QPoint newPos(dragCoordinate(startPos.x(), pressPoint.x(), g.x()),
                  dragCoordinate(startPos.y(), pressPoint.y(), g.y()));
    QWidget *parent = self->parentWidget();
    const QPoint inPanel = parent ? mapBetween(parent, window, newPos) : newPos;
    // A position left of or above the panel window is refused and the widget stays where it was.
    if (inPanel.x() < 0 || inPanel.y() < 0) {
        event->ignore();
        return;
    }
    // The place before the drag is recorded once, at the first step after a buttonUp.
    if (!moved) {
        oldParent = parent;
        oldPos = self->pos();
        moved = true;
    }
    // A group box itself is never moved into another box.
    if (!qobject_cast<QGroupBox *>(self)) {
        if (auto *box = qobject_cast<QGroupBox *>(parent)) {
            // The widget leaves its box as soon as any part of it falls outside the box's
            // contents. startPos is mapped too, so the next step's arithmetic stays in the new
            // parent's coordinates, and grabMouse keeps the mouse events coming after the
            // reparenting.
            if (!box->contentsRect().contains(QRect(newPos, self->size()), true)) {
                newPos = mapBetween(box, window, newPos);
                startPos = mapBetween(box, window, startPos);
                self->setParent(window);
                parentID = -1;
                reportChange(QStringLiteral("parentID"), -1, false, true);
                self->show();
                self->grabMouse();
            }
        } else {
            // The widget enters the first group box, in findChildren order, whose contents fully
            // hold its rectangle.
            for (QGroupBox *candidate : window->findChildren<QGroupBox *>()) {
                const QRect r(mapBetween(window, candidate, inPanel), self->size());
                if (!candidate->contentsRect().contains(r, true))
                    continue;
                startPos = mapBetween(parent ? parent : window, candidate, startPos);
                newPos = r.topLeft();
                self->setParent(candidate);
                // A box without getInstance gives the parentID -1.
                int number = -1;
                if (has(candidate, "getInstance()"))
                    QMetaObject::invokeMethod(candidate, "getInstance", Qt::DirectConnection, Q_RETURN_ARG(int, number));
                parentID = number;
                reportChange(QStringLiteral("parentID"), parentID, false, true);
                self->show();
                self->grabMouse();
                break;
            }
        }
    }
    self->move(newPos);
    reportChange(QStringLiteral("Geometry"), self->geometry(), false, false);
    event->accept();
}

bool WidgetDesign::resizeMe(QWheelEvent *event)
{
    if (!selected)
        return true;
    // Outside design mode a selected widget lets WControl pass the wheel to its Qt widget; an
    // unselected one drops it.
    if (!designMode())
        return false;
    if (!resized) {
        oldSize = self->size();
        resized = true;
    }
    const QPoint angle = event->angleDelta();
    const bool vertical = angle.y() != 0;
    // With the usual notch of 120 in angleDelta, d is 10 pixels; a vertical turn takes precedence
    // when both axes move.
    const int d = (vertical ? angle.y() : angle.x()) / 12;
    const Qt::KeyboardModifiers mods = event->modifiers();
    bool width = false;
    bool height = false;
    // The vertical wheel alone widens, Shift swaps the axes, Shift with Alt grows both; any other
    // modifier changes nothing but still reports.
    if (mods == Qt::NoModifier) {
        width = vertical;
        height = !vertical;
    } else if (mods == Qt::ShiftModifier) {
        width = !vertical;
        height = vertical;
    } else if (mods == (Qt::ShiftModifier | Qt::AltModifier)) {
        width = height = true;
    }
    // Shrinking stops once a side is 10 or less: 15 with d = -10 becomes 5, and 5 then stays 5.
    auto grow = [d](int n) { return d < 0 && n <= 10 ? n : n + d; };
    QSize size = self->size();
    if (width)
        size.setWidth(grow(size.width()));
    if (height)
        size.setHeight(grow(size.height()));
    self->resize(size);
    reportChange(QStringLiteral("Geometry"), self->geometry(), false, false);
    reportChange(QStringLiteral("width"), self->width(), false, false);
    reportChange(QStringLiteral("height"), self->height(), false, false);
    emitSignal("resized");
    event->accept();
    return true;
}

void WidgetDesign::deselect()
{
    if (resized) {
        // The size before the first wheel step of this selection becomes one resize undo step.
        if (panel() && has(panel(), "saveResizeUndoRedo(QWidget*,QSize,QSize)"))
            QMetaObject::invokeMethod(panel(), "saveResizeUndoRedo", Qt::AutoConnection, Q_ARG(QWidget *, self),
                                  Q_ARG(QSize, oldSize), Q_ARG(QSize, self->size()));
        resized = false;
    }
    selected = false;
    releaseGrab();
    refresh();
}

void WidgetDesign::buttonDown(QPoint point)
{
    // The press on another block sets this one's drag origin, so both move by the same mouse path.
    pressPoint = point;
    startPos = self->pos();
}

void WidgetDesign::buttonUp()
{
    if (moved) {
        if (panel() && has(panel(), "saveMoveUndoRedo(QWidget*,QWidget*,QPoint,QWidget*,QPoint)"))
            QMetaObject::invokeMethod(panel(), "saveMoveUndoRedo", Qt::AutoConnection, Q_ARG(QWidget *, self),
                                  Q_ARG(QWidget *, oldParent), Q_ARG(QPoint, oldPos),
                                  Q_ARG(QWidget *, self->parentWidget()), Q_ARG(QPoint, self->pos()));
        moved = false;
    }
    // Clearing the press point stops drags until the next press.
    pressPoint = QPoint();
    refresh();
}
