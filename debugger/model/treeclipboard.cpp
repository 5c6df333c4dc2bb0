// The private clipboard: copies of parameters, operations, statement runs
// and blocks, pasted back with the same checks as any edit; the selection.
#include <cstring>

#include "treeedit.h"
#include "treerecords.h"

namespace {

// Errors go to the engine's error slot, where loadFailed and other readers find them.
void setError(int code)
{
    ry_state.error_code = code;
}

// A copy holds only the entry, infix form and kind, plus the copy mark that resultType checks;
// parameters are added by the caller.
OperationCall* copyRecord(OperationCall* o)
{
    auto* c = new OperationCall;
    c->copy = 1;
    c->operation = o->operation;
    c->infix = o->infix;
    c->kind = o->kind;
    return c;
}

// Copies are torn down like other calls: contents deleted first, then the record freed.
void freeCopy(OperationCall* o)
{
    deleteOperation(o);
    freeOperation(o);
}

} // namespace

// --- copy ---

PARHEADER* copyParameter(PARHEADER* p, OperationCall* into)
{
    // With a target call the copy is appended to it; with none it is a loose record, as the
    // clipboard holds.
    PARHEADER* c = into ? appendParameter(into) : new PARHEADER;
    // Only one of block, nested call and value is copied, in that order of precedence; a parameter
    // with none stays empty.
    if (p->block) {
        BLOCKHEADER* b = copyBlock(p->block);
        if (!b)
            return nullptr;
        b->ownerParameter = c;
        c->block = b;
    } else if (p->nested) {
        OperationCall* n = copyNestedOperation(p->nested);
        if (!n)
            return nullptr;
        n->ownerParameter = c;
        c->nested = n;
    } else if (p->value) {
        VALCELL* cell = duplicateCell(p);
        if (!cell)
            return nullptr;
        // The scan covers only parameters already copied into the same call and compares names up
        // to RY_NAME_SLOT bytes.
        if (into && !isConstantCell(cell)) {
            // uses of one variable inside one copied operation share one private cell
            for (PARHEADER* q = into->firstParameter; q != c; q = q->next)
                if (q->value && !isConstantCell(q->value) &&
                    std::strncmp(cellName(q->value), cellName(cell), RY_NAME_SLOT) == 0) {
                    // The fresh duplicate is dropped, the earlier cell reused, and its use word
                    // raised by one for the added use.
                    std::free(cell->value.p);
                    delete cell;
                    cell = q->value;
                    ++ry_current_tree->cellWord(cell);
                    break;
                }
        }
        c->value = cell;
    }
    return c;
}

bool copyParameters(OperationCall* from, OperationCall* to)
{
    // Checks are off during the copy; the loop stops at the first failure, leaving parameters
    // already copied in the target.
    ry_current_tree->enterUnguarded();
    bool ok = true;
    for (PARHEADER* p = from->firstParameter; ok && p != &from->endParameter; p = p->next)
        ok = copyParameter(p, to) != nullptr;
    ry_current_tree->leaveUnguarded();
    return ok;
}

OperationCall* copyNestedOperation(OperationCall* o)
{
    OperationCall* c = copyRecord(o);
    if (!copyParameters(o, c)) {
        freeCopy(c);
        return nullptr;
    }
    return c;
}

OperationCall* copyOperation(OperationCall* o)
{
    return copyNestedOperation(o);
}

OperationCall* copyStatementInto(OperationCall* s, BLOCKHEADER* b)
{
    OperationCall* c = copyOperation(s);
    if (c)
        linkStatementBefore(c, &b->endRecord);
    return c;
}

BLOCKHEADER* copyBlock(BLOCKHEADER* b)
{
    auto* c = new BLOCKHEADER;
    c->depth = b->depth;
    // Each statement up to the end record is copied; on a failure the partial block is deleted and
    // freed and null returned.
    for (OperationCall* s = b->firstStatement; !isBlockEnd(s); s = s->next)
        if (!copyStatementInto(s, c)) {
            deleteBlock(c);
            freeBlock(c);
            return nullptr;
        }
    return c;
}

