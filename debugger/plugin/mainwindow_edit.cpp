// Structural editing in the debugger window: the cursor and its moves, the
// keys of the program view, typing at the cursor, adding and deleting,
// selection, copy and paste, collapsing blocks, the search for unbound
// parameters and the item menu. Every change goes through the tree's edit
// operations and is followed by a refresh.
#include <QKeyEvent>
#include <QMenu>

#include "choicedock.h"
#include "debuggerform.h"
#include "debuggerviews.h"
#include "debugsession.h"
#include "editplaces.h"
#include "mainwindow.h"
#include "messages.h"
#include "programdocks.h"
#include "programtext.h"
#include "programview.h"
#include "treeedit.h"
#include "treerecords.h"

namespace {

// Records keep their drawn item as an untyped pointer; this casts it back.
Gitem* itemOf(void* record)
{
    return static_cast<Gitem*>(record);
}

// Marks the item as being edited and repaints it; a null item is ignored.
void markEdited(Gitem* item)
{
    if (item) {
        item->inEdit = 1;
        item->update();
    }
}

} // namespace

Gitem* MainWindow::cursorItem() const
{
    return center->graphicsScene()->cursorItem;
}

void MainWindow::moveCursorTo(Gitem* item)
{
    // A null item clears the cursor without scrolling; otherwise the view scrolls to keep 50
    // pixels around the item.
    center->graphicsScene()->setCursorItem(item);
    if (item)
        center->graphicsView()->ensureVisible(item, 50, 50);
}

// Clears the edit mark from both the cursor item and its parameter's own item, since marking may
// have set either.
void MainWindow::clearEditMark()
{
    Gitem* item = cursorItem();
    if (item && item->parameter && item->parameter->item) {
        itemOf(item->parameter->item)->inEdit = 0;
        itemOf(item->parameter->item)->update();
    }
    if (item) {
        item->inEdit = 0;
        item->update();
    }
}

void MainWindow::focusView()
{
    clearEditMark();
    // The arrow is removed only when the program is not running.
    if (!running)
        center->removeArrow(true);
    center->graphicsView()->setFocus(Qt::OtherFocusReason);
}

// Shows the engine errors only when a code is set; the code is not cleared here, so callers that
// need it cleared reset it themselves.
void MainWindow::reportError()
{
    if (ry_state.error_code != 0)
        dock5->showEngineErrors();
}

void MainWindow::showTimedMessage(const QString& text)
{
    dock5->showMessage(text);
}

// True means the text was refused: the characters the encoding cannot hold are listed in a
// warning.
bool MainWindow::refusesUnencodable(const QString& text)
{
    const QString lost = unencodableCharacters(text);
    if (lost.isEmpty())
        return false;
    showMessage(MessageKind::Warning, this, tr("ВНИМАНИЕ!"),
                tr("В тексте есть знаки, которых нет в кодировке windows-1251:\n") + lost +
                    tr("\n\nТекст программы не может их хранить."));
    return true;
}

void MainWindow::setProgramTree(RyTree* tree)
{
    if (!tree)
        return;
    // Watches are cleared and the cursor reset before the redraw, then the cursor goes to the
    // first statement when the tree has a root.
    if (dock1)
        dock1->clearWatches();
    center->graphicsScene()->setCursorItem(nullptr);
    refreshView();
    if (tree->root)
        moveCursorTo(itemOf(tree->root->firstStatement->item));
}

// --- cursor moves ---

namespace {

// The item one step from the cursor item, by the items' navigation.
Gitem* stepFrom(Gitem* item, Gitem* (*step)(Gitem*))
{
    // No cursor item gives null, so the move slots do nothing.
    return item ? step(item) : nullptr;
}

} // namespace

void MainWindow::slCursorMoveLeft()
{
    if (Gitem* to = stepFrom(cursorItem(), previousItem))
        moveCursorTo(to);
}

void MainWindow::slCursorMoveRight()
{
    if (Gitem* to = stepFrom(cursorItem(), nextItem))
        moveCursorTo(to);
}

