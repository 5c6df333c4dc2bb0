// The compiler: one table of sources with the error code and position they
// give, and compiled programs run for their results.
#include <vector>

#include "check.h"
#include "compile_helper.h"

namespace {

void test_error_corpus()
{
    struct Case {
        const char* source;
        int code, line, column;
    } cases[] = {
        {"int x;\nx;", 10, 2, 2},
        {"int a; int b;\na b;", 27, 2, 3},
        {"5 puts;", 62, 1, 3},
        {"int 5;", 14, 1, 5},
        {"int x;\nint a x;", 57, 2, 7},
        {"bool b 1;", 39, 1, 8},
        {"puts \"abc;", 18, 1, 6},
        {"puts \"a\" `open comment", 37, 1, 10},
        {"}", 23, 1, 1},
        {"if TRUE {\nputs \"x\";", 24, 1, 10},
        {"puts \"a\" / x;", 25, 1, 6},
        {"int v;\nputs v[0];", 70, 2, 6},
        {"int a[2];\nputs (str a);", 41, 2, 11},
        {"puts {};", 52, 1, 6},
        {"int y;\nputs (int);", 13, 2, 10},
        {"int x (stop);", 30, 1, 8},
        {"npars;", 29, 1, 1},
        {") ;", 51, 1, 1},
        {"[ ;", 48, 1, 1},
        {"puts ];", 49, 1, 6},
        {"for;", 13, 1, 4},
        {"break 1;", 21, 1, 7},
        {"puts nobody;", 16, 1, 6},
        {"int abcdefghijabcdefghijabcdefghijabcd;", 40, 1, 5},
        {"int if;", 54, 1, 5},
        {"int float;", 54, 1, 5},  // type names are also operation names
        {"int PI;", 56, 1, 5},
        {"puts (par# 0);", 0, 0, 0},
        {"int x;\nx = ((par# 0) + 1);", 33, 2, 7},
        {"puts \"a\" (puts \"b\");", 30, 1, 11},
        {"puts \"a\" (str 1;", 31, 1, 16},
        {"{x} = 1;", 63, 1, 1},
        {"int i;\nfor i 1 3 1 5;", 17, 2, 13},
        {"int a[2];\nint b[3];\nsort a[0];", 42, 3, 6},
        {"int x; x = 1 2 3;", 21, 1, 14},
        {"str s; int n;\nn = s;", 0, 0, 0},
        {"str s; int n;\nif s {};", 17, 2, 4},
        // a number is a float constant where the parameter lists its types
        // (here int and uint): float is not among them
        {"int x;\nx = (7 % 2);", 17, 2, 6},
        // a number where a block must go: nothing converts to a block
        {"int zero, x;\nonerror { call (errorcode); };\nx = (x / zero);", 28, 2, 17},
        {"exec (errorcode);", 28, 1, 7},
        {"uint u; call (u + 1);", 28, 1, 15},
        // an omitted parameter counts against the operation's maximum
        {"int x (errorcode ...);", 21, 1, 18},
        {"int i;\nfor i 0 2 1 {} ...;", 21, 2, 16},
        {"int x;\nx = (+ 1 2 ...);", 0, 0, 0},
        // a variable of a declaration, in a record that runs before it
        {"int a 1 b (a + 1);", 60, 1, 12},
        {"int a (a + 1);", 60, 1, 8},
        {"int a 3 v[a];", 60, 1, 11},
        {"uint n 2 v[(n + 1)];", 60, 1, 13},
        {"int v[2] w[v[1]];", 60, 1, 12},
        {"int v[2] y (v[1] + 1);", 60, 1, 13},
        {"uint n 2 v[n];", 0, 0, 0},
        {"int a 1; int b (a + 1);", 0, 0, 0},
    };
    // Each case compiles its source once; the section is named after the source text, so a failing
    // check shows which program caused it.
    for (const Case& c : cases) {
        SECTION(c.source);
        int code = rytest::compile(c.source);
        CHECK_EQ(code, c.code);
        // A case of 0, 0, 0 only requires a clean compile. The position is read only when the code
        // is nonzero and matches, so it always comes from the error the row describes and never
        // from a different error.
        if (code && code == c.code) {
            int line, column;
            rytest::error_position(&line, &column);
            CHECK_EQ(line, c.line);
            CHECK_EQ(column, c.column);
        }
    }
    SECTION("a variable read before its declaration ends is named in the error's text");
    {
        // The expected text is the one ry_compile_error_text gives for the returned code. When the
        // compile succeeds, the text for code 60 is read instead.
        struct Named {
            const char* source;
            int code;
            const char* text;
        } named[] = {
            {"int a 1 b (a + 1);", 60, "Variable a is read before its declaration ends"},
            {"int v[2] w[v[1]];", 60, "Variable v is read before its declaration ends"},
            {"uint n 2 v[(n + 1)];", 60, "Variable n is read before its declaration ends"},
            // a later compile's other error, or none, has the table's text
            {"puts nobody;", 16, ry_error_text(16)},
            {"int a 1; int b (a + 1);", 0, ry_error_text(60)},
        };
        // The last two rows follow a compile that named a variable. They expect the plain table
        // text, so a name set by one compile must not carry over into the message of a later
        // compile that has another error or none.
        for (const Named& n : named) {
            CHECK_EQ(rytest::compile(n.source), n.code);
            CHECK_STR(ry_compile_error_text(n.code ? n.code : 60), n.text);
        }
    }
    SECTION("name token longer than the token buffer");
    // The 300-character name gives error 40, the same code as the overlong declared name in the
    // corpus.
    CHECK_EQ(rytest::compile("puts " + std::string(300, 'n') + ";"), 40);
    SECTION("string of 256 and 257 characters");
    // 256 characters is the largest string accepted. One more gives error 18, the same code as an
    // unterminated string such as "puts \"abc;".
    CHECK_EQ(rytest::compile("puts \"" + std::string(256, 's') + "\";"), 0);
    CHECK_EQ(rytest::compile("puts \"" + std::string(257, 's') + "\";"), 18);
    SECTION("nesting far beyond any program: error 53, not a stack overflow");
    {
        // Builds n copies of open, then inner, then n copies of close. For example, ("(+ 1 ", "1",
        // ")", 2) gives "(+ 1 (+ 1 1))".
        auto nested = [](const char* open, const char* inner, const char* close, int n) {
            std::string s;
            for (int i = 0; i < n; ++i)
                s += open;
            s += inner;
            for (int i = 0; i < n; ++i)
                s += close;
            return s;
        };
        // 999 levels still compile. 100000 levels give error 53 in each of three places: nested
        // calls, nested array indexes, and a parenthesised target of an assignment.
        CHECK_EQ(rytest::compile("int x; x = " + nested("(+ 1 ", "1", ")", 999) + ";"), 0);
        CHECK_EQ(rytest::compile("int x; x = " + nested("(+ 1 ", "1", ")", 100000) + ";"), 53);
        CHECK_EQ(rytest::compile("uint a[2]; uint x; x = " + nested("a[", "0", "]", 100000) + ";"), 53);
        CHECK_EQ(rytest::compile("int x; " + nested("(", "x", ")", 100000) + " = 1;"), 53);
    }
    SECTION("stop while compiling");
    ryasm::reset();
    // The source is stored in rytest::source so the buffer passed to ry_compile stays alive for
    // the whole call.
    rytest::source = std::string("puts \"a\";") + char(26);
    // A stop flag raised before compiling makes ry_compile return 38, the same code a stopped run
    // returns. The flag is cleared afterwards so later tests compile normally.
    ry_state.stop_flag.store(1);
    CHECK_EQ(ry_compile(rytest::source.data()), 38);
    ry_state.stop_flag.store(0);
}

// Runs a compiled program; its output.
std::string run(const std::string& text, int* result)
{
    *result = rytest::compile(text);
    // A failed compile comes back as text, for example "<compile error 17>", so each case checks a
    // single output string and nothing is run.
    if (*result)
        return "<compile error " + std::to_string(*result) + ">";
    // Output is cleared only after a successful compile, so the returned text holds nothing but
    // this run's printing.
    ryasm::output.clear();
    *result = ry_run(0);
    return ryasm::output;
}

// The result is either the compile error code or the run's return code. For example, v[3] of a
// three-element array compiles but returns 45 and prints nothing.
void test_programs()
{
    struct Case {
        const char* source;
        int result;
        const char* output;
    } cases[] = {
        // comma separates like a space; a-1 is one name; -1 a number
        {"int a-1 4; puts (str a-1),(str -1);", 0, "4 -1.00 \n"},
        {"puts \"ab\" / \"cd\" \"\\65\\0\";", 0, "abcd A0 \n"},
        {"int a 5 b; puts (str a) (str b);", 0, "5 0 \n"},
        // sibling blocks may declare the same name; enclosing variables are visible
        {"int x 1; exec { int y 2; x = (x + y); } { int y 3; x = (x + y); }; puts (str x);", 0, "6 \n"},
        {"int v[3]; int i; for i 0 2 1 { v[i] = (i * i); }; puts (str v[2]);", 0, "4 \n"},
        {"int v[3]; puts (str v[3]);", 45, ""},
        {"int x 1; block b { x = 2; }; exec b; puts (str x);", 0, "2 \n"},
        {"float f 0.5; int n (int f); puts (str n) (str (float n));", 0, "0 0.00 \n"},
        {"puts (str (float 1));", 17, "<compile error 17>"},
        {"int x; onerror { puts \"code\" (str (errorcode)); }; x = (1 / 0);", 35, "code 35 \n"},
        {"; ; puts \"empty statements\";", 0, "empty statements \n"},
        {"str s \"x\"; s = (concat s \"y\" \"z\"); puts s;", 0, "xyz \n"},
        {"int k (case 3 1 2 3); puts (str k);", 0, "2 \n"},
        // declarations with parameters left out
        {"int ... a 5 ...; puts (str a);", 0, "5 \n"},
        {"block ... b; exec b;", 0, ""},
        // a conversion whose value was left out
        {"int x; x = (int ...);", 39, ""},
        {"str s; s = (str ...);", 39, ""},
        {"puts (float ...);", 39, ""},
    };
    for (const Case& c : cases) {
        SECTION(c.source);
        int result;
        std::string out = run(c.source, &result);
        CHECK_EQ(result, c.result);
        CHECK_STR(out, c.output);
    }
}

// The records of the main block, in order.
std::vector<OPERHEADER*> main_records()
{
    std::vector<OPERHEADER*> records;
    // The walk begins one word past the start of the code page.
    auto* w = reinterpret_cast<RyWord*>(ry_state.code_page.begin) + 1;
    // A RY_MARKER word ends the main block's records.
    while (*w != RY_MARKER) {
        auto* r = reinterpret_cast<OPERHEADER*>(w);
        records.push_back(r);
        // Each record is four header words followed by as many parameter words as the low 16 bits
        // of count. A count of 2 | 2 << 16 therefore spans 4 + 2 = 6 words.
        w += 4 + (r->count & 0xFFFF);
    }
    return records;
}

void test_code_layout()
{
    SECTION("records of an infix call with a nested call");
    CHECK_EQ(rytest::compile("int x; int a;\nx = (a + 1);"), 0);
    std::vector<OPERHEADER*> r = main_records();
    CHECK_EQ(r.size(), size_t(6));  // create, two declarations, +, =, finaliser
    if (r.size() == 6) {
        // Record 0 is the create record and records 1 and 2 are the declarations, so the addition
        // is record 3. Both halves of its count are 2.
        CHECK(r[3]->function == ry_find_operation("+")->function);
        CHECK_EQ(r[3]->count, RyWord(2 | 2 << 16));
        CHECK(r[4]->function == ry_find_operation("=")->function);
        CHECK_EQ(r[4]->count, RyWord(2 | 2 << 16));
        // The assignment has no result reference. Its second parameter is the addition's
        // reference, and the sum reaches the assignment through that pointer.
        CHECK(r[4]->reference == nullptr);
        CHECK(ry_record_parameters(r[4])[1] == r[3]->reference);
        CHECK(r[5]->function == ry_delete_temporaries);
    }

    SECTION("array declaration and element");
    CHECK_EQ(rytest::compile("int v[10]; int i;\nv[i] = 5;"), 0);
    r = main_records();
    CHECK_EQ(r.size(), size_t(7));  // create, two declarations, int index to uint, element, =, finaliser
    if (r.size() == 7) {
        // An array declaration carries three parameter words with a marker pointer first, the same
        // marker, size, variable order the interpreter tests use to assemble arrays.
        CHECK_EQ(r[1]->count & 0xFFFF, RyWord(3));
        CHECK(ry_record_parameters(r[1])[0] == RY_MARKER_PTR);
        // The int index i is converted to uint by its own record before the element record uses
        // it.
        CHECK(r[3]->function == ry_convert);
        CHECK(r[4]->function == ry_array_element);
        CHECK(ry_record_parameters(r[4])[1] == r[3]->reference);
        CHECK(r[5]->function == ry_find_operation("=")->function);
        CHECK(ry_record_parameters(r[5])[0] == nullptr);  // filled when the element record runs
        // The element record's reference points at the assignment's first parameter slot, so
        // running the element record writes the element's address there. The interpreter tests
        // build the same link by hand.
        CHECK(r[4]->reference == &ry_record_parameters(r[5])[0]);
    }
}

void test_listing()
{
    SECTION("operation listing");
    ryasm::reset();
    ry_list_operations();
    const std::string& out = ryasm::output;
    // rfind from position 0 can only match at the start, so this checks that the listing begins
    // with this text.
    CHECK(out.rfind("Operations list\n1. str returns str, infix form not available, returned value can be ignored, "
                    "params number from 1 to 32\n\n2. block",
                    0) == 0);
    // This passage may appear anywhere in the listing. The double space after "returns" is part of
    // the expected text.
    CHECK(out.find(". call returns  type different, infix form not available, returned value can be ignored, params "
                   "number from 1 to 1\nparam 0, type block, available variable, constant, operation, array not "
                   "available\n") != std::string::npos);
    CHECK(out.find(". switch returns  nothing, infix form not available, params number from 2 to 32\nparam 0, type "
                   "uint, available variable, constant, operation, array not available\nparam 1, type block, "
                   "available variable, constant, operation, array not available\nparam 2..N, type as previous, "
                   "available variable as previous, array as previous\n") != std::string::npos);
}

void test_operation_help()
{
    SECTION("operation help");
    ryasm::reset();
    // A fixed path is written here and removed at the end of the test.
    char path[] = "/tmp/ry_help_test.fn";
    FILE* f = std::fopen(path, "w");
    // The lines use CRLF endings. The checks expect puts to gain the alias say, the name and
    // description of its parameter 0, and a description made from the two '#' lines joined by a
    // newline. break's record is cut off by the end of the file.
    std::fputs("` help\r\nputs\r\nsay\r\ntext\r\nthe text to print\r\n#Prints its texts\r\n#one after another.\r\n-\r\n"
               "nosuchop\r\nbreak\r\n`\r\n#Leaves the loop.\r\n",
               f);
    std::fclose(f);
    // Reading still returns 0 for this file, even though its last record is incomplete.
    CHECK_EQ(ry_read_operation_help(path), 0);
    FUNCDESC* puts = ry_find_operation("puts");
    CHECK(ry_find_operation("say") == puts);
    CHECK_STR(puts->parameters[0].display_name, "text");
    CHECK_STR(puts->parameters[0].description, "the text to print");
    CHECK_STR(puts->description, "Prints its texts\none after another.");
    FUNCDESC* brk = ry_find_operation("break");
    CHECK(brk->display_name == nullptr);
    CHECK(brk->description == nullptr);  // the file ended inside the record
    int result;
    ry_state.keep_aliases = 1;  // a reset would otherwise forget them
    CHECK_STR(run("say \"alias\";", &result), "alias \n");
    ry_state.keep_aliases = 0;
    // Freeing the help drops the alias and clears the parameter names that were read, so puts
    // keeps no pointers into freed text.
    ry_free_operation_help();
    CHECK(ry_find_operation("say") == nullptr);
    CHECK(puts->parameters[0].display_name == nullptr);
    std::remove(path);
}

} // namespace

int main()
{
    test_error_corpus();
    test_programs();
    test_code_layout();
    test_listing();
    test_operation_help();
    // The environment is reset and then freed before the summary is printed.
    ry_reset_environment();
    ry_free_environment(1);
    return check::summary();
}
