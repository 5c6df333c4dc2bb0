// The driver ry_main: options, sources and projects, compile, save, load, run.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "driver.h"
#include "ry/engine.h"

namespace {

#ifndef RY_NO_COMPILER
// Holds the joined sources between calls of ry_main; each compiling call frees it first, so
// reading always starts from an empty buffer.
char* source_text = nullptr;
#endif

// The length check comes before strcmp, so a string shorter than the suffix, such as "p" against
// ".cp", fails without reading before s.
bool ends_with(const char* s, const char* suffix)
{
    size_t n = std::strlen(s), m = std::strlen(suffix);
    return n >= m && std::strcmp(s + n - m, suffix) == 0;
}

bool init_environment()
{
    // a code left by the previous call must not name this call's file errors
    ry_state.error_code = 0;
    // Each of the four pools gets RY_POOL_CELLS cells and the code page gets RY_CODE_BYTES; on
    // failure the environment is reset through ry_final_message and the caller returns 0.
    if (ry_init_environment(RY_POOL_CELLS, RY_POOL_CELLS, RY_POOL_CELLS, RY_POOL_CELLS, RY_CODE_BYTES))
        return true;
    ry_final_message("Cannot initialize Ry environment\n");
    return false;
}

// Runs with the operation count zeroed and the pause prompt installed, and an r of zero means
// success. A loaded program ends with an empty final message, and a compiled one ends with the
// timing statistics measured from start. On failure the constants and variable names are dropped
// before the error is reported, and loaded passes 1 so that no source location is sought.
int run(int trace, bool loaded, char* text, uint64_t start)
{
    ry_state.pause_callback = ry_pause_prompt;
    ry_state.operation_count = 0;
    int r = ry_run(trace);
    if (r == 0) {
        ry_print("\nProgram finished\n");
        std::string stats = ry_run_statistics(start);
        ry_final_message(loaded ? "" : stats.c_str());
        return 1;
    }
    ry_destroy_constants();
    ry_forget_variable_names();
    ry_runtime_error(r, text, loaded ? 1 : 0);
    return 0;
}

#ifndef RY_NO_COMPILER

// Project lines: at most 31 source names (or options); backtick lines dropped.
bool read_project(const char* path, std::vector<std::string>& names)
{
    FILE* f = std::fopen(path, "r");
    if (!f) {
        ry_file_error("opening project file", path);
        return false;
    }
    // Holds 1024 characters plus the newline and terminator; the backtick test runs before
    // trimming, so any line whose first character is a backtick is dropped.
    char line[1026];
    while (std::fgets(line, sizeof line, f)) {
        if (line[0] == '`')
            continue;
        line[std::strcspn(line, "\r\n")] = 0;
        if (!line[0])
            continue;
        // The test comes before adding, so the 32nd non-empty line ends the read and the file is
        // closed before the message.
        if (names.size() >= 31) {
            std::fclose(f);
            ry_final_message("Too many source files in project");
            return false;
        }
        names.emplace_back(line);
    }
    // ferror is read before fclose, since the stream cannot be queried once closed.
    bool failed = std::ferror(f);
    std::fclose(f);
    if (failed) {
        ry_file_error("reading project file", path);
        return false;
    }
    return true;
}

#endif

} // namespace

// Appends one file to the text buffer and returns the position of its new end mark, which the next
// call passes back as end_mark.
char* ry_read_source(char* path, char** text, char* end_mark)
{
    FILE* f = std::fopen(path, "rb");
    if (!f) {
        ry_file_error("opening source", path);
        return nullptr;
    }
    struct stat st{};
    // An empty file counts as a read failure, with errno set to EIO so that the report has a
    // reason to show.
    if (fstat(fileno(f), &st) != 0 || st.st_size <= 0) {
        std::fclose(f);
        errno = st.st_size == 0 ? EIO : errno;
        ry_file_error("reading source", path);
        return nullptr;
    }
    auto size = size_t(st.st_size);
    // For example, with 100 bytes so far and the end mark at offset 100, before is 101: the old
    // end mark becomes the joining newline at 100, the new file starts at 101, and the buffer gets
    // room for size bytes, an end mark and a zero.
    size_t before = *text ? size_t(end_mark - *text) + 1 : 0;  // text so far and a newline
    char* grown = static_cast<char*>(std::realloc(*text, before + size + 2));
    if (!grown) {
        std::fclose(f);
        ry_final_message("No memory\n");
        return nullptr;
    }
    *text = grown;
    if (before)
        grown[before - 1] = '\n';
    char* bytes = grown + before;
    if (std::fread(bytes, 1, size, f) != size) {
        std::fclose(f);
        ry_file_error("reading source", path);
        return nullptr;
    }
    bytes[size] = RY_END_OF_TEXT;
    bytes[size + 1] = 0;
    // Lines are counted as one more than the newlines, so a file ending in a newline counts a
    // trailing empty line, which matches the joining newline of the next file; ry_compile_error
    // maps joined lines back to files with these counts. Files beyond RY_MAX_SOURCE_FILES are
    // still read but get no entry.
    if (ry_state.source_file_count < RY_MAX_SOURCE_FILES) {
        RySourceFile& entry = ry_state.source_files[ry_state.source_file_count++];
        entry.lines = 1;
        for (size_t i = 0; i < size; ++i)
            if (bytes[i] == '\n')
                ++entry.lines;
        std::snprintf(entry.name, sizeof entry.name, "%s", path);
    }
    if (std::fclose(f) != 0) {
        ry_file_error("close code", path);
        return nullptr;
    }
    return bytes + size;
}

int ry_load_program(char* path)
{
    if (ry_read_program_file(path, nullptr))
        return 1;
    ry_file_error("loading code", path);
    return 0;
}

#ifndef RY_NO_COMPILER

