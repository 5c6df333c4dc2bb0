// Built-in types: conversion matrix, number text, text compare and escapes,
// named literals from littable.set.
#include <cmath>
#include <cstdio>
#include <unistd.h>

#include "assembler.h"
#include "check.h"

using namespace ryasm;

namespace {

VALCELL cell(int type)
{
    // Starting as a free, zeroed cell lets the type's create build its value into it. The cell is
    // returned by value.
    VALCELL c{};
    c.flags = RY_CELL_FREE;
    VALCELL* p = &c;
    ry_type(type)->create(nullptr, &p, 1);
    return c;
}

void drop(VALCELL& c)
{
    VALCELL* p = &c;
    // Cells still marked free are skipped, so a cell whose value was never created is not
    // destroyed.
    if (!(c.flags & RY_CELL_FREE))
        c.type->destroy(nullptr, &p, 1);
}

VALCELL parsed(int type, const char* text, int* ok)
{
    // The text is only viewed through a str value, not copied into a pool. The returned flag tells
    // whether the text parsed.
    VALCELL c = cell(type);
    ry_str_value v{};
    ry_str_from_cstring(text, &v);
    *ok = ry_type(type)->from_text(&v, &c);
    return c;
}

std::string text_of(VALCELL& c)
{
    ry_str_value* out = ry_str_new(0);
    // "<fail>" stands in when the type cannot give a text, so the comparison shows that case
    // plainly.
    std::string s = c.type->to_text(out, &c) ? out->begin : "<fail>";
    ry_str_free(out);
    return s;
}

void test_conversions()
{
    // source type and text, destination type, expected text of the result (or error code)
    struct Case {
        int from;
        const char* value;
        int to;
        const char* expect;
        int code;
    } cases[] = {
        {RY_T_INT, "-1", RY_T_UINT, "0", 0},
        {RY_T_UINT, "3000000000", RY_T_INT, "2147483647", 0},
        {RY_T_FLOAT, "-0.5", RY_T_INT, "0", 0},
        {RY_T_FLOAT, "-1.5", RY_T_UINT, "4294967295", 0},
        {RY_T_FLOAT, "3e10", RY_T_INT, "-2147483648", 0},
        {RY_T_FLOAT, "1e300", RY_T_UINT, "0", 0},
        {RY_T_FLOAT, "0.0001", RY_T_BOOL, "TRUE", 0},
        {RY_T_INT, "0", RY_T_BOOL, "FALSE", 0},
        {RY_T_UINT, "7", RY_T_FLOAT, "7.00", 0},
        {RY_T_BOOL, "TRUE", RY_T_STR, "TRUE", 0},
        {RY_T_BOOL, "TRUE", RY_T_INT, "1", 0},
        {RY_T_INT, "-12", RY_T_STR, "-12", 0},
        {RY_T_STR, "0x1F", RY_T_INT, "31", 0},
        {RY_T_STR, "12a", RY_T_INT, "", 5},
        {RY_T_STR, "1.5e3", RY_T_FLOAT, "1500.00", 0},
        {RY_T_STR, "TRUE", RY_T_BOOL, "", 61},
        {RY_T_BLOCK, "", RY_T_INT, "", 61},
        {RY_T_INT, "5", RY_T_BLOCK, "", 61},
    };
    for (const Case& c : cases) {
        SECTION(c.value);
        int ok = 1;
        // A block has no text form, so it is only created. A bool source is set to 1 directly
        // after parsing.
        VALCELL src = c.from == RY_T_BLOCK ? cell(RY_T_BLOCK) : parsed(c.from, c.value, &ok);
        if (c.from == RY_T_BOOL)
            src.value.u = 1;
        VALCELL dst = cell(c.to);
        // Cleared so that a failing case's code can only come from this assignment.
        ry_state.error_code = 0;
        int r = ry_assign_value(&src, &dst);
        if (c.code) {
            CHECK_EQ(r, 0);
            CHECK_EQ(ry_state.error_code, c.code);
        } else {
            CHECK(r != 0);
            CHECK_STR(text_of(dst), c.expect);
        }
        if (c.from == RY_T_INT && c.to == RY_T_UINT)
            CHECK_EQ(src.value.i, -1);  // the source is left unchanged
        drop(src);
        drop(dst);
    }
}

// float to int and uint at the edges of their ranges: truncation toward zero,
// and the integer's minimum (through 64 bits for uint) for what lies outside.
void test_float_to_integer()
{
    struct Case {
        double value;
        int32_t as_int;
        uint32_t as_uint;
    } cases[] = {
        {0.0, 0, 0},
        {-0.0, 0, 0},
        {-0.999, 0, 0},
        {-1.5, -1, 4294967295u},
        {2147483647.9, 2147483647, 2147483647u},
        {2147483648.0, INT32_MIN, 2147483648u},
        {-2147483648.9, INT32_MIN, 2147483648u},
        {-2147483649.0, INT32_MIN, 2147483647u},
        {4294967295.5, INT32_MIN, 4294967295u},
        {4294967296.5, INT32_MIN, 0},
        {-9223372036854775808.0, INT32_MIN, 0},
        {9223372036854775808.0, INT32_MIN, 0},
        {-1e300, INT32_MIN, 0},
        {HUGE_VAL, INT32_MIN, 0},
        {-HUGE_VAL, INT32_MIN, 0},
        {std::nan(""), INT32_MIN, 0},
    };
    for (const Case& c : cases) {
        char name[64];
        // %.17g keeps -0.0, 2147483647.9 and similar edge values distinct in section names.
        std::snprintf(name, sizeof name, "float %.17g", c.value);
        SECTION(name);
        VALCELL source = cell(RY_T_FLOAT);
        source.value.f = c.value;
        VALCELL as_int = cell(RY_T_INT);
        VALCELL as_uint = cell(RY_T_UINT);
        CHECK(ry_assign_value(&source, &as_int));
        CHECK(ry_assign_value(&source, &as_uint));
        // For example, 4294967296.5 truncates to 4294967296, whose low 32 bits give uint 0.
        // -2147483649.0 becomes uint 2147483647 the same way, and NaN and infinities give
        // INT32_MIN and 0.
        CHECK_EQ(as_int.value.i, c.as_int);
        CHECK_EQ(as_uint.value.u, c.as_uint);
    }
}

void test_integer_text()
{
    struct Case {
        const char* text;
        int ok;
        uint32_t value;
    } cases[] = {
        {"0x1F", 1, 31}, {"zx1F", 1, 31}, {"0x123456789", 1, 0x23456789}, {"0b1111111111111111", 1, 65535},
        {"0b11111111111111111", 0, 0}, {"12a", 0, 0}, {"", 1, 0}, {"-", 1, 0}, {"-1", 1, 4294967295u},
        {"+17", 1, 17}, {"0xG1", 0, 0}, {"0b102", 0, 0}, {"99999999999999999999", 1, 0xFFFFFFFF},
    };
    for (const Case& c : cases) {
        SECTION(c.text);
        int ok;
        ry_state.error_code = 0;
        VALCELL v = parsed(RY_T_UINT, c.text, &ok);
        CHECK_EQ(ok, c.ok);
        if (c.ok)
            CHECK_EQ(v.value.u, c.value);
        else
            CHECK_EQ(ry_state.error_code, 5);
    }
}

void test_float_text()
{
    struct Case {
        const char* text;
        int ok;
        double value;
    } cases[] = {
        {"1.5e3", 1, 1500.0}, {"1.2.3", 0, 0}, {"1e3.5", 0, 0}, {"2 words", 1, 2.0},
        {"1e400", 1, 3.40282356e38}, {"-1e400", 1, -3.40282356e38}, {"", 1, 0.0}, {"1e+2", 1, 100.0},
        {"1e2e3", 0, 0}, {"+.5", 1, 0.5}, {"1,5", 0, 0},
    };
    for (const Case& c : cases) {
        SECTION(c.text);
        int ok;
        VALCELL v = parsed(RY_T_FLOAT, c.text, &ok);
        CHECK_EQ(ok, c.ok);
        if (c.ok)
            CHECK(v.value.f == c.value);
    }

    struct Print {
        double value;
        int precision, fixed;
        const char* expect;
    } prints[] = {
        {3.14159, 2, 1, "3.14"},
        {0.1, 9, 1, "0.100000001"},
        {1.0, 0, 1, "1.0000000"},
        {1.0, -5, 1, "1.0000000"},
        {1.0, 20, 1, "1.000000000"},
        {1e300, 2, 1, "340282346638528859811704183484516925440.00"},
        {1234.5, 3, 0, "1.234E+03"},
    };
    for (const Print& p : prints) {
        SECTION(p.expect);
        ry_set_float_style(p.precision, p.fixed);
        VALCELL v = cell(RY_T_FLOAT);
        v.value.f = p.value;
        CHECK_STR(text_of(v), p.expect);
        if (p.value > 1e38)
            CHECK(v.value.f == 3.40282356e38);  // the limit is written back
    }
    // Restores the default style, which the second test_conversions pass needs for texts such as
    // "7.00" and "1500.00".
    ry_set_float_style(2, 1);
}

void test_text()
{
    SECTION("compare");
    struct Case {
        const char *a, *b;
        int expect;
    } cases[] = {{"abc", "abd", -1}, {"ab", "abc", -1}, {"b", "abc", 1}, {"\xE0", "a", -1}, {"same", "same", 0}};
    for (const Case& c : cases) {
        ry_str_value a{}, b{};
        ry_str_from_cstring(c.a, &a);
        ry_str_from_cstring(c.b, &b);
        CHECK_EQ(ry_str_compare(&a, &b), c.expect);
    }

    SECTION("escape and unescape");
    char buffer[64];
    CHECK_EQ(ry_unescape("\\65\\0x\\n\\256\\q", buffer), 7u);
    CHECK_STR(buffer, "A0x\n0q");
    ry_str_value* out = ry_str_new(0);
    ry_str_value in{};
    // Parentheses, the tab, the control byte 1, the semicolon and the backtick all come out
    // escaped.
    ry_str_from_cstring("a(b)\t\x01;`", &in);
    ry_escape(out, &in);
    CHECK_STR(out->begin, "a\\(b\\)\\t\\1\\;\\`");
    ry_str_free(out);

    SECTION("2000-character assignment keeps 1024");
    std::string longtext(2000, 'q');
    VALCELL s = cell(RY_T_STR);
    ry_str_value view{};
    ry_str_from_cstring(longtext.c_str(), &view);
    VALCELL src{};
    src.type = ry_type(RY_T_STR);
    src.value.s = &view;
    CHECK(ry_assign_value(&src, &s));
    // A 2000-character text is cut to 1024 characters on assignment.
    CHECK_EQ(ry_str_length(s.value.s), 1024u);
    drop(s);
    VALCELL* sp = &s;
    CHECK_EQ(s.type->destroy(nullptr, &sp, 1), 0);  // destroying twice
    CHECK_EQ(ry_state.error_code, 72);
}

void write_file(const char* name, const char* text)
{
    FILE* f = std::fopen(name, "w");
    std::fputs(text, f);
    std::fclose(f);
}

void test_literal_file()
{
    SECTION("littable.set");
    // The literal file is read from the working directory when the environment is built, hence the
    // temporary directory and chdir.
    char dir[] = "/tmp/rylitXXXXXX";
    CHECK(mkdtemp(dir) != nullptr);
    char old[1024];
    CHECK(getcwd(old, sizeof old) != nullptr);
    CHECK(chdir(dir) == 0);
    write_file("littable.set",
               "` colours\n+uint\nuint\n0xFF0000\nRED\nROT\n"
               "x\nnosuchtype\n` a raw comment line counts\n1\nBAD\n"
               "+uint\nuint\n0x00FF00\nGREEN\n-\n"
               "x\nbool\nTRUE\nYES\n-\n"
               "x\nbool\nFALSE\nNO\n-\n");
    // Freeing the environment makes reset build the tables again and reread littable.set.
    ry_free_environment(1);
    CHECK(reset());
    // 24 counted lines make 4 records; the dropped one lowers that to 3
    CHECK_EQ(ry_array_length(&ry_state.literal_table), 3u);
    // ROT is a second name for the same record as RED. The record of the unknown type nosuchtype
    // is dropped, so BAD is not found. TRUE and "-" are not entries of this table.
    CHECK(ry_find_literal("YES") != nullptr);
    CHECK(ry_find_literal("ROT") == ry_find_literal("RED"));
    CHECK(ry_find_literal("GREEN") != nullptr);
    CHECK(ry_find_literal("-") == nullptr);
    CHECK(ry_find_literal("BAD") == nullptr);
    CHECK(ry_find_literal("TRUE") == nullptr);
    CHECK_EQ(ry_type(RY_T_UINT)->group_size, 1u);
    CHECK_EQ(ry_type(RY_T_UINT)->first_literal, 1u);

    write_file("littable.set", "+uint\nuint\n1\n");
    ry_free_environment(1);
    CHECK(reset());
    // A file with one incomplete record gives an empty table. Only removing the file brings back
    // the 34 built-in literals.
    CHECK_EQ(ry_array_length(&ry_state.literal_table), 0u);  // empty, not the built-in table
    std::remove("littable.set");
    ry_free_environment(1);
    CHECK(chdir(old) == 0);
    CHECK(reset());
    CHECK_EQ(ry_array_length(&ry_state.literal_table), 34u);
    CHECK(ry_find_literal("PI/2") != nullptr);
    rmdir(dir);
}

void test_tables()
{
    SECTION("tables");
    CHECK(reset());
    CHECK(ry_find_operation("for") != nullptr);
    CHECK(typentry("float") == ry_type(RY_T_FLOAT));
    CHECK(typentry("nosuch") == nullptr);
    CHECK(ry_type(RY_T_INT)->conversion_operation == ry_find_operation("int"));
    CHECK_STR(ry_type_display_name(ry_type(RY_T_INT)), "int");
    TYPDESC outside{};
    CHECK(ry_type_display_name(&outside) == nullptr);
    CHECK(ry_find_conversion(ry_type(RY_T_BLOCK), ry_type(RY_T_INT)) == nullptr);
    // An unknown variable name gives 0xFFFF.
    CHECK_EQ(ry_find_variable_name("nobody", &ry_state.variable_names), 0xFFFFu);
    FUNCDESC* call = ry_find_operation("call");
    CHECK(call->parameters[0].type.type == ry_type(RY_T_BLOCK));  // registered in place
    char out[40];
    CHECK_STR(ry_int_to_text(-255, out, 10, 0), "-255");
    // A negative value in base 16 is shown as its 32-bit two's complement. The last argument pads
    // with zeros to a width, as in 35 in base 36, width 3, giving "00z".
    CHECK_STR(ry_int_to_text(-1, out, 16, 0), "ffffffff");
    CHECK_STR(ry_uint_to_text(255, out, 2, 4), "1111");
    CHECK_STR(ry_uint_to_text(35, out, 36, 3), "00z");
}

} // namespace

int main()
{
    CHECK(reset());
    test_conversions();
    test_float_to_integer();
    test_integer_text();
    test_float_text();
    test_text();
    test_tables();
    // test_literal_file leaves the tables rebuilt from the built-in literals, which the repeated
    // conversions below then use.
    test_literal_file();
    // the tables were freed and built again: conversions are looked up anew
    test_conversions();
    test_float_to_integer();
    ry_free_environment(1);
    return check::summary();
}
