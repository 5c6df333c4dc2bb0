// Candidate lists, structure edits, variables, constants and searches.
#include "treeedit.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "ry/text.h"
#include "treerecords.h"

namespace {

// Edits the program tree for the debugger: it lists what may fill a parameter, adds and removes
// parameters, statements, nested operations and array accesses, creates variables and constants,
// and searches for variables and empty parameters. Almost every edit ends with touchTree, so the
// current tree is told of each change. Shared constants keep a use count in the tree's cell words,
// which bindConstant raises and unbindParameter lowers, deleting the constant at zero. Cells
// outside the constant and variable pools, such as those duplicateCell makes, are private, and
// unbindParameter frees them directly instead of touching the pools.
void setError(int code)
{
    ry_state.error_code = code;
}

// Does nothing when no tree is current, so records that are not attached to a tree can still be
// edited.
void touchTree()
{
    if (ry_current_tree)
        ry_current_tree->touch();
}

// The pools are contiguous arrays of records bounded by begin and end; these view those bounds as
// typed pointers.
template <typename T>
T* poolBegin(const ARRAY& a)
{
    return reinterpret_cast<T*>(a.begin);
}

template <typename T>
T* poolEnd(const ARRAY& a)
{
    return reinterpret_cast<T*>(a.end);
}

// Value operations that cannot be dropped; only these are kept out of the statement list.
bool hasValueFlags(const FUNCDESC* e)
{
    return (e->flags & RY_OP_VALUE) && !(e->flags & RY_OP_DROPPABLE);
}

// The variable a declaration's parameter declares (an array's through its access).
VALCELL* declaredBy(PARHEADER* p)
{
    if (p->nested && p->nested->kind == RY_KIND_ELEMENT) {
        PARHEADER* array = p->nested->firstParameter;
        return array != &p->nested->endParameter ? array->value : nullptr;
    }
    if (p->nested || !p->value || isConstantCell(p->value) || isResultCell(p->value))
        return nullptr;
    return p->value;
}

// The statement holding a block constant, or null for the main block.
OperationCall* holderOf(BLOCKHEADER* b)
{
    return b && b->ownerParameter ? statementOf(b->ownerParameter) : nullptr;
}

// Visits S, then the statements before it, then outwards through the blocks holding them.
void walkOutwards(OperationCall* s, bool includeFirst, const std::function<bool(OperationCall*)>& visit)
{
    OperationCall* o = includeFirst ? s : (s ? s->previous : nullptr);
    BLOCKHEADER* b = s ? s->block : nullptr;
    for (;;) {
        for (; o; o = o->previous)
            if (visit(o))
                return;
        OperationCall* holder = holderOf(b);
        if (!holder)
            return;
        b = holder->block;
        o = holder->previous;
    }
}

void forEachNested(OperationCall* o, const std::function<void(OperationCall*)>& visit);

void forEachInBlock(BLOCKHEADER* b, const std::function<void(OperationCall*)>& visit)
{
    for (OperationCall* s = b->firstStatement; !isBlockEnd(s); s = s->next)
        forEachNested(s, visit);
}

// The operation, then everything nested in it, in document order.
void forEachNested(OperationCall* o, const std::function<void(OperationCall*)>& visit)
{
    visit(o);
    for (PARHEADER* p = o->firstParameter; p != &o->endParameter; p = p->next) {
        if (p->nested)
            forEachNested(p->nested, visit);
        if (p->block)
            forEachInBlock(p->block, visit);
    }
}

// Clears every reference to a variable in the statements after `after`.
void clearReferencesAfter(OperationCall* after, VALCELL* cell)
{
    // Only the statements after `after` in its own block, and everything nested in them, are
    // cleared; earlier statements keep their references. An element access on the cell is unbound
    // whole, which deletes the access and its index.
    if (!after || !after->block)
        return;
    std::function<void(OperationCall*)> clear = [&](OperationCall* o) {
        for (PARHEADER* p = o->firstParameter; p != &o->endParameter; p = p->next) {
            if (p->nested && p->nested->kind == RY_KIND_ELEMENT && p->nested->firstParameter->value == cell) {
                unbindParameter(p);
                continue;
            }
            if (!p->nested && p->value == cell)
                p->value = nullptr;
            if (p->nested)
                clear(p->nested);
            if (p->block)
                for (OperationCall* s = p->block->firstStatement; !isBlockEnd(s); s = s->next)
                    clear(s);
        }
    };
    for (OperationCall* s = after->next; s && !isBlockEnd(s); s = s->next)
        clear(s);
}

// True for a declaration's own parameters and for those of an array access written in a
// declaration.
bool inDeclaration(PARHEADER* p)
{
    OperationCall* o = p->owner;
    if (o->kind == RY_KIND_DECLARATION)
        return true;
    return o->kind == RY_KIND_ELEMENT && o->ownerParameter && o->ownerParameter->owner->kind == RY_KIND_DECLARATION;
}

// Slot 0 is skipped because generate keeps the main block's cell there; a free cell is reused
// before the pool grows, and null means the pool is full.
VALCELL* takeConstantCell()
{
    ARRAY& k = ry_state.constants;
    for (auto* c = poolBegin<VALCELL>(k) + 1; c < poolEnd<VALCELL>(k); ++c)
        if (c->flags & RY_CELL_FREE)
            return c;
    if (k.end + sizeof(VALCELL) > k.limit)
        return nullptr;
    auto* c = poolEnd<VALCELL>(k);
    *c = VALCELL{};
    c->flags = RY_CELL_FREE;
    k.end += sizeof(VALCELL);
    return c;
}

// A free cell of the type holding its initial value; destroyed with dropTemporary.
bool makeTemporary(VALCELL& cell, TYPDESC* type)
{
    cell = VALCELL{};
    cell.type = type;
    cell.flags = RY_CELL_FREE;
    VALCELL* p = &cell;
    if (!type->create || !type->create(nullptr, &p, 1))
        return false;
    cell.type = type;
    cell.flags &= uint8_t(~RY_CELL_FREE);
    return true;
}

void dropTemporary(VALCELL& cell)
{
    VALCELL* p = &cell;
    if (cell.type && cell.type->destroy && !(cell.flags & RY_CELL_FREE))
        cell.type->destroy(nullptr, &p, 1);
}

} // namespace

