// The docks around the drawn program: their placing, the watches and the
// operation at the cursor, and the values edited in them. Engine cells are
// read and written only while the program is idle or paused.
#include <QTableWidget>

#include "cellview.h"
#include "choicedock.h"
#include "debuggerviews.h"
#include "debugsession.h"
#include "editplaces.h"
#include "programtext.h"
#include "mainwindow.h"
#include "programdocks.h"
#include "programview.h"
#include "treeedit.h"

// Changes typed into the watch dock (dock1) reach slChangeVar, those in the parameter dock (dock4)
// reach slChangeParam.
void MainWindow::createDocks()
{
    dock1 = new Dock1(this);
    dock1->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    addDockWidget(Qt::RightDockWidgetArea, dock1);
    connect(dock1, &Dock1::sigNewCellValue, this, &MainWindow::slChangeVar);
    dock2 = new Dock2(this);
    dock2->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    addDockWidget(Qt::LeftDockWidgetArea, dock2);
    dock3 = new Dock3(this);
    dock3->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    addDockWidget(Qt::RightDockWidgetArea, dock3);
    dock4 = new Dock4(this);
    dock4->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    addDockWidget(Qt::RightDockWidgetArea, dock4);
    connect(dock4, &Dock4::sigNewCellValue, this, &MainWindow::slChangeParam);
    dock5 = new Dock5(this);
    dock5->setAllowedAreas(Qt::BottomDockWidgetArea);
    addDockWidget(Qt::BottomDockWidgetArea, dock5);
    // The filter sends the view's key presses to viewKey; center must exist before this runs.
    center->graphicsView()->installEventFilter(this);
}

namespace {

// Cells may be read or written while the program is idle, or running but paused at an operation.
bool cellsReadable(bool running, DebugSession* session)
{
    return !running || (session && session->pausedOperation());
}

// The cell bound directly to the place; null when the place holds a nested call or a block.
VALCELL* recordOf(PARHEADER* p)
{
    return p && !p->nested && !p->block ? p->value : nullptr;
}

} // namespace

void MainWindow::refreshWatches()
{
    if (!dock1)
        return;
    // During a free run the watch dock is made read-only and not refreshed, so it keeps the last
    // values read.
    if (!cellsReadable(running, session)) {
        dock1->setEditable(false);
        return;
    }
    dock1->setEditable(true);
    dock1->refresh();
}

void MainWindow::slWatch()
{
    Gitem* item = cursorItem();
    VALCELL* cell = item ? recordOf(item->parameter) : nullptr;
    if (!cell || !dock1)
        return;
    // Toggles the watch: a cell that was not being watched is added.
    if (!dock1->removeWatch(cell))
        dock1->addWatch(cell);
    refreshWatches();
}

void MainWindow::slChangeVar(QString text, VARDESC* cell)
{
    // Constant cells and text the program file cannot encode are not written.
    if (!cellsReadable(running, session) || !cell || (cell->flags & RY_CELL_CONST) || refusesUnencodable(text))
        return;
    storeText(text, cell);
    refreshWatches();
}

void MainWindow::slChangeParam(QString text, int row, OPERHEADER* record)
{
    if (!record || !cellsReadable(running, session))
        return;
    // Walks the record's parameter words: a word equal to -1 starts a three-word entry whose third
    // word is the cell. Rows count entries, not words; for words c0, -1, i, c1, c2 rows 0, 1 and 2
    // are c0, c1 and c2. Only the low eight bits of count are used.
    auto** words = ry_record_parameters(record);
    const int count = int(record->count & 0xFF);
    VALCELL* target = nullptr;
    for (int i = 0, entry = 0; i < count; ++i, ++entry) {
        VALCELL* cell = static_cast<VALCELL*>(words[i]);
        if (reinterpret_cast<intptr_t>(words[i]) == -1) {
            cell = static_cast<VALCELL*>(words[i + 2]);
            i += 2;
        }
        if (entry == row) {
            target = cell;
            break;
        }
    }
    // Constant and array cells are not written, but the docks are still redrawn.
    if (target && !(target->flags & (RY_CELL_CONST | RY_CELL_ARRAY)) && !refusesUnencodable(text))
        storeText(text, target);
    Gitem* item = cursorItem();
    showOperationInfo(item ? item->operation : nullptr, item ? item->parameter : nullptr);
    refreshWatches();
}

