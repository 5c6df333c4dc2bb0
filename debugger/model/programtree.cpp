// The program tree: construction, destruction and the model queries.
#include "programtree.h"

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ry/text.h"
#include "treerecords.h"

// The tree the free model functions and the edit checks read; the constructor sets it and the
// destructor clears it only while it still points at that tree.
RyTree* ry_current_tree = nullptr;

namespace {

// Every pool is created and reset with this same cell count.
constexpr uint32_t CELLS = RY_POOL_CELLS;

// Kept here so each tree build reapplies the last style given to setFloatStyle.
int float_precision = 7;
int float_notation = 1;

template <typename T>
bool in_pool(const ARRAY& pool, const T* p)
{
    // Compares addresses as bytes: true only when the pool exists and p lies in [begin, limit).
    auto* c = reinterpret_cast<const char*>(p);
    return pool.begin && c >= pool.begin && c < pool.limit;
}

// Destroys every value the constant pool holds, then puts every pool back to its start.
void clear_pools()
{
    ARRAY& k = ry_state.constants;
    // Cells marked RY_CELL_FREE are skipped; only live constants are deleted before the reset.
    for (auto* c = reinterpret_cast<VALCELL*>(k.begin); c < reinterpret_cast<VALCELL*>(k.end); ++c)
        if (!(c->flags & RY_CELL_FREE))
            ry_delete_variable(c);
    ry_reset_pools(CELLS, CELLS, CELLS, CELLS, RY_CODE_BYTES);
}

// "name.ry" → "name.cp", the program file the compiler writes beside its source.
char* program_name_of_source(const char* source)
{
    const char* at = ry_find_extension(source, ".ry");
    // Without a .ry extension the whole name is the stem. Example: "a/b.ry" gives stem 3 and
    // "a/b.cp"; "prog" gives "prog.cp".
    size_t stem = at ? size_t(at - source) : std::strlen(source);
    // Four extra bytes hold ".cp" and its terminator; the caller frees the buffer with free.
    auto* path = static_cast<char*>(std::malloc(stem + 4));
    if (!path)
        return nullptr;
    std::memcpy(path, source, stem);
    std::memcpy(path + stem, ".cp", 4);
    return path;
}

// The engine's escaped text leaves double quotes as they are; in source
// text they would end the string.
void escapeQuotes(char* text, size_t size)
{
    // Built in a separate string because escaping grows the text; snprintf then writes it back cut
    // to size bytes with its terminator. Example: a"b becomes a\"b.
    std::string out;
    for (const char* c = text; *c; ++c) {
        if (*c == '"')
            out += '\\';
        out += *c;
    }
    std::snprintf(text, size, "%s", out.c_str());
}

} // namespace

bool isConstantCell(const VALCELL* cell)
{
    return cell && (cell->flags & RY_CELL_CONST);
}

// Result cells are told apart only by their address inside the results pool.
bool isResultCell(const VALCELL* cell)
{
    return cell && in_pool(ry_state.results, cell);
}

// A variable is any cell that is neither constant nor a result; a null cell is none of the three.
bool isVariableCell(const VALCELL* cell)
{
    return cell && !isConstantCell(cell) && !isResultCell(cell);
}

bool isBlockConstant(const VALCELL* cell)
{
    // Both flags must be set; a block flag alone does not count.
    return cell && (cell->flags & (RY_CELL_BLOCK | RY_CELL_CONST)) == (RY_CELL_BLOCK | RY_CELL_CONST);
}

uint32_t variableIndex(const VALCELL* cell)
{
    // Counts cells from the start of the variables pool; the index keys the cell's name slot.
    return uint32_t(cell - reinterpret_cast<const VALCELL*>(ry_state.variables.begin));
}

bool isEndParameter(const PARHEADER* parameter)
{
    // Each call embeds its own end parameter, so identity with owner->endParameter marks the end
    // sentinel.
    return parameter && parameter->owner && parameter == &parameter->owner->endParameter;
}

