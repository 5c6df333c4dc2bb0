/*
 * Builds three debugger docks on table and list widgets. Dock1 keeps two parallel sets of watched
 * cells. Scalars are rows of one table; each array has its own one-column table at the same index
 * in arrayTables. refresh rebuilds every table from the cells, and edited values are reported
 * through sigNewCellValue with the cell to write. Dock3 is a plain list of lines. Dock4 is a table
 * of parameter rows whose edits are reported with the row and the record passed with the last
 * added row.
 */
#include "programdocks.h"

#include <QHeaderView>
#include <QListWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "cellview.h"
#include "ry/engine.h"

namespace {

QTableWidget* valueTable(QWidget* parent, const QStringList& headers, const QList<int>& widths)
{
    auto* t = new QTableWidget(0, int(headers.size()), parent);
    t->setHorizontalHeaderLabels(headers);
    // Widths apply in order to the first columns; any further columns keep their default width.
    for (int i = 0; i < widths.size(); ++i)
        t->setColumnWidth(i, widths[i]);
    t->setShowGrid(true);
    t->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Interactive);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setSelectionBehavior(QAbstractItemView::SelectItems);
    return t;
}

QWidget* boxIn(QDockWidget* dock, QVBoxLayout*& layout)
{
    auto* w = new QWidget(dock);
    layout = new QVBoxLayout(w);
    layout->setSpacing(1);
    layout->setContentsMargins(1, 1, 1, 1);
    dock->setWidget(w);
    return w;
}

QTableWidgetItem* cell(const QString& text, bool enabled, bool editable)
{
    auto* item = new QTableWidgetItem(text);
    // Items are always selectable; the enabled and editable flags are added only on request.
    Qt::ItemFlags flags = Qt::ItemIsSelectable;
    if (enabled)
        flags |= Qt::ItemIsEnabled;
    if (editable)
        flags |= Qt::ItemIsEditable;
    item->setFlags(flags);
    return item;
}

} // namespace

// --- Dock1 ---

Dock1::Dock1(QWidget* parent) : QDockWidget(parent)
{
    setObjectName("Dock1");
    setWindowTitle(tr("Просмотр переменных"));
    container = boxIn(this, layout);
    table = valueTable(container, {tr("Имя"), tr("Тип"), tr("Значение")}, {50, 50, 200});
    table->verticalHeader()->hide();
    layout->addWidget(table);
    connect(table, &QTableWidget::cellChanged, this, &Dock1::slCellChanged);
}

void Dock1::addWatch(VARDESC* v)
{
    // Cells whose type cannot print are not watched. An array gets a new table in the layout, at
    // the same index as its cell in arrays.
    if (!canPrint(v))
        return;
    if (!(v->flags & RY_CELL_ARRAY)) {
        scalars.append(v);
        return;
    }
    auto* t = valueTable(container, {QString()}, {300});
    arrayTables.append(t);
    layout->addWidget(t);
    connect(t, &QTableWidget::cellChanged, this, &Dock1::slArrayCellChanged);
    arrays.append(v);
}

bool Dock1::removeWatch(VARDESC* v)
{
    // Every copy of the cell is removed from scalars. Otherwise its array table is deleted along
    // with its entry, which keeps arrays and arrayTables aligned.
    bool removed = scalars.removeAll(v) > 0;
    if (!removed) {
        const int i = int(arrays.indexOf(v));
        if (i >= 0) {
            QTableWidget* t = arrayTables.takeAt(i);
            layout->removeWidget(t);
            delete t;
            arrays.removeAt(i);
            removed = true;
        }
    }
    if (removed)
        update();
    return removed;
}

void Dock1::clearTables()
{
    table->setRowCount(0);
    for (int i = 0; i < arrayTables.size(); ++i) {
        arrayTables[i]->setRowCount(0);
        // Until the next refresh fills it, an array table's header shows only the variable name
        // with empty brackets.
        arrayTables[i]->setHorizontalHeaderLabels({variableLabel(arrays[i]) + "[ ]"});
    }
}

void Dock1::clearWatches()
{
    // clearTables runs first, while arrays still matches arrayTables, because it reads arrays[i]
    // for each table.
    clearTables();
    scalars.clear();
    qDeleteAll(arrayTables);
    arrayTables.clear();
    arrays.clear();
}

void Dock1::setEditable(bool on)
{
    editable = on;
    if (on)
        return;
    // Turning editing off strips the editable flag from every existing item, with signals blocked
    // so no cellChanged fires. Turning it on changes nothing until refresh builds new items.
    QList<QTableWidget*> tables = arrayTables;
    tables.prepend(table);
    for (QTableWidget* t : tables) {
        const QSignalBlocker block(t);
        for (int r = 0; r < t->rowCount(); ++r)
            for (int c = 0; c < t->columnCount(); ++c)
                if (QTableWidgetItem* i = t->item(r, c))
                    i->setFlags(i->flags() & ~Qt::ItemIsEditable);
    }
}

