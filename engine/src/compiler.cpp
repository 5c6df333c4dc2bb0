// One-pass compiler of Ry source text into the code page.
#include <cstring>
#include <string>

#include "compiler.h"
#include "plan.h"
#include "ry/text.h"

namespace {

// What compile_parameter demands of the next parameter. With any, every type passes. With single,
// values of another type get a conversion record. With list, the type must be one of those listed.
// array_use decides whole-array use: 2 demands a whole array, 0 refuses one, and 1 accepts both.
struct Expect {
    enum Kind { any, single, list } kind = any;
    TYPDESC* type = nullptr;
    RyTypeRef* types = nullptr;
    uint32_t count = 0;
    bool variable_only = false;
    int array_use = 1;
    bool typed = false;  // the descriptor names a type (count kind 4 waits on it)
};

// Name-slot ranges visible to a block: its own names and its enclosing blocks'.
struct Scope {
    uint32_t start;
    uint32_t end;  // fixed once the block's statements are compiled
    const Scope* parent;
};

// The state of one call while it is compiled. Each slot becomes one emitted reference. When
// element[i] is set, refs[i] points at the placeholder word of an array-element record, and that
// word is patched with the address of the slot's word. params counts parameters as written, while
// slots can exceed it, since an array declaration fills three. When raw is set, the operation
// writes raw and a conversion record then fills result. open means the result type is still to be
// decided by settle.
struct Call {
    FUNCDESC* op = nullptr;
    int kind = 0;
    bool statement = true;
    bool declaration = false;
    void* refs[RY_MAX_SLOTS] = {};
    bool element[RY_MAX_SLOTS] = {};
    TYPDESC* types[RY_MAX_SLOTS] = {};
    int slots = 0;
    int params = 0;
    TYPDESC* hint = nullptr;
    VALCELL* result = nullptr;
    VALCELL* raw = nullptr;
    RyConverter converter = nullptr;
    bool open = false;
};

// What find_call_operation saw ahead: the operation, whether it came after an operand, whether two
// operands met, and where the first operand starts.
struct Found {
    FUNCDESC* op = nullptr;
    bool infix = false;
    bool two_operands = false;
    char* operand = nullptr;
};

// lx is the single lexer shared by every function here. depth counts nested blocks and nesting
// counts nested parameter compiles.
RyLexer lx;
int depth = 0;
int nesting = 0;
// The variable a declaration read before it ran, when that ended the last compile.
char read_too_early[RY_NAME_SLOT] = {};

template <typename T>
T* at(ARRAY& pool, uint32_t i)
{
    return reinterpret_cast<T*>(pool.begin) + i;
}

// Index of the element at p: the byte offset divided by elsize, so with elsize 16 an offset of 48
// gives 3.
uint32_t cells(const ARRAY& pool, const char* p)
{
    return uint32_t((p - pool.begin) / pool.elsize);
}

bool valid_type(const TYPDESC* t)
{
    return t && ry_type_display_name(t) != nullptr;
}

// Reads the stop flag atomically and aborts the compile with 38 when it is set.
void check_stop()
{
    if (ry_state.stop_flag.load())
        ry_compile_fail(38);
}

// Fails with 47 once the code page is full. Returns the written word so callers can patch it
// later, as with head, create_count and element placeholders.
RyWord* emit(RyWord w)
{
    ARRAY& code = ry_state.code_page;
    if (code.current >= code.end)
        ry_compile_fail(47);
    auto* p = reinterpret_cast<RyWord*>(code.current);
    *p = w;
    code.current += sizeof(RyWord);
    return p;
}

RyWord* emit_ptr(const void* p)
{
    return emit(reinterpret_cast<RyWord>(p));
}

// Result cells are handed out in order from the end of the results area and start flagged free and
// result. Fails with 53 when the area is full.
VALCELL* new_result(TYPDESC* type)
{
    ARRAY& r = ry_state.results;
    if (r.end >= r.limit)
        ry_compile_fail(53);
    auto* c = reinterpret_cast<VALCELL*>(r.end);
    *c = VALCELL{};
    c->type = type;
    c->flags = RY_CELL_FREE | RY_CELL_RESULT;
    r.end += sizeof(VALCELL);
    return c;
}

// Constants are appended the same way and fail with 58 when full. constant_parameter relies on a
// new constant being the last one.
VALCELL* new_constant()
{
    ARRAY& k = ry_state.constants;
    if (k.end >= k.limit)
        ry_compile_fail(58);
    auto* c = reinterpret_cast<VALCELL*>(k.end);
    *c = VALCELL{};
    c->flags = RY_CELL_FREE;
    k.end += sizeof(VALCELL);
    return c;
}

// A conversion record from source (or an element to be filled in) into destination.
void emit_conversion(VALCELL* destination, RyConverter converter, void* source, bool element)
{
    emit_ptr(ry_state.error_location);
    emit_ptr(reinterpret_cast<void*>(ry_convert));
    emit(2);
    emit_ptr(destination);
    emit_ptr(reinterpret_cast<void*>(converter));
    RyWord* word = emit_ptr(element ? nullptr : source);
    if (element)
        *static_cast<RyWord*>(source) = reinterpret_cast<RyWord>(word);
}

bool in_list(const Expect& e, const TYPDESC* t)
{
    for (uint32_t i = 0; i < e.count; ++i)
        if (e.types[i].type == t)
            return true;
    return false;
}

// With convert_single false a single typed descriptor leaves kind at any, but typed is still set
// for settle. Bits 2 and 3 of the flags give array_use, so flags 0x09 give (0x09 >> 2) & 3 = 2.
void from_descriptor(Expect& e, const PARDESC* p, bool convert_single)
{
    if (!p)
        return;
    e.variable_only = p->flags & RY_PAR_VARIABLE;
    e.array_use = int((p->flags >> 2) & 3);
    uint32_t listed = ry_pardesc_list_length(*p);
    if (listed) {
        e.kind = Expect::list;
        e.types = p->type.list;
        e.count = listed;
        e.typed = true;
    } else if (p->type.type) {
        e.typed = true;
        if (convert_single && valid_type(p->type.type)) {
            e.kind = Expect::single;
            e.type = p->type.type;
        }
    }
}

const PARDESC* descriptor(const FUNCDESC* op, uint32_t i)
{
    return op->parameters ? &op->parameters[i] : nullptr;
}

// Chooses the bound on index i and the descriptor that applies, depending on the operation's count
// kind. Exceeding the bound fails with 21 or 20.
Expect expect_for(const Call& c, uint32_t i)
{
    const FUNCDESC* op = c.op;
    uint32_t m = op->minimum, M = op->maximum;
    Expect e;
    switch (c.kind) {
    // Only positions below the minimum exist, each with its own descriptor and with conversion.
    case 0:
        if (i >= m)
            ry_compile_fail(21);
        from_descriptor(e, descriptor(op, i), true);
        break;
    // The first parameter follows its descriptor without conversion. Every later one keeps only
    // that descriptor's flags and must take the first parameter's type, converted into it, once
    // that type is known. The bound is the minimum for kind 1 and the maximum for kind 5.
    case 1:
    case 5:
        if (c.kind == 1 ? i >= m : i >= M)
            ry_compile_fail(21);
        if (i == 0) {
            from_descriptor(e, descriptor(op, 0), false);
        } else {
            // Past the minimum the last descriptor gives the flags: with a minimum of 2, index 5
            // uses descriptor 1.
            from_descriptor(e, descriptor(op, i < m ? i : m - 1), false);
            e.kind = Expect::any;
            e.types = nullptr;
            e.count = 0;
            TYPDESC* first = c.types[0];
            if (valid_type(first)) {
                e.kind = Expect::single;
                e.type = first;
            }
        }
        break;
    // As a statement, up to 32 parameters are converted to the return type and whole arrays are
    // refused. As a value, only one parameter is allowed.
    case 2:
        if (c.statement) {
            if (i > 31)
                ry_compile_fail(21);
            if (valid_type(op->return_type.type)) {
                e.kind = Expect::single;
                e.type = op->return_type.type;
            }
            e.array_use = 0;
        } else {
            if (i > 0)
                ry_compile_fail(20);
            from_descriptor(e, descriptor(op, 0), false);
        }
        break;
    // Past the minimum the last descriptor is reused. The bound is 32 parameters for kind 3 and
    // the maximum for kind 7.
    case 3:
    case 7:
        if (c.kind == 3 ? i > 31 : i >= M)
            ry_compile_fail(c.kind == 3 ? 21 : 20);
        if (i < m)
            from_descriptor(e, descriptor(op, i), true);
        else if (m)
            from_descriptor(e, descriptor(op, m - 1), true);
        break;
    // Past the minimum, the first descriptor from index m - 1 on that names no type applies. When
    // none is untyped, the parameter expects any type.
    case 4:
        if (i >= M)
            ry_compile_fail(21);
        if (i < m) {
            from_descriptor(e, descriptor(op, i), true);
        } else if (op->parameters) {
            for (uint32_t k = m ? m - 1 : 0; k < M; ++k) {
                const PARDESC* p = &op->parameters[k];
                if (!ry_pardesc_list_length(*p) && !p->type.type) {
                    from_descriptor(e, p, true);
                    break;
                }
            }
        }
        break;
    // Each position up to the maximum has its own descriptor.
    default:  // 6
        if (i >= M)
            ry_compile_fail(20);
        from_descriptor(e, descriptor(op, i), true);
    }
    return e;
}

// True when the last slot is a plain variable (not a constant, result, array, element or marker)
// and the return type can assign. A declaration then accepts a value after the variable, as its
// initial value. An array declaration ends with its array cell, so an array never takes one.
bool follows_fresh(const Call& c)
{
    if (c.slots == 0 || c.element[c.slots - 1])
        return false;
    auto* prev = static_cast<VALCELL*>(c.refs[c.slots - 1]);
    if (!prev || prev == RY_MARKER_PTR)
        return false;
    TYPDESC* t = c.op->return_type.type;
    return !(prev->flags & (RY_CELL_CONST | RY_CELL_RESULT | RY_CELL_ARRAY)) && valid_type(t) && t->assign;
}

void add_slot(Call& c, void* ref, bool element, TYPDESC* type)
{
    if (c.slots >= RY_MAX_SLOTS)
        ry_compile_fail(21);
    c.refs[c.slots] = ref;
    c.element[c.slots] = element;
    c.types[c.slots] = type;
    ++c.slots;
}

// Names from own_start on belong to the current block. Older names count only inside an enclosing
// block's range, so a sibling block's names stay hidden.
bool visible(uint32_t i, uint32_t own_start, const Scope* parents)
{
    if (i >= own_start)
        return true;
    for (const Scope* s = parents; s; s = s->parent)
        if (i >= s->start && i < s->end)
            return true;
    return false;
}

// A linear scan in which the first visible match wins. Names and variables are parallel arrays, so
// the name's index also selects the cell.
VALCELL* find_visible(const char* name, uint32_t own_start, const Scope* parents)
{
    ARRAY& names = ry_state.variable_names;
    uint32_t n = cells(names, names.end);
    for (uint32_t i = 0; i < n; ++i)
        if (std::strncmp(names.begin + size_t(i) * RY_NAME_SLOT, name, RY_NAME_SLOT) == 0 &&
            visible(i, own_start, parents))
            return at<VALCELL>(ry_state.variables, i);
    return nullptr;
}

struct Context {
    uint32_t own_start;
    const Scope* parents;
    // Variables from this cell on are being declared by the statement being
    // compiled: they get their type and value only when the statement runs.
    uint32_t declaring = UINT32_MAX;
    // The parameter is read by that statement itself as it runs (the size of
    // an array it declares), not by a record that runs before it.
    bool read_by_declaration = false;
};

// A context for parameters whose records run before the statement.
Context before_statement(const Context& ctx)
{
    Context inner = ctx;
    inner.read_by_declaration = false;
    return inner;
}

TYPDESC* compile_call(bool statement, TYPDESC* hint, const Context& ctx);
int compile_parameter(Call& c, const Context& ctx);

// The index of an array: one parameter of the subscript descriptor.
void compile_index(const Context& ctx, void** ref, bool* element)
{
    RyNestingGuard nested;
    Call sub;
    sub.op = &ry_subscript_descriptor;
    sub.kind = 0;
    sub.statement = false;
    if (compile_parameter(sub, ctx) == 0)
        ry_compile_fail(49);
    *ref = sub.refs[0];
    *element = sub.element[0];
}

void expect_index_close()
{
    if (lx.scan() != RY_TOK_INDEX_CLOSE)
        ry_compile_fail(43);
}

// The name must not clash with an operation, a type, a literal or a visible variable, and it must
// leave room for a terminating zero. The cell takes the operation's return type and stays free
// until the statement runs.
int declare(Call& c, const char* name, bool indexed, const Context& ctx)
{
    if (ry_find_operation(name))
        ry_compile_fail(54);
    if (typentry(name))
        ry_compile_fail(55);
    if (ry_find_literal(name))
        ry_compile_fail(56);
    if (find_visible(name, ctx.own_start, ctx.parents))
        ry_compile_fail(57);
    if (std::strlen(name) > RY_NAME_SLOT - 1)
        ry_compile_fail(40);
    ARRAY& vars = ry_state.variables;
    ARRAY& names = ry_state.variable_names;
    if (vars.current >= vars.limit)
        ry_compile_fail(59);
    auto* cell = reinterpret_cast<VALCELL*>(vars.current);
    *cell = VALCELL{};
    cell->type = c.op->return_type.type;
    cell->flags = RY_CELL_FREE;
    std::memset(names.current, 0, RY_NAME_SLOT);
    std::strcpy(names.current, name);
    // Variables and names advance together, which keeps the two arrays parallel for find_visible.
    vars.current += sizeof(VALCELL);
    vars.end = vars.current;
    names.current += RY_NAME_SLOT;
    names.end = names.current;
    if (!indexed) {
        add_slot(c, cell, false, cell->type);
        return 1;
    }
    // Room for all three slots of an array is checked before any are added.
    if (c.slots + 3 > RY_MAX_SLOTS)
        ry_compile_fail(21);
    void* size;
    bool element;
    Context sizes = ctx;
    // read_by_declaration lets the size read a plain variable declared earlier in the same
    // statement, since the statement reads the size itself.
    sizes.read_by_declaration = true;
    compile_index(sizes, &size, &element);
    expect_index_close();
    add_slot(c, RY_MARKER_PTR, false, nullptr);
    add_slot(c, size, element, ry_type(RY_T_UINT));
    cell->flags |= RY_CELL_ARRAY;
    add_slot(c, cell, false, cell->type);
    return 3;
}

int variable_parameter(Call& c, VALCELL* cell, bool indexed, const Expect& e, const Context& ctx)
{
    TYPDESC* type = cell->type;
    // A variable of the declaration being compiled is usable only where the
    // declaration reads it itself, after giving it its value: anywhere else
    // its record would run before the variable exists.
    const uint32_t index = cells(ry_state.variables, reinterpret_cast<char*>(cell));
    // The variable belongs to the statement being compiled, and either a record that runs before
    // the statement reads it, or it is indexed, or it would need a conversion record.
    if (index >= ctx.declaring &&
        (!ctx.read_by_declaration || indexed || (e.kind == Expect::single && e.type != type))) {
        // The name is copied because ry_compile_fail resets the state before ry_compile_error_text
        // reports it.
        std::memcpy(read_too_early, ry_state.variable_names.begin + size_t(index) * RY_NAME_SLOT, RY_NAME_SLOT);
        read_too_early[RY_NAME_SLOT - 1] = 0;
        ry_compile_fail(RY_ERROR_READ_BEFORE_DECLARED);
    }
    if (e.kind == Expect::list && !in_list(e, type))
        ry_compile_fail(17);
    bool array = cell->flags & RY_CELL_ARRAY;
    void* ref = cell;
    bool element = false;
    if (!array) {
        if (indexed)
            ry_compile_fail(70);
        if (e.array_use == 2)
            ry_compile_fail(42);
    } else if (indexed) {
        if (e.array_use == 2)
            ry_compile_fail(42);
        // The location is taken before the index is compiled, so errors of the element record
        // point at the array name.
        char* location = lx.cursor;
        void* index;
        bool index_element;
        compile_index(before_statement(ctx), &index, &index_element);
        emit_ptr(location);
        emit_ptr(reinterpret_cast<void*>(ry_array_element));
        // The count word gives the record 2 references: the array cell and the index.
        emit(2 | (RyWord(1) << 16));
        // The placeholder word that the slot using this element patches with the address of its
        // own word.
        RyWord* word3 = emit(0);
        emit_ptr(cell);
        // The index can itself be an array element, as in a nested subscript, and its word is then
        // linked in the same way.
        RyWord* index_word = emit_ptr(index_element ? nullptr : index);
        if (index_element)
            *static_cast<RyWord*>(index) = reinterpret_cast<RyWord>(index_word);
        expect_index_close();
        ref = word3;
        element = true;
    } else if (e.array_use == 0) {
        ry_compile_fail(41);
    }
    // A whole array cannot be converted (41). A variable-only parameter cannot take the converted
    // result cell in place of the variable (61).
    if (e.kind == Expect::single && e.type != type) {
        if (array && !indexed)
            ry_compile_fail(41);
        if (e.variable_only)
            ry_compile_fail(61);
        RyConverter conv = ry_find_conversion(type, e.type);
        if (!conv)
            ry_compile_fail(17);
        VALCELL* r = new_result(e.type);
        emit_conversion(r, conv, ref, element);
        ref = r;
        element = false;
        type = e.type;
    }
    add_slot(c, ref, element, type);
    return 1;
}

// The type comes from the literal, else from the expected single type, else is text or float
// according to the lexer's string flag. Constants are refused where only variables may go, and in
// a declaration except right after a fresh variable.
int constant_parameter(Call& c, const Expect& e, LITDESC* literal)
{
    if (e.variable_only)
        ry_compile_fail(14);
    if (c.declaration && !follows_fresh(c))
        ry_compile_fail(14);
    TYPDESC* t;
    if (literal)
        t = literal->type;
    else if (e.kind == Expect::single)
        t = e.type;
    else
        t = ry_type(lx.string_flag ? RY_T_STR : RY_T_FLOAT);
    if (!valid_type(t))
        ry_compile_fail(17);
    if (e.kind == Expect::list && !in_list(e, t))
        ry_compile_fail(17);
    // A type that can neither be read from text nor come from a grouped literal has no way to
    // become a constant.
    if (!t->from_text && t->group_size == 0)
        ry_compile_fail(17);
    VALCELL* cell = new_constant();
    if (!t->create || !t->create(nullptr, &cell, 1))
        ry_compile_fail(ry_state.error_code ? ry_state.error_code : 1);
    cell->type = t;
    cell->flags |= RY_CELL_CONST;
    if (literal) {
        cell->value = literal->value;
    } else {
        // A grouped type can only come from a literal.
        if (t->group_size)
            ry_compile_fail(39);
        ry_str_value view{};
        ry_str_from_cstring(lx.text, &view);
        ry_state.error_code = 0;
        if (!t->from_text(&view, cell))
            ry_compile_fail(ry_state.error_code ? ry_state.error_code : 5);
    }
    // An equal earlier constant is reused. The new cell is destroyed and removed, which works only
    // because it is the last cell in the constants area.
    if (t->compare) {
        for (auto* k = reinterpret_cast<VALCELL*>(ry_state.constants.begin); k < cell; ++k) {
            if (k->type == t && !(k->flags & (RY_CELL_FREE | RY_CELL_BLOCK)) && t->compare(k, cell, 2) == 0) {
                VALCELL* dead = cell;
                if (t->destroy)
                    t->destroy(nullptr, &dead, 1);
                ry_state.constants.end -= sizeof(VALCELL);
                cell = k;
                break;
            }
        }
    }
    void* ref = cell;
    // The constant stays as written, and a conversion record fills a result cell of the expected
    // type.
    if (e.kind == Expect::single && e.type != t) {
        RyConverter conv = ry_find_conversion(t, e.type);
        if (!conv)
            ry_compile_fail(39);
        VALCELL* r = new_result(e.type);
        emit_conversion(r, conv, cell, false);
        ref = r;
        t = e.type;
    }
    add_slot(c, ref, false, t);
    return 1;
}

int nested_parameter(Call& c, const Expect& e, const Context& ctx)
{
    if (e.variable_only)
        ry_compile_fail(14);
    if (c.declaration && !follows_fresh(c))
        ry_compile_fail(14);
    bool conversion_op_nested = (c.op->flags & RY_OP_TYPE) && !c.statement;
    TYPDESC* hint = nullptr;
    if (e.kind == Expect::single) {
        // The first parameter of a value operation with no return type gets no hint, so its own
        // type can decide the call's result through settle.
        if (!(c.params == 0 && (c.op->flags & RY_OP_VALUE) && !c.op->return_type.type))
            hint = e.type;
    } else if (conversion_op_nested) {
        hint = c.op->return_type.type;
    }
    // The nested call's first new_result is its result cell, so the slot is recorded before
    // compile_call allocates it.
    auto* slot = reinterpret_cast<VALCELL*>(ry_state.results.end);
    RyNestingGuard nested;
    char* call_text = lx.cursor;
    TYPDESC* type = compile_call(false, hint, before_statement(ctx));
    // Inside a nested conversion operation, a nested call with no settled type is let through the
    // list check.
    if (e.kind == Expect::list && !in_list(e, type) && !(conversion_op_nested && !type))
        ry_compile_fail(17);
    // Without a hint nothing converted the result: a type with no way into the
    // place (a number where a block must go) is refused here, never run.
    if (e.kind == Expect::single && !hint && type && type != e.type && !ry_find_conversion(type, e.type)) {
        ry_state.error_location = call_text;
        ry_compile_fail(28);
    }
    add_slot(c, slot, false, slot->type);
    return 1;
}

// The block's text is skipped here and compiled later by compile_block, which starts its lexer at
// value.p. Having BLOCK and RESULT set together marks the block as still pending.
int block_parameter(Call& c, const Expect& e)
{
    if (e.kind != Expect::single || e.type != ry_type(RY_T_BLOCK))
        ry_compile_fail(52);
    if (e.variable_only)
        ry_compile_fail(14);
    // A block given to a type-named operation must come right after a fresh variable, like a
    // declaration's initial value.
    if ((c.op->flags & RY_OP_TYPE) && !follows_fresh(c))
        ry_compile_fail(14);
    VALCELL* cell = new_constant();
    cell->type = ry_type(RY_T_BLOCK);
    cell->flags = RY_CELL_BLOCK | RY_CELL_CONST | RY_CELL_RESULT;
    cell->value.p = const_cast<char*>(ry_state.error_location) + 1;
    lx.skip_block_text();
    add_slot(c, cell, false, cell->type);
    return 1;
}

// Settles the result type of a nested call whose operation has none.
void settle(Call& c, const Expect& e, int slot)
{
    if (!c.open || !c.refs[slot])
        return;
    if (c.kind == 4 && e.typed)
        return;
    if (e.typed && slot == 0 && c.kind != 4 && !(c.op->flags & RY_OP_TIED)) {
        // A typed first parameter whose type the others do not follow (the
        // condition of "?") says nothing about the value: the target's type is
        // the result's, else the next parameter decides.
        if (c.hint)
            c.open = false;
        return;
    }
    TYPDESC* t = c.types[slot];
    c.open = false;
    if (!c.hint) {
        c.result->type = t;
    } else if (t != c.hint) {
        c.converter = ry_find_conversion(t, c.hint);
        if (!c.converter)
            ry_compile_fail(28);
        c.raw = new_result(t);
    }
}

// Returns the number of slots filled, or 0 when the parameters end. A closing parenthesis ends a
// value call. A semicolon, the end or a block close ends a statement. Ending below the minimum
// fails with 13.
int compile_parameter(Call& c, const Context& ctx)
{
    int kind = lx.scan();
    switch (kind) {
    case RY_TOK_CLOSE:
        if (c.statement)
            ry_compile_fail(51);
        if (uint32_t(c.params) < c.op->minimum)
            ry_compile_fail(13);
        return 0;
    case RY_TOK_BLOCK_CLOSE:
        if (depth == 0)
            ry_compile_fail(23);
        [[fallthrough]];
    case RY_TOK_SEMICOLON:
    case RY_TOK_END:
        if (!c.statement)
            ry_compile_fail(31);
        if (uint32_t(c.params) < c.op->minimum)
            ry_compile_fail(13);
        return 0;
    // ry_compile_fail throws, so these cases never fall through.
    case RY_TOK_INDEX_OPEN: ry_compile_fail(48);
    case RY_TOK_INDEX_CLOSE: ry_compile_fail(49);
    default: break;
    }
    // An omitted parameter ("...") is counted against the operation's limits
    // like any other: the program file's reader refuses a record with more.
    Expect e = expect_for(c, uint32_t(c.params));
    // "..." fills a null slot, which the operations see as an omitted parameter.
    if (kind == RY_TOK_NAME && std::strcmp(lx.text, "...") == 0) {
        add_slot(c, nullptr, false, nullptr);
        ++c.params;
        return 1;
    }
    int first = c.slots;
    int filled;
    if (kind == RY_TOK_NAME) {
        char name[RY_TOKEN_CHARS + 1];
        std::strcpy(name, lx.text);
        size_t n = std::strlen(name);
        // A name token ending in '[' marks an indexed use, and the bracket is removed before
        // lookup.
        bool indexed = n && name[n - 1] == '[';
        if (indexed)
            name[n - 1] = 0;
        LITDESC* literal = ry_find_literal(name);
        VALCELL* cell;
        // In a declaration every name is declared, except a literal right after a fresh variable,
        // which is its initial value.
        if (c.declaration && !(literal && follows_fresh(c)))
            filled = declare(c, name, indexed, ctx);
        else if ((cell = find_visible(name, ctx.own_start, ctx.parents)))
            filled = variable_parameter(c, cell, indexed, e, ctx);
        else if (literal)
            filled = constant_parameter(c, e, literal);
        else
            ry_compile_fail(16);
    } else if (kind == RY_TOK_LITERAL) {
        filled = constant_parameter(c, e, nullptr);
    } else if (kind == RY_TOK_OPEN) {
        filled = nested_parameter(c, e, ctx);
    } else {
        filled = block_parameter(c, e);
    }
    ++c.params;
    settle(c, e, first);
    return filled;
}

// Scans ahead for the operation. An operation name first makes a prefix call. One operand followed
// by an infix operation name makes an infix call, and the operand's start is saved. Two operands
// fail with 27. An operand followed by an operation without the infix flag fails with 62. An
// operand that reaches the statement's end fails with 10. A statement end with nothing before it
// returns an empty Found.
Found find_call_operation()
{
    Found f;
    int items = 0;
    for (;;) {
        check_stop();
        char* start = lx.cursor;
        int kind = lx.scan();
        if (kind == RY_TOK_BLOCK_CLOSE && depth == 0)
            ry_compile_fail(23);
        if (kind == RY_TOK_SEMICOLON || kind == RY_TOK_END || kind == RY_TOK_BLOCK_CLOSE) {
            if (items)
                ry_compile_fail(10);
            return f;
        }
        if (kind == RY_TOK_NAME) {
            FUNCDESC* op = ry_find_operation(lx.text);
            if (op) {
                if (items == 0) {
                    f.op = op;
                    return f;
                }
                if (!(op->flags & RY_OP_INFIX))
                    ry_compile_fail(62);
                f.op = op;
                f.infix = true;
                return f;
            }
            if (items) {
                f.two_operands = true;
                return f;
            }
            items = 1;
            f.operand = start;
            size_t n = std::strlen(lx.text);
            if (n && lx.text[n - 1] == '[') {
                lx.skip_parameter();
                expect_index_close();
            }
            continue;
        }
        if (items)
            ry_compile_fail(10);
        items = 1;
        f.operand = start;
        // Operands other than names and literals, such as a nested call or a block, are skipped by
        // rewinding to their start.
        if (kind != RY_TOK_LITERAL) {
            lx.cursor = start;
            lx.skip_parameter();
        }
    }
}

// Finds the operation, sets up the result cells (the result cell first, as nested_parameter
// expects), compiles the parameters, then emits the record as location, function, count word,
// result reference and slots, followed by any conversion from raw into result.
TYPDESC* compile_call(bool statement, TYPDESC* hint, const Context& ctx)
{
    char* location = lx.cursor;
    Found f = find_call_operation();
    if (f.two_operands)
        ry_compile_fail(27);
    if (!f.op) {
        if (!statement)
            ry_compile_fail(31);
        // An empty statement clears the lexer's end flags unless the block ended.
        if (!lx.block_end)
            lx.statement_end = lx.close_flag = false;
        return nullptr;
    }
    Call c;
    c.op = f.op;
    c.kind = ry_param_count_kind(f.op);
    c.statement = statement;
    c.declaration = statement && (f.op->flags & RY_OP_TYPE);
    c.hint = hint;
    TYPDESC* rt = valid_type(f.op->return_type.type) ? f.op->return_type.type : nullptr;
    if (statement) {
        // A value operation stands as a statement only when its flags mark it droppable.
        if ((f.op->flags & RY_OP_VALUE) && !(f.op->flags & RY_OP_DROPPABLE))
            ry_compile_fail(29);
    } else {
        if (!(f.op->flags & RY_OP_VALUE))
            ry_compile_fail(30);
        if (!hint) {
            // An operation whose type comes from its context needs a hint when used as a value.
            if (f.op->flags & RY_OP_CONTEXT_TYPE)
                ry_compile_fail(33);
            c.result = new_result(rt);
            c.open = !rt;
        } else {
            c.result = new_result(hint);
            if (rt && rt != hint) {
                c.converter = ry_find_conversion(rt, hint);
                if (!c.converter)
                    ry_compile_fail(28);
                c.raw = new_result(rt);
            } else if (!rt) {
                c.open = true;
            }
        }
    }
    Context own = ctx;
    if (c.declaration)
        own.declaring = cells(ry_state.variables, ry_state.variables.current);
    if (f.infix) {
        char* after = lx.cursor;
        // For an infix call the saved operand is compiled first by rewinding the lexer, and then
        // the cursor returns past the operation.
        lx.cursor = f.operand;
        compile_parameter(c, own);
        lx.cursor = after;
    }
    while (compile_parameter(c, own)) {
    }
    if (uint32_t(c.slots) >= RY_COUNT_MASK)  // all ones would mean "no references"
        ry_compile_fail(21);
    ++ry_state.compiled_operations;
    emit_ptr(location);
    emit_ptr(reinterpret_cast<void*>(f.op->function));
    // c.slots sits in the low bits, and 2 << 16 is added for an infix call.
    emit(RyWord(c.slots) | (f.infix ? RyWord(2) << 16 : 0));
    // A statement has no result reference. A value whose conversion follows writes into raw.
    emit_ptr(statement ? nullptr : (c.raw ? c.raw : c.result));
    for (int i = 0; i < c.slots; ++i) {
        // Element slots are emitted null, and their address goes into the element record's
        // placeholder word.
        RyWord* word = emit_ptr(c.element[i] ? nullptr : c.refs[i]);
        if (c.element[i])
            *static_cast<RyWord*>(c.refs[i]) = reinterpret_cast<RyWord>(word);
    }
    if (c.raw)
        emit_conversion(c.result, c.converter, c.raw, false);
    if (statement)
        return nullptr;
    return c.raw ? c.raw->type : c.result->type;
}

// Emits a head word, then an init-temporaries record whose count is patched once the statements
// are compiled. Temporaries are the result cells this block allocates from results.current on.
// Nested blocks are compiled after this block's code.
void compile_block(VALCELL* block, const Scope* parents)
{
    ARRAY& vars = ry_state.variables;
    ARRAY& names = ry_state.variable_names;
    ARRAY& results = ry_state.results;
    vars.end = vars.current;
    char* var_start = vars.current;
    names.end = names.current;
    uint32_t own_start = cells(names, names.current);
    results.current = results.end;
    auto* temporaries = reinterpret_cast<VALCELL*>(results.current);
    // Nested blocks are searched among the constants added from this index on.
    uint32_t first_constant = cells(ry_state.constants, ry_state.constants.end);
    lx.cursor = static_cast<char*>(block->value.p);
    lx.statement_end = lx.close_flag = lx.block_end = false;

    RyWord* head = emit(0);
    emit_ptr(ry_state.error_location);
    emit_ptr(reinterpret_cast<void*>(ry_init_temporaries));
    RyWord* create_count = emit(0);
    emit_ptr(temporaries);

    Context ctx{own_start, parents};
    for (;;) {
        check_stop();
        compile_call(true, nullptr, ctx);
        if (lx.block_end) {
            lx.block_end = false;
            break;
        }
    }
    // The temporaries count goes in the high 16 bits, so 3 temporaries give 3 << 16.
    auto temps = RyWord(reinterpret_cast<VALCELL*>(results.end) - temporaries);
    *create_count = temps << 16;
    auto variables = RyWord((vars.end - var_start) / sizeof(VALCELL));
    if (variables || temps) {
        if (variables >= RY_COUNT_MASK)
            ry_compile_fail(21);
        emit_ptr(ry_state.error_location);
        RyWord* function = emit_ptr(reinterpret_cast<void*>(ry_delete_temporaries));
        emit(variables | temps << 16);
        emit_ptr(temporaries);
        // The cleanup record lists this block's variables in reverse order of declaration and pops
        // them from vars.end.
        while (vars.end > var_start) {
            vars.end -= sizeof(VALCELL);
            emit_ptr(vars.end);
        }
        *head = reinterpret_cast<RyWord>(function);
    }
    // The scope keeps this block's name range for its nested blocks, while cutting names.end hides
    // those names from later siblings.
    Scope mine{own_start, cells(names, names.end), parents};
    names.end = names.begin + size_t(own_start) * RY_NAME_SLOT;
    emit(RY_MARKER);
    // Clearing RESULT marks the block as compiled, and value.code then points at its head.
    block->flags &= ~RY_CELL_RESULT;
    block->value.code = head;
    // The bound is reread on each pass because nested compiles add constants. Deeper blocks have
    // RESULT cleared by the time the loop reaches them, so they are skipped.
    for (uint32_t i = first_constant; i < cells(ry_state.constants, ry_state.constants.end); ++i) {
        check_stop();
        VALCELL* k = at<VALCELL>(ry_state.constants, i);
        if ((k->flags & (RY_CELL_BLOCK | RY_CELL_RESULT)) == (RY_CELL_BLOCK | RY_CELL_RESULT)) {
            ++depth;
            compile_block(k, &mine);
            --depth;
        }
    }
}

} // namespace