// --- candidate lists ---

std::vector<FUNCDESC*> listStatementOperations()
{
    // Every operation except non-droppable value operations, so value operations flagged droppable
    // may also stand as statements.
    std::vector<FUNCDESC*> list;
    for (auto* e = poolBegin<FUNCDESC>(ry_state.operation_table); e < poolEnd<FUNCDESC>(ry_state.operation_table); ++e)
        if (!hasValueFlags(e))
            list.push_back(e);
    return list;
}

// Only value operations; one with a return type must be accepted by the parameter, and one without
// fits any parameter whose class is not RY_CLASS_NONE.
std::vector<FUNCDESC*> listOperations(PARHEADER* p)
{
    std::vector<FUNCDESC*> list;
    int cls = parameterClass(p);
    for (auto* e = poolBegin<FUNCDESC>(ry_state.operation_table); e < poolEnd<FUNCDESC>(ry_state.operation_table); ++e) {
        if (!(e->flags & RY_OP_VALUE))
            continue;
        if (e->return_type.type ? acceptsType(p, e->return_type.type) : cls != RY_CLASS_NONE)
            list.push_back(e);
    }
    return list;
}

// Always includes the operation itself, at its place in the table.
std::vector<FUNCDESC*> listReplacementOperations(OperationCall* o)
{
    std::vector<FUNCDESC*> list;
    FUNCDESC* own = o->operation;
    if (!own)
        return list;
    int k = ry_param_count_kind(own);
    uint32_t n = ry_pardesc_count(own);
    for (auto* e = poolBegin<FUNCDESC>(ry_state.operation_table); e < poolEnd<FUNCDESC>(ry_state.operation_table); ++e) {
        if (e == own) {
            list.push_back(e);
            continue;
        }
        // Candidates need the same parameter count kind and minimum, and also the same maximum
        // when the kind is 6; value operations must also return the same type.
        if (ry_param_count_kind(e) != k || e->minimum != own->minimum || (k == 6 && e->maximum != own->maximum))
            continue;
        if ((e->flags & RY_OP_VALUE) && e->return_type.type != own->return_type.type)
            continue;
        // Descriptors are compared pairwise over the current operation's count: type, variable
        // flag, array bits and list length. A candidate with some but fewer descriptors fails; one
        // with no descriptor array passes, as does any candidate when the current operation has
        // none.
        bool same = true;
        if (e->parameters && own->parameters && ry_pardesc_count(e) >= n)
            for (uint32_t j = 0; j < n && same; ++j) {
                const PARDESC& a = e->parameters[j];
                const PARDESC& b = own->parameters[j];
                same = a.type.type == b.type.type && (a.flags & RY_PAR_VARIABLE) == (b.flags & RY_PAR_VARIABLE) &&
                       (a.flags & RY_PAR_ARRAY_MASK) == (b.flags & RY_PAR_ARRAY_MASK) &&
                       ry_pardesc_list_length(a) == ry_pardesc_list_length(b);
            }
        else if (n && own->parameters)
            same = !e->parameters;
        if (same)
            list.push_back(e);
    }
    return list;
}

