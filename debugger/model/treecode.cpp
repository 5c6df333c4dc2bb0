// Engine code generated from the tree, the run, and saving the program.
#include <cstring>

#include "parameterrules.h"
#include "programtree.h"
#include "treerecords.h"

namespace {

// Turns the edited program tree into the flat word code the engine runs, and drives compiling,
// running and saving. Each operation's operands and conversions are emitted before the operation's
// own record, so operands run first. Operation, element and conversion records all share one
// layout: a header word, a function, a count word and a result word, then one word per operand.
// Code goes onto the shared code page and temporaries into the shared results pool, and generate
// empties both first. Any failure throws a GenerationError through fail, which
// generateKeepingCursor catches to store the error code.
struct GenerationError {
    int code;
};

// Never returns: the throw unwinds every generator call back to generateKeepingCursor, so nothing
// after the failing step is emitted or patched.
[[noreturn]] void fail(int code)
{
    throw GenerationError{code};
}

// Counts above this do not fit the debugger build's 8-bit count (all ones means "no references").
constexpr uint32_t MAX_COUNT = RY_COUNT_MASK - 1;

} // namespace

// Holds only the tree and the breakpoint choice; all output goes to ry_state's code page and
// results pool, and the tree's cursor fields follow the record being generated so that a failure
// leaves them on it.
class CodeGenerator {
public:
    CodeGenerator(RyTree& t, bool breakpoints) : tree(t), withBreakpoints(breakpoints) {}

    // Lays out a block in this order: a word later set to the function word of its closing record,
    // an init record covering the block's temporaries, the statements' records, and a closing
    // record that deletes those temporaries and lists the variables the block declares, ending in
    // RY_MARKER. The block's cell then holds the address of the first word. Inner blocks are
    // generated only afterwards, so their code follows this block's and their temporaries are not
    // counted here.
    void generateBlock(BLOCKHEADER* b, VALCELL* cell)
    {
        tree.cursorBlock = b;
        ARRAY& results = ry_state.results;
        // Temporaries are the result cells taken while this block's statements are generated, and
        // they start at the pool's current end.
        auto* firstTemporary = reinterpret_cast<VALCELL*>(results.end);
        RyWord* head = emit(0);
        emit(0);
        emit(reinterpret_cast<RyWord>(ry_init_temporaries));
        // Patched once the statements are done and the number of temporaries is known.
        RyWord* createCount = emit(0);
        emit(reinterpret_cast<RyWord>(firstTemporary));
        for (OperationCall* s = b->firstStatement; !isBlockEnd(s); s = s->next)
            generateOperation(s);
        // Generating the statements moved the cursor; it is set back so that a failure in the
        // closing record points at this block.
        tree.cursorBlock = b;
        // Example: if the statements took 3 result cells, both count words carry 3 << 16 =
        // 0x30000, and the closing one also gets the variable count in its low bits.
        auto temporaries = RyWord(reinterpret_cast<VALCELL*>(results.end) - firstTemporary);
        *createCount = temporaries << 16;
        emit(reinterpret_cast<RyWord>(&b->endRecord));
        RyWord* function = emit(reinterpret_cast<RyWord>(ry_delete_temporaries));
        RyWord* count = emit(temporaries << 16);
        emit(reinterpret_cast<RyWord>(firstTemporary));
        RyWord variables = 0;
        // Only declarations with a declared type contribute; each declared variable cell, or the
        // array cell of a sized array, becomes one operand of the closing record.
        for (OperationCall* s = b->firstStatement; !isBlockEnd(s); s = s->next) {
            if (s->kind != RY_KIND_DECLARATION || !declaredType(s))
                continue;
            for (PARHEADER* p = s->firstParameter; p != &s->endParameter; p = p->next) {
                VALCELL* v = declaredCell(p);
                if (!v)
                    continue;
                // More variables than MAX_COUNT would not fit the count word's low byte.
                if (++variables > MAX_COUNT)
                    fail(21);
                emit(reinterpret_cast<RyWord>(v));
            }
        }
        *count |= variables;
        *head = reinterpret_cast<RyWord>(function);
        emit(RY_MARKER);
        cell->value.code = head;
        cell->flags &= uint8_t(~RY_CELL_RESULT);
        for (OperationCall* s = b->firstStatement; !isBlockEnd(s); s = s->next)
            generateInnerBlocks(s);
    }

private:
    RyTree& tree;
    bool withBreakpoints;

