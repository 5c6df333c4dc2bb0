// Block local menus: the block's own entries, then the host's entries for the
// selection, the plugs and the settings. An entry's slot runs by name on every
// selected block item and on its plug-in object.

#include <QAction>
#include <QCursor>
#include <QMenu>

#include "connectableitem.h"
#include "dragdropscene.h"
#include "mainwindow.h"

namespace {
// Fields rewritten for every menu: the third entry of the items table and three
// disabled flags.
MENUENTRY itemsTable[] = {
    {"выбрать все такого же типа", "selectAllSimilarType", 0, nullptr},
    {"выбрать все", "selectAllOnScheme", 0, nullptr},
    {"", "", 0, nullptr},
    {nullptr, nullptr, 0, nullptr},
};
MENUENTRY plugsTable[] = {
    {"скрыть неиспользуемые", "hiddeAllUnused", 0, nullptr},
    {"скрыть входы", "hiddeAllInputs", 0, nullptr},
    {"скрыть выходы", "hiddeAllOutputs", 0, nullptr},
    {"показать все скрытые", "showAllHidden", 0, nullptr},
    {nullptr, nullptr, 0, nullptr},
};
MENUENTRY settingsTable[] = {
    {"открыть", "openAllSettings", 0, nullptr},
    {"скопировать", "copyAllSettings", 0, nullptr},
    {"скопировать некоторые...", "copySomeSettings", 0, nullptr},
    {"применить все скопированные", "applyAllSettings", 0, nullptr},
    {nullptr, nullptr, 0, nullptr},
};
// This table is the host's part of every block menu: a separator, then three submenus built from
// the tables above. A null text ends each table.
MENUENTRY coreMenu[] = {
    {"-", nullptr, 0, nullptr},
    {"Элемент(ы)...", nullptr, 0, itemsTable},
    {"Соединители...", nullptr, 0, plugsTable},
    {"Настройки...", nullptr, 0, settingsTable},
    {nullptr, nullptr, 0, nullptr},
};
} // namespace

// The one menu is cleared and rebuilt on every call. The static tables are rewritten first because
// building reads their text, slot and disabled fields.
void MainWindow::showBlockMenu(ConnectableItem *item)
{
    if (!localMenu)
        localMenu = new QMenu(this);
    localMenu->clear();
    auto *scene = item->dragScene();
    // An item on the scheme scene offers a move to the collection. Any other item offers a move to
    // the scheme and greys out "select all".
    const bool onScheme = scene && scene == static_cast<DragDropScene *>(schemeScene);
    if (onScheme) {
        itemsTable[2].text = "переместить в коллекцию";
        itemsTable[2].slot = "moveToCollection";
        itemsTable[1].disabled = 0;
    } else {
        itemsTable[2].text = "переместить на схему";
        itemsTable[2].slot = "moveToScheme";
        itemsTable[1].disabled = 1;
    }
    // Example: with three items selected, "copy" is greyed out. "Apply all copied" stays greyed
    // out until something has been copied.
    settingsTable[1].disabled = scene && scene->selectedItems().size() > 1;
    settingsTable[3].disabled = copiedSettings.isEmpty();
    // The clicked item joins the selection, because runMenuSlot acts on the selection rather than
    // on this item alone.
    item->setSelected(true);
    SEGINTERFACES *d = item->descriptor();
    if (d && d->menu)
        buildLocalMenu(localMenu, d->menu);
    // The block's own entries come first and the host's entries last.
    buildLocalMenu(localMenu, coreMenu);
    // menuItem becomes null if the item is destroyed before an entry is chosen, and runMenuSlot
    // checks for that.
    menuItem = item;
    localMenu->popup(QCursor::pos());
}

void MainWindow::buildLocalMenu(QMenu *menu, MENUENTRY *table)
{
    // A null table yields no entries.
    for (MENUENTRY *e = table; e && e->text; ++e) {
        if (e->submenu) {
            buildLocalMenu(menu->addMenu(tr(e->text)), e->submenu);
        } else if (e->text[0] == '-') {
            menu->addSeparator();
        } else {
            auto *action = new QAction(tr(e->text), menu);
            action->setEnabled(!e->disabled);
            // The slot name travels in the action's data. A null slot stores an empty name.
            action->setData(QByteArray(e->slot ? e->slot : ""));
            menu->addAction(action);
            connect(action, &QAction::triggered, this, &MainWindow::runMenuSlot);
        }
    }
}

void MainWindow::runMenuSlot()
{
    auto *action = qobject_cast<QAction *>(sender());
    if (!action || !menuItem || !menuItem->scene())
        return;
    const QByteArray slot = action->data().toByteArray();
    const QList<QGraphicsItem *> selected = menuItem->scene()->selectedItems();
    for (QGraphicsItem *g : selected) {
        // Only block items receive the slot, and other selected graphics items are skipped.
        if (g->type() != ConnectableItem::Type)
            continue;
        auto *item = static_cast<ConnectableItem *>(g);
        // The slot runs on each selected item and then on its plug-in object, in that order.
        invokeIfPresent(item, slot);
        if (item->descriptor() && item->descriptor()->object)
            invokeIfPresent(item->descriptor()->object, slot);
    }
}

// A slot that the object lacks is passed over without a word.
bool MainWindow::invokeIfPresent(QObject *object, const QByteArray &slot)
{
    // Only a slot taking no arguments matches the "()" signature. With AutoConnection, a receiver
    // in this thread runs the slot at once.
    return hasMethod(object, (slot + "()").constData()) &&
           QMetaObject::invokeMethod(object, slot.constData(), Qt::AutoConnection);
}
