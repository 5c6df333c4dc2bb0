// Building the tree: a walk over the engine code of the loaded program.
#include <cstdio>

#include "programtree.h"
#include "treerecords.h"

// Rebuilds the edit tree from the engine's compiled code. Each top-level record of a block becomes
// a statement, and operands are followed by recursion into nested operations, element accesses and
// block constants.
class TreeWalker {
public:
    // Words that fall between page and limit are code addresses. Every other operand word is
    // treated as a cell pointer.
    explicit TreeWalker(RyTree& t) : tree(t)
    {
        page = reinterpret_cast<RyWord*>(ry_state.code_page.begin);
        limit = reinterpret_cast<RyWord*>(ry_state.code_page.limit);
    }

    void walkMain()
    {
        // The first constant cell holds the main program's code. If it is missing or freed, the
        // tree is left empty.
        auto* main = reinterpret_cast<VALCELL*>(ry_state.constants.begin);
        if (!main || main->flags & RY_CELL_FREE)
            return;
        walkBlock(tree.root, main->value.code);
    }

private:
    RyTree& tree;
    RyWord* page;
    RyWord* limit;

    static OPERHEADER* nextRecord(OPERHEADER* r)
    {
        // A record is 4 header words followed by one word per parameter, with the count in the low
        // bits of count. For example, a masked count of 3 puts the next record 7 words further on.
        return reinterpret_cast<OPERHEADER*>(reinterpret_cast<RyWord*>(r) + 4 + (r->count & RY_COUNT_MASK));
    }
    static bool isEnd(const OPERHEADER* r) { return reinterpret_cast<RyWord>(r->location) == RY_MARKER; }

    bool inPage(RyWord w) const
    {
        return w >= reinterpret_cast<RyWord>(page) && w < reinterpret_cast<RyWord>(limit);
    }

    // This is a linear search of the operation table. Records whose function is not listed give
    // null, and callers skip them.
    static FUNCDESC* entryOf(RyOperation f)
    {
        for (auto* e = reinterpret_cast<FUNCDESC*>(ry_state.operation_table.begin);
             e < reinterpret_cast<FUNCDESC*>(ry_state.operation_table.end); ++e)
            if (e->function == f)
                return e;
        return nullptr;
    }

    static OperationCall* makeOperation(OPERHEADER* r, FUNCDESC* e)
    {
        auto* o = new OperationCall;
        o->operation = e;
        // Bits 16 and up of count mark an infix operation, and bits 8 to 15 hold the breakpoint
        // byte.
        o->infix = (r->count >> 16) != 0;
        o->breakpoint = uint8_t(r->count >> 8);
        o->codeRecord = r;
        return o;
    }

    void walkBlock(BLOCKHEADER* b, RyWord* head)
    {
        // A null head, the shared empty block or a head outside the code page yields no
        // statements. Otherwise records start one word after the head.
        if (!head || head == ry_empty_block || !inPage(reinterpret_cast<RyWord>(head)))
            return;
        auto* start = reinterpret_cast<OPERHEADER*>(head + 1);
        for (OPERHEADER* r = start; !isEnd(r); r = nextRecord(r)) {
            // A record with a result reference appears as a nested operation under its consumer
            // through walkOperand, so it is not also a statement.
            if (r->reference || ry_internal_index(r->function) >= 0)
                continue;  // reached through the operands of its consumer, or internal
            FUNCDESC* e = entryOf(r->function);
            if (!e)
                continue;
            OperationCall* o = makeOperation(r, e);
            // Only declaration statements, whose entry has RY_OP_TYPE, declare their variable
            // operands.
            o->kind = (e->flags & RY_OP_TYPE) ? RY_KIND_DECLARATION : RY_KIND_PLAIN;
            linkStatementBefore(o, &b->endRecord);
            walkOperands(o, r, start, o->kind == RY_KIND_DECLARATION, b);
        }
    }

    void walkOperands(OperationCall* o, OPERHEADER* r, OPERHEADER* start, bool declaration, BLOCKHEADER* b)
    {
        uint32_t n = uint32_t(r->count & RY_COUNT_MASK);
        void** words = ry_record_parameters(r);
        for (uint32_t i = 0; i < n; ++i) {
            PARHEADER* p = appendParameter(o);
            // A marker word starts a three-word group: marker, index word, array cell. The group
            // becomes one element-access parameter, array then index, and i skips the two extra
            // words. For example, words [marker, idx, arr, x] give two parameters: arr[idx] and x.
            if (words[i] == RY_MARKER_PTR && i + 2 < n) {
                OperationCall* access = makeAccess(p);
                PARHEADER* array = appendParameter(access);
                auto* cell = static_cast<VALCELL*>(words[i + 2]);
                array->value = cell;
                declare(cell, o);
                cell->flags |= RY_CELL_ARRAY;
                walkOperand(appendParameter(access), reinterpret_cast<RyWord>(words[i + 1]), r, start, false, b);
                i += 2;
                continue;
            }
            walkOperand(p, reinterpret_cast<RyWord>(words[i]), r, start, declaration, b);
        }
    }