// Fails with 53 past RY_MAX_NESTING. The destructor undoes the count even when a failure unwinds
// through the guard.
RyNestingGuard::RyNestingGuard()
{
    if (++nesting > RY_MAX_NESTING)
        ry_compile_fail(53);
}

RyNestingGuard::~RyNestingGuard()
{
    --nesting;
}

// Destroys each constant still in use, from the last to the first, and marks it free. It then
// resets variables, names, results and the code page before throwing the code to ry_compile.
void ry_compile_fail(int code)
{
    ARRAY& k = ry_state.constants;
    for (auto* c = reinterpret_cast<VALCELL*>(k.end) - 1; c >= reinterpret_cast<VALCELL*>(k.begin); --c) {
        if (c->flags & RY_CELL_FREE)
            continue;
        if (c->type && c->type->destroy) {
            VALCELL* p = c;
            c->type->destroy(nullptr, &p, 1);
        }
        c->flags |= RY_CELL_FREE;
    }
    ry_state.variables.end = ry_state.variables.current;
    ry_state.variable_names.end = ry_state.variable_names.current;
    ry_state.results.end = ry_state.results.begin;
    ry_state.code_page.current = ry_state.code_page.begin;
    throw RyError{code};
}

// Returns 0 on success or the failure code. Clearing read_too_early keeps a name from an earlier
// compile out of the message.
int ry_compile(char* text)
{
    ry_forget_plans();
    ry_state.compiled_operations = 0;
    ry_state.error_location = text;
    depth = 0;
    nesting = 0;
    read_too_early[0] = 0;
    lx = RyLexer{};
    lx.text = ry_state.text_buffer;
    try {
        VALCELL* main = new_constant();
        main->type = ry_type(RY_T_BLOCK);
        main->flags = RY_CELL_BLOCK | RY_CELL_CONST | RY_CELL_RESULT;
        main->value.p = text;
        compile_block(main, nullptr);
    } catch (const RyError& e) {
        return e.code;
    }
    return 0;
}

std::string ry_compile_error_text(int code)
{
    // The variable's name is used only for this code and only when one was recorded.
    if (code == RY_ERROR_READ_BEFORE_DECLARED && read_too_early[0])
        return std::string("Variable ") + read_too_early + " is read before its declaration ends";
    return ry_error_text(code);
}
