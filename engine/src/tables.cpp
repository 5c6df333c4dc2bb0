// Type and operation tables: building, segment registration, lookups.
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "ry/engine.h"
#include "ry/segments.h"
#include "types.h"

// ry_build_operation_table calls these in this order. The order decides where each segment's
// operations land in the operation table, and so which of two operations with the same name
// ry_find_operation reaches first.
void (*const ry_builtin_segment_getters[RY_BUILTIN_SEGMENTS])(FUNCSEG*) = {
    ry_get_dyncmn, ry_get_dynlogserv, ry_get_dyndataserv,
    ry_get_dynintserv, ry_get_dynmathserv, ry_get_dynflowcntrl, ry_get_dynstserv};

namespace {

// The one parameter of ry_subscript_descriptor, typed "uint" by name and resolved again on each
// build of the operation table.
PARDESC subscript_parameter = {{"uint"}, 0, 0, nullptr, nullptr};

// Registration rewrites type names in place; the journal keeps the names so
// that the tables can be freed and built again within one loaded module.
std::vector<std::pair<RyTypeRef*, const char*>>& journal()
{
    // A function-local static, so it exists before any table is built, whatever the static
    // initialization order.
    static std::vector<std::pair<RyTypeRef*, const char*>> j;
    return j;
}

// The old name is written to the journal before ref->type is set, so ry_free_tables can put it
// back. A name that is not found leaves the ref untouched and out of the journal.
bool resolve(RyTypeRef* ref)
{
    TYPDESC* type = typentry(ref->name);
    if (!type)
        return false;
    journal().emplace_back(ref, ref->name);
    ref->type = type;
    return true;
}

} // namespace

static void fill_builtin_conversions();

FUNCDESC ry_subscript_descriptor = {"", nullptr, {nullptr}, 1, 0, &subscript_parameter, 0, {}, nullptr, nullptr};

// Linear search by exact name through the current type table; before a table is built, or after it
// is freed, nothing is found.
TYPDESC* typentry(const char* name)
{
    if (!name)
        return nullptr;
    for (auto* t = reinterpret_cast<TYPDESC*>(ry_state.type_table.begin);
         t < reinterpret_cast<TYPDESC*>(ry_state.type_table.end); ++t)
        if (t->name && std::strcmp(t->name, name) == 0)
            return t;
    return nullptr;
}

// Packs three facts into bits: 1 for tied, 2 for a variable count, 4 for a nonzero maximum.
int ry_param_count_kind(const FUNCDESC* op)
{
    return ((op->flags & RY_OP_TIED) ? 1 : 0) | ((op->flags & RY_OP_VARCOUNT) ? 2 : 0) | (op->maximum ? 4 : 0);
}

uint32_t ry_pardesc_count(const FUNCDESC* op)
{
    if (!op->parameters)
        return 0;
    // Only a variable-count, untied operation with a maximum (kind 6) lists maximum descriptors;
    // the others list minimum. For example, a variable count with maximum 4 and minimum 1 lists 4.
    return ry_param_count_kind(op) == 6 ? op->maximum : op->minimum;
}

// Resolves every type name a segment's operations use: the return type, and each parameter's
// single type or list of allowed types. The whole segment fails on a type operation whose name is
// no type, or on an unknown return type. Unknown parameter types fail it only when tolerant is 0.
// On failure registered is not set, and names resolved before the failure stay resolved and
// journaled.
int ry_register_segment(FUNCSEG* seg, int tolerant)
{
    for (uint32_t e = 0; e < seg->count; ++e) {
        FUNCDESC* op = &seg->entries[e];
        if ((op->flags & RY_OP_TYPE) && !typentry(op->name))
            return 0;
        if (op->return_type.name && !resolve(&op->return_type))
            return 0;
        uint32_t n = ry_pardesc_count(op);
        for (uint32_t i = 0; i < n; ++i) {
            PARDESC* p = &op->parameters[i];
            // A list length of 0 means the parameter names one type in type.name instead of a
            // list.
            uint32_t listed = ry_pardesc_list_length(*p);
            if (listed == 0) {
                if (p->type.name) {
                    auto* ref = reinterpret_cast<RyTypeRef*>(&p->type);
                    if (!resolve(ref) && !tolerant)
                        return 0;
                }
            } else {
                for (uint32_t k = 0; k < listed; ++k)
                    if (!resolve(&p->type.list[k]) && !tolerant)
                        return 0;
            }
        }
    }
    seg->registered = 1;
    return 1;
}

