#pragma once
// Helpers of the editor's small fixed-geometry dialog forms.

#include <QCoreApplication>
#include <QDialog>

template <typename W> W *formChild(QWidget *parent, const char *name, const QRect &geometry)
{
    auto *w = new W(parent);
    w->setObjectName(QString::fromLatin1(name));
    w->setGeometry(geometry);
    return w;
}

inline void fixDialogSize(QDialog *dialog, const QSize &size)
{
    dialog->resize(size);
    dialog->setMinimumSize(size);
    dialog->setMaximumSize(size);
    dialog->setModal(true);
}

inline QString dialogText(const char *context, const char *text) { return QCoreApplication::translate(context, text); }
