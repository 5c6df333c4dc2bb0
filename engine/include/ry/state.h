// The engine's state: one object per loaded module (the library is compiled
// into each module with hidden visibility, so every module copy has its own).
#pragma once

#include <atomic>
#include <cstdint>

#include "ry/records.h"
#include "ry/stopword.h"

using RyBlockExecutor = void (*)(VALCELL* block);
using RyInterruptCallback = void (*)(int);
using RyOutputCallback = void (*)(const char* text);
using RyOperationHook = void (*)(OPERHEADER* record);
using RyTraceHook = void (*)(int internal_index, int before, const char* location, OPERHEADER* record,
                             int first_in_block, VALCELL* reference, void** parameters, uint32_t count);
// Extension passes (installed by the extension loader): they return arrays of
// copies and their count, or null when out of memory.
using RyTypePass = TYPDESC* (*)(uint32_t* count);
using RySegmentPass = FUNCSEG* (*)(uint32_t* count);

constexpr int RY_MAX_SOURCE_FILES = 32;

struct RySourceFile {
    uint32_t lines;
    char name[512];
};

enum : int { RY_STOPPING_ERROR = 1, RY_STOPPING_STOP = 2 };

struct RyEngineState {
    // Errors.
    int error_code = 0;
    char** ext_error_messages = nullptr;  // message table of the failing extension, or null
    const char* error_location = nullptr;

    // Run control.
    RyBlockExecutor block_executor = nullptr;
    std::atomic<int> stop_flag{0};  // the stop word: ry/stopword.h
    int stopping = 0;               // RY_STOPPING_ERROR or RY_STOPPING_STOP while their handler runs
    int in_handler = 0;
    std::atomic<VALCELL*> pending_block{nullptr};
    RyInterruptCallback interrupt_callback = nullptr;
    int break_flag = 0;
    int continue_flag = 0;
    void (*onstop_handler)() = nullptr;
    void (*onerror_handler)(int) = nullptr;
    VALCELL* onstop_block = nullptr;
    VALCELL* onerror_block = nullptr;
    int handled_error = 0;  // the error an onerror handler is running for
    int reported_error = 0;  // while the driver reports a failed run or load: its code
    // Frames below stack_limit end the run with error 53 before the thread's
    // stack overflows; an error or stop handler may go on down to stack_reserve.
    uintptr_t stack_limit = 0;
    uintptr_t stack_reserve = 0;

    // Trace.
    int trace_on = 0, trace_arrays = 0, trace_pause = 0, trace_verbose = 0;
    RyTraceHook trace_hook = nullptr;
    int (*pause_callback)() = nullptr;
    uint64_t operation_count = 0;

    // Debugger build: called before every operation.
    RyOperationHook operation_hook = nullptr;

    // Output.
    RyOutputCallback output_callback = nullptr;

    // Float style.
    int float_precision = 2;
    int float_fixed = 1;

    // Options and side-file state.
    int keep_aliases = 0;
    int varnames_option = 0;
    int strfile_option = 0;
    int names_loaded = 0;

    // Tables.
    ARRAY type_table{};
    ARRAY operation_table{};
    ARRAY literal_table{};
    bool literal_table_owned = false;
    TYPDESC* ext_types = nullptr;
    uint32_t ext_type_count = 0;
    FUNCSEG* ext_segments = nullptr;
    uint32_t ext_segment_count = 0;
    RyTypePass type_pass = nullptr;
    RySegmentPass segment_pass = nullptr;

    // Pools.
    bool environment_allocated = false;
    ARRAY variables{}, variable_names{}, constants{}, results{}, value_slots{}, code_page{};
    char* text_buffer = nullptr;

    // Compiler and driver.
    uint64_t compiled_operations = 0;
    RySourceFile source_files[RY_MAX_SOURCE_FILES]{};
    int source_file_count = 0;
};

extern RyEngineState ry_state;