    // For a sized array declaration the variable is the array parameter of the element access;
    // otherwise only a directly bound variable cell counts, so constants, nested results and empty
    // parameters give null.
    static VALCELL* declaredCell(PARHEADER* p)
    {
        if (p->nested && p->nested->kind == RY_KIND_ELEMENT) {
            PARHEADER* array = p->nested->firstParameter;
            return array != &p->nested->endParameter ? array->value : nullptr;
        }
        if (p->nested || !p->value || !isVariableCell(p->value))
            return nullptr;
        return p->value;
    }

    // Recurses through nested operations so that a block bound anywhere inside a statement is
    // found; each is generated after all code of the enclosing block.
    void generateInnerBlocks(OperationCall* o)
    {
        for (PARHEADER* p = o->firstParameter; p != &o->endParameter; p = p->next) {
            if (p->block && p->value)
                generateBlock(p->block, p->value);
            else if (p->nested)
                generateInnerBlocks(p->nested);
        }
    }

    // Appends one word at the code page's current position and returns its address, so callers can
    // patch it later; error 47 when the page is full.
    static RyWord* emit(RyWord w)
    {
        ARRAY& code = ry_state.code_page;
        if (code.current + sizeof(RyWord) > code.end)
            fail(47);
        auto* p = reinterpret_cast<RyWord*>(code.current);
        *p = w;
        code.current += sizeof(RyWord);
        return p;
    }

    // Appends a zeroed cell to the results pool, marked free and a result, with error 53 when the
    // pool is full; the next generate empties the pool again.
    static VALCELL* takeResult(TYPDESC* type)
    {
        ARRAY& r = ry_state.results;
        if (r.end + sizeof(VALCELL) > r.limit)
            fail(53);
        auto* c = reinterpret_cast<VALCELL*>(r.end);
        *c = VALCELL{};
        c->type = type;
        c->flags = RY_CELL_FREE | RY_CELL_RESULT;
        r.end += sizeof(VALCELL);
        return c;
    }

    // A conversion record from source into target; returns its source word.
    static RyWord* emitConversion(TYPDESC* sourceType, VALCELL* source, VALCELL* target)
    {
        // Error 17 when no converter exists from the source type to the target's type.
        RyConverter c = ry_find_conversion(sourceType, target->type);
        if (!c)
            fail(17);
        emit(0);
        emit(reinterpret_cast<RyWord>(ry_convert));
        // Two operands, with bit 16 set as for an infix operation; the target fills the result
        // slot, and the converter and the source are the operands.
        emit(2 | (RyWord(1) << 16));
        emit(reinterpret_cast<RyWord>(target));
        emit(reinterpret_cast<RyWord>(c));
        // Returning the source word lets an element access link its result to it when the source
        // cell is not known here.
        return emit(reinterpret_cast<RyWord>(source));
    }

    // Emits the operand word of a parameter of a non-declaration record.
    void emitOperand(PARHEADER* p)
    {
        // A conversion cell is used before the value. An empty parameter emits 0 and marks the
        // tree unbound, which keeps run from starting. An element access without a conversion
        // emits a 0 whose address is stored into the access record's result word through
        // patchAddress.
        if (p->conversionCell) {
            emit(reinterpret_cast<RyWord>(p->conversionCell));
        } else if (p->value) {
            emit(reinterpret_cast<RyWord>(p->value));
        } else if (!p->nested) {
            emit(0);
            tree.unbound = 1;
        } else {
            RyWord* w = emit(0);
            if (p->patchAddress)
                *p->patchAddress = reinterpret_cast<RyWord>(w);
        }
    }