void MainWindow::showOperationInfo(OperationCall* op, PARHEADER* place)
{
    if (!dock3 || !dock4)
        return;
    dock3->clear();
    dock4->clearRows();
    // With no operation the owner of the place is shown.
    if (!op && place)
        op = place->owner;
    if (!op)
        return;
    // A block end gets a single line and no parameter rows.
    if (isBlockEnd(op)) {
        dock3->addLine(tr("Фантом"));
        return;
    }
    if (op->kind == RY_KIND_ELEMENT) {
        dock3->addLine(tr("Индексация массива"));
    } else {
        const FUNCDESC* e = op->operation;
        dock3->addLine(tr("Название: %1").arg(programWord("MainWindow", operationDisplayName(e))));
        if (!op->ownerParameter) {
            dock3->addLine(tr("Не возвращает значение"));
        } else {
            TYPDESC* t = resultType(op);
            dock3->addLine(tr("Возвращает значение, тип возврата: %1").arg(t ? typeLabel(t) : tr("не определен")));
        }
        dock3->addLine(tr("Параметров: %1").arg(op->parameterCount));
        dock3->addLine(tr("Максимум параметров: %1").arg(maxParameters(op)));
        const bool allowed = e && (e->flags & RY_OP_INFIX);
        dock3->addLine(tr("Инфиксная форма %1")
                           .arg(allowed ? (op->infix ? tr("используется") : tr("допустима")) : tr("не допустима")));
        const char* about = operationDescription(op);
        dock3->addLine(about ? tr("Назначение: %1").arg(programWord("MainWindow", about)) : QString());
    }
    const bool paused = session && session->pausedOperation();
    // Paused with a code record, the rows come from the record's live cells and the row whose
    // entry equals the place's index is selected; otherwise they come from the tree parameters.
    if (paused && op->codeRecord) {
        OPERHEADER* record = op->codeRecord;
        auto** words = ry_record_parameters(record);
        const int count = int(record->count & 0xFF);
        int selected = -1;
        for (int i = 0, entry = 0; i < count; ++i, ++entry) {
            VALCELL* cell = static_cast<VALCELL*>(words[i]);
            QString suffix;
            if (reinterpret_cast<intptr_t>(words[i]) == -1) {
                VALCELL* index = static_cast<VALCELL*>(words[i + 1]);
                cell = static_cast<VALCELL*>(words[i + 2]);
                suffix = "[" + printedValue(index) + "]";
                i += 2;
            }
            if (place && place->owner == op && place->index == entry)
                selected = entry;
            // An empty cell still takes a blank row so row numbers keep matching entries.
            if (!cell) {
                dock4->addRow({QString(), QString(), QString()}, false, record);
                continue;
            }
            QString name;
            if (cell->flags & RY_CELL_CONST)
                name = tr(".константа.");
            else if (cell->flags & RY_CELL_RESULT)
                name = tr(".возврат.");
            else if (cell->flags & RY_CELL_ELEMENT)
                name = tr(".элемент.");
            else
                name = variableLabel(cell);
            const bool array = (cell->flags & RY_CELL_ARRAY) != 0;
            // An array shows its length when positive, else the index read from its entry.
            if (array)
                name += arrayLength(cell) > 0 ? "[" + QString::number(arrayLength(cell)) + "]" : suffix;
            // A row is editable only when its value can be printed and the cell is neither
            // constant nor array.
            const bool has = holdsValue(cell) && canPrint(cell);
            dock4->addRow({name, typeLabel(cell->type), has && !array ? printedValue(cell) : QString()},
                          has && !(cell->flags & RY_CELL_CONST) && !array, record);
        }
        dock4->selectRow(selected);
        return;
    }
    // From the tree, values are printed only while cells are readable; a nested call shows its
    // result type, and an empty type falls back to the place's required type.
    const bool readable = cellsReadable(running, session);
    int selected = -1;
    for (PARHEADER* p = op->firstParameter; p != &op->endParameter; p = p->next) {
        QStringList cells{QString(), QString(), QString()};
        if (VALCELL* v = recordOf(p)) {
            cells[0] = isConstantCell(v) ? tr(".константа.") : variableLabel(v);
            cells[1] = typeLabel(v->type);
            if (readable && holdsValue(v) && canPrint(v))
                cells[2] = printedValue(v);
        } else if (OperationCall* call = p->nested) {
            if (call->kind == RY_KIND_ELEMENT) {
                VALCELL* a = call->firstParameter->value;
                cells[0] = (a ? variableLabel(a) : QString()) + "[]";
            } else {
                cells[0] = tr(".возврат.");
            }
            cells[1] = typeLabel(resultType(call));
        }
        if (cells[1].isEmpty())
            cells[1] = typeLabel(requiredType(p));
        // The selected row is the row count before this row is added, i.e. this row's number.
        if (p == place)
            selected = dock4->table->rowCount();
        dock4->addRow(cells, false, nullptr);
    }
    dock4->selectRow(selected);
}