RyTree::RyTree(const char* programPath, const char* helpPath)
{
    // On failure the tables are freed and the constructor returns with environment false, root
    // null and the tree not made current.
    if (!ry_init_environment(CELLS, CELLS, CELLS, CELLS, RY_CODE_BYTES)) {
        ry_free_tables();
        ry_free_extension_tables();
        return;
    }
    environment = true;
    ry_free_operation_help();
    ry_state.names_loaded = 0;
    ry_state.error_code = 0;

    bool load = false;
    char* program = nullptr;
    if (programPath) {
        char* name = strdup(programPath);
        // A name the source check accepts is compiled first; any other path is read as a program
        // file as given.
        if (name && ry_check_source_name(name, nullptr)) {
            // Both options are forced on for the compile and restored afterwards, whatever the
            // outcome.
            int names = ry_state.varnames_option, texts = ry_state.strfile_option;
            ry_state.varnames_option = ry_state.strfile_option = 1;
            ry_state.source_file_count = 0;
            char* text = nullptr;
            char* end = ry_read_source(name, &text, nullptr);
            // An unreadable source counts as RY_ERROR_OPEN_FILE without compiling.
            int code = end ? ry_compile_sources(name, text, 1) : RY_ERROR_OPEN_FILE;
            ry_state.varnames_option = names;
            ry_state.strfile_option = texts;
            std::free(text);
            if (code) {
                failed = true;
                ry_state.error_code = code;
                clear_pools();
            } else {
                // The pools are cleared after a successful compile too; the program is then read
                // back from the file written beside the source.
                program = program_name_of_source(name);
                load = program != nullptr;
                clear_pools();
            }
        } else if (name) {
            program = strdup(programPath);
            load = program != nullptr;
        }
        std::free(name);
    }
    if (helpPath)
        ry_read_operation_help(const_cast<char*>(helpPath));
    // A failed read keeps its error code across clear_pools by saving and restoring it, and falls
    // back to an empty program.
    if (load && !ry_read_program_file(program, nullptr)) {
        failed = true;
        if (!ry_state.error_code)
            ry_state.error_code = RY_ERROR_OPEN_FILE;
        int code = ry_state.error_code;
        clear_pools();
        ry_state.error_code = code;
        load = false;
    }
    std::free(program);
    // Every path without a loaded program, failed ones included, gets an empty main block so the
    // tree can still be built.
    if (!load)
        makeEmptyProgram();
    ry_set_float_style(float_precision, float_notation);

    // The cursor starts on the root's end record and end parameter; checks stay off while
    // walkProgram builds the tree from the code page.
    root = new BLOCKHEADER;
    cursorBlock = root;
    cursorOperation = &root->endRecord;
    cursorParameter = &root->endRecord.endParameter;
    selection = 0;
    checks = 0;
    nesting = 0;
    ry_current_tree = this;
    // The loading error code is saved around walkProgram and put back, so the build does not
    // change it.
    int code = ry_state.error_code;
    walkProgram(*this);
    ry_state.error_code = code;
    // From here edits are checked and variableName returns the stored names instead of generated
    // ones.
    checks = 1;
    ry_state.names_loaded = 1;
    unbound = 0;
    modified = 0;
}

RyTree::~RyTree()
{
    // The clipboard is cleared before the root block is freed, and ry_current_tree is reset last.
    clearClipboard();
    freeBlock(root);
    root = nullptr;
    if (environment)
        ry_free_environment(0);
    if (ry_current_tree == this)
        ry_current_tree = nullptr;
}

void RyTree::makeEmptyProgram()
{
    // Writes a two-word code page, 0 then RY_MARKER, and makes the first constant cell a block
    // constant pointing at it as the main block.
    ARRAY& code = ry_state.code_page;
    auto* words = reinterpret_cast<RyWord*>(code.begin);
    words[0] = 0;
    words[1] = RY_MARKER;
    code.current = reinterpret_cast<char*>(words + 2);
    ARRAY& k = ry_state.constants;
    auto* main = reinterpret_cast<VALCELL*>(k.begin);
    *main = VALCELL{};
    main->type = ry_type(RY_T_BLOCK);
    main->flags = RY_CELL_BLOCK | RY_CELL_CONST | RY_CELL_RESULT;
    main->value.code = words;
    // The constant pool's end only grows to cover that cell, never shrinks.
    if (k.end < reinterpret_cast<char*>(main + 1))
        k.end = reinterpret_cast<char*>(main + 1);
}

void RyTree::setFloatStyle(int precision, int notation)
{
    // A notation of -1 keeps the stored notation but is still passed to the engine as -1.
    float_precision = precision;
    if (notation != -1)
        float_notation = notation;
    ry_set_float_style(precision, notation);
}