void MainWindow::slCursorMoveUp()
{
    if (Gitem* to = stepFrom(cursorItem(), itemAbove))
        moveCursorTo(to);
}

void MainWindow::slCursorMoveDown()
{
    if (Gitem* to = stepFrom(cursorItem(), itemBelow))
        moveCursorTo(to);
}

void MainWindow::slCursorMoveHome()
{
    // Home needs an existing cursor item and goes to the first statement of the root.
    if (cursorItem() && ry_current_tree && ry_current_tree->root)
        moveCursorTo(itemOf(ry_current_tree->root->firstStatement->item));
}

void MainWindow::slCursorMoveEnd()
{
    Gitem* item = cursorItem();
    if (!item)
        return;
    // Walks down while the items are operations other than a block end, so the cursor stops on the
    // last statement: with statements A, B, C before the block end, End from A lands on C.
    for (Gitem* below = itemBelow(item); below && below->operation && !isBlockEnd(below->operation);
         below = itemBelow(below))
        item = below;
    moveCursorTo(item);
}

// --- keys of the view ---

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true consumes the key press before the view sees it.
    if (watched == center->graphicsView() && event->type() == QEvent::KeyPress)
        return viewKey(static_cast<QKeyEvent*>(event));
    return QMainWindow::eventFilter(watched, event);
}

bool MainWindow::viewKey(QKeyEvent* event)
{
    // The keypad modifier is dropped so keypad arrows act like the main ones.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    switch (event->key()) {
    case Qt::Key_Left:
    // Backspace moves left like the Left key.
    case Qt::Key_Backspace:
        slUnSelect();
        slCursorMoveLeft();
        return true;
    case Qt::Key_Right:
        slUnSelect();
        slCursorMoveRight();
        return true;
    case Qt::Key_Home:
        slUnSelect();
        slCursorMoveHome();
        return true;
    case Qt::Key_End:
        slUnSelect();
        slCursorMoveEnd();
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down: {
        const bool down = event->key() == Qt::Key_Down;
        // Plain Up and Down move; Alt searches for unbound parameters and Shift extends the
        // selection, both only when stopped. The key is consumed whatever the modifiers.
        if (mods == Qt::NoModifier) {
            slUnSelect();
            down ? slCursorMoveDown() : slCursorMoveUp();
        } else if (mods == Qt::AltModifier && !running) {
            slFindUnbound(!down);
        } else if (mods == Qt::ShiftModifier && !running) {
            slSelect(down);
        }
        return true;
    }
    case Qt::Key_Insert:
        // While running, and for unhandled modifiers, returning false lets the view get the key.
        if (running)
            return false;
        if (mods == Qt::ControlModifier) {
            slCopy();
            return true;
        }
        if (mods == Qt::ShiftModifier) {
            slPaste();
            return true;
        }
        return false;
    case Qt::Key_Delete:
        if (mods == Qt::ShiftModifier && !running) {
            slCut();
            return true;
        }
        return false;
    default:
        return false;
    }
}

// --- typing at the cursor ---

void MainWindow::keyPressEvent(QKeyEvent* event)
{
    // Typing is ignored while the program runs.
    if (running)
        return;
    typeAtCursor(event);
}