// Walks back count − 1 statements from the cursor, then copies forward while statements stay
// selected. Example: after two selectNext calls, count 2 starts one statement before the cursor; a
// negative count starts at the cursor.
BLOCKHEADER* copySelection(BLOCKHEADER* b, OperationCall* cursor, int32_t count)
{
    auto* c = new BLOCKHEADER;
    c->depth = b->depth;
    OperationCall* s = cursor;
    for (int32_t i = 1; i < count && s->previous; ++i)
        s = s->previous;
    for (; s && !isBlockEnd(s) && s->selected; s = s->next)
        if (!copyStatementInto(s, c)) {
            deleteBlock(c);
            freeBlock(c);
            return nullptr;
        }
    return c;
}

bool RyTree::copy()
{
    // The old clipboard is emptied first, so a failed copy leaves it empty.
    clearClipboard();
    if (cursorParameter && !isEndParameter(cursorParameter)) {
        PARHEADER* p = cursorParameter;
        // The array operand of an element access copies the whole access, and the cursor moves
        // onto that call.
        if (p->owner && p->owner->kind == RY_KIND_ELEMENT && p->index == 0) {
            cursorOperation = p->owner;
            cursorParameter = nullptr;
            clipboardOperation = copyOperation(cursorOperation);
            return clipboardOperation != nullptr;
        }
        clipboardParameter = copyParameter(p, nullptr);
        return clipboardParameter != nullptr;
    }
    if (cursorOperation && !isBlockEnd(cursorOperation)) {
        // A nonzero selection copies the selected run as a block; otherwise the one statement.
        if (selection && cursorOperation->block)
            clipboardBlock = copySelection(cursorOperation->block, cursorOperation, selection);
        else
            clipboardOperation = copyOperation(cursorOperation);
        return clipboardBlock || clipboardOperation;
    }
    if (cursorBlock) {
        clipboardBlock = copyBlock(cursorBlock);
        return clipboardBlock != nullptr;
    }
    return false;
}

void RyTree::clearClipboard()
{
    // Freed with checks off; all three slots are nulled afterwards whatever they held.
    enterUnguarded();
    if (clipboardBlock) {
        deleteBlock(clipboardBlock);
        freeBlock(clipboardBlock);
    }
    if (clipboardOperation)
        freeCopy(clipboardOperation);
    if (clipboardParameter) {
        unbindParameter(clipboardParameter);
        freeParameter(clipboardParameter);
    }
    leaveUnguarded();
    clipboardBlock = nullptr;
    clipboardOperation = nullptr;
    clipboardParameter = nullptr;
}

// --- paste ---

bool RyTree::paste()
{
    // A non-end parameter cursor wins; otherwise a statement with a block is pasted before. Blocks
    // and operations go only into an empty parameter that need not be a variable; a loose
    // parameter goes into any empty one.
    PARHEADER* p = cursorParameter && !isEndParameter(cursorParameter) ? cursorParameter : nullptr;
    OperationCall* s = !p && cursorOperation && cursorOperation->block ? cursorOperation : nullptr;
    bool emptyTarget = p && !p->value && !p->nested && !p->block;
    bool anyTarget = emptyTarget && !mustBeVariable(p);
    if (clipboardBlock && (s || anyTarget))
        return s ? pasteStatements(clipboardBlock, s) : pasteBlock(clipboardBlock, p);
    if (clipboardOperation && (s || anyTarget))
        return (s ? pasteStatementBefore(clipboardOperation, s) : pasteNestedOperation(clipboardOperation, p)) !=
               nullptr;
    if (clipboardParameter && emptyTarget)
        return pasteParameter(p, clipboardParameter);
    // Any other case, an empty clipboard included, reports RY_DBG_NOTHING_HERE.
    setError(RY_DBG_NOTHING_HERE);
    return false;
}