    // Returns the value cell of a nested operation.
    VALCELL* generateOperation(OperationCall* o)
    {
        // Operands are generated first so that their records come before this one; the cursor is
        // set back afterwards because generating them moved it.
        tree.cursorOperation = o;
        for (PARHEADER* p = o->firstParameter; p != &o->endParameter; p = p->next)
            generateParameter(p);
        tree.cursorOperation = o;
        tree.cursorParameter = nullptr;
        auto* record = reinterpret_cast<OPERHEADER*>(emit(reinterpret_cast<RyWord>(o)));
        emit(reinterpret_cast<RyWord>(o->operation ? o->operation->function : nullptr));
        RyWord* count = emit(0);
        emit(0);
        uint32_t words = 0;
        for (PARHEADER* p = o->firstParameter; p != &o->endParameter; p = p->next) {
            tree.cursorParameter = p;
            if (!p->conversionCell && !p->value && p->nested && o->kind == RY_KIND_DECLARATION &&
                p->nested->kind == RY_KIND_ELEMENT) {
                // an array declared with a size: marker, size, array variable
                OperationCall* access = p->nested;
                PARHEADER* array = access->firstParameter;
                PARHEADER* size = array != &access->endParameter ? array->next : nullptr;
                emit(RY_MARKER);
                // The size prefers its conversion cell; a missing size or array variable marks the
                // tree unbound but still emits all three words.
                VALCELL* sizeValue = size && size != &access->endParameter
                                         ? (size->conversionCell ? size->conversionCell : size->value)
                                         : nullptr;
                emit(reinterpret_cast<RyWord>(sizeValue));
                emit(reinterpret_cast<RyWord>(array != &access->endParameter ? array->value : nullptr));
                if (!sizeValue || array == &access->endParameter || !array->value)
                    tree.unbound = 1;
                words += 3;
                continue;
            }
            emitOperand(p);
            ++words;
        }
        // Example: three operands on an infix operation with a breakpoint give 3 | 0x100 | 0x10000
        // = 0x10103; the breakpoint bit is set only when generating with breakpoints.
        if (words > MAX_COUNT)
            fail(21);
        *count = words | (withBreakpoints && o->breakpoint ? RyWord(1) << 8 : 0) | (o->infix ? RyWord(1) << 16 : 0);
        o->codeRecord = record;
        // Nested parameters held their result cell only while this record's operands were emitted;
        // clearing it leaves no result cells in the tree between generations.
        for (PARHEADER* p = o->firstParameter; p != &o->endParameter; p = p->next)
            if (p->nested && p->value)
                p->value = nullptr;
        PARHEADER* owner = o->ownerParameter;
        // Statements and element accesses return no cell; an element reaches its user through the
        // patched word instead.
        if (!owner || o->kind == RY_KIND_ELEMENT)
            return nullptr;
        VALCELL* cell = takeResult(resultType(o));
        record->reference = cell;
        TYPDESC* required = requiredType(owner);
        // An untyped result takes the type the owning parameter needs; a differently typed one is
        // converted into a second result cell, which the parent then uses.
        if (required && !cell->type) {
            cell->type = required;
        } else if (required && cell->type != required) {
            VALCELL* converted = takeResult(required);
            emitConversion(cell->type, cell, converted);
            cell = converted;
        }
        return cell;
    }

    // With replace, used for nested results, the parameter's value becomes the converted cell;
    // otherwise the value stays and the conversion cell is what emitOperand writes.
    void convertInto(PARHEADER* p, TYPDESC* required, bool replace)
    {
        VALCELL* v = p->value;
        // a whole array or a block goes as it is: neither has a conversion
        if (!v || !required || !v->type || v->type == required || (v->flags & (RY_CELL_BLOCK | RY_CELL_ARRAY)))
            return;
        VALCELL* c = takeResult(required);
        emitConversion(v->type, v, c);
        if (replace)
            p->value = c;
        else
            p->conversionCell = c;
    }

    // Clears the previous generation's conversionCell and patchAddress before anything else, since
    // emitOperand tests both.
    void generateParameter(PARHEADER* p)
    {
        tree.cursorParameter = p;
        p->conversionCell = nullptr;
        p->patchAddress = nullptr;
        TYPDESC* required = requiredType(p);
        OperationCall* n = p->nested;
        if (!n) {
            convertInto(p, required, false);
            return;
        }
        if (n->kind != RY_KIND_ELEMENT) {
            p->value = generateOperation(n);
            tree.cursorParameter = p;
            convertInto(p, required, true);
            return;
        }
        // For an element access the index is generated first, so any code it needs comes before
        // the access record.
        PARHEADER* array = n->firstParameter;
        PARHEADER* index = array != &n->endParameter ? array->next : &n->endParameter;
        if (index != &n->endParameter)
            generateParameter(index);
        // A declaration's sized array gets no access record; generateOperation writes marker, size
        // and array for it instead.
        if (p->owner->kind == RY_KIND_DECLARATION)
            return;
        tree.cursorParameter = p;
        auto* record = reinterpret_cast<OPERHEADER*>(emit(reinterpret_cast<RyWord>(n)));
        emit(reinterpret_cast<RyWord>(ry_array_element));
        emit(2 | (RyWord(1) << 16));
        // Later linked to the consuming operand word, or set here to a conversion's source word.
        RyWord* result = emit(0);
        p->patchAddress = result;
        n->codeRecord = record;
        VALCELL* arrayCell = array != &n->endParameter ? array->value : nullptr;
        emit(reinterpret_cast<RyWord>(arrayCell));
        if (!arrayCell)
            tree.unbound = 1;
        if (index != &n->endParameter) {
            emitOperand(index);
            if (index->nested)
                index->value = nullptr;
        } else {
            emit(0);
            tree.unbound = 1;
        }
        // When the array's type differs from what the parameter needs, the element is converted:
        // the access's result word points at the conversion's source word, and the parameter's
        // value becomes the conversion target.
        if (required && arrayCell && arrayCell->type && arrayCell->type != required) {
            VALCELL* c = takeResult(required);
            RyWord* source = emitConversion(arrayCell->type, nullptr, c);
            *result = reinterpret_cast<RyWord>(source);
            p->value = c;
        }
    }
};

