/*
 * Undo commands that put a panel widget back to, or forward to, the place or size a drag or wheel
 * resize left it in, then report the result to the widget's settings if it has a changeVariant
 * slot. Each command is built with the old state; push stores the new state and hands the command
 * to a QUndoStack. Once the widget, or a parent it had, is destroyed, gone() marks the command
 * obsolete and undo and redo do nothing.
 */
#include "panelundo.h"

#include <QCoreApplication>
#include <QUndoStack>
#include <QVariant>

namespace {

QString commandText(const char *context, const char *what, const QWidget *widget)
{
    return QCoreApplication::translate(context, what) + widget->objectName();
}

// indexOfMethod matches the signature string exactly, so callers pass it normalized, without
// spaces or parameter names.
bool has(QObject *object, const char *signature) { return object->metaObject()->indexOfMethod(signature) >= 0; }

void report(QWidget *widget, const char *key, const QVariant &value, bool change)
{
    // Widgets without this exact slot get no report. The third argument is always false; the
    // fourth carries the caller's change flag.
    if (has(widget, "changeVariant(QString,QVariant,bool,bool)"))
        QMetaObject::invokeMethod(widget, "changeVariant", Qt::DirectConnection, Q_ARG(QString, QString::fromLatin1(key)),
                                  Q_ARG(QVariant, value), Q_ARG(bool, false), Q_ARG(bool, change));
}

// A widget block keeps its place, size and holding group box in its settings:
// an undone or redone step is recorded there as the drag or the wheel did.
void reportPlace(QWidget *widget, bool reparented)
{
    report(widget, "Geometry", widget->geometry(), false);
    if (!reparented)
        return;
    QWidget *parent = widget->parentWidget();
    // When the new parent is null or has no getInstance(), such as the panel window itself,
    // parentID is reported as -1.
    int holder = -1;
    if (parent && has(parent, "getInstance()"))
        QMetaObject::invokeMethod(parent, "getInstance", Qt::DirectConnection, Q_RETURN_ARG(int, holder));
    report(widget, "parentID", holder, true);
}

// A widget block also hears of its new size, as after a wheel resize (the
// text label redraws its lamp at the new size).
void reportSize(QWidget *widget)
{
    report(widget, "Geometry", widget->geometry(), false);
    report(widget, "width", widget->width(), false);
    report(widget, "height", widget->height(), false);
    if (has(widget, "resized()"))
        QMetaObject::invokeMethod(widget, "resized", Qt::DirectConnection);
}

} // namespace

wmoveUndoRedo::wmoveUndoRedo(QWidget *widget, QWidget *oldParent, QPoint oldPos)
    : widget(widget), oldParent(oldParent), hadOldParent(oldParent), oldPos(oldPos)
{
    setText(commandText("wmoveUndoRedo", "Перемещение ", widget));
}

void wmoveUndoRedo::push(QUndoStack *stack, QWidget *parent, QPoint pos)
{
    newParent = parent;
    // This records whether a parent was given at all. gone() can then tell a parent destroyed
    // since then, whose QPointer is now null, from one never given.
    hadNewParent = parent;
    newPos = pos;
    pushing = true;
    // QUndoStack::push calls redo() at once. The pushing flag makes that call return early, since
    // the widget already stands at the new place.
    stack->push(this);
    pushing = false;
}

bool wmoveUndoRedo::gone()
{
    // For example, if a widget is dragged out of a group box and the box is then deleted,
    // oldParent becomes null while hadOldParent stays true, so the command turns obsolete.
    if (!widget || (hadOldParent && !oldParent) || (hadNewParent && !newParent))
        setObsolete(true);
    return isObsolete();
}

void wmoveUndoRedo::place(QWidget *parent, QPoint pos, bool reparent)
{
    if (reparent) {
        widget->setParent(parent);
        widget->show();
    }
    widget->move(pos);
    reportPlace(widget, reparent);
}

void wmoveUndoRedo::redo()
{
    if (pushing || gone())
        return;
    // The widget is reparented only when the two parents differ. A move within one parent calls
    // setParent and show, and reports only Geometry, not parentID.
    place(newParent, newPos, newParent != oldParent);
}

void wmoveUndoRedo::undo()
{
    if (gone())
        return;
    place(oldParent, oldPos, oldParent != newParent);
}

wresizeUndoRedo::wresizeUndoRedo(QWidget *widget, QSize oldSize) : widget(widget), oldSize(oldSize)
{
    setText(commandText("wresizeUndoRedo", "Изменение размера ", widget));
}

void wresizeUndoRedo::push(QUndoStack *stack, QSize size)
{
    newSize = size;
    pushing = true;
    stack->push(this);
    pushing = false;
}

bool wresizeUndoRedo::gone()
{
    if (!widget)
        setObsolete(true);
    return isObsolete();
}

void wresizeUndoRedo::redo()
{
    if (pushing || gone())
        return;
    widget->resize(newSize);
    reportSize(widget);
}

void wresizeUndoRedo::undo()
{
    if (gone())
        return;
    widget->resize(oldSize);
    reportSize(widget);
}
