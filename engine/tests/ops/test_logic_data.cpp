// Logic and data operations: comparisons by the types' compare slots, and/or,
// choice, assignment, array filling, sizes, clearing, sort, clock texts, style.
#include <cstring>
#include <ctime>

#include "ops_fixture.h"

using namespace opsfix;

namespace {

// The operand constants are built once, when the table is initialised after the reset, and each
// row gets a fresh bool result.
void test_comparisons()
{
    SECTION("comparisons");
    CHECK(ryasm::reset());
    struct Case {
        const char* op;
        VALCELL* a;
        VALCELL* b;
        uint32_t expect;
    } cases[] = {
        {">", B(true), B(false), 0},   {"<", B(false), B(true), 0},    {"!=", B(true), B(false), 1},
        {"==", B(true), B(true), 1},   {">=", B(true), B(true), 1},    {"<=", B(true), B(false), 0},
        {">", I("-1"), I("-2"), 1},    {"<", U("1"), U("4294967295"), 1}, {"==", F("0.5"), F("0.5"), 1},
        {"!=", Fv(NAN), Fv(NAN), 1},   {"==", Fv(NAN), Fv(NAN), 0},    {">=", Fv(NAN), F("1"), 0},
        {"<", S("abc"), S("abd"), 1},  {"<", S("ab"), S("abc"), 1},    {"<", S("\xE0"), S("a"), 1},
        {"==", S("abc"), S("abc"), 1}, {"<=", I("3"), I("3"), 1},      {">=", I("2"), I("3"), 0},
    };
    // Bools order neither way, so >, < and <= all answer 0 for true against false, while == and !=
    // still work; a NaN is unequal even to itself, and >= with NaN answers 0.
    for (const Case& c : cases) {
        check::current = c.op;
        VALCELL* r = res(RY_T_BOOL);
        // "\xE0" < "a" answering 1 means strings are not compared as unsigned bytes, where 0xE0
        // would follow 'a'.
        Call k = call(c.op, r, {c.a, c.b});
        CHECK(k.ok);
        CHECK_EQ(r->value.u, c.expect);
    }
    // <> answers 1 when its first value lies outside the inclusive range given by the other two: 0
    // and 11 are outside 1..10, while the ends 1 and 10 count as inside.
    SECTION("outside");
    struct Range {
        const char* a;
        uint32_t expect;
    } ranges[] = {{"5", 0}, {"0", 1}, {"11", 1}, {"1", 0}, {"10", 0}};
    for (const Range& c : ranges) {
        VALCELL* r = res(RY_T_BOOL);
        CHECK(call("<>", r, {I(c.a), I("1"), I("10")}).ok);
        CHECK_EQ(r->value.u, c.expect);
    }
    VALCELL* r = res(RY_T_BOOL);
    CHECK(call("<>", r, {B(true), B(false), B(false)}).ok);
    CHECK_EQ(r->value.u, 0u);  // bool is never ordered

    // Block cells have no compare slot, so every comparison, <> included, fails with 32; the free
    // flag is cleared first so that the blocks are not free cells.
    SECTION("no compare slot");
    VALCELL* b1 = ryasm::block();
    VALCELL* b2 = ryasm::block();
    b1->flags &= ~RY_CELL_FREE;
    b2->flags &= ~RY_CELL_FREE;
    for (const char* op : {"==", "!=", "<", ">=", "<>"}) {
        check::current = op;
        Call k = std::strcmp(op, "<>") == 0 ? call(op, res(RY_T_BOOL), {b1, b2, b2}) : call(op, res(RY_T_BOOL), {b1, b2});
        CHECK(!k.ok);
        CHECK_EQ(k.code, 32);
    }
}

void test_logic()
{
    SECTION("logic");
    CHECK(ryasm::reset());
    VALCELL* r = res(RY_T_BOOL);
    CHECK(call("!", r, {B(false)}).ok);
    CHECK_EQ(r->value.u, 1u);
    CHECK(call("!", r, {B(true)}).ok);
    CHECK_EQ(r->value.u, 0u);

    VALCELL* v = var(RY_T_BOOL, "TRUE");
    // !! negates a bool variable in place; with a null result it only flips v, and with a result
    // it also stores the new value there.
    Call k = call("!!", nullptr, {v});
    CHECK(k.ok);
    CHECK_EQ(k.code, 0);
    CHECK_EQ(v->value.u, 0u);
    CHECK(call("!!", r, {v}).ok);
    CHECK_EQ(v->value.u, 1u);
    CHECK_EQ(r->value.u, 1u);

    // && and || take any number of operands; one false among three makes && answer 0.
    CHECK(call("&&", r, {B(true), B(true), B(true)}).ok);
    CHECK_EQ(r->value.u, 1u);
    CHECK(call("&&", r, {B(true), B(false), B(true)}).ok);
    CHECK_EQ(r->value.u, 0u);
    CHECK(call("||", r, {B(false), B(false), B(true)}).ok);
    CHECK_EQ(r->value.u, 1u);
    CHECK(call("||", r, {B(false), B(false)}).ok);
    CHECK_EQ(r->value.u, 0u);

    SECTION("choice");
    VALCELL* ri = res(RY_T_INT);
    CHECK(call("?", ri, {B(true), I("7"), I("9")}).ok);
    CHECK_EQ(ri->value.i, 7);
    CHECK(call("?", ri, {B(false), I("7"), I("9")}).ok);
    CHECK_EQ(ri->value.i, 9);
    VALCELL* rs = res(RY_T_STR);
    CHECK(call("?", rs, {B(true), I("-3"), I("9")}).ok);  // converted to the result's type
    CHECK_STR(text(rs), "-3");
    VALCELL* blk = ryasm::block();
    blk->flags &= ~RY_CELL_FREE;
    // A block as the chosen branch fails with 61, not with the 32 the comparisons give.
    Call bad = call("?", ri, {B(true), blk, I("1")});
    CHECK(!bad.ok);
    CHECK_EQ(bad.code, 61);
}

void test_assign_and_arrays()
{
    SECTION("assign");
    CHECK(ryasm::reset());
    VALCELL* x = var(RY_T_INT);
    VALCELL* y = var(RY_T_INT);
    VALCELL* r = res(RY_T_INT);
    CHECK(call("=", r, {y, I("5")}).ok);  // x = (y = 5)
    CHECK(call("=", nullptr, {x, r}).ok);
    CHECK_EQ(x->value.i, 5);
    CHECK_EQ(y->value.i, 5);
    VALCELL* s = var(RY_T_STR);
    CHECK(call("=", nullptr, {s, S("hello")}).ok);
    CHECK_STR(text(s), "hello");
    VALCELL* b = ryasm::block();
    b->flags &= ~RY_CELL_FREE;
    VALCELL* cell = var(RY_T_INT);
    cell->type = nullptr;  // an untyped cell has no assign slot
    Call k = call("=", nullptr, {cell, I("1")});
    CHECK(!k.ok);
    CHECK_EQ(k.code, 32);

    // data fills the array from element 0 onward; four values for three elements fail with 45
    // after the first three have been stored, and a later single value overwrites only element 0.
    SECTION("data");
    VALCELL* a = array(RY_T_INT, 3);
    k = call("data", nullptr, {a, I("1"), I("2"), I("3"), I("4")});
    CHECK(!k.ok);
    CHECK_EQ(k.code, 45);
    CHECK_EQ(at(a, 0)->value.i, 1);
    CHECK_EQ(at(a, 2)->value.i, 3);
    CHECK(call("data", nullptr, {a, I("9")}).ok);
    CHECK_EQ(at(a, 0)->value.i, 9);
    CHECK_EQ(at(a, 1)->value.i, 2);

    SECTION("sizeof");
    VALCELL* u = res(RY_T_UINT);
    // sizeof answers the element count, while sizeof-1 answers the last index, 0 for a one-element
    // array.
    CHECK(call("sizeof", u, {a}).ok);
    CHECK_EQ(u->value.u, 3u);
    VALCELL* one = array(RY_T_STR, 1);
    CHECK(call("sizeof-1", u, {one}).ok);
    CHECK_EQ(u->value.u, 0u);
    VALCELL* undeclared = ryasm::variable(RY_T_INT);
    // An array flag on a variable that was never declared as an array fails with 60.
    undeclared->flags = RY_CELL_FREE | RY_CELL_ARRAY;
    k = call("sizeof", u, {undeclared});
    CHECK(!k.ok);
    CHECK_EQ(k.code, 60);

    SECTION("clear");
    VALCELL* texts = array(RY_T_STR, 3, {"a", "bb", "ccc"});
    VALCELL* f = var(RY_T_FLOAT, "2.5");
    // clear empties every element of a string array, zeroes the float, and leaves the float
    // without its free flag.
    CHECK(call("clear", nullptr, {texts, f}).ok);
    for (uint32_t i = 0; i < 3; ++i)
        CHECK_STR(text(at(texts, i)), "");
    CHECK(f->value.f == 0.0);
    CHECK(!(f->flags & RY_CELL_FREE));
}

// A declaration's parameters as the compiler lays them out: variables, each
// perhaps followed by its initial value, and "marker, count, cell" for an array.
void test_declarations()
{
    SECTION("declarations");
    CHECK(ryasm::reset());
    // A cell counts as declared when it has the requested type and no longer carries the free
    // flag.
    auto declared = [](VALCELL* c, int type) { return c->type == ry_type(type) && !(c->flags & RY_CELL_FREE); };
    auto declare = [](std::initializer_list<void*> list, int type) {
        std::vector<void*> params(list);
        ry_state.error_code = 0;
        int ok = ry_declare_variables(nullptr, params.data(), uint32_t(params.size()), ry_type(type));
        // declare returns 0 on success and otherwise the code the call stored.
        return ok ? 0 : ry_state.error_code;
    };

    VALCELL* a = ryasm::variable(RY_T_INT);
    VALCELL* b = ryasm::variable(RY_T_INT);
    a->value.i = b->value.i = 9;
    // The nullptr ends a's initial value 5; b, given no value, receives the type's empty value 0
    // even though it held 9.
    CHECK_EQ(declare({a, I("5"), nullptr, b}, RY_T_INT), 0);
    CHECK(declared(a, RY_T_INT) && declared(b, RY_T_INT));
    CHECK_EQ(a->value.i, 5);
    CHECK_EQ(b->value.i, 0);

    // an array in the middle, the variables around it declared all the same
    VALCELL* c = ryasm::variable(RY_T_FLOAT);
    VALCELL* v = ryasm::variable(RY_T_FLOAT);
    VALCELL* d = ryasm::variable(RY_T_FLOAT);
    // Marker, 3, v declares v as a three-element array; d after it still takes its own initial
    // value -1.
    CHECK_EQ(declare({c, F("2.5"), RY_MARKER_PTR, U("3"), v, d, F("-1")}, RY_T_FLOAT), 0);
    CHECK(declared(c, RY_T_FLOAT) && declared(d, RY_T_FLOAT));
    CHECK(c->value.f == 2.5 && d->value.f == -1.0);
    CHECK((v->flags & RY_CELL_ARRAY) && v->value.a && ry_array_length(v->value.a) == 3);

    // an initial value with nothing to take it: error 14, what came before declared
    VALCELL* e = ryasm::variable(RY_T_UINT);
    CHECK_EQ(declare({e, U("4"), nullptr, U("6")}, RY_T_UINT), 14);
    CHECK(declared(e, RY_T_UINT));
    CHECK_EQ(e->value.u, 4u);
    // A lone value with no variable before it fails the same way.
    CHECK_EQ(declare({B(true)}, RY_T_BOOL), 14);
    VALCELL* w = ryasm::variable(RY_T_INT);
    // An array takes no initial value, so the 1 after w is error 14.
    CHECK_EQ(declare({RY_MARKER_PTR, U("2"), w, I("1")}, RY_T_INT), 14);
    // A zero element count fails with 39.
    CHECK_EQ(declare({RY_MARKER_PTR, U("0"), ryasm::variable(RY_T_INT)}, RY_T_INT), 39);

    VALCELL* s = ryasm::variable(RY_T_STR);
    VALCELL* t = ryasm::variable(RY_T_STR);
    // t follows s's initial value and, given none of its own, gets the empty text.
    CHECK_EQ(declare({s, S("hi"), t}, RY_T_STR), 0);
    CHECK_STR(text(s), "hi");
    CHECK_STR(text(t), "");
}

// Strings appear by their text; floats and ints go through std::to_string of a double, which
// prints six decimals, though only string arrays are joined below.
std::vector<std::string> texts_of(VALCELL* a)
{
    std::vector<std::string> out;
    for (uint32_t i = 0; i < ry_array_length(a->value.a); ++i) {
        VALCELL* e = at(a, i);
        if (e->type == ry_type(RY_T_STR))
            out.push_back(text(e));
        else
            out.push_back(std::to_string(e->type == ry_type(RY_T_FLOAT) ? e->value.f : double(e->value.i)));
    }
    return out;
}

// Every element is followed by a comma, the last one included.
std::string joined(VALCELL* a)
{
    std::string s;
    for (auto& t : texts_of(a))
        s += t + ",";
    return s;
}

void test_sort()
{
    SECTION("sort");
    CHECK(ryasm::reset());
    VALCELL* a = array(RY_T_INT, 3, {"3", "1", "2"});
    // sort orders ascending by default; a true second parameter sorts descending.
    CHECK(call("sort", nullptr, {a}).ok);
    CHECK_EQ(at(a, 0)->value.i * 100 + at(a, 1)->value.i * 10 + at(a, 2)->value.i, 123);
    CHECK(call("sort", nullptr, {a, B(true)}).ok);
    CHECK_EQ(at(a, 0)->value.i * 100 + at(a, 1)->value.i * 10 + at(a, 2)->value.i, 321);

    VALCELL* s = array(RY_T_STR, 4, {"b", "\xE0", "a", "ab"});
    CHECK(call("sort", nullptr, {s}).ok);
    // "\xE0" sorts first, the same order the < comparison gave, and a prefix sorts before its
    // longer forms.
    CHECK_STR(joined(s), "\xE0,a,ab,b,");

    // Unordered values count as equal: NaN keeps its place among its
    // neighbours and the sort stays stable and terminates.
    VALCELL* f = array(RY_T_FLOAT, 5);
    double values[] = {3, NAN, 1, 2, NAN};
    for (uint32_t i = 0; i < 5; ++i)
        at(f, i)->value.f = values[i];
    CHECK(call("sort", nullptr, {f}).ok);
    // The check only requires that a NaN ends up in one of the first two places.
    CHECK(std::isnan(at(f, 1)->value.f) || std::isnan(at(f, 0)->value.f));

    // Stable: bool only compares equal or unordered, so nothing moves.
    VALCELL* b = array(RY_T_BOOL, 4);
    uint32_t bits[] = {1, 0, 1, 0};
    for (uint32_t i = 0; i < 4; ++i)
        at(b, i)->value.u = bits[i];
    CHECK(call("sort", nullptr, {b}).ok);
    CHECK_EQ(at(b, 0)->value.u * 1000 + at(b, 1)->value.u * 100 + at(b, 2)->value.u * 10 + at(b, 3)->value.u, 1010u);

    // A large array with many equal keys, checked for order.
    const uint32_t n = 5000;
    VALCELL* big = array(RY_T_INT, n);
    for (uint32_t i = 0; i < n; ++i)
        at(big, i)->value.i = int32_t((i * 7919u) % 97u) - 48;
    CHECK(call("sort", nullptr, {big}).ok);
    bool ordered = true;
    for (uint32_t i = 1; i < n; ++i)
        ordered = ordered && at(big, i - 1)->value.i <= at(big, i)->value.i;
    CHECK(ordered);

    // An array of blocks has no compare slot, so sorting it fails with 32.
    VALCELL* blocks = ryasm::variable(RY_T_BLOCK);
    blocks->flags = RY_CELL_FREE;
    VALCELL count{};
    count.value.u = 2;
    void* params[] = {RY_MARKER_PTR, &count, blocks};
    CHECK(ry_declare_variables(nullptr, params, 3, ry_type(RY_T_BLOCK)));
    Call k = call("sort", nullptr, {blocks});
    CHECK(!k.ok);
    CHECK_EQ(k.code, 32);
}

// A '9' in the pattern matches any decimal digit; every other character must match exactly, and
// the lengths must agree.
bool digits(const std::string& s, const char* pattern)
{
    if (s.size() != std::strlen(pattern))
        return false;
    for (size_t i = 0; i < s.size(); ++i)
        if (pattern[i] == '9' ? !(s[i] >= '0' && s[i] <= '9') : s[i] != pattern[i])
            return false;
    return true;
}

void test_clock_and_style()
{
    SECTION("date and time");
    CHECK(ryasm::reset());
    VALCELL* r = res(RY_T_STR);
    CHECK(call("date", r, {}).ok);
    CHECK(digits(text(r), "99-99-9999"));
    // Unlike the radix texts, a date leaves the position at the end of the text.
    CHECK(r->value.s->position == r->value.s->end);
    // The parameter's low 8 bits give the separator: 47 is '/', and 302 = 256 + 46 keeps 46, '.'.
    CHECK(call("date", r, {U("47")}).ok);
    CHECK(digits(text(r), "99/99/9999"));
    CHECK(call("time", r, {}).ok);
    CHECK(digits(text(r), "99:99:99"));
    CHECK(call("time", r, {U("302")}).ok);  // low 8 bits: '.'
    CHECK(digits(text(r), "99.99.99"));

    SECTION("timer");
    VALCELL* u = res(RY_T_UINT);
    CHECK(call("timer", u, {}).ok);
    uint32_t now = uint32_t(std::time(nullptr));
    CHECK(u->value.u + 5 >= now);  // before any restart: the calendar time
    // A true parameter restarts the timer, after which a read counts seconds from the restart, so
    // an immediate read is at most 2.
    CHECK(call("timer", u, {B(true)}).ok);
    CHECK(call("timer", u, {}).ok);
    CHECK(u->value.u <= 2);

    SECTION("floatstyle");
    CHECK(call("floatstyle", nullptr, {U("5"), B(false)}).ok);
    CHECK_EQ(ry_state.float_precision, 5);
    CHECK_EQ(ry_state.float_fixed, 0);
    CHECK(call("floatstyle", nullptr, {U("3")}).ok);
    CHECK_EQ(ry_state.float_precision, 3);
    CHECK_EQ(ry_state.float_fixed, 0);  // unchanged without the second parameter
    // Sets precision 2 and the fixed style through the direct call, outside the operation table.
    ry_set_float_style(2, 1);

    SECTION("trace");
    // The three bools set tracing, array tracing and verbose tracing in that order.
    CHECK(call("trace", nullptr, {B(true), B(true), B(false)}).ok);
    CHECK_EQ(ry_state.trace_on, 1);
    CHECK_EQ(ry_state.trace_arrays, 1);
    CHECK_EQ(ry_state.trace_verbose, 0);
    CHECK(call("trace", nullptr, {B(false)}).ok);
    // A single false turns tracing off and also clears array tracing and the pause.
    CHECK_EQ(ry_state.trace_on + ry_state.trace_arrays + ry_state.trace_pause, 0);

    SECTION("delay");
    // Negative and NaN waits end at once; a raised stop flag ends a long one.
    CHECK(call("delay", nullptr, {F("-5")}).ok);
    CHECK(call("delay", nullptr, {Fv(NAN)}).ok);
    // With the stop flag raised, a wait of 4294967295 still returns at once; the flag is lowered
    // again afterwards.
    ry_state.stop_flag.store(1);
    CHECK(call("delay", nullptr, {F("4294967295")}).ok);
    ry_state.stop_flag.store(0);
}

} // namespace

int main()
{
    test_comparisons();
    test_logic();
    test_assign_and_arrays();
    test_declarations();
    test_sort();
    test_clock_and_style();
    return check::summary();
}
