// A minimal check harness for the engine's plain test executables.
#pragma once

#include <cstdio>
#include <cstring>
#include <string>

namespace check {
// Totals across every check in the process, printed by summary.
inline int passed = 0;
inline int failed = 0;
// The section name set by SECTION, printed in every failure line until the next SECTION.
inline const char* current = "";

// A pass is only counted. A failure prints its section, file, line, expression and any detail.
inline void report(bool ok, const char* expr, const char* file, int line, const std::string& detail = {})
{
    if (ok) {
        ++passed;
        return;
    }
    ++failed;
    std::printf("FAIL [%s] %s:%d: %s %s\n", current, file, line, expr, detail.c_str());
}

// Everything a shell command prints on its standard output.
inline std::string command_output(const std::string& command)
{
    // Returns empty text when the command cannot be started; its exit status is ignored.
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (!p)
        return out;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0)
        out.append(buffer, n);
    pclose(p);
    return out;
}

inline int summary()
{
    std::printf("%d passed, %d failed\n", passed, failed);
    // Returns 1 when any check failed, so a test main can return it as its exit code.
    return failed ? 1 : 0;
}
} // namespace check

#define CHECK(e) check::report(static_cast<bool>(e), #e, __FILE__, __LINE__)
// Evaluates each argument exactly once; the detail uses std::to_string, so the arguments must be
// numbers.
#define CHECK_EQ(a, b)                                                                                        \
    do {                                                                                                      \
        auto va_ = (a);                                                                                       \
        auto vb_ = (b);                                                                                       \
        check::report(va_ == vb_, #a " == " #b, __FILE__, __LINE__,                                           \
                      "(" + std::to_string(va_) + " vs " + std::to_string(vb_) + ")");                        \
    } while (0)
// Both sides become std::string, so char pointers compare by content, not by address.
#define CHECK_STR(a, b)                                                                                       \
    do {                                                                                                      \
        std::string va_ = (a);                                                                                \
        std::string vb_ = (b);                                                                                \
        check::report(va_ == vb_, #a " == " #b, __FILE__, __LINE__, "(\"" + va_ + "\" vs \"" + vb_ + "\")"); \
    } while (0)
#define SECTION(name) check::current = name