void MainWindow::typeAtCursor(QKeyEvent* event)
{
    QString text = event->text();
    // A control character gives no text, so keys such as Return and Insert are judged by key code
    // only.
    if (!text.isEmpty() && text[0].unicode() < 0x20)
        text.clear();
    Gitem* item = cursorItem();
    QWidget* focus = focusWidget();
    const bool inDock = focus && dock2 && (focus == dock2 || dock2->isAncestorOf(focus));
    // Keys go to the choice dock when it has focus, when there is no cursor item, or for Escape.
    if (inDock || !item || event->key() == Qt::Key_Escape) {
        if (dock2)
            dock2->keyPressEvent(event);
        return;
    }
    OperationCall* op = item->operation;
    PARHEADER* param = item->parameter;
    PARHEADER* holder = op ? op->ownerParameter : nullptr;
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const int key = event->key();
    const bool ctrlOnly = mods == Qt::ControlModifier;

    if (key == Qt::Key_Space) {
        // Ctrl+Space switches infix form on operations that allow it; plain Space moves right.
        if (ctrlOnly) {
            if (op && !isBlockEnd(op) && op->operation && (op->operation->flags & RY_OP_INFIX)) {
                op->infix ^= 1;
                ry_current_tree->touch();
                refreshView();
            }
        } else {
            slCursorMoveRight();
        }
        return;
    }
    // Return without Ctrl moves on: from a block end to its block's item, from an operation to the
    // statement after it, from a parameter to the statement after its own.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !ctrlOnly) {
        if (op && isBlockEnd(op))
            moveCursorTo(itemOf(op->block->item));
        else if (op)
            moveCursorTo(itemOf(statementContaining(op)->next->item));
        else if (param && statementOf(param))
            moveCursorTo(itemOf(statementOf(param)->next->item));
        return;
    }
    // Ctrl+Return edits what is at the cursor: a bound constant whose type converts to and from
    // text, in mode 3 when the place takes str and 2 otherwise, or a bound variable's name in mode
    // 1; on an operation it lists replacements in mode 5.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        VALCELL* record = param && !param->nested && !param->block ? param->value : nullptr;
        if (record && (isConstantCell(record) || isVariableCell(record))) {
            markEdited(item);
            if (isConstantCell(record) && record->type && record->type->to_text && record->type->from_text) {
                const char* shown = constantText(record);
                const QString value = programWord("MainWindow", shown ? shown : "");
                fillChoiceList(0);
                dock2->setChoiceText(value, acceptsType(param, ry_type(RY_T_STR)) ? 3 : 2);
            } else {
                fillChoiceList(0);
                dock2->setChoiceText(programWord("MainWindow", RyTree::variableName(record)), 1);
            }
            return;
        }
        if (op && !isBlockEnd(op)) {
            fillChoiceList(5);
            dock2->setChoiceText(QString(), 5);
            return;
        }
        // Anywhere else the text becomes a space, which trims to nothing below, so the key does
        // nothing.
        text = QStringLiteral(" ");
    }
    const bool insertKey = key == Qt::Key_Insert;
    // Insert adds an empty parameter when the place or the call's holder admits one.
    if (insertKey && (admitsFollower(param) || admitsFollower(holder))) {
        addEmptyParameter();
        return;
    }
    if (text.isEmpty())
        return;
    text = text.trimmed();
    if (text.isEmpty() && !insertKey)
        return;
    static const QString separators = QStringLiteral("`\";()[]{}, .:");
    const QChar last = text.isEmpty() ? QChar() : text.back();
    // Separators end input and are dropped, except the quote, "(" and "{", which open a string, a
    // call and a block, each only at a place that can take it.
    if (last == '"' && (!param || !acceptsType(param, ry_type(RY_T_STR)) || mustBeVariable(param)))
        return;
    if (last == '(' && !param)
        return;
    if (last == '{' && (!param || requiredType(param) != ry_type(RY_T_BLOCK)))
        return;
    if (!insertKey && !last.isNull() && last != '"' && last != '(' && last != '{' && separators.contains(last))
        return;

    // Typing on a bound or end parameter that admits a follower first adds a new parameter, so the
    // text binds there and not over the old value.
    const bool paramTakesFollower = param && (isBound(param) || isEndParameter(param)) && admitsFollower(param);
    if (paramTakesFollower || admitsFollower(holder)) {
        addEmptyParameter();
        if (insertKey)
            return;
        markEdited(cursorItem());
    } else if (op && !holder) {
        center->showArrow(op);
        fillChoiceList(0);
        dock2->setChoiceText(text, 0);
        return;
    } else if (holder) {
        markEdited(itemOf(holder->item));
    } else if (param && !isBound(param)) {
        markEdited(item);
    }
    // A quote opens the constant string list, "(" the operation list; other text goes to the dock
    // in mode 1 at a declaring operation and 2 otherwise.
    if (last == '"') {
        fillChoiceList(3);
        dock2->setChoiceText(QString(), 3);
    } else if (last == '(') {
        fillChoiceList(4);
        dock2->setChoiceText(QString(), 4);
    } else {
        Gitem* now = cursorItem();
        PARHEADER* at = now ? now->parameter : nullptr;
        fillChoiceList(0);
        dock2->setChoiceText(text, at && isDeclaring(at->owner) ? 1 : 2);
    }
}

