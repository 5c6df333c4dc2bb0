// Transcripts of the command-line drivers ry and ryrun on example programs.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <unistd.h>

#include "check.h"
#include "ry/engine.h"

namespace {

// A temporary directory holding copies of the example programs. Every command runs inside it.
std::string work;

std::string read_text(const std::string& path)
{
    // The file is read in binary mode, so CRLF line endings reach the comparison unchanged.
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs a command in the work directory; its output with the timings masked
// and its exit status.
std::string transcript(const std::string& command)
{
    // stderr is merged into stdout and the exit status is appended as "exit N", so the golden file
    // covers both. The work path is quoted with single quotes.
    std::string out = check::command_output("cd '" + work + "' && " + command + " 2>&1; echo \"exit $?\"");
    // Timings differ from run to run, so they are replaced with fixed T and S before comparing.
    out = std::regex_replace(out, std::regex("Execution time [0-9.]+ sec"), "Execution time T sec");
    out = std::regex_replace(out, std::regex("average call speed [^\n]*"), "average call speed S");
    return out;
}

void compare(const char* name, const std::string& command)
{
    SECTION(name);
    std::string actual = transcript(command);
    std::string golden = std::string(RY_TEST_SOURCE_DIR) + "/golden/driver/" + name + ".txt";
    // With RY_UPDATE_GOLDEN set, the golden file is overwritten with the actual transcript and
    // nothing is checked.
    if (std::getenv("RY_UPDATE_GOLDEN")) {
        std::ofstream(golden, std::ios::binary) << actual;
        return;
    }
    CHECK_STR(actual, read_text(golden));
}

} // namespace

int main()
{
    char dir[] = "/tmp/rydriverXXXXXX";
    // mkdtemp replaces the XXXXXX with a unique name. If it fails, the test exits with status 1
    // before any check runs.
    if (!mkdtemp(dir))
        return 1;
    work = dir;
    // The * sits outside the single quotes, so the shell expands it to every example program.
    std::string copy = "cp '" RY_TEST_SOURCE_DIR "/programs/'* '" + work + "'";
    if (std::system(copy.c_str()) != 0)
        return 1;
    const std::string ry = RY_TOOL, ryrun = RYRUN_TOOL;
    compare("run", ry + " hello.ry");
    compare("check", ry + " -check hello.ry");
    // -save writes hello.cp, with -varnams and -strfile adding hello.vn and hello.st. The next
    // checks read those side files.
    compare("save", ry + " -save -varnams -strfile -keepaliases hello.ry");
    SECTION("side files");
    CHECK(read_text(work + "/hello.vn").find("name\r\ni\r\ntotal\r\n") == 0);
    CHECK_STR(read_text(work + "/hello.st"), "Ry\r\nHello,\r\ntotal\r\ntwice 21 =\r\n");
    // This reads the hello.cp saved by the "save" step, so it must run after that step.
    compare("runonly", ryrun + " hello.cp");
    compare("load", ry + " hello.cp");
    compare("project", ry + " pair.ryp");
    compare("runtime_error", ry + " fails.ry");
    compare("read_before_declared", ry + " readsown.ry");
    compare("source_name", ry + " notes.txt");
    compare("missing_source", ry + " missing.ry");
    compare("alias", ry + " alias.ry");
    compare("traced", ry + " -trace traced.ry");
    compare("runonly_nothing", ryrun + " notes.txt");
    compare("empty_source", ry + " empty.ry");
    // The copy's name ends in .bak rather than .ry, and that is the name passed to -check.
    compare("cut_name", "cp first.ry first.ry.bak && " + ry + " -check first.ry.bak");
    SECTION("a directory whose name holds .ry or .cp");
    {
        // Both directory names contain .ry or .cp. The checks expect prog.cp, prog.vn and prog.st
        // beside prog.ry, so only the file name's own extension is replaced.
        std::string made = "mkdir -p my.ry/lib.cpp && cp hello.ry my.ry/lib.cpp/prog.ry";
        CHECK_EQ(std::system(("cd '" + work + "' && " + made).c_str()), 0);
        std::string saved = transcript(ry + " -save -varnams -strfile my.ry/lib.cpp/prog.ry");
        CHECK(saved.find("Program ready to run") != std::string::npos);
        CHECK(!read_text(work + "/my.ry/lib.cpp/prog.cp").empty());
        CHECK(read_text(work + "/my.ry/lib.cpp/prog.vn").find("name\r\n") == 0);
        CHECK(read_text(work + "/my.ry/lib.cpp/prog.st").find("Ry\r\n") == 0);
        CHECK(transcript(ryrun + " my.ry/lib.cpp/prog.cp").find("Hello, Ry") != std::string::npos);
    }
    SECTION("one module, two calls: a file error after a run-time error");
    {
        // The string is static so the lambda needs no capture and can be stored as a plain
        // callback.
        static std::string printed;
        ry_state.output_callback = [](const char* text) { printed += text; };
        // ry_main receives relative names, so the current directory is changed to work and
        // restored afterwards.
        char* cwd = getcwd(nullptr, 0);
        CHECK_EQ(chdir(work.c_str()), 0);
        // argv[0] is empty and argv[1] is the source name.
        char empty[] = "", fails[] = "fails.ry", missing[] = "missing.ry";
        char* first[] = {empty, fails};
        char* second[] = {empty, missing};
        CHECK_EQ(ry_main(2, first), 0);
        CHECK(printed.find("RUN-TIME error 35") != std::string::npos);
        printed.clear();
        // Both calls return 0. The second call's output must be exactly the open error, with
        // nothing left over from the first call's run-time error.
        CHECK_EQ(ry_main(2, second), 0);
        CHECK_STR(printed, "\nError while opening source (2): No such file or directory\nFile: missing.ry\n");
        CHECK_EQ(chdir(cwd), 0);
        std::free(cwd);
        ry_free_environment(1);
    }
    SECTION("a library's error code past its table's end prints the standard text");
    {
        static std::string printed;
        ry_state.output_callback = [](const char* text) { printed += text; };
        // Index 1 holds the extension's own text and a null ends the table. Code 35 lies past that
        // end, so the engine's standard text must be printed instead.
        const char* table[] = {"", "own failure", nullptr};
        for (int code : {1, 35}) {
            printed.clear();
            // The table is set again before each call to ry_runtime_error.
            ry_state.ext_error_messages = const_cast<char**>(table);
            ry_runtime_error(code, nullptr, 1);
            CHECK(printed.find(code == 1 ? "own failure" : ry_error_text(35)) != std::string::npos);
            CHECK(code == 1 || printed.find("own failure") == std::string::npos);
        }
        ry_free_environment(1);
    }
    SECTION("project of 31 and 32 names");
    {
        // The enclosing block closes both streams, so the files are complete before ry reads them.
        std::ofstream p31(work + "/many31.ryp"), p32(work + "/many32.ryp");
        for (int i = 0; i < 31; ++i) {
            p31 << "first.ry\n";
            p32 << "first.ry\n";
        }
        p32 << "first.ry\n";
    }
    // 31 copies of first.ry compile up to the second declaration of its variable
    CHECK(transcript(ry + " many31.ryp").find("Error 57: Same name variable already exists") != std::string::npos);
    // 31 names get past the limit and fail later, on the repeated variable. The 32nd name is
    // refused.
    CHECK(transcript(ry + " many32.ryp").find("Too many source files in project") != std::string::npos);
    compare("usage", ry);
    compare("runonly_usage", ryrun);
    // Only the first 8 lines of the operation list are kept.
    compare("ops_head", ry + " -ops | head -n 8");
    std::system(("rm -rf '" + work + "'").c_str());
    return check::summary();
}