std::vector<TYPDESC*> listTypes(PARHEADER* p)
{
    std::vector<TYPDESC*> list;
    const ARRAY& t = ry_state.type_table;
    // Entries are stepped by the table's element size rather than by sizeof(TYPDESC).
    for (char* c = t.begin; c < t.end; c += t.elsize)
        if (acceptsType(p, reinterpret_cast<TYPDESC*>(c)))
            list.push_back(reinterpret_cast<TYPDESC*>(c));
    return list;
}

std::vector<VALCELL*> listConstants(PARHEADER* p)
{
    std::vector<VALCELL*> list;
    // Parameters of class RY_CLASS_NONE take no constants or literals.
    if (parameterClass(p) == RY_CLASS_NONE)
        return list;
    ARRAY& k = ry_state.constants;
    // block constants belong to the parameter holding them: never offered for sharing
    for (auto* c = poolBegin<VALCELL>(k); c < poolEnd<VALCELL>(k); ++c)
        if (!(c->flags & (RY_CELL_FREE | RY_CELL_BLOCK)) && c->type && acceptsType(p, c->type))
            list.push_back(c);
    return list;
}

std::vector<LITDESC*> listLiterals(PARHEADER* p)
{
    std::vector<LITDESC*> list;
    if (parameterClass(p) == RY_CLASS_NONE)
        return list;
    for (auto* l = poolBegin<LITDESC>(ry_state.literal_table); l < poolEnd<LITDESC>(ry_state.literal_table); ++l)
        if (l->type && acceptsType(p, l->type))
            list.push_back(l);
    return list;
}

std::vector<VALCELL*> listVariables(PARHEADER* p)
{
    std::vector<VALCELL*> list;
    // Starts at the statement before the parameter's own, so variables declared by that same
    // statement are not offered, then goes through every earlier statement out to the main block.
    // Only declarations whose type the parameter accepts count, and the list stops growing at
    // RY_POOL_CELLS entries.
    walkOutwards(statementOf(p), false, [&](OperationCall* s) {
        TYPDESC* t = s->operation && (s->operation->flags & RY_OP_TYPE) ? s->operation->return_type.type : nullptr;
        if (!t || !acceptsType(p, t))
            return false;
        for (PARHEADER* q = s->firstParameter; q != &s->endParameter; q = q->next)
            if (VALCELL* v = declaredBy(q); v && list.size() < RY_POOL_CELLS)
                list.push_back(v);
        return false;
    });
    return list;
}

// --- structure edits ---

PARHEADER* addParameterBefore(PARHEADER* p)
{
    // Returns null when canAddParameter refuses, without touching the tree.
    if (!canAddParameter(p))
        return nullptr;
    PARHEADER* added = insertParameterBefore(p);
    touchTree();
    return added;
}

void addParameters(OperationCall* o, int n)
{
    // Each insert goes before the current first parameter, so the n empty parameters end up at the
    // front.
    for (int i = 0; i < n; ++i)
        addParameterBefore(o->firstParameter);
}