// --- adding ---

void MainWindow::addEmptyParameter()
{
    Gitem* item = cursorItem();
    if (!item)
        return;
    // On a nested call the place is its holder parameter, so the new parameter goes after the
    // whole call.
    PARHEADER* place = item->operation && item->operation->ownerParameter ? item->operation->ownerParameter
                                                                          : item->parameter;
    if (!admitsFollower(place))
        return;
    // Inserting before the follower puts the new parameter right after the place.
    PARHEADER* added = addParameterBefore(followerOf(place));
    reportError();
    if (!added)
        return;
    refreshView();
    moveCursorTo(itemOf(added->item));
}

void MainWindow::slAddParameter()
{
    if (!running)
        addEmptyParameter();
}

void MainWindow::slAddOperation()
{
    if (running)
        return;
    // Mode 1 fills the general list for the cursor place, not the mode-specific ones.
    fillChoiceList(1);
    dock2->setChoiceText(QString(), 0);
}

// --- deleting ---

void MainWindow::slDelete()
{
    if (running || !ry_current_tree)
        return;
    RyTree* tree = ry_current_tree;
    // Without a selection only the cursor item is deleted.
    if (tree->selectionCount() == 0) {
        deleteCurrent();
        return;
    }
    std::vector<OperationCall*> selected;
    OperationCall* s = tree->cursorStatement();
    BLOCKHEADER* block = s ? s->block : nullptr;
    // Selected statements are collected from the cursor statement's block only.
    if (block)
        for (OperationCall* o = block->firstStatement; !isBlockEnd(o); o = o->next)
            if (o->selected)
                selected.push_back(o);
    tree->unselect();
    if (!selected.empty()) {
        // The cursor moves past the last selected statement before any is deleted, so it never
        // rests on a freed item.
        moveCursorTo(itemOf(selected.back()->next->item));
        for (OperationCall* o : selected) {
            deleteOperation(o);
            freeOperation(o);
        }
    }
    refreshView();
}

