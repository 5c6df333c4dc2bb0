// The driver's messages: final message, file, compile and run-time errors,
// statistics and the pause prompt.
#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>

#include "driver.h"
#include "ry/callbacks.h"
#include "ry/engine.h"

namespace {

// This is the strerror_r form that returns a pointer, which may be buffer or a static string, so
// the text is copied into the result before buffer goes out of scope.
std::string errno_text(int e)
{
    char buffer[256];
    const char* t = strerror_r(e, buffer, sizeof buffer);
    return t;
}

} // namespace

// Resets the environment before printing, and does so for every final message, including empty
// ones.
void ry_final_message(const char* text)
{
    ry_reset_environment();
    ry_print(text);
}

namespace {

// The closing message of a failure, marked with its code for the output
// callback, whatever an error handler left in the error code.
void report_failure(int code, const std::string& message)
{
    ry_reset_environment();
    // The mark is set only while the message is printed, so later output is unmarked.
    ry_state.reported_error = code;
    ry_print(message.c_str());
    ry_state.reported_error = 0;
}

} // namespace

void ry_file_error(const char* action, const char* path)
{
    // errno is taken first, before building strings can change it. The number shown is always
    // errno, while the text comes from the engine's table whenever an engine error code is set.
    int e = errno;
    std::string reason = ry_state.error_code ? ry_error_text(ry_state.error_code) : errno_text(e);
    std::string message = "\nError while " + std::string(action) + " (" + std::to_string(unsigned(e)) + "): " + reason +
                          "\nFile: " + path + "\n";
    report_failure(ry_state.error_code, message);
}

#ifndef RY_NO_COMPILER

void ry_compile_error(int code, char* text)
{
    // With no location, the first character of the text is used.
    char* p = ry_state.error_location ? const_cast<char*>(ry_state.error_location) : text;
    unsigned line = 1;
    char* start = text;
    for (char* c = text; c < p; ++c)
        if (*c == '\n') {
            ++line;
            // start stays on the newline itself, so the printed line begins with it; line_begin
            // skips that newline except on the very first line.
            start = c;
        }
    char* cut = p;
    while (*cut != '\n' && *cut != RY_END_OF_TEXT && *cut)
        ++cut;
    *cut = 0;
    char* line_begin = start == text && *start != '\n' ? start : start + 1;
    std::string caret;
    if (p == line_begin) {
        caret = "^";
    } else {
        // For example, a location 3 characters into the line gives one space plus two more and
        // then the caret under the fourth character; each tab before it becomes a tab and a space.
        caret = " ";
        for (char* c = line_begin; c < p - 1; ++c)
            caret += *c == '\t' ? "\t " : " ";
        caret += "^";
    }
    std::string file = "";
    unsigned in_file = line;
    unsigned before = 0;
    for (int i = 0; i < ry_state.source_file_count; ++i) {
        if (before + ry_state.source_files[i].lines >= line) {
            file = ry_state.source_files[i].name;
            in_file = line - before;
            break;
        }
        before += ry_state.source_files[i].lines;
    }
    std::string message = "\nIn line #" + std::to_string(in_file) + " of file " + file + "\nError " +
                          std::to_string(unsigned(code)) + ": " + ry_compile_error_text(code) + "\n" + start + "\n" +
                          caret + "\n";
    ry_final_message(message.c_str());
}

#endif

void ry_runtime_error(int code, char* text, int loaded)
{
    // Code 38 is reported as a plain stop, with no error text and no location.
    if (code == 38) {
        ry_final_message("\nProgram stopped\n");
        return;
    }
    // A library's own table ends with a null entry; past it the standard text holds.
    const char* own = ry_library_message(ry_state.ext_error_messages, code);
    std::string what = own ? own : ry_error_text(code);
    std::string where = "no location", source, caret;
    const char* p = ry_state.error_location;
    size_t length = text ? ry_source_length(text) : 0;
    // A location is shown only for compiled source that is still held and only when it falls
    // inside it; otherwise the report says "no location".
    if (p && text && !loaded && p >= text && p <= text + length) {
        unsigned line = 1;
        const char* start = text;
        for (const char* c = text; c < p; ++c)
            if (*c == '\n') {
                ++line;
                start = c + 1;
            }
        const char* end = start;
        while (*end && *end != '\n' && *end != '\r' && *end != RY_END_OF_TEXT)
            ++end;
        where = std::to_string(line);
        source.assign(start, end);
        // For example, offset 4 in its line gives column 5, so four spaces and then the caret;
        // columns 1 and 2 both put the caret at the start.
        size_t column = size_t(p - start) + 1;
        caret = column <= 2 ? "^" : std::string(column - 1, ' ') + "^";
    }
    std::string message = "\nRUN-TIME error " + std::to_string(unsigned(code)) + " (line " + where + "): " + what +
                          "\n" + source + "\n" + caret + "\n";
    report_failure(code, message);
}

uint64_t ry_clock_ms()
{
    using namespace std::chrono;
    return uint64_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void ry_compile_statistics()
{
    ARRAY& code = ry_state.code_page;
    // sizes in the program's 32-bit code words
    auto used = unsigned((code.current - code.begin) / sizeof(RyWord) * 4);
    auto free_bytes = unsigned((code.limit - code.current) / sizeof(RyWord) * 4);
    unsigned long ops = (unsigned long)ry_state.compiled_operations;
    // A pool's free slots are the elements between its end and its limit.
    auto left = [](const ARRAY& a) { return unsigned((a.limit - a.end) / a.elsize); };
    ry_printf("\n%lu operations compiled\nCode used %u bytes (about %u byte/op), %u bytes in code page free\n"
              "Slots left free - vars: %u, returns %u, constants %u\n",
              ops, used, ops ? unsigned(used / ops) : 0u, free_bytes, left(ry_state.variables), left(ry_state.results),
              left(ry_state.constants));
}

std::string ry_run_statistics(uint64_t start)
{
    uint64_t elapsed = ry_clock_ms() - start;
    // For example, 5000 operations in 2000 ms give 2500.00 op/sec; when no whole millisecond has
    // passed, the rate is not computed.
    std::string speed = elapsed ? ry_format("%.2f op/sec", double(ry_state.operation_count) / (double(elapsed) / 1000.0))
                                : "is huge value, cannot report";
    return ry_format("\nExecution time %.2f sec, \n\n%lu calls, average call speed %s\n\n", double(elapsed) / 1000.0,
                     (unsigned long)ry_state.operation_count, speed.c_str());
}

// Always returns 2, so ry_pause_prompt takes its default branch.
int ry_read_key()
{
    return 2;  // next step: there is no console to ask
}

// Key 0 turns tracing off and asks for a stop through ry_stop_ask, and key 1 only turns tracing
// off; both return 0, while any other key returns 1 to step on.
int ry_pause_prompt()
{
    ry_print("\n...PAUSED... Space - next step, Enter - trace off and run, Esc - terminate with onstop\n");
    switch (ry_read_key()) {
    case 0:
        ry_state.trace_on = 0;
        ry_stop_ask(ry_state.stop_flag);
        return 0;
    case 1:
        ry_state.trace_on = 0;
        return 0;
    default:
        return 1;
    }
}