int ry_build_type_tables()
{
    // Extension types are fetched from type_pass once and then kept across rebuilds until
    // ry_free_extension_tables. This must run before the operation table is built, because
    // registering segments looks types up by name in this table.
    if (!ry_state.ext_types && ry_state.type_pass) {
        ry_state.ext_types = ry_state.type_pass(&ry_state.ext_type_count);
        if (!ry_state.ext_types) {
            ry_print("No memory");
            return 0;
        }
    }
    uint32_t n = ry_state.ext_types ? ry_state.ext_type_count : 0;
    auto* block = static_cast<TYPDESC*>(std::calloc(RY_BUILTIN_TYPES + n, sizeof(TYPDESC)));
    if (!block) {
        ry_print("No memory");
        return 0;
    }
    ry_array_init(&ry_state.type_table, block, sizeof(TYPDESC), RY_BUILTIN_TYPES + n);
    // Built-in types come first, so the first RY_BUILTIN_TYPES records are the ones
    // ry_find_conversion and ry_builtin_conversions index from ry_type(0).
    std::memcpy(block, ry_builtin_types, sizeof ry_builtin_types);
    if (n)
        std::memcpy(block + RY_BUILTIN_TYPES, ry_state.ext_types, n * sizeof(TYPDESC));
    // Both of these read the new type table, so they run last.
    fill_builtin_conversions();
    ry_read_literal_table();
    return 1;
}

int ry_build_operation_table()
{
    bool fresh = false;
    // Extension segments are fetched once; later builds reuse them.
    if (!ry_state.ext_segments && ry_state.segment_pass) {
        ry_state.ext_segments = ry_state.segment_pass(&ry_state.ext_segment_count);
        if (!ry_state.ext_segments) {
            ry_print("No memory");
            return 0;
        }
        fresh = true;
    }
    // segments kept from an earlier build had their type names put back when
    // the tables were freed
    if (!fresh)
        for (uint32_t i = 0; ry_state.ext_segments && i < ry_state.ext_segment_count; ++i)
            ry_register_segment(&ry_state.ext_segments[i], 0);
    uint32_t m = ry_state.ext_segments ? ry_state.ext_segment_count : 0;
    std::vector<FUNCSEG> segs(RY_BUILTIN_SEGMENTS + m);
    uint32_t total = 0;
    for (int i = 0; i < RY_BUILTIN_SEGMENTS; ++i) {
        ry_builtin_segment_getters[i](&segs[size_t(i)]);
        total += segs[size_t(i)].count;
        // Built-in segments are fetched again on each build and registered tolerantly, so an
        // unknown parameter type leaves that parameter unresolved instead of failing the build.
        ry_register_segment(&segs[size_t(i)], 1);
    }
    resolve(reinterpret_cast<RyTypeRef*>(&subscript_parameter.type));
    for (uint32_t i = 0; i < m; ++i) {
        // Segments are copied by value; their entries still point at the segments' own descriptor
        // arrays, whose type refs were resolved in place.
        segs[RY_BUILTIN_SEGMENTS + i] = ry_state.ext_segments[i];
        total += ry_state.ext_segments[i].count;
    }
    // At least one record is asked for, so an empty table is not mistaken for a failed allocation.
    auto* block = static_cast<FUNCDESC*>(std::calloc(total ? total : 1, sizeof(FUNCDESC)));
    if (!block) {
        ry_print("No memory");
        return 0;
    }
    ry_array_init(&ry_state.operation_table, block, sizeof(FUNCDESC), total);
    FUNCDESC* out = block;
    for (auto& seg : segs) {
        for (uint32_t e = 0; e < seg.count; ++e, ++out) {
            *out = seg.entries[e];
            // Each type operation becomes its type's conversion_operation, pointing into the new
            // table; ry_type_display_name reads it.
            if (out->flags & RY_OP_TYPE)
                if (TYPDESC* t = typentry(out->name))
                    t->conversion_operation = out;
        }
    }
    return 1;
}

void ry_free_operation_help()
{
    // While keep_aliases is set, nothing is freed. Pointers are cleared after freeing, so a later
    // call does not free them again.
    if (ry_state.keep_aliases)
        return;
    for (auto* op = reinterpret_cast<FUNCDESC*>(ry_state.operation_table.begin);
         op < reinterpret_cast<FUNCDESC*>(ry_state.operation_table.end); ++op) {
        std::free(op->display_name);
        std::free(op->description);
        op->display_name = op->description = nullptr;
        uint32_t n = ry_pardesc_count(op);
        for (uint32_t i = 0; i < n; ++i) {
            std::free(op->parameters[i].display_name);
            std::free(op->parameters[i].description);
            op->parameters[i].display_name = op->parameters[i].description = nullptr;
        }
    }
}