void MainWindow::deleteCurrent()
{
    Gitem* item = cursorItem();
    if (!item)
        return;
    if (OperationCall* op = item->operation) {
        if (PARHEADER* holder = op->ownerParameter) {
            // For a nested call the cursor leaves the call before its holder is unbound, then
            // lands on the holder.
            slCursorMoveLeft();
            moveCursorTo(nullptr);
            unbindParameter(holder);
            refreshView();
            moveCursorTo(itemOf(holder->item));
        } else if (!isBlockEnd(op)) {
            moveCursorTo(itemOf(op->next->item));
            deleteOperation(op);
            freeOperation(op);
            refreshView();
        }
        return;
    }
    PARHEADER* p = item->parameter;
    // A block item acts on the parameter that owns the block.
    if (!p && item->block && item->block->ownerParameter)
        p = item->block->ownerParameter;
    if (!p || isEndParameter(p))
        return;
    if (isBound(p)) {
        OperationCall* o = p->owner;
        PARHEADER* target = p;
        Gitem* then = nullptr;
        // In an element call the index parameter (index 1) is unbound on its own and the cursor
        // returns to it; the other parameter unbinds the whole element from its holder.
        if (o->kind == RY_KIND_ELEMENT && o->ownerParameter) {
            if (p->index == 1) {
                then = itemOf(p->item);
            } else {
                target = o->ownerParameter;
                then = nullptr;
            }
        }
        // Unbinding a variable in a declaring operation also unbinds a call or constant in the
        // parameter after it.
        if (target == p && isDeclaring(o) && p->next != &o->endParameter &&
            (p->next->nested || (p->next->value && isConstantCell(p->next->value))))
            unbindParameter(p->next);
        // A cell that is being unbound is dropped from the watches.
        if (target->value && !target->nested && dock1)
            dock1->removeWatch(target->value);
        if (target != p)
            moveCursorTo(itemOf(target->item));
        unbindParameter(target);
        reportError();
        refreshView();
        if (target != p)
            moveCursorTo(itemOf(target->item));
        else if (then)
            moveCursorTo(itemOf(p->item));
        return;
    }
    // An unbound parameter is deleted when allowed; the cursor moves to the next one first and
    // returns with a message if the deletion fails.
    if (!canDeleteParameter(p))
        return;
    PARHEADER* next = p->next;
    moveCursorTo(itemOf(next->item));
    if (deleteParameter(p)) {
        freeParameter(p);
    } else {
        moveCursorTo(itemOf(p->item));
        showTimedMessage(tr("Удаление привязанного параметра невозможно."));
    }
    refreshView();
    reportError();
}

// --- selection, copy and paste ---

namespace {

// Copies the cursor item into the tree's cursor fields; each tree operation below reads its
// position from them.
void setTreePosition(RyTree* tree, Gitem* item)
{
    tree->cursorBlock = item ? item->block : nullptr;
    tree->cursorOperation = item ? item->operation : nullptr;
    tree->cursorParameter = item ? item->parameter : nullptr;
}

} // namespace

void MainWindow::slSelect(bool down)
{
    RyTree* tree = ry_current_tree;
    if (!tree || !cursorItem())
        return;
    setTreePosition(tree, cursorItem());
    // The cursor follows the end of the selection; showSelection runs after the redraw.
    OperationCall* end = down ? tree->selectNext() : tree->selectPrevious();
    if (end)
        moveCursorTo(itemOf(end->item));
    refreshView();
    center->showSelection();
}

void MainWindow::slUnSelect()
{
    RyTree* tree = ry_current_tree;
    if (!tree || tree->selectionCount() == 0)
        return;
    setTreePosition(tree, cursorItem());
    tree->unselect();
    refreshView();
}

void MainWindow::slCopy()
{
    RyTree* tree = ry_current_tree;
    if (running || !tree)
        return;
    setTreePosition(tree, cursorItem());
    if (!tree->copy()) {
        // A failed copy with no code set is reported as nothing to copy; the code is cleared
        // afterwards.
        if (ry_state.error_code == 0)
            ry_state.error_code = RY_DBG_NOTHING_HERE;
        reportError();
        ry_state.error_code = 0;
    }
}

void MainWindow::slPaste()
{
    RyTree* tree = ry_current_tree;
    if (running || !tree)
        return;
    slUnSelect();
    Gitem* item = cursorItem();
    if (!item)
        return;
    setTreePosition(tree, item);
    PARHEADER* p = item->parameter;
    const bool onHeldOperation = item->operation && item->operation->ownerParameter;
    const bool onRecord = p && !p->nested && !p->block && p->value;
    // On a nested call, a bound value or the end parameter the paste goes into a new empty
    // parameter; if none was added the cursor stays and nothing is pasted.
    if (onHeldOperation || onRecord || (p && isEndParameter(p))) {
        addEmptyParameter();
        Gitem* now = cursorItem();
        if (!now || !now->parameter || now == item)
            return;
        setTreePosition(tree, now);
    }
    ry_state.error_code = 0;
    const bool changed = tree->paste();
    if (changed)
        refreshView();
    reportError();
    ry_state.error_code = 0;
}

void MainWindow::slCut()
{
    if (running)
        return;
    slCopy();
    slDelete();
}