// A type operation makes a declaration and anything else a plain statement; with withParameters
// the statement gets the operation's minimum number of empty parameters.
OperationCall* insertStatementBefore(OperationCall* s, FUNCDESC* entry, bool withParameters)
{
    auto* o = new OperationCall;
    o->operation = entry;
    o->kind = (entry->flags & RY_OP_TYPE) ? RY_KIND_DECLARATION : RY_KIND_PLAIN;
    o->infix = (entry->flags & RY_OP_INFIX) ? 1 : 0;
    linkStatementBefore(o, s);
    if (withParameters)
        for (uint32_t i = 0; i < entry->minimum; ++i)
            appendParameter(o);
    touchTree();
    return o;
}

OperationCall* newNestedOperation(PARHEADER* p, FUNCDESC* entry)
{
    if (ry_current_tree)
        ry_current_tree->enterUnguarded();
    auto* o = new OperationCall;
    o->operation = entry;
    o->infix = (entry->flags & RY_OP_INFIX) ? 1 : 0;
    for (uint32_t i = 0; i < entry->minimum; ++i)
        appendParameter(o);
    // The owner link and the parameter's nested link are set together; deleteOperation checks both
    // before detaching.
    o->ownerParameter = p;
    p->nested = o;
    if (ry_current_tree)
        ry_current_tree->leaveUnguarded();
    touchTree();
    return o;
}

// Turns a into an infix element access with no operation. Given a cell, it gets two parameters,
// the array bound to the cell and an empty index, and the cell is flagged as an array.
OperationCall* makeArrayElement(OperationCall* a, VALCELL* cell, PARHEADER* p)
{
    a->kind = RY_KIND_ELEMENT;
    a->infix = 1;
    a->operation = nullptr;
    a->ownerParameter = p;
    p->nested = a;
    if (cell) {
        appendParameter(a)->value = cell;
        appendParameter(a);
        cell->flags |= RY_CELL_ARRAY;
    }
    touchTree();
    return a;
}

// Only a non-constant, array-flagged cell bound directly is converted; the cell moves from the
// parameter into the new access.
OperationCall* convertToArrayElement(PARHEADER* p)
{
    VALCELL* v = p->value;
    if (!v || p->nested || !(v->flags & RY_CELL_ARRAY) || isConstantCell(v))
        return nullptr;
    p->value = nullptr;
    return makeArrayElement(new OperationCall, v, p);
}

void setOperation(OperationCall* o, FUNCDESC* entry)
{
    o->operation = entry;
    touchTree();
}

// Empties a parameter and releases what it held, depending on where it lives; end parameters are
// ignored. A value beside a nested operation, or a result cell, is owned by the generator, so that
// pointer is dropped first.
void unbindParameter(PARHEADER* p)
{
    if (!p || isEndParameter(p))
        return;
    if (p->nested || isResultCell(p->value))
        p->value = nullptr;
    VALCELL* cell = p->value;
    RyTree* tree = ry_current_tree;
    // A parameter with no owner, or a non-nested one in a copy, holds a private cell. For a
    // private non-constant cell the tree still has a cell word for, only that word is decremented.
    // Otherwise the cell is released and deleted, and a pool cell is only let go.
    bool inCopy = !p->owner || (p->owner->copy && !p->nested);
    if (inCopy && !p->block) {
        if (cell && isPrivateCell(cell)) {
            if (!isConstantCell(cell) && tree && tree->cellWordOf(cell)) {
                --tree->cellWord(cell);
                p->value = nullptr;
                return;
            }
            if (isConstantCell(cell)) {
                cell->flags &= uint8_t(~RY_CELL_FREE);
                ry_delete_variable(cell);
            } else {
                // A private variable cell keeps its name string in value.p, as duplicateCell sets
                // it.
                std::free(cell->value.p);
            }
            if (tree)
                tree->forgetCellWord(cell);
            delete cell;
        }
        p->value = nullptr;
        return;
    }
    if (p->nested) {
        OperationCall* n = p->nested;
        deleteOperation(n);
        freeOperation(n);
        p->nested = nullptr;
    }
    // A block constant is deleted along with its block, unless it is private.
    if (p->block) {
        deleteBlock(p->block);
        freeBlock(p->block);
        p->block = nullptr;
        if (cell && !isPrivateCell(cell))
            ry_delete_variable(cell);
    } else if (cell && isConstantCell(cell)) {
        // A shared constant is deleted only when its use count goes from 1 to 0; a count already
        // at zero is left as it is.
        if (tree) {
            uint32_t& uses = tree->cellWord(cell);
            if (uses > 0 && --uses == 0) {
                ry_delete_variable(cell);
                tree->forgetCellWord(cell);
            }
        }
    } else if (cell && inDeclaration(p) && !isPrivateCell(cell)) {
        // Deleting a declared variable clears later references to it in its block, deletes its
        // value, and marks the pool cell free with no type, which newVariable looks for, and
        // zeroes its name slot. For a sized array access, the declaration is the statement that
        // owns the access.
        OperationCall* declaration = p->owner->kind == RY_KIND_ELEMENT ? p->owner->ownerParameter->owner : p->owner;
        p->value = nullptr;
        clearReferencesAfter(declaration->block ? declaration : statementOf(declaration->firstParameter), cell);
        ry_delete_variable(cell);
        cell->type = nullptr;
        cell->flags = RY_CELL_FREE;
        std::memset(ry_state.variable_names.begin + size_t(variableIndex(cell)) * RY_NAME_SLOT, 0, RY_NAME_SLOT);
    }
    p->value = nullptr;
    touchTree();
}