// The code file's name is the source name with the ".ry" found by ry_find_extension replaced by
// ".cp", keeping anything after it, so "game.ry" becomes "game.cp".
void ry_save_program(char* name, char* text)
{
    ry_print("Saving... ");
    const char* at = ry_find_extension(name, ".ry");
    if (!at) {
        ry_final_message("Improper source code name - name must have .ry extension");
        return;
    }
    std::string program = std::string(name, size_t(at - name)) + ".cp" + (at + 3);
    if (ry_write_program_file(program.data(), text)) {
        ry_print("Code saved.");
        return;
    }
    ry_file_error("saving code", program.c_str());
    ry_final_message("");
}

// Returns the compiler's code, zero on success, and also leaves it in ry_state.error_code; saving
// happens only after a clean compile.
int ry_compile_sources(char* name, char* text, int save)
{
    ry_print("\nCompiling... ");
    int code = ry_compile(text);
    if (code) {
        ry_compile_error(code, text);
        ry_state.error_code = code;
        return code;
    }
    if (save)
        ry_save_program(name, text);
    return 0;
}

int ry_main(int argc, char** argv)
{
    if (argc < 2) {
        ry_final_message("Ry R1 with compiler\n\nUsage: RYTOOL FILENAME.EXT\n\nWhere FILENAME.EXT should be right RY "
                         "program\n");
        return 0;
    }
    if (!init_environment())
        return 0;
    // "-ops" is honoured only as the first argument, and only after the environment is set up.
    if (std::strcmp(argv[1], "-ops") == 0) {
        ry_list_operations();
        return 0;
    }
    // The first ".cp" argument wins: it is loaded and run alone, every other argument is ignored,
    // and the options are reset because no source is involved.
    for (int i = 1; i < argc; ++i) {
        if (!ends_with(argv[i], ".cp"))
            continue;
        if (!ry_load_program(argv[i]))
            return 0;
        ry_state.keep_aliases = ry_state.varnames_option = ry_state.strfile_option = 0;
        ry_state.source_file_count = 0;
        return run(0, true, nullptr, ry_clock_ms());
    }
    ry_state.keep_aliases = ry_state.varnames_option = ry_state.strfile_option = 0;
    ry_state.source_file_count = 0;
    std::free(source_text);
    source_text = nullptr;
    char* end_mark = nullptr;
    int trace = 0;
    bool save = false, check = false, project = false;
    std::vector<std::string> project_names;
    // Copied so that a project can replace the list being walked.
    std::vector<char*> args(argv + 1, argv + argc);
    std::string program;
    for (size_t i = 0; i < args.size(); ++i) {
        char* a = args[i];
        if (std::strcmp(a, "-keepaliases") == 0)
            ry_state.keep_aliases = 1;
        else if (std::strcmp(a, "-trace") == 0)
            trace = 1;
        else if (std::strcmp(a, "-save") == 0)
            save = true;
        else if (std::strcmp(a, "-check") == 0)
            check = true;
        else if (std::strcmp(a, "-varnams") == 0)
            ry_state.varnames_option = 1;
        else if (std::strcmp(a, "-strfile") == 0)
            ry_state.strfile_option = 1;
        else if (std::strcmp(a, "-ops") == 0)
            continue;  // only as the first argument
        else if (ends_with(a, ".ryp")) {
            // Only the first project is read, and later ".ryp" names are skipped, so project_names
            // never grows again while args points into its strings.
            if (project)
                continue;  // a project does not name further projects
            if (!read_project(a, project_names))
                return 0;
            if (project_names.empty())
                return 0;
            project = true;
            // Command-line arguments after the project are dropped, and the project's lines,
            // options included, are parsed in their place.
            args.clear();
            for (std::string& n : project_names)
                args.push_back(n.data());
            // Wraps, so the loop's increment brings i back to 0.
            i = size_t(-1);
        } else {
            if (!ry_check_source_name(a, "Improper source code name - name must have .ry extension")) {
                ry_final_message("");
                return 0;
            }
            // Each source is appended after the previous ones; program keeps the last name read,
            // and the saved code file is named after it.
            end_mark = ry_read_source(a, &source_text, end_mark);
            if (!end_mark) {
                ry_final_message("");
                return 0;
            }
            program = a;
        }
    }
    // Reached when only options were given and no source was read.
    if (!source_text) {
        ry_final_message("Ry R1 with compiler\n\nUsage: RYTOOL FILENAME.EXT\n\nWhere FILENAME.EXT should be right RY "
                         "program\n");
        return 0;
    }
    // With both -save and -check the sources are compiled but nothing is saved.
    if (ry_compile_sources(program.data(), source_text, (save && !check) ? 1 : 0)) {
        ry_final_message("");
        return 0;
    }
    ry_compile_statistics();
    // Either option stops after compiling, without running.
    if (check || save) {
        ry_final_message("\nProgram ready to run\n");
        return 1;
    }
    if (trace)
        ry_print("\n");
    return run(trace, false, source_text, ry_clock_ms());
}

#else

int ry_main(int argc, char** argv)
{
    if (argc < 2) {
        ry_final_message("Ry R1 runtime only\n\nUsage: RYTOOL FILENAME.EXT\n\nWhere FILENAME.EXT should be right RY "
                         "program\n");
        return 0;
    }
    if (!init_environment())
        return 0;
    // Only the first ".cp" argument is loaded.
    bool loaded = false;
    for (int i = 1; i < argc; ++i) {
        if (!ends_with(argv[i], ".cp"))
            continue;
        if (!ry_load_program(argv[i]))
            return 0;
        loaded = true;
        break;
    }
    // a loaded program ends quietly; only a call that ran nothing reports the statistics
    return run(0, loaded, nullptr, ry_clock_ms());
}

#endif