// --- blocks and unbound parameters ---

void MainWindow::slHideBlock()
{
    Gitem* item = cursorItem();
    BLOCKHEADER* block = item ? item->block : nullptr;
    if (!block)
        return;
    OperationCall* paused = session->pausedOperation();
    // A block holding the paused operation is not collapsed: the cursor goes to that operation and
    // an error is shown.
    if (paused && blockEncloses(block, paused)) {
        moveCursorTo(itemOf(paused->item));
        ry_state.error_code = RY_DBG_OTHER;
        reportError();
        ry_state.error_code = 0;
        return;
    }
    block->hidden ^= 1;
    // The flag on the owner parameter's cell follows the hidden state.
    if (block->ownerParameter && block->ownerParameter->value) {
        if (block->hidden)
            block->ownerParameter->value->flags |= RY_CELL_HIDDEN_BLOCK;
        else
            block->ownerParameter->value->flags &= ~RY_CELL_HIDDEN_BLOCK;
    }
    refreshView();
}

void MainWindow::slFirstUnbound()
{
    // The search goes forward from the first statement.
    slCursorMoveHome();
    slFindUnbound(false);
}

void MainWindow::slFindUnbound(bool backwards)
{
    Gitem* item = cursorItem();
    PARHEADER* found = nullptr;
    // unboundCount is kept by refreshView; at zero no search is made.
    if (unboundCount != 0 && item) {
        PARHEADER* start = nullptr;
        bool fromRecord = true;
        if (item->block)
            start = item->block->firstStatement->firstParameter;
        else if (item->operation)
            start = item->operation->firstParameter;
        else {
            start = item->parameter;
            fromRecord = false;
        }
        // From a block or operation, an unbound first parameter is taken when searching forward;
        // from a parameter the search always moves off it.
        if (start && fromRecord && !backwards && !isEndParameter(start) && !isBound(start))
            found = start;
        else if (start)
            found = findUnbound(start, backwards);
    }
    if (!found) {
        appendMessage(tr("Далее нет не привязанных параметров\n"));
        return;
    }
    // Collapsed blocks around the found parameter are opened and redrawn before the cursor moves
    // there.
    if (OperationCall* s = statementOf(found); s && unhideBlocksAround(s))
        refreshView();
    moveCursorTo(itemOf(found->item));
}

// --- a new cursor item ---

void MainWindow::slSetHasCursorItem(Gitem* item)
{
    // Watches are refreshed on every change of cursor item, even to none.
    refreshWatches();
    if (!item)
        return;
    OperationCall* op = item->operation;
    PARHEADER* place = nullptr;
    // For a nested call the info is shown for the call and then again with its holder as the
    // place; a statement shows only its own info.
    if (op) {
        fillChoiceList(0);
        showOperationInfo(op, item->parameter);
        if (!op->ownerParameter)
            return;
        place = op->ownerParameter;
    } else {
        place = item->parameter;
        if (!place)
            return;
    }
    if (place->item) {
        itemOf(place->item)->inEdit = 0;
        itemOf(place->item)->update();
    }
    // An unbound parameter gets the full list; a bound one gets mode 2, which leaves it empty.
    if (!item->parameter || !isBound(item->parameter))
        fillChoiceList(0);
    else if (!isEndParameter(place))
        fillChoiceList(2);
    showOperationInfo(op, place);
}

void MainWindow::slNull() {}

// --- the item menu ---

