// String, console and file operations: cutting at 1024 characters, positions,
// signed character codes, word scanning, output texts, and text files.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "ops_fixture.h"

using namespace opsfix;

namespace {

// Calls each operation's function directly, found by name, with a fresh str result cell. It checks
// both the characters and the stored length, so a length out of step with the text also fails.
void test_texts()
{
    SECTION("texts");
    CHECK(ryasm::reset());
    // Worked cases: substr "abcdef" 2 gives only "c", while 2 3 gives "cde". A count past the end
    // is cut, so "abc" 1 10 gives "bc", even with count 4294967295, and a start at or past the
    // length gives "". word at 6 gives "world", at 5 (a space) gives "", and at 2 gives "llo". A
    // tab ends a word, but the high bytes in the text do not. ascii 321 gives "A" because 321 -
    // 256 = 65.
    struct Case {
        const char* op;
        std::vector<VALCELL*> params;
        std::string expect;
    } cases[] = {
        {"upr", {S("abc\xE0\xC0z1")}, "ABC\xE0\xC0Z1"},
        {"lowr", {S("ABC\xC0q")}, "abc\xC0q"},
        {"concat", {S("ab"), S(""), S("cd"), S("e")}, "abcde"},
        {"substr", {S("abcdef"), U("2")}, "c"},
        {"substr", {S("abcdef"), U("2"), U("3")}, "cde"},
        {"substr", {S("abc"), U("1"), U("10")}, "bc"},
        {"substr", {S("abc"), U("3")}, ""},
        {"substr", {S("abc"), U("7")}, ""},
        {"substr", {S("abc"), U("0"), U("0")}, ""},
        {"substr", {S("abc"), U("1"), U("4294967295")}, "bc"},
        {"word", {S("hello world"), U("6")}, "world"},
        {"word", {S("hello world"), U("5")}, ""},
        {"word", {S("hello world"), U("2")}, "llo"},
        {"word", {S("hello world"), U("99")}, ""},
        {"word", {S("a\xE0\xFF!b\tc"), U("0")}, "a\xE0\xFF!b"},
        {"ascii", {U("72"), U("105")}, "Hi"},
        {"ascii", {U("321")}, "A"},
        {"ascii", {U("65"), U("256"), U("66")}, "A"},  // a zero code ends the text
    };
    for (const Case& c : cases) {
        check::current = c.op;
        VALCELL* r = res(RY_T_STR);
        std::vector<void*> p(c.params.begin(), c.params.end());
        CHECK(ry_find_operation(c.op)->function(r, p.data(), uint32_t(p.size())));
        CHECK_STR(text(r), c.expect);
        CHECK_EQ(ry_str_length(r->value.s), uint32_t(c.expect.size()));
    }

    // Texts are cut at 1024 characters: 600 a's plus 600 b's keep all 600 a's and 1024 - 600 = 424
    // b's.
    SECTION("1024 characters");
    VALCELL* r = res(RY_T_STR);
    std::string a600(600, 'a'), b600(600, 'b');
    CHECK(call("concat", r, {S(a600.c_str()), S(b600.c_str())}).ok);
    CHECK_STR(text(r), a600 + std::string(424, 'b'));
    // 32 codes is the most ascii takes by its table entry, and all 32 characters fit.
    std::vector<VALCELL*> codes(32, U("120"));
    VALCELL* small = res(RY_T_STR);
    std::vector<void*> p(codes.begin(), codes.end());
    CHECK(ry_find_operation("ascii")->function(small, p.data(), 32));
    CHECK_EQ(ry_str_length(small->value.s), 32u);

    // char reads the character at a position counted from 0, so 1 in "abc" gives 98. A position
    // past the end gives 0 rather than failing.
    SECTION("length and char");
    VALCELL* u = res(RY_T_UINT);
    CHECK(call("length", u, {S("hello")}).ok);
    CHECK_EQ(u->value.u, 5u);
    CHECK(call("length", u, {S("")}).ok);
    CHECK_EQ(u->value.u, 0u);
    CHECK(call("char", u, {S("abc"), U("1")}).ok);
    CHECK_EQ(u->value.u, 98u);
    CHECK(call("char", u, {S("abc"), U("5")}).ok);
    CHECK_EQ(u->value.u, 0u);
    CHECK(call("char", u, {S("x\xE0"), U("1")}).ok);
    CHECK_EQ(u->value.u, 4294967264u);  // 2^32 - 32
    // Fed back to ascii, the wrapped code yields the original single byte, so the signed reading
    // round-trips.
    VALCELL* back = res(RY_T_STR);
    VALCELL* code = U("0");
    code->value.u = u->value.u;
    CHECK(call("ascii", back, {code}).ok);
    CHECK_STR(text(back), "\xE0");

    // insubs writes over the text from the position without growing it. "XYZ" at 4 in "abcdef"
    // keeps only "XY", position 6 (the length) changes nothing, and an empty text leaves it
    // unchanged.
    SECTION("insubs");
    struct Ins {
        const char* s;
        const char* t;
        const char* pos;
        const char* expect;
    } ins[] = {{"abcdef", "XY", "4", "abcdXY"}, {"abcdef", "XYZ", "4", "abcdXY"}, {"abcdef", "XY", "6", "abcdef"},
               {"abcdef", "", "0", "abcdef"},   {"abcdef", "XY", "0", "XYcdef"}};
    for (const Ins& c : ins) {
        VALCELL* s = var(RY_T_STR, c.s);
        CHECK(call("insubs", nullptr, {s, S(c.t), U(c.pos)}).ok);
        CHECK_STR(text(s), c.expect);
    }
}

// Output is collected in ryasm::output, which is cleared before each call. puts follows every text
// with a space and ends the line, even for an empty text, while stdout writes texts back to back
// with no line end.
void test_output()
{
    SECTION("output");
    CHECK(ryasm::reset());
    ryasm::output.clear();
    CHECK(call("puts", nullptr, {S("a"), S("b")}).ok);
    CHECK_STR(ryasm::output, "a b \n");
    ryasm::output.clear();
    CHECK(call("stdout", nullptr, {S("a"), S("b")}).ok);
    CHECK_STR(ryasm::output, "ab");
    ryasm::output.clear();
    CHECK(call("puts", nullptr, {S("")}).ok);
    CHECK_STR(ryasm::output, " \n");
}

// Binary mode, so the file's bytes, line ends included, come back unchanged.
std::string slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// fileputs appends, writing each text followed by a space and no line end, so two calls give "one
// two three ".
void test_files()
{
    SECTION("files");
    CHECK(ryasm::reset());
    char dir[] = "/tmp/ry_ops_files_XXXXXX";
    CHECK(mkdtemp(dir) != nullptr);
    std::string path = std::string(dir) + "/out.txt";
    VALCELL* name = S(path.c_str());
    CHECK(call("fileputs", nullptr, {name, S("one"), S("two")}).ok);
    CHECK(call("fileputs", nullptr, {name, S("three")}).ok);
    CHECK_STR(slurp(path), "one two three ");

    ryasm::output.clear();
    // A path under a missing directory fails with code 78, and the system's text, ending in a line
    // end, is already in the output.
    Call k = call("fileputs", nullptr, {S((std::string(dir) + "/no/such/dir/x").c_str()), S("a")});
    CHECK(!k.ok);
    CHECK_EQ(k.code, 78);
    CHECK(!ryasm::output.empty() && ryasm::output.back() == '\n');  // the system's text first

    // a device that refuses every byte: a short text fails when the file is
    // closed (its buffer is written then), a long run of texts while writing
    if (access("/dev/full", W_OK) == 0) {
        k = call("fileputs", nullptr, {S("/dev/full"), S("x")});
        CHECK_EQ(k.code, 80);
        std::string long_text(1000, 'y');
        VALCELL* y = S(long_text.c_str());
        k = call("fileputs", nullptr, {S("/dev/full"), y, y, y, y, y, y, y, y, y, y});
        CHECK_EQ(k.code, 79);
    }

    SECTION("filereads");
    // The input mixes a CRLF line, an LF line, 1030 x's and a last line without a line end.
    std::string in = std::string(dir) + "/in.txt";
    {
        std::ofstream f(in, std::ios::binary);
        f << "first\r\nsecond\n" << std::string(1030, 'x') << "\nlast";
    }
    // Ten elements, the last holding "keep". The CR is dropped, and the long line fills element 2
    // with 1024 x's. Its remaining 1030 - 1024 = 6 go on into element 3, and "last" is read even
    // though it has no line end.
    VALCELL* lines = array(RY_T_STR, 10, {"", "", "", "", "", "", "", "", "", "keep"});
    CHECK(call("filereads", nullptr, {S(in.c_str()), lines}).ok);
    CHECK_STR(text(at(lines, 0)), "first");
    CHECK_STR(text(at(lines, 1)), "second");
    CHECK_EQ(ry_str_length(at(lines, 2)->value.s), 1024u);  // a long line continues
    CHECK_STR(text(at(lines, 3)), "xxxxxx");
    CHECK_STR(text(at(lines, 4)), "last");
    CHECK_STR(text(at(lines, 5)), "");
    CHECK_STR(text(at(lines, 9)), "keep");

    VALCELL* two = array(RY_T_STR, 2);
    CHECK(call("filereads", nullptr, {S(in.c_str()), two}).ok);
    CHECK_STR(text(at(two, 0)), "first");
    CHECK_STR(text(at(two, 1)), "");  // the last element is never filled
    // With one element nothing is filled, since its only element is also the last.
    VALCELL* one = array(RY_T_STR, 1);
    CHECK(call("filereads", nullptr, {S(in.c_str()), one}).ok);
    CHECK_STR(text(at(one, 0)), "");

    // the line goes in at the element's position
    VALCELL* pos = array(RY_T_STR, 2, {"<>"});
    // Position 1 in "<>" puts the line between the two characters, giving "<first>".
    ry_str_set_position(at(pos, 0)->value.s, 1);
    CHECK(call("filereads", nullptr, {S(in.c_str()), pos}).ok);
    CHECK_STR(text(at(pos, 0)), "<first>");

    ryasm::output.clear();
    k = call("filereads", nullptr, {S((std::string(dir) + "/missing.txt").c_str()), lines});
    CHECK(!k.ok);
    CHECK_EQ(k.code, 78);
    CHECK(!ryasm::output.empty());

    // reading a directory fails after opening it
    ryasm::output.clear();
    k = call("filereads", nullptr, {S(dir), lines});
    CHECK(!k.ok);
    CHECK_EQ(k.code, 81);

    // rmdir succeeds only on an empty directory, so both files are removed first. The file under
    // the missing directory was never made.
    std::remove(path.c_str());
    std::remove(in.c_str());
    rmdir(dir);
}

} // namespace

int main()
{
    test_texts();
    test_output();
    test_files();
    return check::summary();
}
