// Integer and arithmetic operations: wrap-around, single rounding of float
// sums and products, division checks, compound assignments, steps, bits,
// shifts, norm, radix texts, random numbers and colours.
#include <cstring>

#include "ops_fixture.h"

using namespace opsfix;

namespace {

// A value of one type, for table rows.
struct V {
    int type;
    const char* text;
};
// Every table parameter becomes a constant cell built from its text, so the operations here never
// see a variable as an operand.
VALCELL* make(V v) { return ryasm::constant(v.type, v.text); }
// Short aliases keep each table row on one line.
constexpr int Ti = RY_T_INT, Tu = RY_T_UINT, Tf = RY_T_FLOAT, Ts = RY_T_STR;

// Reads a result in its type as text, floats with 17 significant digits.
std::string shown(VALCELL* r)
{
    // 64 bytes hold any %.17g double and any 32-bit integer with room to spare.
    char b[64];
    // The cell's type pointer is compared with the type table's entries; a string, or any other
    // type, falls through to its text.
    if (r->type == ry_type(RY_T_FLOAT))
        std::snprintf(b, sizeof b, "%.17g", r->value.f);
    else if (r->type == ry_type(RY_T_INT))
        std::snprintf(b, sizeof b, "%d", r->value.i);
    else if (r->type == ry_type(RY_T_UINT))
        std::snprintf(b, sizeof b, "%u", r->value.u);
    else
        return text(r);
    // The local buffer is copied into the returned std::string before it goes out of scope.
    return b;
}

// Each row calls an operation directly on constant cells, with a fresh result cell of the first
// parameter's type, and compares the shown result or the error code against the row's text.
void test_arithmetic()
{
    SECTION("arithmetic");
    CHECK(ryasm::reset());
    struct Case {
        const char* op;
        std::vector<V> params;
        const char* expect;  // result in the first parameter's type, or "error N"
    } cases[] = {
        {"+", {{Ti, "2147483647"}, {Ti, "1"}}, "-2147483648"},
        {"+", {{Tu, "4294967295"}, {Tu, "2"}}, "1"},
        {"+", {{Ti, "1"}, {Ti, "2"}, {Ti, "3"}, {Ti, "4"}}, "10"},
        {"+", {{Tf, "0.1"}, {Tf, "0.2"}}, "0.30000001192092896"},
        {"+", {{Tf, "0.1"}, {Tf, "0.1"}, {Tf, "0.1"}}, "0.30000001192092896"},
        {"+", {{Tf, "-0.0"}, {Tf, "-0.0"}}, "0"},  // the sum starts from 0
        {"*", {{Tf, "-0.0"}, {Tf, "1"}}, "-0"},
        {"-", {{Tf, "0.3"}, {Tf, "0.1"}}, "0.19999999999999998"},
        {"-", {{Tu, "5"}}, "0"},
        {"-", {{Ti, "5"}}, "-5"},
        {"-", {{Ti, "-2147483648"}}, "-2147483648"},
        {"-", {{Tf, "2.5"}}, "-2.5"},
        {"-", {{Ti, "10"}, {Ti, "3"}, {Ti, "2"}}, "5"},
        {"-", {{Tu, "1"}, {Tu, "2"}}, "4294967295"},
        {"*", {{Ti, "65536"}, {Ti, "65536"}}, "0"},
        {"*", {{Ti, "-3"}, {Ti, "4"}}, "-12"},
        {"*", {{Tf, "0.1"}, {Tf, "3"}}, "0.30000001192092896"},
        {"/", {{Ti, "7"}, {Ti, "2"}}, "3"},
        {"/", {{Ti, "-7"}, {Ti, "2"}}, "-3"},
        {"/", {{Tu, "4294967295"}, {Tu, "2"}}, "2147483647"},
        {"/", {{Tf, "1"}, {Tf, "4"}}, "0.25"},
        {"/", {{Ti, "100"}, {Ti, "5"}, {Ti, "2"}}, "10"},
        {"/", {{Ti, "8"}, {Ti, "2"}, {Ti, "0"}}, "error 35"},
        {"/", {{Tf, "8"}, {Tf, "0"}}, "error 35"},
        {"/", {{Ti, "-2147483648"}, {Ti, "-1"}}, "-2147483648"},
        {"%", {{Ti, "-7"}, {Ti, "2"}}, "-1"},
        {"%", {{Ti, "7"}, {Ti, "-2"}}, "1"},
        {"%", {{Tu, "4294967295"}, {Tu, "10"}}, "5"},
        {"%", {{Ti, "-2147483648"}, {Ti, "-1"}}, "0"},
        {"%", {{Ti, "5"}, {Ti, "0"}}, "error 35"},
        {"%", {{Tf, "5"}, {Tf, "2"}}, "error 32"},
        {"+", {{Ts, "a"}, {Ts, "b"}}, "error 32"},
        {"abs", {{Ti, "-5"}}, "5"},
        {"abs", {{Ti, "-2147483648"}}, "-2147483648"},
        {"abs", {{Tu, "4294967295"}}, "4294967295"},
        {"abs", {{Tf, "-2.5"}}, "2.5"},
        {"abs", {{Tf, "-0.0"}}, "-0"},
        {"abs", {{Ts, "x"}}, "error 32"},
        {"~", {{Ti, "0"}}, "-1"},
        {"~", {{Tu, "0"}}, "4294967295"},
        {"~", {{Tf, "1"}}, "error 32"},
        {"|", {{Ti, "1"}, {Ti, "2"}, {Ti, "4"}}, "7"},
        {"&", {{Ti, "7"}, {Ti, "6"}, {Ti, "4"}}, "4"},
        {"|", {{Tu, "1"}, {Tf, "6"}}, "7"},        // a float written in the source: its value, not its bits
        {"&", {{Ti, "300"}, {Tf, "255"}}, "44"},
        {"|", {{Ti, "1"}, {Ts, "2"}, {Tu, "4"}}, "7"},
        {"&", {{Ti, "1"}, {Ts, "x"}}, "error 5"},
        {"&~", {{Tu, "15"}, {Tu, "5"}}, "10"},
        {"^", {{Ti, "12"}, {Ti, "10"}}, "6"},
        {">>", {{Ti, "-1"}, {Ti, "1"}}, "2147483647"},
        {"<<", {{Ti, "1"}, {Ti, "33"}}, "2"},
        {"<<", {{Tu, "1"}, {Tu, "31"}}, "2147483648"},
        {">>", {{Tu, "256"}, {Tu, "36"}}, "16"},
        {"<<", {{Tf, "1"}, {Tf, "1"}}, "error 32"},
    };
    // In this table float + and * expect 0.30000001192092896, the sum rounded to single precision,
    // whereas the compound =+ row below expects the double sum 0.30000000000000004.
    for (const Case& c : cases) {
        // Naming the operation lets a failed CHECK report which row it came from.
        check::current = c.op;
        VALCELL* first = make(c.params[0]);
        VALCELL* r = res(c.params[0].type);
        // A string result holds a pointer to its text, so the 0xDEADBEEF sentinel goes only into
        // numeric cells, where finding it unchanged after a failure proves the operation stored
        // nothing.
        bool in_cell = c.params[0].type != Ts;
        if (in_cell)
            r->value.u = 0xDEADBEEF;
        std::vector<VALCELL*> p{first};
        for (size_t i = 1; i < c.params.size(); ++i)
            p.push_back(make(c.params[i]));
        FUNCDESC* f = ry_find_operation(c.op);
        // Preset to -1 so the code read after a failure is the one the operation itself wrote.
        ry_state.error_code = -1;
        std::vector<void*> words(p.begin(), p.end());
        // The count word is the plain parameter count with a zero high half, the prefix form,
        // unlike call() with its infix flag set.
        int ok = f->function(r, words.data(), uint32_t(words.size()));
        // The failure text is built in the same "error N" form the table uses.
        std::string got = ok ? shown(r) : "error " + std::to_string(ry_state.error_code);
        CHECK_STR(got, c.expect);
        if (!ok && in_cell)
            CHECK_EQ(r->value.u, 0xDEADBEEFu);  // nothing stored
    }
    // |(1, 2, 4) answers the same on every execution
    VALCELL* r = res(RY_T_INT);
    VALCELL *a = I("1"), *b = I("2"), *c = I("4");
    // Three calls reuse the same constant cells and result cell, so any state carried from one
    // call into the next would show as a value other than 7.
    for (int i = 0; i < 3; ++i) {
        CHECK(call("|", r, {a, b, c}).ok);
        CHECK_EQ(r->value.i, 7);
    }
    // a result of another type than the first parameter's receives the value converted
    VALCELL* rf = res(RY_T_FLOAT);
    // 2 + 3 is computed from int operands and arrives in the float result as 5.0, which compares
    // exactly.
    CHECK(call("+", rf, {I("2"), I("3")}).ok);
    CHECK(rf->value.f == 5.0);
}

// Each row runs a compound operation on a variable and a constant, both spellings such as += and
// =+ are covered, and the variable as well as the result cell are checked.
void test_compound()
{
    SECTION("compound");
    CHECK(ryasm::reset());
    struct Case {
        const char* op;
        V v;
        V x;
        const char* expect;  // the variable afterwards, or "error N"
    } cases[] = {
        {"+=", {Ti, "2147483647"}, {Ti, "1"}, "-2147483648"},
        {"=+", {Tf, "0.1"}, {Tf, "0.2"}, "0.30000000000000004"},
        {"-=", {Tu, "0"}, {Tu, "1"}, "4294967295"},
        {"=-", {Ti, "5"}, {Ti, "7"}, "-2"},
        {"*=", {Ti, "-4"}, {Ti, "3"}, "-12"},
        {"=*", {Tf, "1.5"}, {Tf, "2"}, "3"},
        {"/=", {Ti, "-7"}, {Ti, "2"}, "-3"},
        {"=/", {Tu, "7"}, {Tu, "0"}, "error 35"},
        {"/=", {Tf, "1"}, {Tf, "0"}, "error 35"},
        {"/=", {Ti, "-2147483648"}, {Ti, "-1"}, "-2147483648"},
        {"+=", {Ts, "ab"}, {Ts, "c"}, "error 32"},
        {"|=", {Ti, "1"}, {Ti, "6"}, "7"},
        {"=|", {Tu, "8"}, {Tu, "1"}, "9"},
        {"&=", {Ti, "7"}, {Ti, "12"}, "4"},
        {"=&", {Tu, "7"}, {Tu, "2"}, "2"},
        {"=&~", {Ti, "7"}, {Ti, "2"}, "5"},
        {"<<=", {Ti, "1"}, {Ti, "33"}, "2"},
        {"=<<", {Tu, "3"}, {Tu, "4"}, "48"},
        {">>=", {Ti, "-8"}, {Ti, "1"}, "2147483644"},
        {"=>>", {Tu, "48"}, {Tu, "4"}, "3"},
        {"|=", {Tf, "1"}, {Tf, "2"}, "error 32"},
    };
    for (const Case& c : cases) {
        check::current = c.op;
        // before is a second variable built from the same text; it is never passed to the
        // operation and serves as the reference for the unchanged check.
        VALCELL* v = var(c.v.type, c.v.text);
        VALCELL* before = var(c.v.type, c.v.text);
        VALCELL* r = res(c.v.type);
        Call k = call(c.op, r, {v, make(c.x)});
        std::string got = k.ok ? shown(v) : "error " + std::to_string(k.code);
        CHECK_STR(got, c.expect);
        if (k.ok)
            CHECK_STR(shown(r), shown(v));  // the result receives the new value
        else
            CHECK_STR(shown(v), shown(before));  // unchanged on failure
    }

    // The infix flag selects the postfix form: x ++ answers the old value 5 and leaves x at 6, and
    // the prefix ++ then answers the new value 7.
    SECTION("steps");
    VALCELL* x = var(RY_T_INT, "5");
    VALCELL* r = res(RY_T_INT);
    CHECK(call("++", r, {x}, true).ok);  // x ++
    CHECK_EQ(r->value.i, 5);
    CHECK_EQ(x->value.i, 6);
    CHECK(call("++", r, {x}).ok);  // ++ x
    CHECK_EQ(r->value.i, 7);
    // Postfix -- on 7 answers 7 and leaves 6.
    CHECK(call("--", r, {x}, true).ok);
    CHECK_EQ(r->value.i, 7);
    CHECK_EQ(x->value.i, 6);
    // A null result is accepted; the step then only updates the variable.
    CHECK(call("--", nullptr, {x}).ok);
    CHECK_EQ(x->value.i, 5);
    VALCELL* u = var(RY_T_UINT, "0");
    // An unsigned 0 stepped down wraps to 4294967295.
    CHECK(call("--", nullptr, {u}).ok);
    CHECK_EQ(u->value.u, 4294967295u);
    VALCELL* f = var(RY_T_FLOAT, "0.5");
    // A float steps by 1.0: 0.5 becomes 1.5.
    CHECK(call("++", nullptr, {f}).ok);
    CHECK(f->value.f == 1.5);
    VALCELL* s = var(RY_T_STR, "a");
    CHECK_EQ(call("++", nullptr, {s}).code, 32);
}

// norm works in place on an array or a single variable, with its two further parameters giving the
// divisor and the multiplier.
void test_norm()
{
    SECTION("norm");
    CHECK(ryasm::reset());
    VALCELL* a = array(RY_T_INT, 2, {"10", "20"});
    // Each element is multiplied by the third parameter before it is divided by the second: 10*2/3
    // = 6 and 20*2/3 = 13, quotients truncated; dividing first would give 20/3*2 = 12.
    Call k = call("norm", nullptr, {a, I("3"), I("2")});
    CHECK(k.ok);
    // A success sets the error slot to 0, replacing call()'s preset -1.
    CHECK_EQ(k.code, 0);
    CHECK_EQ(at(a, 0)->value.i, 6);
    CHECK_EQ(at(a, 1)->value.i, 13);
    // A zero divisor is refused with 35 before any element is touched.
    k = call("norm", nullptr, {a, I("0"), I("2")});
    CHECK_EQ(k.code, 35);
    CHECK_EQ(at(a, 0)->value.i, 6);  // nothing changed
    VALCELL* n = var(RY_T_INT, "-10");
    // -10*2/4 = -5, exact, so truncation plays no part.
    CHECK(call("norm", nullptr, {n, I("4"), I("2")}).ok);
    CHECK_EQ(n->value.i, -5);
    VALCELL* u = var(RY_T_UINT, "3000000000");
    // 3000000000*1/3 = 1000000000 in unsigned arithmetic.
    CHECK(call("norm", nullptr, {u, U("3"), U("1")}).ok);
    CHECK_EQ(u->value.u, 1000000000u);
    VALCELL* f = array(RY_T_FLOAT, 2, {"1", "3"});
    // Float elements are scaled without truncation: 1*2/4 = 0.5 and 3*2/4 = 1.5.
    CHECK(call("norm", nullptr, {f, F("4"), F("2")}).ok);
    CHECK(at(f, 0)->value.f == 0.5 && at(f, 1)->value.f == 1.5);
    VALCELL* s = var(RY_T_STR, "x");
    CHECK_EQ(call("norm", nullptr, {s, S("1"), S("2")}).code, 32);
}

void test_radix_random_colour()
{
    SECTION("radix");
    CHECK(ryasm::reset());
    struct Case {
        const char* op;
        const char* x;
        const char* w;  // null: not given
        const char* expect;
    } cases[] = {
        {"hex", "255", nullptr, "ff"}, {"hex", "255", "4", "00ff"},  {"hex", "4660", "2", "34"},
        {"bin", "5", nullptr, "101"},  {"oct", "8", nullptr, "10"},  {"hex", "0", nullptr, "0"},
        {"hex", "4294967295", nullptr, "ffffffff"}, {"bin", "5", "0", "101"}, {"oct", "511", "2", "77"},
    };
    for (const Case& c : cases) {
        check::current = c.op;
        VALCELL* r = res(RY_T_STR);
        // A given width pads with zeros (255 at width 4 gives 00ff) or keeps only the low digits
        // (4660 is 0x1234, so width 2 gives 34; 511 is octal 777, so width 2 gives 77); width 0
        // behaves as no width.
        Call k = c.w ? call(c.op, r, {U(c.x), U(c.w)}) : call(c.op, r, {U(c.x)});
        CHECK(k.ok);
        CHECK_STR(text(r), c.expect);
        // After a conversion the string's position sits at its beginning.
        CHECK(r->value.s->position == r->value.s->begin);
    }
    VALCELL* r = res(RY_T_STR);
    CHECK(call("hex", r, {U("1"), U("5000")}).ok);  // a width above 1024 counts as 1024
    CHECK_EQ(ry_str_length(r->value.s), 1024u);
    // The last of the 1024 characters is '1', the value's only nonzero digit, so the padding zeros
    // go in front.
    CHECK_EQ(int(r->value.s->begin[1023]), int('1'));

    SECTION("random");
    // With no parameter the range is 0..32767, with n it is 0..n-1, and with a and n it is
    // a..a+n-1; low and high record that both ends of 0..9 come up within 2000 draws.
    VALCELL* u = res(RY_T_UINT);
    bool in_range = true, low = false, high = false;
    for (int i = 0; i < 2000; ++i) {
        // Once in_range turns false, the && short-circuits and no further random calls are made on
        // these lines.
        in_range = in_range && call("random", u, {}).ok && u->value.u <= 32767;
        in_range = in_range && call("random", u, {U("10")}).ok && u->value.u <= 9;
        low = low || u->value.u == 0;
        high = high || u->value.u == 9;
        in_range = in_range && call("random", u, {U("100"), U("10")}).ok && u->value.u >= 100 && u->value.u <= 109;
    }
    CHECK(in_range);
    CHECK(low && high);
    CHECK(call("seed", nullptr, {}).ok);

    SECTION("torgb");
    // Red lands in bits 16-23, green in 8-15 and blue in 0-7: 255, 128, 1 gives 0xFF8001.
    CHECK(call("torgb", u, {U("255"), U("128"), U("1")}).ok);
    CHECK_EQ(u->value.u, 0xFF8001u);
    // Each component keeps only its low 8 bits, so 257 becomes 1 and 512 becomes 0.
    CHECK(call("torgb", u, {U("257"), U("0"), U("512")}).ok);
    CHECK_EQ(u->value.u, 0x010000u);
}

} // namespace

// Each test resets the pools before it starts; the value check::summary returns becomes the exit
// status.
int main()
{
    test_arithmetic();
    test_compound();
    test_norm();
    test_radix_random_colour();
    return check::summary();
}
