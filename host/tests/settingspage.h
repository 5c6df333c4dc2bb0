/*
 * Finds the table row whose column-2 text equals the key, then returns that row's column-1 editor
 * widget or cell item; each lookup gives null when no row carries the key.
 */
#pragma once
// Reaching the value editor of one key on the settings dialog's page.

#include "settingsdialog.h"

inline int pageRow(SettingsDialog *dialog, const QString &key)
{
    QTableWidget *t = dialog->ui.tableWidget;
    for (int r = 0; r < t->rowCount(); ++r)
        if (t->item(r, 2)->text() == key)
            return r;
    return -1;
}

inline QWidget *pageEditor(SettingsDialog *dialog, const QString &key)
{
    const int r = pageRow(dialog, key);
    return r < 0 ? nullptr : dialog->ui.tableWidget->cellWidget(r, 1);
}

inline QTableWidgetItem *pageCell(SettingsDialog *dialog, const QString &key)
{
    const int r = pageRow(dialog, key);
    return r < 0 ? nullptr : dialog->ui.tableWidget->item(r, 1);
}
