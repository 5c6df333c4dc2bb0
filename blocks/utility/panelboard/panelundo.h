#pragma once
// Undo commands of the instrument panel: a hosted widget moved (perhaps into or
// out of a group box) or resized in edit mode. The widget already stands where
// the user left it when its command is pushed. A command whose widget, or one
// of whose parents, is gone becomes obsolete and does nothing.

#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QUndoCommand>
#include <QWidget>

class QUndoStack;

class wmoveUndoRedo : public QUndoCommand {
public:
    wmoveUndoRedo(QWidget *widget, QWidget *oldParent, QPoint oldPos);
    void push(QUndoStack *stack, QWidget *newParent, QPoint newPos);
    void undo() override;
    void redo() override;

private:
    bool gone();
    void place(QWidget *parent, QPoint pos, bool reparent);

    QPointer<QWidget> widget;
    QPointer<QWidget> oldParent;
    QPointer<QWidget> newParent;
    bool hadOldParent;
    bool hadNewParent = false;
    QPoint oldPos;
    QPoint newPos;
    bool pushing = false;
};

class wresizeUndoRedo : public QUndoCommand {
public:
    wresizeUndoRedo(QWidget *widget, QSize oldSize);
    void push(QUndoStack *stack, QSize newSize);
    void undo() override;
    void redo() override;

private:
    bool gone();

    QPointer<QWidget> widget;
    QSize oldSize;
    QSize newSize{-1, -1};
    bool pushing = false;
};