void RyTree::enterUnguarded()
{
    // Sections nest: checks come back on only when the counter returns to 0, and a leave at 0
    // changes nothing.
    ++nesting;
    checks = 0;
}

void RyTree::leaveUnguarded()
{
    if (nesting > 0 && --nesting == 0)
        checks = 1;
}

char* RyTree::variableName(VALCELL* cell)
{
    uint32_t index = variableIndex(cell);
    // Each variable owns a fixed RY_NAME_SLOT-byte slot by index; before names are loaded the slot
    // is overwritten, e.g. index 7 gives var_7.
    char* slot = ry_state.variable_names.begin + size_t(index) * RY_NAME_SLOT;
    if (!ry_state.names_loaded)
        std::snprintf(slot, RY_NAME_SLOT, "%s%u", "var_", index);
    return slot;
}

// --- model queries ---

bool isBlockEnd(const OperationCall* operation)
{
    // A call is a block's end record when it has a block and no next.
    return operation && operation->block && !operation->next;
}

OperationCall* statementOf(PARHEADER* parameter)
{
    OperationCall* o = parameter ? parameter->owner : nullptr;
    // Climbs owner parameters until reaching a call that is not inside another call's parameter.
    while (o && o->ownerParameter)
        o = o->ownerParameter->owner;
    return o;
}

OperationCall* nestedOperation(PARHEADER* parameter)
{
    return parameter ? parameter->nested : nullptr;
}

VALCELL* parameterValue(PARHEADER* parameter)
{
    if (!parameter)
        return nullptr;
    OperationCall* n = parameter->nested;
    // This query edits: an element access whose array operand has lost its type is freed and
    // detached, and the parameter reads as empty.
    if (n && n->kind == RY_KIND_ELEMENT) {
        VALCELL* array = n->firstParameter != &n->endParameter ? n->firstParameter->value : nullptr;
        if (array && !array->type) {
            freeOperation(n);
            parameter->nested = nullptr;
            parameter->value = nullptr;
            return nullptr;
        }
    }
    VALCELL* v = parameter->value;
    // Likewise a variable-pool cell with a nonzero use word in the current tree loses its word and
    // the parameter is cleared.
    if (v && ry_current_tree && in_pool(ry_state.variables, v)) {
        if (ry_current_tree->cellWordOf(v)) {
            ry_current_tree->forgetCellWord(v);
            parameter->value = nullptr;
            return nullptr;
        }
    }
    return v;
}

PARHEADER* previousParameter(PARHEADER* parameter)
{
    if (!parameter || !parameter->owner)
        return nullptr;
    PARHEADER* before = nullptr;
    for (PARHEADER* p = parameter->owner->firstParameter; p && p != parameter; p = p->next)
        before = p;
    return before;
}

const char* operationDisplayName(const FUNCDESC* entry)
{
    if (!entry)
        return "";
    return entry->display_name ? entry->display_name : entry->name;
}

const char* operationName(const OperationCall* operation, bool display)
{
    // Element access and calls without an entry show as "[]".
    if (operation->kind == RY_KIND_ELEMENT || !operation->operation)
        return "[]";
    if (display && operation->operation->display_name)
        return operation->operation->display_name;
    return operation->operation->name;
}

const char* operationDescription(const OperationCall* operation)
{
    if (operation->kind == RY_KIND_ELEMENT || !operation->operation || !operation->operation->description)
        return "";
    return operation->operation->description;
}

TYPDESC* declaredType(const OperationCall* operation)
{
    if (operation->kind != RY_KIND_DECLARATION || !operation->operation)
        return nullptr;
    return operation->operation->return_type.type;
}