// The parameter is unbound even when canDeleteParameter then refuses, so a refused delete still
// leaves it empty.
bool deleteParameter(PARHEADER* p)
{
    unbindParameter(p);
    if (!canDeleteParameter(p))
        return false;
    unlinkParameter(p);
    touchTree();
    return true;
}

// Deletes parameters from the front until one refuses, then detaches the operation from its block
// or from its owner parameter; the record itself is not freed, which callers do with
// freeOperation.
void deleteOperation(OperationCall* o)
{
    if (!o || isBlockEnd(o))
        return;
    if (ry_current_tree)
        ry_current_tree->enterUnguarded();
    while (o->firstParameter != &o->endParameter) {
        PARHEADER* p = o->firstParameter;
        if (deleteParameter(p))
            freeParameter(p);
        else
            break;
    }
    if (ry_current_tree)
        ry_current_tree->leaveUnguarded();
    // A nested operation clears its owner's link only if it is still that owner's nested
    // operation.
    if (o->block)
        unlinkStatement(o);
    else if (o->ownerParameter && o->ownerParameter->nested == o)
        o->ownerParameter->nested = nullptr;
    touchTree();
}

void deleteBlock(BLOCKHEADER* b)
{
    while (!isBlockEnd(b->firstStatement)) {
        OperationCall* s = b->firstStatement;
        deleteOperation(s);
        freeOperation(s);
    }
}

// --- variables and constants ---

bool checkVariableName(const char* text)
{
    if (!*text)
        return true;
    bool bad = text[0] == '+' || text[0] == '-' || (text[0] >= '0' && text[0] <= '9') ||
               std::strpbrk(text, "`\";()[]{}, .:") != nullptr;
    if (bad)
        setError(40);
    return !bad;
}

// Tries the stem followed by 0, 1, 2 and so on, and returns the first name not already a variable;
// with no base the stem is var_, so var_0 is tried first. A name too long for a slot keeps its
// digits and loses the end of the stem.
std::string uniqueVariableName(const char* base)
{
    std::string stem = base ? base : "var_";
    for (unsigned n = 0;; ++n) {
        std::string digits = std::to_string(n);
        std::string name = stem + digits;
        if (name.size() > RY_NAME_SLOT - 1)
            name = stem.substr(0, RY_NAME_SLOT - 1 - digits.size()) + digits;
        if (ry_find_variable_name(name.c_str(), &ry_state.variable_names) == 0xFFFF)
            return name;
    }
}

