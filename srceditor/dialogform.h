#pragma once
// Helpers of the editor's small dialog forms: children placed at fixed
// positions, and a dialog size that fits the captions in the fonts at hand.

#include <QCoreApplication>
#include <QDialog>

template <typename W> W *formChild(QWidget *parent, const char *name, const QRect &geometry)
{
    auto *w = new W(parent);
    w->setObjectName(QString::fromLatin1(name));
    w->setGeometry(geometry);
    return w;
}

// Widens and heightens each caption (label, button, button box) to the size its
// text needs, moves the children beyond it along so that nothing overlaps, and
// fixes the dialog at the form's size or the larger one its children now take.
// Called once the texts are set.
void fitDialogToCaptions(QDialog *dialog, const QSize &formSize);

inline QString dialogText(const char *context, const char *text) { return QCoreApplication::translate(context, text); }
