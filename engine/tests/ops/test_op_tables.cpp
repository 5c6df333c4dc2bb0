// The operation entries of the five segments: order, names and synonyms,
// result types, parameter counts, flags and parameter rules.
#include <cstring>

#include "ops_fixture.h"
#include "ry/segments.h"

namespace {

// Expected shape of one operation descriptor, compared field by field with the FUNCDESC at the
// same index. minimum and maximum are the parameter counts, and flags must match exactly.
struct Entry {
    const char* name;
    const char* result;  // "" = none or the first parameter's type
    uint32_t minimum;
    uint32_t maximum;
    uint8_t flags;
};

// One segment as its getter should report it. getter fills a FUNCSEG, its name must equal name,
// and its descriptors must match entries in this order, because test_entries pairs them by index.
struct Segment {
    void (*getter)(FUNCSEG*);
    const char* name;
    std::vector<Entry> entries;
};

// Built once, on the first call, as a function-local static and returned by reference, so every
// test reads the same lists. Moving an entry fails test_entries even if the operation itself is
// unchanged.
const std::vector<Segment>& segments()
{
    static const std::vector<Segment> s = {
        {ry_get_dynlogserv, "_dynlogserv",
         {{"!", "bool", 1, 0, 0x02}, {"!!", "bool", 1, 0, 0x82}, {">", "bool", 2, 0, 0x16},
          {"<", "bool", 2, 0, 0x16}, {"==", "bool", 2, 0, 0x16}, {"!=", "bool", 2, 0, 0x16},
          {">=", "bool", 2, 0, 0x16}, {"<=", "bool", 2, 0, 0x16}, {"<>", "bool", 3, 0, 0x16},
          {"&&", "bool", 2, 32, 0x1E}, {"||", "bool", 2, 32, 0x1E}, {"?", "", 3, 0, 0x06}}},
        {ry_get_dyndataserv, "_dyndataserv",
         {{"=", "", 2, 0, 0x96}, {"data", "", 2, 32, 0x10}, {"sizeof", "uint", 1, 0, 0x12},
          {"sizeof-1", "uint", 1, 0, 0x12}, {"clear", "", 1, 32, 0x00}, {"trace", "", 1, 4, 0x08},
          {"delay", "", 1, 0, 0x00}, {"date", "str", 0, 1, 0x0A}, {"time", "str", 0, 1, 0x0A},
          {"timer", "uint", 0, 1, 0x8A}, {"floatstyle", "", 1, 2, 0x08}, {"sort", "", 1, 2, 0x08}}},
        {ry_get_dynintserv, "_dynintserv",
         {{"+", "", 2, 32, 0x16},     {"-", "", 1, 32, 0x16},      {"*", "", 2, 32, 0x16},
          {"/", "", 2, 32, 0x16},     {"%", "", 2, 0, 0x16},       {"+=", "", 2, 0, 0x96},
          {"=+", "", 2, 0, 0x96},     {"-=", "", 2, 0, 0x96},      {"=-", "", 2, 0, 0x96},
          {"*=", "", 2, 0, 0x96},     {"=*", "", 2, 0, 0x96},      {"/=", "", 2, 0, 0x96},
          {"=/", "", 2, 0, 0x96},     {"++", "", 1, 0, 0x96},      {"--", "", 1, 0, 0x96},
          {"abs", "", 1, 0, 0x16},    {"~", "", 1, 0, 0x16},       {"|", "", 2, 32, 0x1E},
          {"&", "", 2, 32, 0x1E},     {"&~", "", 2, 0, 0x16},      {"^", "", 2, 0, 0x16},
          {"|=", "", 2, 0, 0x96},     {"=|", "", 2, 0, 0x96},      {"&=", "", 2, 0, 0x96},
          {"=&", "", 2, 0, 0x96},     {"=&~", "", 2, 0, 0x96},     {"<<", "", 2, 0, 0x16},
          {">>", "", 2, 0, 0x16},     {"<<=", "", 2, 0, 0x96},     {"=<<", "", 2, 0, 0x96},
          {">>=", "", 2, 0, 0x96},    {"=>>", "", 2, 0, 0x96},     {"norm", "", 3, 0, 0x10},
          {"hex", "str", 1, 2, 0x0A}, {"oct", "str", 1, 2, 0x0A},  {"bin", "str", 1, 2, 0x0A},
          {"random", "uint", 0, 2, 0x0A}, {"seed", "", 0, 0, 0x00}, {"torgb", "uint", 3, 0, 0x02}}},
        {ry_get_dynmathserv, "_dynmathserv",
         {{"sin", "float", 1, 0, 0x02},     {"cos", "float", 1, 0, 0x02},     {"arcsin", "float", 1, 0, 0x02},
          {"arccos", "float", 1, 0, 0x02},  {"tan", "float", 1, 0, 0x02},     {"cotan", "float", 1, 0, 0x02},
          {"arctan", "float", 1, 0, 0x02},  {"arctan2", "float", 2, 0, 0x02}, {"^^", "float", 2, 0, 0x06},
          {"sqrt", "float", 1, 0, 0x02},    {"sqrt2", "float", 2, 0, 0x02},   {"_1/sqrt", "float", 1, 0, 0x02},
          {"e^", "float", 1, 0, 0x02},      {"log", "float", 1, 0, 0x02},     {"log10", "float", 1, 0, 0x02},
          {"floor", "int", 1, 0, 0x02},     {"ceil", "int", 1, 0, 0x02},      {"frexp", "float", 2, 0, 0x02},
          {"*2^", "float", 2, 0, 0x06},     {"fraction", "float", 1, 2, 0x0A}, {"sign", "float", 1, 0, 0x02},
          {"min", "float", 2, 0, 0x02},     {"max", "float", 2, 0, 0x02},     {"limiter", "float", 2, 0, 0x02},
          {"^2", "float", 1, 0, 0x06},      {"_1/", "float", 1, 0, 0x02},     {"rad", "float", 1, 0, 0x02},
          {"grad", "float", 1, 0, 0x02},    {"sinusoid", "float", 4, 0, 0x02}, {"cosinusoid", "float", 4, 0, 0x02}}},
        {ry_get_dynstserv, "_dynstserv",
         {{"upr", "str", 1, 0, 0x02},     {"lowr", "str", 1, 0, 0x02},   {"concat", "str", 2, 32, 0x1A},
          {"length", "uint", 1, 0, 0x02}, {"substr", "str", 2, 3, 0x1A}, {"char", "uint", 2, 0, 0x02},
          {"word", "str", 2, 0, 0x02},    {"insubs", "", 3, 0, 0x00},    {"ascii", "str", 1, 32, 0x1A},
          {"stdout", "", 1, 32, 0x18},    {"puts", "", 1, 32, 0x18},     {"fileputs", "", 2, 32, 0x18},
          {"filereads", "", 2, 0, 0x00}}},
    };
    return s;
}

// Resets the engine, then checks each segment's descriptors against its list. It also checks that
// every listed name is found in the built operation table, which the later tests search without
// resetting again.
void test_entries()
{
    SECTION("entries");
    CHECK(ryasm::reset());
    for (const Segment& s : segments()) {
        // Value-initialised so that anything the getter leaves unset reads as zero rather than
        // stack contents.
        FUNCSEG seg{};
        s.getter(&seg);
        CHECK_STR(seg.name, s.name);
        CHECK_EQ(seg.count, uint32_t(s.entries.size()));
        // Bounded by both counts, so when the count check above fails the shared prefix is still
        // compared without reading past either array.
        for (uint32_t i = 0; i < seg.count && i < s.entries.size(); ++i) {
            const FUNCDESC& f = seg.entries[i];
            const Entry& e = s.entries[i];
            check::current = e.name;
            CHECK_STR(f.name, e.name);
            CHECK(f.function != nullptr);
            // A null return type is compared as "", matching an empty result in the lists.
            CHECK_STR(f.return_type.type ? f.return_type.type->name : "", e.result);
            CHECK_EQ(f.minimum, e.minimum);
            CHECK_EQ(f.maximum, e.maximum);
            CHECK_EQ(int(f.flags), int(e.flags));
            // every descriptor the count kind reads is there and resolved
            for (uint32_t k = 0; k < ry_pardesc_count(&f); ++k) {
                const PARDESC& d = f.parameters[k];
                // Only descriptors with no type list and a set type are checked. typentry, looked
                // up by that type's name, must give back the very same type object.
                if (ry_pardesc_list_length(d) == 0 && d.type.type)
                    CHECK(typentry(d.type.type->name) == d.type.type);
            }
            // the built table finds the operation under its name
            CHECK(ry_find_operation(e.name) != nullptr);
        }
    }
    // The five lists hold 106 entries (12 + 12 + 39 + 30 + 13), yet the whole table is pinned at
    // 135, so adding or dropping any operation, listed here or not, changes this count.
    CHECK_EQ(ry_array_length(&ry_state.operation_table), 135u);
}

// Each pair must resolve to two names that share one function and one parameter array. The
// pointers themselves are compared, so equal but separate descriptor arrays would fail.
void test_synonyms()
{
    SECTION("synonyms");
    const char* pairs[][2] = {{"+=", "=+"}, {"-=", "=-"}, {"*=", "=*"}, {"/=", "=/"}, {"|=", "=|"},
                              {"&=", "=&"}, {"<<=", "=<<"}, {">>=", "=>>"}};
    for (auto& pair : pairs) {
        FUNCDESC* a = ry_find_operation(pair[0]);
        FUNCDESC* b = ry_find_operation(pair[1]);
        // a and b are tested first, so a missing name fails the check instead of dereferencing
        // null.
        CHECK(a && b && a->function == b->function && a->parameters == b->parameters);
    }
}

// Parameter descriptors the compiler relies on: variable-only, arrays, type lists.
void test_parameters()
{
    // Each rule pins one parameter descriptor of one operation: its flags exactly, and then either
    // its single type name, no type, or a type list whose first entry is int.
    SECTION("parameters");
    struct Rule {
        const char* op;
        uint32_t index;
        const char* type;  // "" = no type, "list" = a type list
        uint32_t flags;
    } rules[] = {
        {"!!", 0, "bool", 0x01},    {"=", 0, "", 0x01},       {"=", 1, "", 0},          {"data", 0, "", 0x09},
        {"sizeof", 0, "", 0x09},    {"clear", 0, "", 0x05},   {"sort", 0, "", 0x09},    {"sort", 1, "bool", 0},
        {"delay", 0, "float", 0},   {"+", 0, "list", 0x60},   {"%", 0, "list", 0x40},   {"++", 0, "", 0x01},
        {"norm", 0, "", 0x05},      {"hex", 1, "uint", 0},    {"frexp", 1, "int", 0x01}, {"fraction", 1, "float", 0x01},
        {"insubs", 0, "str", 0x01}, {"filereads", 1, "str", 0x09}, {"?", 0, "bool", 0},  {"trace", 3, "bool", 0},
    };
    for (const Rule& r : rules) {
        check::current = r.op;
        FUNCDESC* f = ry_find_operation(r.op);
        // An unknown name, or an index at or past the descriptor count, is recorded as a failure
        // and skipped, so parameters is never indexed out of range. The "trace" rule at index 3
        // therefore needs at least four descriptors.
        if (!f || r.index >= ry_pardesc_count(f)) {
            CHECK(false);
            continue;
        }
        const PARDESC& d = f->parameters[r.index];
        CHECK_EQ(d.flags, r.flags);
        // "+" and "%" are expected to take a type list at parameter 0 rather than a single type.
        // Only the list's first entry is checked, against the int type.
        if (std::strcmp(r.type, "list") == 0)
            CHECK(ry_pardesc_list_length(d) > 0 && d.type.list[0].type == ry_type(RY_T_INT));
        else
            CHECK_STR(d.type.type ? d.type.type->name : "", r.type);
    }
}

} // namespace

// test_entries must run first, because it alone calls ryasm::reset and the other two tests search
// the operation table that reset builds.
int main()
{
    test_entries();
    test_synonyms();
    test_parameters();
    return check::summary();
}