// A given name must pass checkVariableName and must not already name a variable, type, operation
// or literal (error 7). A pool cell with no type is reused; otherwise the pool grows (error 59
// when full) and the name table is extended with zeroed slots up to the new cell's index.
VALCELL* newVariable(const char* name, TYPDESC* type, bool array)
{
    if (name) {
        if (!checkVariableName(name))
            return nullptr;
        if (ry_find_variable_name(name, &ry_state.variable_names) != 0xFFFF || typentry(name) ||
            ry_find_operation(name) || ry_find_literal(name)) {
            setError(7);
            return nullptr;
        }
    }
    ARRAY& vars = ry_state.variables;
    ARRAY& names = ry_state.variable_names;
    VALCELL* cell = nullptr;
    for (auto* c = poolBegin<VALCELL>(vars); c < poolEnd<VALCELL>(vars); ++c)
        if (!c->type) {
            cell = c;
            break;
        }
    if (!cell) {
        if (vars.end + sizeof(VALCELL) > vars.limit) {
            setError(59);
            return nullptr;
        }
        cell = poolEnd<VALCELL>(vars);
        vars.end += sizeof(VALCELL);
        vars.current = vars.end;
        char* slot_end = names.begin + size_t(variableIndex(cell) + 1) * RY_NAME_SLOT;
        if (names.end < slot_end) {
            std::memset(names.end, 0, size_t(slot_end - names.end));
            names.end = names.current = slot_end;
        }
    }
    *cell = VALCELL{};
    cell->type = type;
    // New variables start marked free, and array ones also carry RY_CELL_ARRAY.
    cell->flags = array ? (RY_CELL_FREE | RY_CELL_ARRAY) : RY_CELL_FREE;
    if (ry_current_tree)
        ry_current_tree->forgetCellWord(cell);
    if (name)
        setVariableName(cell, name);
    touchTree();
    return cell;
}

// The type comes from the declaration's operation; an array parameter becomes an element access on
// the new cell, and statements after the declaration lose any reference to that cell.
VALCELL* declareVariable(PARHEADER* p, const char* name, bool array)
{
    OperationCall* o = p->owner;
    TYPDESC* type = o->operation ? o->operation->return_type.type : nullptr;
    VALCELL* cell = newVariable(name, type, array);
    if (!cell)
        return nullptr;
    p->value = cell;
    if (array)
        convertToArrayElement(p);
    clearReferencesAfter(statementOf(p), cell);
    touchTree();
    return cell;
}

// Binds p to a constant of the type holding model's value, and shares an existing equal constant
// when the type can compare; block constants are never shared. Parameters that must be variables,
// and a null type, are refused.
VALCELL* bindConstant(PARHEADER* p, VALCELL* model, TYPDESC* type)
{
    if (mustBeVariable(p) || !type)
        return nullptr;
    RyTree* tree = ry_current_tree;
    VALCELL* cell = nullptr;
    bool block = type == ry_type(RY_T_BLOCK);
    if (!block && type->compare && model)
        for (auto* c = poolBegin<VALCELL>(ry_state.constants); c < poolEnd<VALCELL>(ry_state.constants); ++c)
            if (!(c->flags & (RY_CELL_FREE | RY_CELL_BLOCK)) && c->type == type && type->compare(c, model, 2) == 0) {
                // compare returns 0 for an equal constant; free cells and block constants were
                // skipped.
                cell = c;
                break;
            }
    if (!cell) {
        // A new constant needs an assign hook, a free constant slot (error 58 when there is none)
        // and a successful create.
        if (!type->assign)
            return nullptr;
        cell = takeConstantCell();
        if (!cell) {
            setError(58);
            return nullptr;
        }
        *cell = VALCELL{};
        cell->type = type;
        cell->flags = RY_CELL_FREE;
        VALCELL* c = cell;
        if (!type->create || !type->create(nullptr, &c, 1))
            return nullptr;
        cell->type = type;
        cell->flags = uint8_t((cell->flags & ~RY_CELL_FREE) | RY_CELL_CONST);
        if (tree)
            tree->forgetCellWord(cell);
        // A block constant gets a new empty block, one level deeper than the statement holding p
        // and owned by p. Other constants copy model's value and are deleted again if that fails.
        if (block) {
            cell->flags |= RY_CELL_BLOCK;
            auto* b = new BLOCKHEADER;
            OperationCall* s = statementOf(p);
            b->depth = (s && s->block ? s->block->depth : 0) + 1;
            b->ownerParameter = p;
            p->block = b;
        } else if (!model || !ry_assign_value(model, cell)) {
            ry_delete_variable(cell);
            return nullptr;
        }
    }
    // Every binding except a block adds one use, matched by the decrement in unbindParameter.
    p->value = cell;
    if (tree && !block)
        ++tree->cellWord(cell);
    touchTree();
    return cell;
}