// Empties the code page and the results pool, deleting every result cell not marked free. The
// first constant cell is reserved for the main block and is retyped as a block constant on each
// call.
void RyTree::generate(bool withBreakpoints)
{
    ARRAY& code = ry_state.code_page;
    code.current = code.begin;
    code.end = code.limit;
    ARRAY& results = ry_state.results;
    for (auto* c = reinterpret_cast<VALCELL*>(results.begin); c < reinterpret_cast<VALCELL*>(results.end); ++c)
        if (!(c->flags & RY_CELL_FREE))
            ry_delete_variable(c);
    results.current = results.end = results.begin;
    auto* main = reinterpret_cast<VALCELL*>(ry_state.constants.begin);
    main->type = ry_type(RY_T_BLOCK);
    main->flags = uint8_t((main->flags | RY_CELL_BLOCK | RY_CELL_CONST) & ~RY_CELL_FREE);
    CodeGenerator(*this, withBreakpoints).generateBlock(root, main);
}

// Saves the cursor and restores it only on success; on failure the cursor stays where generation
// stopped, and the code passed to fail is stored.
bool RyTree::generateKeepingCursor(bool withBreakpoints)
{
    ry_state.error_code = 0;
    unbound = 0;
    BLOCKHEADER* b = cursorBlock;
    OperationCall* o = cursorOperation;
    PARHEADER* p = cursorParameter;
    try {
        generate(withBreakpoints);
    } catch (const GenerationError& e) {
        // the cursor stays on the record being generated
        ry_state.error_code = e.code;
        compiled = 0;
        return false;
    }
    cursorBlock = b;
    cursorOperation = o;
    cursorParameter = p;
    return true;
}

bool RyTree::compile()
{
    compiled = generateKeepingCursor(true) ? 1 : 0;
    return compiled;
}

// Refuses when the last generation left an unbound operand or the last compile failed.
bool RyTree::run()
{
    if (unbound || !compiled)
        return false;
    return ry_run(1) != 0;
}

// After writing, the tree is compiled again with breakpoints whether or not the write succeeded,
// so the debugger keeps running code with breakpoints; modified is cleared only when the file was
// written.
bool RyTree::saveProgram(const char* path)
{
    // the run-only engine reads a 16-bit count: no breakpoint byte goes to a file
    if (!generateKeepingCursor(false))
        return false;
    bool written = writeProgram(path);
    bool regenerated = compile();
    if (written)
        modified = 0;
    return written && regenerated;
}

bool RyTree::writeProgram(const char* path)
{
    // Both options are set for the write and restored afterwards; variable names are written only
    // when names were loaded.
    int names = ry_state.varnames_option, texts = ry_state.strfile_option;
    ry_state.varnames_option = ry_state.names_loaded ? 1 : 0;
    ry_state.strfile_option = 1;  // string constants never fall back to an old ".st"
    // ry_write_program_file takes a non-const name, so the path is copied; if the copy fails, the
    // save fails without a file error.
    char* name = strdup(path);
    int ok = name ? ry_write_program_file(name, nullptr) : 0;
    if (!ok && name)
        ry_file_error("saving code", name);
    std::free(name);
    ry_state.varnames_option = names;
    ry_state.strfile_option = texts;
    return ok != 0;
}