TYPDESC* resultType(OperationCall* operation)
{
    // A call with a block set has no result type unless it is a copy.
    if (operation->block && !operation->copy)
        return nullptr;
    if (operation->kind == RY_KIND_ELEMENT) {
        PARHEADER* array = operation->firstParameter;
        return array != &operation->endParameter && array->value ? array->value->type : nullptr;
    }
    FUNCDESC* e = operation->operation;
    if (!e)
        return nullptr;
    if (e->return_type.type)
        return e->return_type.type;
    // Without a return type the result takes one parameter's type: the first when the entry has a
    // variable or tied count or an untyped first descriptor, otherwise the one just past the
    // leading typed descriptors. Example: descriptors int, int, untyped give parameter 2's type; a
    // missing parameter gives null.
    uint32_t n = 0;
    uint32_t descriptors = ry_pardesc_count(e);
    bool first_untyped = !e->parameters || descriptors == 0 || !e->parameters[0].type.type;
    // A fixed count (no maximum) is read like any other here, as the compiler
    // does: the condition of "?" says nothing about its value, the next
    // parameter does.
    if (!(e->flags & (RY_OP_VARCOUNT | RY_OP_TIED)) && !first_untyped)
        while (n < descriptors && e->parameters[n].type.type)
            ++n;
    PARHEADER* p = operation->firstParameter;
    for (uint32_t i = 0; i < n && p != &operation->endParameter; ++i)
        p = p->next;
    if (p == &operation->endParameter)
        return nullptr;
    return valueType(p);
}

TYPDESC* valueType(PARHEADER* parameter)
{
    if (parameter->nested)
        return resultType(parameter->nested);
    return parameter->value ? parameter->value->type : nullptr;
}

int typeIndex(const TYPDESC* type)
{
    const ARRAY& t = ry_state.type_table;
    // Byte offset divided by the table's element size, with sizeof(TYPDESC) when elsize is 0.
    return int((reinterpret_cast<const char*>(type) - t.begin) / (t.elsize ? t.elsize : sizeof(TYPDESC)));
}

void setVariableName(VALCELL* cell, const char* text)
{
    char* slot = ry_state.variable_names.begin + size_t(variableIndex(cell)) * RY_NAME_SLOT;
    // The slot is zeroed and at most RY_NAME_SLOT − 1 bytes copied, so a cut name stays
    // terminated.
    std::memset(slot, 0, RY_NAME_SLOT);
    std::strncpy(slot, text, RY_NAME_SLOT - 1);
}

const char* constantText(VALCELL* cell)
{
    static char buffer[1025];
    if (!cell->type)
        return nullptr;
    if (cell->type == ry_type(RY_T_FLOAT)) {
        // the shortest text that reads back as the same value: nothing the
        // float syntax can express is lost
        auto r = std::to_chars(buffer, buffer + sizeof buffer - 1, cell->value.f);
        *r.ptr = 0;
        return buffer;
    }
    if (!cell->type->to_text)
        return nullptr;
    // Other types write through their own to_text into the static buffer attached as a string
    // value; a type without to_text, or a failing call, gives null.
    ry_str_value text{};
    buffer[0] = 0;
    ry_str_attach(buffer, &text, sizeof buffer);
    text.end = text.begin;
    if (!cell->type->to_text(&text, cell))
        return nullptr;
    *text.end = 0;
    // Only string constants get their double quotes escaped afterwards.
    if (cell->type == ry_type(RY_T_STR))
        escapeQuotes(buffer, sizeof buffer);
    return buffer;
}

BLOCKHEADER* firstBlockFrom(PARHEADER* parameter)
{
    // Depth-first along the parameter list: a parameter's own block wins, otherwise blocks inside
    // its nested call are searched before the next parameter.
    for (PARHEADER* p = parameter; p; p = p->next) {
        if (p->block)
            return p->block;
        if (p->nested)
            if (BLOCKHEADER* b = firstBlockFrom(p->nested->firstParameter))
                return b;
    }
    return nullptr;
}

const char* parameterHelp(PARHEADER* parameter, bool before)
{
    OperationCall* o = parameter->owner;
    // No help for end parameters, element access, or entries without descriptors.
    if (!o || isEndParameter(parameter) || o->kind == RY_KIND_ELEMENT || !o->operation || !o->operation->parameters)
        return nullptr;
    FUNCDESC* e = o->operation;
    int k = ry_param_count_kind(e);
    uint32_t i = uint32_t(parameter->index), m = e->minimum, n = ry_pardesc_count(e);
    const PARDESC* d = nullptr;
    // Kinds 0, 1 and 6 use the own descriptor within the descriptor count, kind 2 has none, other
    // kinds clamp to m − 1. Example with m = 2: index 3 shows descriptor 1's help.
    if (k == 0 || k == 1 || k == 6)
        d = i < n ? &e->parameters[i] : nullptr;
    else if (k != 2)
        d = i < m ? &e->parameters[i] : (m ? &e->parameters[m - 1] : nullptr);
    if (!d)
        return nullptr;
    return before ? d->display_name : d->description;
}