// The type's initial value from create is bound through a temporary, which is then destroyed; an
// equal existing constant is reused.
VALCELL* bindDefaultConstant(PARHEADER* p, TYPDESC* type)
{
    if (!type || type == ry_type(RY_T_BLOCK))
        return nullptr;
    VALCELL temporary;
    if (!makeTemporary(temporary, type))
        return nullptr;
    VALCELL* cell = bindConstant(p, &temporary, type);
    dropTemporary(temporary);
    return cell;
}

// The temporary borrows the literal's value without creating one, so it is not dropped afterwards.
VALCELL* bindLiteral(PARHEADER* p, LITDESC* literal)
{
    VALCELL temporary{};
    temporary.type = literal->type;
    temporary.value = literal->value;
    return bindConstant(p, &temporary, literal->type);
}

// Only a parameter whose required type is the block type gets a new block.
VALCELL* bindNewBlock(PARHEADER* p)
{
    if (requiredType(p) != ry_type(RY_T_BLOCK))
        return nullptr;
    return bindConstant(p, nullptr, ry_type(RY_T_BLOCK));
}

// Strings are unescaped straight into the temporary; other types parse through from_text, and a
// type without it or a failed parse binds nothing.
VALCELL* bindConstantFromText(PARHEADER* p, const char* text, TYPDESC* type)
{
    if (!type || type == ry_type(RY_T_BLOCK))
        return nullptr;
    VALCELL temporary;
    if (!makeTemporary(temporary, type))
        return nullptr;
    bool parsed;
    if (type == ry_type(RY_T_STR)) {
        ry_str_unescape(text, temporary.value.s);
        parsed = true;
    } else {
        ry_str_value view{};
        ry_str_from_cstring(text, &view);
        parsed = type->from_text && type->from_text(&view, &temporary);
    }
    VALCELL* cell = parsed ? bindConstant(p, &temporary, type) : nullptr;
    dropTemporary(temporary);
    return cell;
}

// The text is unescaped first and tried through ry_value_from_literal; if that fails, a non-array
// cell whose type has a from_text hook parses it.
bool setValueFromText(const char* text, VALCELL* cell)
{
    std::string buffer(std::strlen(text) + 1, '\0');
    ry_unescape(text, buffer.data());
    ry_str_value view{};
    ry_str_from_cstring(buffer.c_str(), &view);
    if (ry_value_from_literal(&view, cell))
        return true;
    if ((cell->flags & RY_CELL_ARRAY) || !cell->type || !cell->type->from_text)
        return false;
    return cell->type->from_text(&view, cell) != 0;
}

// A cell is private when it lies outside the constant and variable pools, checked up to each
// pool's limit, and is not a result cell; null is never private.
bool isPrivateCell(const VALCELL* cell)
{
    const ARRAY& k = ry_state.constants;
    const ARRAY& v = ry_state.variables;
    auto* c = reinterpret_cast<const char*>(cell);
    return cell && !(c >= k.begin && c < k.limit) && !(c >= v.begin && c < v.limit) && !isResultCell(cell);
}

// Private cells keep their name in value.p, with an empty string when there is none; other cells
// are named through the tree.
const char* cellName(VALCELL* cell)
{
    if (isPrivateCell(cell))
        return cell->value.p ? static_cast<const char*>(cell->value.p) : "";
    return RyTree::variableName(cell);
}

// Makes a heap copy, with the free bit set, of a directly bound value; nested, block-holding and
// block-valued parameters give null. A constant is copied with create and assign, while a variable
// copy keeps only the source's name, cut to fit a slot and terminated because calloc zeroed it.
VALCELL* duplicateCell(PARHEADER* p)
{
    VALCELL* source = p->value;
    if (!source || p->nested || p->block || (source->flags & RY_CELL_BLOCK))
        return nullptr;
    auto* cell = new VALCELL{};
    cell->type = source->type;
    cell->flags = source->flags | RY_CELL_FREE;
    if (isConstantCell(source)) {
        VALCELL* c = cell;
        bool ok = source->type && source->type->assign && source->type->create &&
                  source->type->create(nullptr, &c, 1) && source->type->assign(cell, source, 1);
        cell->type = source->type;
        cell->flags = source->flags | RY_CELL_FREE;
        if (!ok) {
            ry_print("Internal error. Cannot dup constant\n");
            delete cell;
            return nullptr;
        }
        return cell;
    }
    auto* name = static_cast<char*>(std::calloc(1, RY_NAME_SLOT));
    if (!name) {
        delete cell;
        setError(RY_DBG_NO_MEMORY);
        return nullptr;
    }
    std::strncpy(name, cellName(source), RY_NAME_SLOT - 1);
    cell->value.p = name;
    return cell;
}