void Dock1::refresh()
{
    clearTables();
    // The loop runs over a copy because cells whose type is gone are dropped from scalars during
    // it. Table row k therefore matches scalars[k], which slCellChanged relies on.
    const QList<VARDESC*> shown = scalars;
    for (VARDESC* v : shown) {
        if (!v->type) {
            scalars.removeAll(v);
            continue;
        }
        const int row = table->rowCount();
        const bool has = holdsValue(v);
        const QSignalBlocker block(table);
        table->insertRow(row);
        table->setRowHeight(row, 22);
        const bool constant = (v->flags & RY_CELL_CONST) != 0;
        table->setItem(row, 0, cell(constant ? tr(".константа.") : variableLabel(v), has, false));
        table->setItem(row, 1, cell(typeLabel(v->type), has, false));
        // The value is editable only for a cell that holds a value and is not a constant, and only
        // while editing is on.
        table->setItem(row, 2, cell(has ? printedValue(v) : QString(), has, has && editable && !constant));
    }
    // The index advances only when the array is kept, since removeWatch shifts the next array into
    // the same slot.
    for (int i = 0; i < arrays.size();) {
        VARDESC* v = arrays[i];
        if (!v->type) {
            removeWatch(v);
            continue;
        }
        QTableWidget* t = arrayTables[i];
        const int n = arrayLength(v);
        // An empty array keeps the header set by clearTables and has no rows.
        if (n > 0) {
            const QSignalBlocker block(t);
            t->setHorizontalHeaderLabels(
                {typeLabel(v->type) + " " + variableLabel(v) + tr("[%1]").arg(n)});
            t->setRowCount(n);
            QStringList labels;
            for (int r = 0; r < n; ++r) {
                t->setItem(r, 0, cell(printedValue(arrayElement(v, r)), true, editable));
                labels << tr("%1").arg(r);
            }
            t->setVerticalHeaderLabels(labels);
            t->verticalHeader()->show();
        }
        ++i;
    }
}

void Dock1::slCellChanged(int row, int column)
{
    // Rows beyond the scalars are ignored; each row maps to the cell at the same index.
    if (row < scalars.size())
        emit sigNewCellValue(table->item(row, column)->text(), scalars[row]);
}

void Dock1::slArrayCellChanged(int row, int column)
{
    // The sending table identifies the array, and the edited row is the element index.
    const int i = int(arrayTables.indexOf(static_cast<QTableWidget*>(sender())));
    if (i < 0)
        return;
    if (VALCELL* element = arrayElement(arrays[i], row))
        emit sigNewCellValue(arrayTables[i]->item(row, column)->text(), element);
}

// --- Dock3 ---

Dock3::Dock3(QWidget* parent) : QDockWidget(parent)
{
    setObjectName("Dock3");
    setWindowTitle(tr("Операция"));
    QVBoxLayout* layout;
    QWidget* box = boxIn(this, layout);
    list = new QListWidget(box);
    list->setWordWrap(true);
    layout->addWidget(list);
}

void Dock3::clear()
{
    list->clear();
}

void Dock3::addLine(const QString& line)
{
    list->addItem(line);
}

// --- Dock4 ---

Dock4::Dock4(QWidget* parent) : QDockWidget(parent)
{
    setObjectName("Dock4");
    setWindowTitle(tr("Параметры при вызове"));
    QVBoxLayout* layout;
    QWidget* box = boxIn(this, layout);
    table = valueTable(box, {tr("Имя"), tr("Тип"), tr("Значение")}, {50, 50, 200});
    layout->addWidget(table);
    connect(table, &QTableWidget::cellChanged, this, &Dock4::slCellChanged);
}

void Dock4::clearRows()
{
    table->setRowCount(0);
    // The record is dropped too, so an edit before the next addRow carries a null record.
    record = nullptr;
}

void Dock4::addRow(const QStringList& cells, bool editable, OPERHEADER* callRecord)
{
    const QSignalBlocker block(table);
    const int row = table->rowCount();
    table->insertRow(row);
    table->setRowHeight(row, 22);
    for (int c = 0; c < cells.size() && c < 3; ++c)
        table->setItem(row, c, cell(cells[c], true, editable && c == cells.size() - 1));
    // Each added row replaces the record, so an edit on any row is sent with the record of the
    // last row.
    record = callRecord;
}

void Dock4::selectRow(int row)
{
    if (row >= 0 && row < table->rowCount())
        table->setCurrentCell(row, 0);
}

void Dock4::slCellChanged(int row, int column)
{
    emit sigNewCellValue(table->item(row, column)->text(), row, record);
}
