// The panel's use and edit modes, its context menu and the window's own state changes.

#include <QCursor>
#include <QMenu>
#include <QStatusBar>

#include "panelboard.h"
#include "paneldialog.h"

void Integrator::toggleEditMode()
{
    editMode = !editMode;
    if (!editMode)
        emit schemeChanged(true);
    applyEditMode();
}

void Integrator::onScene()
{
    if (locked)
        return;
    editMode = true;
    applyEditMode();
}

void Integrator::normalModeStarted() { locked = false; }

void Integrator::schemeOpened(QString name)
{
    schemeName = name;
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        createTrayIcon(trayIconFile);
        if (trayIcon)
            trayIcon->setToolTip(name);
        followSchemeInSettings();
    }
    editMode = false;
    applyEditMode();
}

void Integrator::applyEditMode()
{
    Dialog *window = dialog();
    if (!editMode)
        window->deselectAll(); // still in the window's edit state, so it acts
    if (editMode) {
        window->setMinimumSize(0, 0);
        window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    } else {
        window->setFixedSize(window->size());
    }
    window->setWindowTitle(editMode ? schemeName + tr(" (редактирование)") : schemeName);
    window->statusBar()->setSizeGripEnabled(editMode);
    window->editMode = editMode;
    window->update();
}

void Integrator::menuRequested()
{
    if (locked)
        return;
    auto *menu = new QMenu(panelWindow);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(editMode ? tr("Использовать") : tr("Редактировать"), this, &Integrator::toggleEditMode);
    if (editMode && (undoStack.canUndo() || undoStack.canRedo())) {
        menu->addSeparator();
        if (undoStack.canUndo())
            menu->addAction(tr("Отменить: ") + undoStack.undoText(), &undoStack, &QUndoStack::undo);
        if (undoStack.canRedo())
            menu->addAction(tr("Повторить: ") + undoStack.redoText(), &undoStack, &QUndoStack::redo);
    }
    menu->popup(QCursor::pos());
}

// In user mode the host never unlocks the panel and shows no main window: the
// panel then keeps a window to come back to and minimises instead of hiding
// itself where no tray icon could bring it back.
void Integrator::closeDialog(QString, QVariant value)
{
    const bool hide = value.toBool();
    if (hide && locked && !(trayIcon && QSystemTrayIcon::isSystemTrayAvailable())) {
        minimizeDialog(QString(), true);
        return;
    }
    panelWindow->setVisible(!hide);
    if (trayIcon)
        trayIcon->setVisible(hide);
}

// The window reports no state change the panel makes itself.
void Integrator::minimizeDialog(QString, QVariant value)
{
    Dialog *window = dialog();
    window->swallowNextChange = true;
    window->setWindowState(value.toBool() ? Qt::WindowMinimized : Qt::WindowMaximized);
    window->swallowNextChange = false;
}