// --- searches ---

VALCELL* findDeclaredVariable(OperationCall* o, const char* name)
{
    // Only declarations are searched, and names are compared up to one slot's length.
    if (!o || o->kind != RY_KIND_DECLARATION)
        return nullptr;
    for (PARHEADER* p = o->firstParameter; p != &o->endParameter; p = p->next)
        if (VALCELL* v = declaredBy(p); v && std::strncmp(cellName(v), name, RY_NAME_SLOT) == 0)
            return v;
    return nullptr;
}

// The outward search checks the parameter's own statement and then every earlier one out to the
// main block. Otherwise it searches the owning operation with everything nested in it and, when
// that owner is a statement, every statement after it in its block.
VALCELL* findVariableByName(PARHEADER* p, const char* name, bool outward)
{
    VALCELL* found = nullptr;
    if (outward) {
        walkOutwards(statementOf(p), true, [&](OperationCall* s) {
            found = findDeclaredVariable(s, name);
            return found != nullptr;
        });
        return found;
    }
    auto search = [&](OperationCall* o) {
        if (!found)
            found = findDeclaredVariable(o, name);
    };
    OperationCall* o = p->owner;
    forEachNested(o, search);
    if (o->block)
        for (OperationCall* s = o->next; s && !isBlockEnd(s) && !found; s = s->next)
            forEachNested(s, search);
    return found;
}

namespace {

void documentOrder(OperationCall* o, std::vector<PARHEADER*>& out);

// Lists parameters depth first: each parameter, then those of its nested operation, then those of
// its block's statements.
void documentOrder(BLOCKHEADER* b, std::vector<PARHEADER*>& out)
{
    for (OperationCall* s = b->firstStatement; !isBlockEnd(s); s = s->next)
        documentOrder(s, out);
}

void documentOrder(OperationCall* o, std::vector<PARHEADER*>& out)
{
    for (PARHEADER* p = o->firstParameter; p != &o->endParameter; p = p->next) {
        out.push_back(p);
        if (p->nested)
            documentOrder(p->nested, out);
        if (p->block)
            documentOrder(p->block, out);
    }
}

} // namespace

// Collects, in document order, every parameter of the outermost record holding start. It then
// looks after start, or before it when backwards, for one with no nested operation, value or
// block, and gives null if there is none or start is missing.
PARHEADER* findUnbound(PARHEADER* start, bool backwards)
{
    if (!start)
        return nullptr;
    // the outermost record holding the start: the main block, or a clipboard copy
    std::vector<PARHEADER*> order;
    PARHEADER* top = start;
    // Climbs from a block to its holding parameter until it reaches a statement of the main block,
    // a statement outside any block, or a parameter with no statement, which is searched alone.
    for (;;) {
        OperationCall* s = statementOf(top);
        if (!s || !s->block || !s->block->ownerParameter) {
            if (!s)
                order.push_back(top);
            else if (s->block)
                documentOrder(s->block, order);
            else
                documentOrder(s, order);
            break;
        }
        top = s->block->ownerParameter;
    }
    if (order.empty())
        return nullptr;
    auto at = std::find(order.begin(), order.end(), start);
    if (at == order.end())
        return nullptr;
    auto unboundAt = [](PARHEADER* p) { return !p->nested && !p->value && !p->block; };
    if (backwards) {
        for (auto it = at; it != order.begin();)
            if (unboundAt(*--it))
                return *it;
        return nullptr;
    }
    for (auto it = at + 1; it != order.end(); ++it)
        if (unboundAt(*it))
            return *it;
    return nullptr;
}
