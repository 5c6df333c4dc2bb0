// Ry programs using the operations, compiled and run by the real ry driver,
// then saved by it and run from the file by ryrun, the run-only engine: what
// the compiler passes (conversions, infix form, results used as values)
// together with what the operations do, the same both ways.
#include <cstdio>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "../check.h"

namespace {

std::string work;

std::string in_work(const std::string& dir, const std::string& command)
{
    return check::command_output("cd '" + work + "/" + dir + "' && " + command + " 2>&1");
}

std::string write_source(const std::string& dir, const std::string& name, const std::string& source)
{
    std::ofstream(work + "/" + dir + "/" + name + ".ry", std::ios::binary) << source;
    return name + ".ry";
}

std::string run(const std::string& name, const std::string& source, const std::string& options = "")
{
    return in_work(".", "'" RY_TOOL "' " + options + write_source(".", name, source));
}

// What the program printed, from start up to the driver's closing message; a
// run-time error as "error N".
std::string printed_from(const std::string& transcript, size_t start)
{
    size_t end = transcript.find("\nProgram finished\n", start);
    if (end != std::string::npos)
        return transcript.substr(start, end - start);
    size_t error = transcript.find("\nRUN-TIME error ", start);
    if (error == std::string::npos)
        return "no end: " + transcript;
    unsigned code = 0;
    std::sscanf(transcript.c_str() + error, "\nRUN-TIME error %u", &code);
    return transcript.substr(start, error - start) + "error " + std::to_string(code);
}

// What a program run from its source printed, after the compile statistics.
std::string printed(const std::string& transcript)
{
    size_t start = transcript.find("Slots left free");
    if (start == std::string::npos)
        return "compile failed: " + transcript;
    return printed_from(transcript, transcript.find('\n', start) + 1);
}

// What a program printed when the compile-and-save engine had saved it and
// the run-only engine ran it from its file, in a directory of its own so that
// the files it writes start afresh.
std::string printed_from_saved_file(const std::string& name, const std::string& source)
{
    const std::string dir = "saved";
    std::string saved = in_work(dir, "'" RY_TOOL "' -save " + write_source(dir, name, source));
    if (saved.find("Program ready to run") == std::string::npos)
        return "not saved: " + saved;
    return printed_from(in_work(dir, "'" RYRUN_TOOL "' " + name + ".cp"), 0);
}

// Blocks nested deeper than the executor's own frames go on through native
// recursion; the sanitizers' larger native frames meet the nesting guard sooner.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DEEP_BLOCKS "30000"
#endif
#endif
#ifndef DEEP_BLOCKS
#define DEEP_BLOCKS "70000"
#endif

struct Program {
    const char* name;
    const char* source;
    const char* expect;
};

const Program programs[] = {
    // "?" takes the type of its target; without one, of the chosen values.
    {"choice",
     "bool c TRUE; int r; float f;\n"
     "puts (? c \"a\" \"b\");\n"
     "r = (? c 1 2); puts (str r);\n"
     "c = FALSE; r = (? c 1 2); puts (str r);\n"
     "f = (? c 1.5 2.5); puts (str f);\n"
     "puts (? (! c) \"yes\" \"no\");\n",
     "a \n1 \n2 \n2.50 \nyes \n"},
    {"logic",
     "puts (TRUE > FALSE) (TRUE != FALSE) (<> 5 1 10) (<> 0 1 10) (<> 11 1 10);\n"
     "puts (! FALSE) (&& TRUE TRUE FALSE) (|| FALSE FALSE TRUE);\n"
     "int n 3; puts (n < 4) (n >= 4) (n == 3);\n"
     "str a \"abc\"; puts (a < \"abd\") (\"ab\" < a);\n",
     "FALSE TRUE FALSE TRUE TRUE \nTRUE FALSE TRUE \nTRUE FALSE TRUE \nTRUE TRUE \n"},
    {"data",
     "int x, y; x = (y = 5); puts x y;\n"
     "int a[3]; data a 3 1 2; sort a; puts a[0] a[1] a[2] (sizeof a) (sizeof-1 a);\n"
     "sort a TRUE; puts a[0] a[1] a[2];\n"
     "str s[3]; data s \"b\" \"a\" \"c\"; sort s; puts s[0] s[1] s[2];\n"
     "clear s; puts (length s[0]) (length s[2]);\n"
     "float f 3.14159; puts f; floatstyle 4; puts f; floatstyle 2 FALSE; puts f; floatstyle 2 TRUE;\n"
     "puts (length (date)) (length (time 46));\n",
     "5 5 \n1 2 3 3 2 \n3 2 1 \na b c \n0 0 \n3.14 \n3.1416 \n3.14E+00 \n10 8 \n"},
    {"data_too_many", "int a[3]; data a 1 2 3 4; puts a[2];\n", "error 45"},
    {"arrays_made_again_on_entry",
     "block b { int a[2]; bool c[2]; float f[2]; uint u[2]; puts a[1] c[1] f[1] u[1] (sizeof f);\n"
     "  a[1] = 5; c[1] = TRUE; f[1] = 2.5; u[1] = 7; puts a[1] c[1] f[1] u[1]; };\n"
     "call b; call b;\n",
     "0 FALSE 0.00 0 2 \n5 TRUE 2.50 7 \n0 FALSE 0.00 0 2 \n5 TRUE 2.50 7 \n"},
    {"compare_blocks", "block b {}; block c {}; puts (b == c);\n", "error 32"},
    {"integer",
     "int m 2147483647, k 65536, x 5, y, z, s -7; uint u 5;\n"
     "puts (m + 1) (k * k) (s / 2) (s % 2) (- u);\n"
     "y = (x ++); z = (++ x); puts y z x;\n"
     "int minus -1, one 1, seven 7; puts (minus >> 1) (one << 33) (| one 2 4) (& seven 6 4) (x & 255);\n"
     "puts (hex 255) (hex 255 4) (hex 4660 2) (bin 5) (oct 8) (torgb 255 128 1);\n"
     "int v[2]; data v 10 20; norm v 3 2; puts v[0] v[1];\n"
     "x += 3; x -= 1; x *= 2; x /= 3; puts x;\n"
     "uint r; r = (random 100 10); puts (<> r 100 109);\n",
     "-2147483648 0 -3 -1 0 \n5 7 7 \n2147483647 2 7 4 7 \nff 00ff 34 101 10 16744449 \n6 13 \n6 \nFALSE \n"},
    {"divide_by_zero", "int a 8, b 0; puts \"before\"; puts (/ a 2 b);\n", "before \nerror 35"},
    {"text_arithmetic", "str s \"a\"; s += \"b\";\n", "error 32"},
    {"math",
     "floatstyle 6;\n"
     "puts (arcsin 1.0) (^^ -8 3) (^^ 0 0) (sqrt 0) (limiter 0 10) (sinusoid 2 1 (PI / 2) 0);\n"
     "puts (floor -2.5) (ceil -2.5) (floor 1e10);\n"
     "int e; float i; puts (frexp 8 e) e (*2^ 0.5 4.9) (fraction -2.75 i) i;\n"
     "puts ((sign 0) == 0) (min 1 2) (max 1 2) (rad 180) (grad PI) (sqrt2 3 4);\n",
     "1.570796 -512.000000 1.000000 0.000000 5.000000 2.000000 \n-3 -2 -2147483648 \n"
     "0.500000 4 8.000000 -0.750000 -2.000000 \nTRUE 1.000000 2.000000 3.141593 180.000000 5.000000 \n"},
    {"math_domain", "puts (sqrt -1);\n", "error 39"},
    {"math_cotan", "puts (cotan 0);\n", "error 35"},
    {"math_arctan2", "puts (arctan2 1 0);\n", "error 35"},
    {"strings",
     "puts (upr \"abc\") (lowr \"ABC\") (concat \"a\" \"b\" \"c\") (length \"hello\");\n"
     "puts (substr \"abcdef\" 2) (substr \"abcdef\" 2 3) (substr \"abc\" 1 10) (length (substr \"abc\" 7));\n"
     "puts (char \"abc\" 1) (char \"abc\" 5) (word \"hello world\" 6) (word \"hello world\" 2) (ascii 72 105) (ascii 321);\n"
     "str s \"abcdef\"; insubs s \"XYZ\" 4; puts s;\n"
     "stdout \"a\" \"b\"; puts \"\";\n"
     "str long \"0123456789\"; uint i; loop { long = (concat long long); } 7 i; puts (length long);\n",
     "ABC abc abc 5 \nc cde bc 0 \n98 0 world llo Hi A \nabcdXY \nab \n1024 \n"},
    {"files",
     "fileputs \"lines.txt\" \"one\" \"two\"; fileputs \"lines.txt\" \"three\";\n"
     "str l[4]; filereads \"lines.txt\" l; puts l[0] (length l[1]);\n"
     "fileputs \"more.txt\" \"x\\n\"; fileputs \"more.txt\" \"y\"; filereads \"more.txt\" l; puts l[0] l[1];\n",
     // each line goes in at the element's position, which the first read left at its end
     "one two three  0 \none two three x  y  \n"},
    // the system's text (its wording is the C library's) and a line end come first
    {"missing_file", "str l[2]; filereads \"no-such-file.txt\" l;\n", "*\nerror 78"},
    // a nested block runs before its enclosing block has declared a text it
    // names: no text to read yet (error 60), and it compares as the empty one
    {"text_not_declared_puts", "block b { puts s; }; exec b; str s;\n", "error 60"},
    {"text_not_declared_stdout", "block b { stdout \"x\" s; }; exec b; str s;\n", "error 60"},
    {"text_not_declared_length", "block b { puts (length s); }; exec b; str s;\n", "error 60"},
    {"text_not_declared_concat", "block b { puts (concat \"a\" s); }; exec b; str s;\n", "error 60"},
    {"text_not_declared_insubs", "block b { insubs s \"x\" 0; }; exec b; str s;\n", "error 60"},
    {"text_not_declared_fileputs", "block b { fileputs s \"x\"; }; exec b; str s;\n", "error 60"},
    {"text_not_declared_number", "block b { puts (int s); }; exec b; str s;\n", "error 60"},
    {"block_not_declared",
     "block a { puts \"a\"; exec c; if TRUE c; loop c 2; switch 0 c; call c; int i; for i 1 1 1 c; puts \"end\"; };\n"
     "exec a; block c { puts \"c\"; }; exec a;\n",
     "a \nend \na \nc \nc \nc \nc \nc \nc \nc \nend \n"},
    {"text_not_declared_compare", "block b { puts (s == \"\") (s == \"a\"); }; exec b; str s;\n", "TRUE FALSE \n"},
    // recursion of two blocks a level goes as deep as the parameter stack
    // allows; when that is full the handler still runs and error 3 ends the run
    {"deep_recursion",
     "int depth; block b;\ncode b { depth ++; if (depth < 5000) { call b; }; };\ncall b; puts (str depth);\n",
     "5000 \n"},
    {"parameter_stack_full",
     "int depth; block b;\nonerror { puts \"handled\" (str (errorcode)) (str depth); };\n"
     "code b { depth ++; if TRUE { call b; }; };\ncall b;\n",
     "handled 3 16383 \nerror 3"},
    // blocks called, chosen by an if and run by a loop in the executor's own
    // frames (break, continue and return in them, a block whose code changes
    // between entries, recursion through an if past the frame stack), and
    // steps whose cells the plan knows the types of, or learns once the
    // variables are declared: the results and errors the operations give
    {"calls_in_own_frames",
     "int i, n; uint u 7; float f 0.5; bool b;\n"
     "block add { int a (par# 0), c (par# 1); n += ((a + c) % 256); };\n"
     "block fadd { float a (par# 0); f = (f + a); };\n"
     "block uadd { uint a (par# 0); u += a; };\n"
     "block early { int a (par# 0); if (a > 3) { return; }; n += a; };\n"
     "loop { call add i 3; call fadd i; call uadd f; call early i; } 10 i;\n"
     "puts \"n\" (str n) \"f\" (str f) \"u\" (str u);\n"
     "block brk { loop { if (i > 4) { break; }; i ++; call add i 1; } ; };\n"
     "i = 0; call brk; puts (str i) (str n);\n"
     "loop { if (i == 7) { continue; }; if (i > 12) { break; }; call early i; } 20 i;\n"
     "puts (str n) (str i);\n"
     "loop { call uadd 1; } 20000 i; puts (str u);\n",
     "n 81 f 45.50 u 172 \n5 101 \n107 14 \n20172 \n"},
    {"blocks_in_own_frames",
     "int depth, total; block b, c, d;\n"
     "code c { total += 1; };\n"
     "code d { total += 100; };\n"
     "code b { depth ++; if (depth < 50) { call b; }; if ((depth % 2) == 0) c d; depth --; };\n"
     "call b; puts (str total) (str depth);\n"
     "int k;\n"
     "loop { if ((k % 3) == 0) { code c { total += 1000; }; } { code c { total += 1; }; }; call c; } 9 k;\n"
     "puts (str total);\n"
     "block e; int m;\n"
     "code e { m ++; if (m < " DEEP_BLOCKS ") { if TRUE e; }; };\n"
     "exec e; puts (str m);\n",
     "2525 0 \n5531 \n" DEEP_BLOCKS " \n"},
    {"known_cell_types",
     "uint a 10, b 3, r; int x -7, y 2, z; float p 1.5, q; bool t;\n"
     "r = (a % b); z = (x % y); puts (str r) (str z);\n"
     "r = (a - b); r = (r * b); z = (x * y); z = (z - x); puts (str r) (str z);\n"
     "puts (a < b) (a >= b) (x < y) (x > y);\n"
     "puts (x <= -7) (a != 10) (x == -7) (a == 10);\n"
     "uint big 4000000000; puts (big > a); big ++; big --; big -= 5; big += 2; puts (str big);\n"
     "q = p; puts (str q); z = x; puts (str z);\n"
     "float fa[5]; int ia[5]; uint ua[5]; bool ba[5]; uint i;\n"
     "loop { fa[i] = p; ia[i] = x; ua[i] = a; ba[i] = t; p = (p + 1.0); x ++; } 5 i;\n"
     "puts (str fa[4]) (str ia[4]) (str ua[4]);\n"
     "t = ba[4]; puts t;\n"
     "ia[2] = p; fa[1] = x; puts (str ia[2]) (str fa[1]);\n"
     "z = (x % 0);\n",
     "1 -1 \n21 -7 \nFALSE TRUE TRUE FALSE \nTRUE FALSE TRUE TRUE \nTRUE \n3999999997 \n1.50 \n-7 \n5.50 -3 10 \nFALSE \n6 -2.00 \nerror 35"},
    // an array element is never a cell the plan knows: negative elements
    // compared, divided and taken the remainder of as signed numbers, alone,
    // beside a variable and in a loop
    {"negative_elements",
     "int ia[3], t 0, y 2, q, r; uint i;\n"
     "data ia -7 -3 5;\n"
     "puts (ia[0] < t) (ia[0] >= t) (t > ia[0]) (ia[0] <= ia[1]) (ia[2] > ia[1]) (ia[1] == -3) (ia[0] != ia[1]);\n"
     "puts (str (ia[0] % y)) (str (ia[2] % ia[1])) (str (ia[0] / y)) (str (ia[0] / ia[1])) (str (ia[2] / ia[1]));\n"
     "loop { q = (ia[i] % y); r = (ia[i] / y); puts (str ia[i]) (ia[i] < t) (ia[i] >= t) (str q) (str r); } 3 i;\n"
     "q = (ia[1] % t);\n",
     "TRUE FALSE TRUE TRUE TRUE TRUE TRUE \n"
     "-1 2 -3 2 -1 \n"
     "-7 TRUE FALSE -1 -3 \n"
     "-3 TRUE FALSE -1 -1 \n"
     "5 FALSE TRUE 1 2 \n"
     "error 35"},
    {"types_known_after_declaration",
     "block b { s = (v + 1); puts (str s); w = (v * 2); w += 3; puts (str w) (w < 20) (w == 13); };\n"
     "exec b; int v 5; int s; int w; exec b; exec b;\n",
     "1 \n3 TRUE FALSE \n6 \n13 TRUE TRUE \n6 \n13 TRUE TRUE \n"},
    // what the executor does in place for numbers held in cells, loops whose
    // bodies it runs in line, calls and par#, and what it leaves to the
    // operations: the same results, errors and trace as the operations give
    {"loops_in_line",
     "int i, j, n 0; uint u; float f;\n"
     "loop { loop { if (j == 3) { continue; }; if (j > 5) { break; }; n += j; } 10 j; } 4 i;\n"
     "puts \"n\" (str n) \"i\" (str i) \"j\" (str j);\n"
     "loop { n += 1; } 5 u 10 2; puts \"u\" (str u) (str n);\n"
     "loop { n -= 1; } 3 f 0.5 0.25; puts \"f\" (str f) (str n);\n"
     "loop { if (n > 100) { break; }; n += 7; }; puts \"open\" (str n);\n"
     "loop { } 3 i; puts \"empty\" (str i);\n"
     "loop { int k 2; n += k; } 2 i 1 0.5; puts \"conv\" (str i) (str n);\n",
     "n 48 i 4 j 7 \n"
     "u 20 53 \n"
     "f 1.25 50 \n"
     "open 106 \n"
     "empty 3 \n"
     "conv 1 110 \n"},
    // a counter without a start value starts at 0 in its own type, whatever
    // it held, in a body run in line and in a block variable run by the operation
    {"counter_without_start",
     "float f 7.5; int i 9; block b { puts (str f); };\n"
     "loop { puts (str f); } 2 f;\n"
     "f = 7.5; loop b 2 f; puts \"after\" (str f);\n"
     "loop { } 3 i; puts \"int\" (str i);\n",
     "0.00 \n1.00 \n0.00 \n1.00 \nafter 2.00 \nint 3 \n"},
    {"calls_in_place",
     "int total 0, depth;\n"
     "block add { int a (par# 0), b (par# 1 5); total += ((a + b) % 7); };\n"
     "block find { int k; loop { if (k == (par# 0)) { return k; }; } 100 k; return -1; };\n"
     "block down { depth ++; if (depth < 100) { loop { call down; } 1 total; }; depth --; };\n"
     "int r;\n"
     "loop { call add r; call add r 2.5; } 6 r;\n"
     "puts \"add\" (str total);\n"
     "r = (call find 7); puts \"find\" (str r);\n"
     "call down; puts \"down\" (str depth) (str total);\n",
     "add 37 \n"
     "find 7 \n"
     "down 0 99 \n"},
    {"numbers_in_place",
     "int a 7, b -3, c; uint u 7, v 3, w; float x 2.5, y; bool t TRUE, z;\n"
     "c = (a % b); w = (u % v); y = (x + 1); puts (str c) (str w) (str y);\n"
     "c = (a - b); c = (a * b); w = (u - v); puts (str c) (str w);\n"
     "puts (a < b) (u < v) (x < 3) (b <= a) (a >= 7) (a != 7) (\"s\" == \"s\");\n"
     "z = (! t); puts z (! a);\n"
     "c = x; a += x; u -= 1; x += 1; b ++; x --; puts (str c) (str a) (str u) (str x) (str b);\n"
     "c = (a % 0);\n",
     "1 1 3.50 \n"
     "-21 4 \n"
     "FALSE FALSE TRUE TRUE TRUE FALSE TRUE \n"
     "FALSE FALSE \n"
     "2 9 6 2.50 -2 \n"
     "error 35"},
    {"arrays_and_code_in_loops",
     "uint n 5, i; bool bits[6]; int m[3];\n"
     "loop { bits[i] = (i > 2); } 6 i;\n"
     "loop { if (bits[i] == TRUE) { puts (str i); }; } 6 i;\n"
     "block body; int count;\n"
     "code body { count ++; code body { count += 10; }; };\n"
     "loop body 3; puts \"count\" (str count);\n"
     "m[3] = 1;\n",
     "3 \n"
     "4 \n"
     "5 \n"
     "count 21 \n"
     "error 45"},
    {"element_assignments",
     "int a[3], y; float f[2]; str s[2]; uint i 1; float g 2.7;\n"
     "a[i] = g; f[i] = a[0]; s[i] = \"x\"; y = (a[0] = 4);\n"
     "puts (str a[0]) (str a[1]) (str f[1]) s[1] (str y);\n"
     "loop { a[i] = (i * 10); f[i] = a[i]; } 2 i 1;\n"
     "puts (str a[1]) (str a[2]) (str f[1]);\n",
     "4 2 0.00 x 4 \n"
     "error 45"},
    {"declarations_in_place",
     "int a 5, b, c (5 + 1); float f 2.5, g; bool t TRUE, u; uint w 3;\n"
     "int arr[2], y; arr[1] = 4; int x (arr[1] + 0);\n"
     "puts (str a) (str b) (str c) (str f) (str g) t u (str w) (str x) (str y);\n"
     "block blk { int k (par# 0), m; float h (par# 1 0.5); puts (str k) (str m) (str h); };\n"
     "call blk 7; call blk 8 1.25;\n",
     "5 0 6 2.50 0.00 TRUE FALSE 3 4 0 \n"
     "7 0 0.50 \n"
     "8 0 1.25 \n"},
    {"verbose_trace_in_loop",
     "trace TRUE FALSE FALSE TRUE;\n"
     "int i, s;\n"
     "loop { s += (i % 3); } 2 i;\n"
     "puts (str s);\n",
     "\n"
     "---initializing temporary variables group\n"
     "--deleting temporary variable\n"
     "---initializing temporary variables group\n"
     "--deleting temporary variable1 \n"
     "--deleting temporary variable--deleting named variable--deleting named variable"},
};

size_t occurrences(const std::string& text, const std::string& word)
{
    size_t n = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
        ++n;
    return n;
}

// The verbose trace names every temporary and variable a finaliser deletes,
// texts (deleted through their slots) and numbers alike.
void test_verbose_trace()
{
    SECTION("verbose trace");
    std::string out = run("trace",
                          "trace TRUE FALSE FALSE TRUE;\nstr s; int i;\n"
                          "loop { s = (concat \"a\" (i % 3)); } 2 i;\nputs s;\n",
                          "-trace ");
    CHECK(occurrences(out, "---initializing temporary variables group") >= 2);
    CHECK_EQ(occurrences(out, "--deleting temporary variable"), size_t(6));  // 3 per run of the body
    CHECK_EQ(occurrences(out, "--deleting named variable"), size_t(2));
    CHECK(out.find("\na1 \n") != std::string::npos);
}

// "*tail" expects some text, then the tail.
void expect_printed(const std::string& out, const char* expect)
{
    if (expect[0] == '*') {
        std::string tail = expect + 1;
        CHECK(out.size() > tail.size() + 1 && out.compare(out.size() - tail.size(), tail.size(), tail) == 0);
    } else {
        CHECK_STR(out, expect);
    }
}

} // namespace

int main()
{
    char dir[] = "/tmp/ryopsXXXXXX";
    if (!mkdtemp(dir))
        return 1;
    work = dir;
    if (mkdir((work + "/saved").c_str(), 0700) != 0)
        return 1;
    for (const Program& p : programs) {
        SECTION(p.name);
        expect_printed(printed(run(p.name, p.source)), p.expect);
        const std::string saved = std::string(p.name) + " (from the saved file)";
        SECTION(saved.c_str());
        expect_printed(printed_from_saved_file(p.name, p.source), p.expect);
    }
    test_verbose_trace();
    std::system(("rm -rf '" + work + "'").c_str());
    return check::summary();
}