void ry_free_tables()
{
    int keep = ry_state.keep_aliases;  // the help texts go with the tables
    ry_state.keep_aliases = 0;
    // keep_aliases is cleared only for this call, so the help texts always go with the tables, and
    // then it is restored.
    ry_free_operation_help();
    ry_state.keep_aliases = keep;
    std::free(ry_state.operation_table.begin);
    ry_state.operation_table = ARRAY{};
    std::free(ry_state.type_table.begin);
    ry_state.type_table = ARRAY{};
    ry_free_literal_table();
    // Names are restored in reverse order of resolving, so a ref resolved more than once ends with
    // the first name it had. Clearing the journal lets the next build start a fresh record.
    for (auto it = journal().rbegin(); it != journal().rend(); ++it)
        it->first->name = it->second;
    journal().clear();
}

void ry_free_extension_tables()
{
    // Only here are the extension tables dropped; the next build then calls type_pass and
    // segment_pass again.
    std::free(ry_state.ext_types);
    std::free(ry_state.ext_segments);
    ry_state.ext_types = nullptr;
    ry_state.ext_segments = nullptr;
    ry_state.ext_type_count = ry_state.ext_segment_count = 0;
}

// Matches either the name or the display name; the first match in table order wins.
FUNCDESC* ry_find_operation(const char* name)
{
    for (auto* op = reinterpret_cast<FUNCDESC*>(ry_state.operation_table.begin);
         op < reinterpret_cast<FUNCDESC*>(ry_state.operation_table.end); ++op)
        if ((op->name && std::strcmp(op->name, name) == 0) ||
            (op->display_name && std::strcmp(op->display_name, name) == 0))
            return op;
    return nullptr;
}

// Names sit in fixed slots of RY_NAME_SLOT bytes and are compared up to that width. The slot index
// is returned, or 0xFFFF when the name is absent.
uint32_t ry_find_variable_name(const char* name, const ARRAY* names)
{
    uint32_t i = 0;
    for (const char* slot = names->begin; slot < names->end; slot += RY_NAME_SLOT, ++i)
        if (std::strncmp(slot, name, RY_NAME_SLOT) == 0)
            return i;
    return 0xFFFF;
}

// The source's outgoing converters are tried before the target's incoming ones; each list ends at
// an entry with a null converter.
static RyConverter find_conversion_by_name(const TYPDESC* source, const TYPDESC* target)
{
    for (RyConverterPair* p = source->converters_out; p && p->converter; ++p)
        if (p->type_name && target->name && std::strcmp(p->type_name, target->name) == 0)
            return p->converter;
    for (RyConverterPair* p = target->converters_in; p && p->converter; ++p)
        if (p->type_name && source->name && std::strcmp(p->type_name, source->name) == 0)
            return p->converter;
    return nullptr;
}

RyConverter ry_builtin_conversions[RY_BUILTIN_TYPES][RY_BUILTIN_TYPES];

// Between built-in types the answer never changes (their converter lists are
// fixed), so it is looked up once, when the type table is built, and run-time
// conversions do not compare names each time.
static void fill_builtin_conversions()
{
    for (int s = 0; s < RY_BUILTIN_TYPES; ++s)
        for (int t = 0; t < RY_BUILTIN_TYPES; ++t)
            ry_builtin_conversions[s][t] = find_conversion_by_name(ry_type(s), ry_type(t));
}

RyConverter ry_find_conversion(const TYPDESC* source, const TYPDESC* target)
{
    constexpr uintptr_t builtin_bytes = RY_BUILTIN_TYPES * sizeof(TYPDESC);
    auto base = reinterpret_cast<uintptr_t>(ry_type(0));
    // As unsigned byte offsets from the first built-in, a pointer below the table, null included,
    // wraps to a huge value, so one comparison each tells whether both are built-ins. For example,
    // offsets of 1 and 3 records give ry_builtin_conversions[1][3]. Extension types are matched by
    // name.
    uintptr_t s_bytes = reinterpret_cast<uintptr_t>(source) - base;
    uintptr_t t_bytes = reinterpret_cast<uintptr_t>(target) - base;
    if (s_bytes < builtin_bytes && t_bytes < builtin_bytes) {
        // below builtin_bytes: a 32-bit division, which the compiler makes a multiplication
        uint32_t s = uint32_t(s_bytes) / uint32_t(sizeof(TYPDESC));
        uint32_t t = uint32_t(t_bytes) / uint32_t(sizeof(TYPDESC));
        return ry_builtin_conversions[s][t];
    }
    if (!source || !target)
        return nullptr;
    return find_conversion_by_name(source, target);
}

const char* ry_type_display_name(const TYPDESC* type)
{
    auto* begin = reinterpret_cast<const TYPDESC*>(ry_state.type_table.begin);
    auto* end = reinterpret_cast<const TYPDESC*>(ry_state.type_table.end);
    // Pointers outside the current type table give null, including every pointer once the tables
    // are freed.
    if (type < begin || type >= end)
        return nullptr;
    if (const FUNCDESC* op = type->conversion_operation)
        return op->display_name ? op->display_name : op->name;
    return type->name;
}
