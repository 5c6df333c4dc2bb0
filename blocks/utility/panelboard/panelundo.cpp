#include "panelundo.h"

#include <QCoreApplication>
#include <QUndoStack>

namespace {

QString commandText(const char *context, const char *what, const QWidget *widget)
{
    return QCoreApplication::translate(context, what) + widget->objectName();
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
    hadNewParent = parent;
    newPos = pos;
    pushing = true;
    stack->push(this);
    pushing = false;
}

bool wmoveUndoRedo::gone()
{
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
}

void wmoveUndoRedo::redo()
{
    if (pushing || gone())
        return;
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
}

void wresizeUndoRedo::undo()
{
    if (gone())
        return;
    widget->resize(oldSize);
}