    static OperationCall* makeAccess(PARHEADER* p)
    {
        auto* access = new OperationCall;
        access->kind = RY_KIND_ELEMENT;
        access->infix = 1;
        access->ownerParameter = p;
        p->nested = access;
        return access;
    }

    void declare(VALCELL* cell, OperationCall* declaration)
    {
        // The cell takes the declaration's return type. The variables area is extended to cover
        // this cell, and the names area to cover its slot. For example, variable index 4 extends
        // names to 5 slots.
        cell->type = declaration->operation->return_type.type;
        ARRAY& vars = ry_state.variables;
        ARRAY& names = ry_state.variable_names;
        auto* after = reinterpret_cast<char*>(cell + 1);
        if (vars.end < after)
            vars.end = vars.current = after;
        char* slot_end = names.begin + size_t(variableIndex(cell) + 1) * RY_NAME_SLOT;
        if (names.current < slot_end)
            names.current = names.end = slot_end;
        if (!ry_state.names_loaded)
            RyTree::variableName(cell);
    }

    // The record before `consumer` in the block whose result word is the cell.
    static OPERHEADER* producerOf(VALCELL* cell, OPERHEADER* start, OPERHEADER* consumer)
    {
        // The last match before the consumer is kept, so if the same result cell is reused, the
        // nearest preceding producer wins.
        OPERHEADER* found = nullptr;
        for (OPERHEADER* r = start; r < consumer && !isEnd(r); r = nextRecord(r))
            if (r->reference == cell)
                found = r;
        return found;
    }

    void walkOperand(PARHEADER* p, RyWord w, OPERHEADER* consumer, OPERHEADER* start, bool declaration,
                     BLOCKHEADER* b)
    {
        // A zero or marker word leaves the parameter unbound, and it prints as "...".
        if (w == 0 || w == RY_MARKER)
            return;  // unbound
        if (inPage(w)) {
            // An in-page operand points just past the 4-word header of its record. Only
            // element-access records are used, with the array cell in words[0] and the index in
            // words[1].
            auto* r = reinterpret_cast<OPERHEADER*>(reinterpret_cast<RyWord*>(w) - 4);
            if (r->function != ry_array_element)
                return;
            void** words = ry_record_parameters(r);
            OperationCall* access = makeAccess(p);
            access->codeRecord = r;
            PARHEADER* array = appendParameter(access);
            auto* cell = static_cast<VALCELL*>(words[0]);
            array->value = cell;
            cell->flags |= RY_CELL_ARRAY;
            walkOperand(appendParameter(access), reinterpret_cast<RyWord>(words[1]), r, start, false, b);
            return;
        }
        auto* cell = reinterpret_cast<VALCELL*>(w);
        if (isResultCell(cell)) {
            OPERHEADER* r = producerOf(cell, start, consumer);
            if (!r)
                return;
            // Conversion records are not shown: the parameter takes the converted operand,
            // words[1], directly.
            if (r->function == ry_convert) {
                walkOperand(p, reinterpret_cast<RyWord>(ry_record_parameters(r)[1]), r, start, false, b);
                return;
            }
            FUNCDESC* e = entryOf(r->function);
            if (!e)
                return;
            OperationCall* o = makeOperation(r, e);
            o->ownerParameter = p;
            p->nested = o;
            walkOperands(o, r, start, false, b);
            return;
        }
        if (isBlockConstant(cell)) {
            auto* block = new BLOCKHEADER;
            // A block constant becomes a child block one level deeper that copies the cell's
            // hidden flag. Its code is walked recursively.
            block->depth = b->depth + 1;
            block->ownerParameter = p;
            block->hidden = (cell->flags & RY_CELL_HIDDEN_BLOCK) ? 1 : 0;
            p->block = block;
            p->value = cell;
            walkBlock(block, cell->value.code);
            return;
        }
        if (isConstantCell(cell)) {
            p->value = cell;
            // Each binding of a constant increments the tree's word for that cell.
            ++tree.cellWord(cell);
            return;
        }
        // Cells flagged as elements leave the parameter unbound.
        if (cell->flags & RY_CELL_ELEMENT)
            return;
        if (declaration)
            declare(cell, p->owner);
        p->value = cell;
    }
};

void walkProgram(RyTree& tree)
{
    // Statements are appended before the end record of tree.root.
    TreeWalker(tree).walkMain();
}