OperationCall* pasteStatementBefore(OperationCall* c, OperationCall* s)
{
    // Element access, entry-less calls and value operations without RY_OP_DROPPABLE are refused as
    // statements, each with its own error code, before anything is inserted.
    if (c->kind == RY_KIND_ELEMENT || !c->operation) {
        setError(41);
        return nullptr;
    }
    if ((c->operation->flags & RY_OP_VALUE) && !(c->operation->flags & RY_OP_DROPPABLE)) {
        setError(29);
        return nullptr;
    }
    // The statement is linked first and its parameters pasted after; a failure deletes and frees
    // it again.
    OperationCall* n = insertStatementBefore(s, c->operation, false);
    n->infix = c->infix;
    if (!pasteParameters(c, n)) {
        deleteOperation(n);
        freeOperation(n);
        return nullptr;
    }
    return n;
}

bool pasteStatements(BLOCKHEADER* copy, OperationCall* s)
{
    // Each statement goes before the same target, so order is kept; the first failure stops the
    // run and leaves earlier ones in place.
    for (OperationCall* c = copy->firstStatement; !isBlockEnd(c); c = c->next)
        if (!pasteStatementBefore(c, s))
            return false;
    return true;
}

OperationCall* pasteNestedOperation(OperationCall* c, PARHEADER* p)
{
    // Needs an element access or a value operation, and the parameter must accept the copy's
    // result type.
    bool access = c->kind == RY_KIND_ELEMENT;
    if (!access && (!c->operation || !(c->operation->flags & RY_OP_VALUE))) {
        setError(30);
        return nullptr;
    }
    if (!acceptsType(p, resultType(c))) {
        setError(28);
        return nullptr;
    }
    auto* n = new OperationCall;
    if (access) {
        makeArrayElement(n, nullptr, p);
    } else {
        n->operation = c->operation;
        n->ownerParameter = p;
        p->nested = n;
    }
    n->infix = c->infix;
    if (!pasteParameters(c, n)) {
        deleteOperation(n);
        freeOperation(n);
        // The parameter is cleared too, so it reads as empty again.
        p->nested = nullptr;
        return nullptr;
    }
    ry_current_tree->touch();
    return n;
}

bool pasteParameters(OperationCall* c, OperationCall* n)
{
    ry_current_tree->enterUnguarded();
    bool ok = true;
    // Each copied parameter is pasted into a fresh parameter appended to n, with checks off; the
    // first failure stops the loop.
    for (PARHEADER* q = c->firstParameter; ok && q != &c->endParameter; q = q->next)
        ok = pasteParameter(appendParameter(n), q);
    ry_current_tree->leaveUnguarded();
    return ok;
}

bool pasteBlock(BLOCKHEADER* copy, PARHEADER* p)
{
    if (isEndParameter(p))
        return false;
    // The parameter must accept RY_T_BLOCK; a new block constant is bound there, and a failed
    // statement paste unbinds it again.
    if (!acceptsType(p, ry_type(RY_T_BLOCK))) {
        setError(63);
        return false;
    }
    if (!bindConstant(p, nullptr, ry_type(RY_T_BLOCK)) || !p->block)
        return false;
    if (!pasteStatements(copy, &p->block->endRecord)) {
        unbindParameter(p);
        return false;
    }
    return true;
}