void MainWindow::showItemMenu(int kind)
{
    if (!itemMenu)
        return;
    // Rebuilt on each call; clear removes the menu's actions with their connections.
    itemMenu->clear();
    Gitem* item = cursorItem();
    // Each entry's action is connected to its slot when added.
    auto add = [this](const char* text, void (MainWindow::*slot)()) {
        connect(itemMenu->addAction(tr(text)), &QAction::triggered, this, slot);
    };
    auto addBelow = [&] {
        PARHEADER* place = item && item->operation && item->operation->ownerParameter
                               ? item->operation->ownerParameter
                               : (item ? item->parameter : nullptr);
        if (!running && admitsFollower(place))
            add("Вставить пустой параметр", &MainWindow::slAddParameter);
    };
    auto editGroup = [&] {
        add("Копировать", &MainWindow::slCopy);
        add("Вставить", &MainWindow::slPaste);
        add("Вырезать", &MainWindow::slCut);
        add("Удалить", &MainWindow::slDelete);
    };
    // Editing entries appear only while stopped; run entries and watch are always offered.
    const bool edit = !running;
    switch (kind) {
    case 0:
        if (edit)
            add("Вставить", &MainWindow::slPaste);
        break;
    case 1:
        if (edit) {
            editGroup();
            itemMenu->addSeparator();
        }
        add("Точка останова", &MainWindow::slBreakpoint);
        add("Выполнить до этой операции", &MainWindow::slRunHere);
        break;
    case 2:
        if (edit) {
            addBelow();
            if (item && item->parameter && isDeclaring(item->parameter->owner))
                add("Переименовать", &MainWindow::slNull);
            itemMenu->addSeparator();
            editGroup();
            itemMenu->addSeparator();
        }
        add("Просмотр", &MainWindow::slWatch);
        break;
    case 3:
        if (edit) {
            addBelow();
            add("Редактировать", &MainWindow::slNull);
            itemMenu->addSeparator();
            editGroup();
        }
        break;
    case 4:
        if (edit) {
            addBelow();
            editGroup();
            itemMenu->addSeparator();
        }
        if (item && item->block && item->block->ownerParameter)
            add(item->block->hidden ? "Развернуть блок" : "Свернуть блок", &MainWindow::slHideBlock);
        break;
    case 5:
        if (edit) {
            addBelow();
            itemMenu->addSeparator();
            add("Вставить", &MainWindow::slPaste);
        }
        break;
    case 6:
        if (edit) {
            addBelow();
            itemMenu->addSeparator();
            add("Вставить", &MainWindow::slPaste);
            if (item && item->parameter && canDeleteParameter(item->parameter))
                add("Удалить", &MainWindow::slDelete);
        }
        break;
    default:
        break;
    }
    // An empty menu is not shown.
    if (!itemMenu->isEmpty())
        itemMenu->popup(QCursor::pos());
}

// --- the form's editing actions ---

void MainWindow::connectEditing()
{
    // Each form action is connected to its slot.
    auto join = [this](QAction* a, auto slot) { connect(a, &QAction::triggered, this, slot); };
    join(ui->action_cursorLeft, &MainWindow::slCursorMoveLeft);
    join(ui->action_cursorRight, &MainWindow::slCursorMoveRight);
    join(ui->action_cursorHome, &MainWindow::slCursorMoveHome);
    join(ui->action_cursorEnd, &MainWindow::slCursorMoveEnd);
    join(ui->action_delete, &MainWindow::slDelete);
    join(ui->action_delete_2, &MainWindow::slDelete);
    join(ui->action_hideunhide, &MainWindow::slHideBlock);
    join(ui->action_copy_2, &MainWindow::slCopy);
    join(ui->action_cut_2, &MainWindow::slCut);
    join(ui->action_paste_2, &MainWindow::slPaste);
    join(ui->action_addPar, &MainWindow::slAddParameter);
    join(ui->action_addOperation, &MainWindow::slAddOperation);
    // session must exist before this runs.
    connect(session, &DebugSession::unboundRefused, this, &MainWindow::slFirstUnbound);
    connect(session, &DebugSession::refreshWatches, this, &MainWindow::refreshWatches);
    connect(session, &DebugSession::runningChanged, this, &MainWindow::refreshWatches);
    // a resumed program runs freely: the watches keep their values, read-only
    connect(session, &DebugSession::stepActionsEnabled, this, [this](bool on) {
        if (!on)
            refreshWatches();
    });
}
