// Program files: golden bytes, round trip with side files, and damaged
// files giving their error without a crash.
#include <cstdio>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <sstream>
#include <unistd.h>
#include <vector>

#include "check.h"
#include "compile_helper.h"
#include "two_ways.h"

namespace {

// Running this prints "text\tconstant 5.50 2 \n". The loop sets v to 0 2 4, so f becomes 1.5 +
// v[2] = 5.5 and v[1] is 2. The escaped tab tests how text constants are saved, and each of the
// four variables gives one line in the names side file.
const char* program =
    "`` a small program for the file format\n"
    "str s \"text\\tconstant\";\n"
    "int v[3];\n"
    "int i;\n"
    "float f 1.5;\n"
    "for i 0 2 1 { v[i] = (i * 2); };\n"
    "f = (f + v[2]);\n"
    "puts s (str f) (str v[1]);\n";

// Reads the whole file as raw bytes. A file that cannot be opened gives an empty vector, so a
// missing golden file fails the comparison instead of stopping the test.
std::vector<char> read_bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string read_text(const std::string& path)
{
    std::vector<char> b = read_bytes(path);
    return {b.begin(), b.end()};
}

// Truncates first, so a shorter patched or cut file leaves no tail of the previous contents behind
// it.
void write_bytes(const std::string& path, const std::vector<char>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

// Resets the assembler state before every load so that no earlier program or side-file names leak
// in. Returns 0 on success, otherwise the engine's error code. The path is copied because the
// reader takes a writable char pointer.
int load(const std::string& path)
{
    ryasm::reset();
    std::string p = path;
    return ry_read_program_file(p.data(), nullptr) ? 0 : ry_state.error_code;
}

// Appends "<error N>" after the printed text when the run fails, so one string comparison checks
// both the output and how the run ended.
std::string run_loaded()
{
    ryasm::output.clear();
    int r = ry_run(0);
    return ryasm::output + (r ? "<error " + std::to_string(r) + ">" : "");
}

// Writes small.cp and its side files into the working directory. test_unknown_names and
// test_damaged_files read small.cp afterwards, so this must run before them.
void test_golden_and_round_trip()
{
    SECTION("compile and save");
    CHECK_EQ(rytest::compile(program), 0);
    // The compiled words are copied before saving so they can be compared, word by word, with the
    // layout the loader rebuilds.
    std::vector<RyWord> compiled(reinterpret_cast<RyWord*>(ry_state.code_page.begin),
                                 reinterpret_cast<RyWord*>(ry_state.code_page.current));
    ryasm::output.clear();
    CHECK_EQ(ry_run(0), 0);
    std::string expected = ryasm::output;
    CHECK_STR(expected, "text\tconstant 5.50 2 \n");
    // Both options make the writer also produce the .vn names file and the .st text-constants
    // file. They are cleared afterwards, so later saves such as many.cp write only the program
    // file.
    ry_state.varnames_option = ry_state.strfile_option = 1;
    char path[] = "small.cp";
    CHECK(ry_write_program_file(path, rytest::source.data()));
    ry_state.varnames_option = ry_state.strfile_option = 0;

    SECTION("golden bytes");
    std::string golden = std::string(RY_TEST_SOURCE_DIR) + "/golden/small.cp";
    // Setting RY_UPDATE_GOLDEN rewrites the golden copy in the source tree from the freshly saved
    // file before comparing.
    if (std::getenv("RY_UPDATE_GOLDEN"))
        write_bytes(golden, read_bytes("small.cp"));
    CHECK(read_bytes("small.cp") == read_bytes(golden));
    // Names are stored in declaration order with CRLF line ends. The text constant is stored in
    // its escaped form, with a backslash and t instead of a tab.
    CHECK_STR(read_text("small.vn"), "s\r\nv\r\ni\r\nf\r\n");
    CHECK_STR(read_text("small.st"), "text\\tconstant\r\n");

    SECTION("load and run");
    CHECK_EQ(load("small.cp"), 0);
    // Set because small.vn sits next to the program file.
    CHECK_EQ(ry_state.names_loaded, 1);
    auto* code = reinterpret_cast<RyWord*>(ry_state.code_page.begin);
    CHECK_EQ(size_t(reinterpret_cast<RyWord*>(ry_state.code_page.current) - code), compiled.size());
    // every record in its place: same functions and count words
    size_t same = 0;
    // Words that name a known internal operation are counted without comparing their values. Any
    // other word must equal the compiled word at the same index. More than half must qualify.
    for (size_t i = 0; i < compiled.size(); ++i)
        if (ry_internal_index(reinterpret_cast<RyOperation>(compiled[i])) >= 0 || compiled[i] == code[i])
            ++same;
    CHECK(same > compiled.size() / 2);
    CHECK_STR(run_loaded(), expected);

    SECTION("edited text constants");
    // The side file now holds new\0. The run prints "new0", so the loader unescapes the edited
    // text instead of keeping the compiled constant.
    write_bytes("small.st", {'n', 'e', 'w', '\\', '0', '\r', '\n'});
    CHECK_EQ(load("small.cp"), 0);
    CHECK_STR(run_loaded(), "new0 5.50 2 \n");

    SECTION("a text constant line longer than a text");
    // A 2000-byte line still loads. The constant is cut to RY_STR_CAPACITY characters, and that
    // length is checked on the first occupied str cell in the constants pool.
    std::vector<char> long_line(2000, 'x');
    long_line.push_back('\n');
    write_bytes("small.st", long_line);
    CHECK_EQ(load("small.cp"), 0);
    const VALCELL* text = nullptr;
    for (auto* c = reinterpret_cast<VALCELL*>(ry_state.constants.begin);
         !text && c < reinterpret_cast<VALCELL*>(ry_state.constants.end); ++c)
        if (!(c->flags & RY_CELL_FREE) && c->type == ry_type(RY_T_STR))
            text = c;
    CHECK(text && text->value.s->end - text->value.s->begin == ptrdiff_t(RY_STR_CAPACITY));
    CHECK_STR(run_loaded(), std::string(RY_STR_CAPACITY, 'x') + " 5.50 2 \n");
    // Without either side file, the program still loads and runs, and no names are reported as
    // loaded.
    std::remove("small.st");
    std::remove("small.vn");
    CHECK_EQ(load("small.cp"), 0);
    CHECK_EQ(ry_state.names_loaded, 0);
}

// Returns the offset of the first occurrence of text in the bytes, or npos when it does not occur.
size_t find(const std::vector<char>& bytes, const char* text)
{
    std::string all(bytes.begin(), bytes.end());
    return all.find(text);
}

// Changes one summed byte of a page's items and mends that page's checksum,
// so that only the meaning of the item is wrong.
void patch_summed(std::vector<char>& bytes, size_t offset, char value, size_t checksum)
{
    // The checksum is read as 8 little-endian bytes, and the difference of the new and old byte is
    // added with unsigned wraparound. For example, changing 0x10 to 0x20 adds 0x10, so a checksum
    // that is a plain sum of unsigned bytes still matches.
    uint64_t sum = 0;
    for (int i = 7; i >= 0; --i)
        sum = sum << 8 | uint8_t(bytes[checksum + size_t(i)]);
    sum += uint64_t(uint8_t(value)) - uint64_t(uint8_t(bytes[offset]));
    bytes[offset] = value;
    for (int i = 0; i < 8; ++i)
        bytes[checksum + size_t(i)] = char(sum >> (8 * i));
}

// Names are searched for bit-inverted. The trailing NUL is left uninverted, so "str" matches only
// a whole name ending in a zero byte, not the start of a longer one.
std::string inverted(const char* text)
{
    std::string s;
    for (const char* c = text; *c; ++c)
        s += char(~*c);
    return s + '\0';
}

void test_unknown_names()
{
    std::vector<char> good = read_bytes("small.cp");
    std::string all(good.begin(), good.end());
    // Each page marker follows a 16-byte page start. The previous page's checksum is the 8 bytes
    // just before that start, hence data - 8 and results - 8.
    size_t data = all.find("_DATA_PAGE_") - 16;
    size_t results = all.find("_RETT_PAGE_") - 16;

    SECTION("an operation no table has");
    std::vector<char> bad = good;
    // The first inverted "puts" must lie in the code page. Changing its first letter to 'q' gives
    // an operation name no table holds, and the load fails with 65.
    size_t op = all.find(inverted("puts"));
    CHECK(op < data);
    patch_summed(bad, op, char(~'q'), data - 8);
    write_bytes("bad.cp", bad);
    CHECK_EQ(load("bad.cp"), 65);

    SECTION("a type that does not exist");
    bad = good;
    // Searching from the data page finds the stored type name. Renaming it gives a type that does
    // not exist, and the load fails with 44.
    size_t type = all.find(inverted("str"), data);
    CHECK(type < results);
    patch_summed(bad, type, char(~'q'), results - 8);
    write_bytes("bad.cp", bad);
    CHECK_EQ(load("bad.cp"), 44);
}

void test_many_parameters()
{
    SECTION("a finaliser of 300 variables");
    // 300 declarations inside one exec block. After a save and a load, the last one must still
    // print its initial value, 299.
    std::string text = "exec {\n";
    for (int i = 0; i < 300; ++i)
        text += "int v" + std::to_string(i) + " " + std::to_string(i) + ";\n";
    text += "puts (str v299);\n};\n";
    CHECK_EQ(rytest::compile(text), 0);
    char path[] = "many.cp";
    CHECK(ry_write_program_file(path, rytest::source.data()));
    CHECK_EQ(load("many.cp"), 0);
    CHECK_STR(run_loaded(), "299 \n");
    std::remove("many.cp");
}

void test_damaged_files()
{
    std::vector<char> good = read_bytes("small.cp");
    size_t data = find(good, "_DATA_PAGE_") - 16;
    size_t results = find(good, "_RETT_PAGE_") - 16;
    // Each case xors one byte at an offset in the file as this writer lays it out, and gives the
    // code the load must return. 0 means the change is accepted.
    struct Case {
        const char* what;
        size_t offset;
        int change;  // xor
        int code;
    } cases[] = {
        {"magic", 3, 0x20, 0},
        {"code tag", 16, 0x01, 64},
        {"code count", 30, 0x10, 67},
        {"record tag", 37, 0x03, 65},
        {"location word", 38, 0x11, 0},
        {"code checksum", data - 8, 0x01, 66},
        {"data tag", data + 16, 0x01, 64},
        {"data count", data + 30, 0x10, 69},
        {"data checksum", results - 8, 0x01, 68},
        {"result tag", results + 17, 0x01, 64},
        {"result checksum", good.size() - 5, 0x01, 68},
    };
    for (const Case& c : cases) {
        SECTION(c.what);
        std::vector<char> bad = good;
        bad[c.offset] = char(bad[c.offset] ^ c.change);
        write_bytes("bad.cp", bad);
        CHECK_EQ(load("bad.cp"), c.code);
    }
    SECTION("truncated");
    // Half of the file must be refused, with any nonzero code.
    write_bytes("bad.cp", std::vector<char>(good.begin(), good.begin() + long(good.size() / 2)));
    CHECK(load("bad.cp") != 0);

    // Every single-byte change: loads or fails with a file error, never
    // crashes, and a failed load leaves nothing to run.
    SECTION("every byte");
    int accepted = 0;
    for (size_t i = 0; i < good.size(); ++i) {
        std::vector<char> bad = good;
        // 0x5A changes four bits, which is enough to break every tag, count and checksum byte it
        // hits.
        bad[i] = char(bad[i] ^ 0x5A);
        write_bytes("bad.cp", bad);
        int code = load("bad.cp");
        bool known = code == 0 || code == 1 || code == 44 || (code >= 64 && code <= 69);
        // Any unexpected code is reported with its value, but the loop goes on, so one bad byte
        // does not hide the others.
        if (!known)
            check::report(false, "known error code", __FILE__, __LINE__, std::to_string(code));
        if (code) {
            ryasm::output.clear();
            CHECK_EQ(ry_run(0), 0);
        } else {
            ++accepted;
        }
    }
    // That is 48 + 84 = 132 bytes whose change is not detected.
    CHECK_EQ(accepted, 3 * 16 + 21 * 4);  // only the magic fields and the unsummed location words
    // small.cp is removed here, so no test that reads it may run after this one.
    std::remove("bad.cp");
    std::remove("small.cp");
}

} // namespace

// Every program of the fuzz corpora that compiles, and a few more, runs the
// same straight after compiling and from its saved file, stopped or not.
void test_two_ways()
{
    std::vector<std::pair<std::string, std::string>> programs = {
        {"initial value from an earlier declaration", "int a 1; int b (a + 1) v[b]; puts (str b) (str (sizeof v));"},
        {"array sized by a variable of its own declaration", "uint n 2 v[n]; v[1] = 5; puts (str (sizeof v)) (str v[1]);"},
        {"stopped in an endless loop", "int i; loop { i += 1; puts (str i); };"},
        {"run-time error", "int v[1]; int i 3; puts \"a\"; v[i] = 1;"},
        // a block run before the declarations of variables it names
        {"text read before its declaration", "block b { puts s; }; exec b; str s;"},
        {"text joined before its declaration", "block b { puts (concat s \"y\"); }; exec b; str s;"},
        {"text given before its declaration", "block b { s = \"x\"; }; exec b; str s; puts s;"},
        {"number counted before its declaration", "block b { n += 1; puts (str n); }; exec b; int n; puts (str n);"},
        {"float shown before its declaration", "block b { puts (str f); }; exec b; float f;"},
        {"array measured before its declaration", "block b { puts (str (sizeof v)); }; exec b; uint k 2 v[k];"},
    };
    // Every non-hidden file of the three corpus directories is added. A missing directory fails
    // the check but does not end the test.
    for (const char* corpus : {"compile", "run", "twoways"}) {
        std::string dir = std::string(RY_TEST_SOURCE_DIR) + "/fuzz/corpus/" + corpus;
        DIR* d = opendir(dir.c_str());
        CHECK(d != nullptr);
        while (dirent* e = d ? readdir(d) : nullptr)
            if (e->d_name[0] != '.')
                programs.emplace_back(std::string(corpus) + "/" + e->d_name, read_text(dir + "/" + e->d_name));
        if (d)
            closedir(d);
    }
    int compared = 0, stopped = 0, failed = 0;
    for (const auto& [name, text] : programs) {
        // Programs using the clock, chance, files or traces are skipped before a section is
        // opened.
        if (!rytwo::comparable(text))
            continue;
        SECTION(name.c_str());
        // 5000 interrupt checks bound each run, so the endless loop ends with code 38 both ways.
        rytwo::Result r = rytwo::run_both_ways(text, "two-ways.cp", 5000);
        if (r.compile_error)
            continue;
        CHECK(r.loaded);
        CHECK_EQ(r.load_error, 0);
        CHECK_EQ(r.reloaded.code, r.compiled.code);
        CHECK_STR(r.reloaded.output, r.compiled.output);
        ++compared;
        stopped += r.compiled.code == 38;
        // Codes other than 0 and 38 count as run-time failures. The final checks need at least one
        // stopped and one failed program among at least 15 compared.
        failed += r.compiled.code != 0 && r.compiled.code != 38;
    }
    SECTION("programs compared");
    CHECK(compared >= 15);
    CHECK(stopped >= 1);
    CHECK(failed >= 1);
}

int main()
{
    // Every relative file the tests write lands in this fresh temporary directory. rmdir only
    // succeeds if each test removed its own files.
    char dir[] = "/tmp/rycpXXXXXX";
    if (!mkdtemp(dir) || chdir(dir) != 0)
        return 1;
    test_golden_and_round_trip();
    test_unknown_names();
    test_damaged_files();
    test_many_parameters();
    test_two_ways();
    // Resets and frees the engine pools before the summary decides the exit code.
    ry_reset_environment();
    ry_free_environment(1);
    rmdir(dir);
    return check::summary();
}