bool pasteParameter(PARHEADER* p, PARHEADER* c)
{
    // Several refusals below set an error code yet return true; only the error slot tells them
    // from success.
    setError(0);
    if (isEndParameter(p) || p->value || p->nested || p->block) {
        setError(RY_DBG_NOTHING_HERE);
        return false;
    }
    if (c->nested)
        return pasteNestedOperation(c->nested, p) != nullptr;
    if (c->block)
        return pasteBlock(c->block, p);
    VALCELL* cell = c->value;
    // A copied parameter without a value pastes as nothing and succeeds.
    if (!cell)
        return true;
    if (isConstantCell(cell)) {
        if (acceptsType(p, cell->type))
            return bindConstant(p, cell, cell->type) != nullptr;
        setError(15);
        return true;
    }
    // Variables are matched by name. A same-typed match outside a declaration is reused after the
    // type check and the array check: array cells need a mode other than 0, plain cells a mode
    // other than 2.
    const char* name = cellName(cell);
    VALCELL* found = findVariableByName(p, name, true);
    bool declaration = p->owner->kind == RY_KIND_DECLARATION;
    bool elementInDeclaration = p->owner->kind == RY_KIND_ELEMENT && p->owner->ownerParameter &&
                                p->owner->ownerParameter->owner->kind == RY_KIND_DECLARATION;
    if (found && !declaration && found->type == cell->type) {
        if (!acceptsType(p, found->type)) {
            setError(17);
            return true;
        }
        bool array = found->flags & RY_CELL_ARRAY;
        int mode = arrayMode(p);
        if (array && mode == 0) {
            setError(41);
            return true;
        }
        if (!array && mode == 2) {
            setError(42);
            return true;
        }
        p->value = found;
        ry_current_tree->touch();
        return true;
    }
    // With no match, a variable is made only in a declaration or an element inside one, and only
    // when the second lookup finds no such name: newVariable for the element, declareVariable for
    // the declaration.
    if (!found) {
        if (!declaration && !elementInDeclaration) {
            setError(16);
            return true;
        }
        if (!findVariableByName(p, name, false)) {
            if (elementInDeclaration) {
                VALCELL* v = newVariable(name, cell->type, true);
                if (v)
                    p->value = v;
                return v != nullptr;
            }
            return declareVariable(p, name, false) != nullptr;
        }
    }
    // A match of another type, any match in a declaration, or a name the second lookup finds ends
    // here with an error but a true result.
    setError(7);
    return true;
}

// --- selection ---

OperationCall* RyTree::cursorStatement()
{
    // Tries the cursor parameter, operation and block in that order and climbs to the top-level
    // call; null when nothing is under the cursor.
    if (cursorParameter)
        return statementOf(cursorParameter);
    if (cursorOperation) {
        OperationCall* o = cursorOperation;
        while (o->ownerParameter)
            o = o->ownerParameter->owner;
        return o;
    }
    if (cursorBlock && cursorBlock->ownerParameter)
        return statementOf(cursorBlock->ownerParameter);
    return nullptr;
}

namespace {

// A statement cursor clears the block and parameter cursors.
void moveCursor(RyTree& t, OperationCall* s)
{
    t.cursorOperation = s;
    t.cursorBlock = nullptr;
    t.cursorParameter = nullptr;
}

} // namespace

// A positive selection grows forward, a negative one backward. Moving forward while negative
// deselects the cursor statement; otherwise the next one joins. Example: at -2, selectNext
// deselects the cursor and leaves -1.
OperationCall* RyTree::selectNext()
{
    OperationCall* s = cursorStatement();
    // Nothing moves onto or past a block's end record.
    if (!s || isBlockEnd(s) || !s->next || isBlockEnd(s->next))
        return nullptr;
    if (selection < 0)
        s->selected = 0;
    else
        s->next->selected = 1;
    ++selection;
    moveCursor(*this, s->next);
    return s->next;
}

OperationCall* RyTree::selectPrevious()
{
    OperationCall* s = cursorStatement();
    if (!s || !s->previous)
        return nullptr;
    // Mirror of selectNext: at zero or below the previous statement joins, while positive the
    // cursor statement is deselected.
    if (selection <= 0)
        s->previous->selected = 1;
    else
        s->selected = 0;
    --selection;
    moveCursor(*this, s->previous);
    return s->previous;
}

OperationCall* RyTree::unselect()
{
    if (selection == 0)
        return nullptr;
    // Deselects |selection| statements from the cursor toward where the run began, backward for a
    // positive count and forward for a negative one, and returns the last one reached.
    OperationCall* s = cursorStatement();
    OperationCall* reached = s;
    int32_t n = selection < 0 ? -selection : selection;
    for (int32_t i = 0; i < n && s; ++i) {
        s->selected = 0;
        reached = s;
        s = selection < 0 ? s->next : s->previous;
    }
    selection = 0;
    return reached;
}
