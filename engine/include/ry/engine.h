// The engine's entry points: environment, tables, lookups, values, run.
#pragma once

#include <cstdint>
#include <string>

#include "ry/records.h"
#include "ry/state.h"

// Thrown by ry_raise_error and the compiler; caught only at the run, compile
// and initialise entries.
struct RyError {
    int code;
};

// Type indices of the built-in types.
enum RyBuiltinType { RY_T_STR = 0, RY_T_BLOCK, RY_T_BOOL, RY_T_INT, RY_T_UINT, RY_T_FLOAT, RY_BUILTIN_TYPES };

constexpr uint32_t RY_POOL_CELLS = 0x8000;
constexpr uint32_t RY_CODE_BYTES = 0x80000;
constexpr int RY_NAME_SLOT = 34;
constexpr int RY_TEXT_BUFFER = 257;
constexpr uint32_t RY_STR_CAPACITY = 1024;
constexpr uint32_t RY_MAX_ARRAY = 0x100000;

#ifdef RY_DEBUGGER_BUILD
constexpr uint32_t RY_COUNT_MASK = 0xFF;
#else
constexpr uint32_t RY_COUNT_MASK = 0xFFFF;
#endif

// Output.
void ry_print(const char* text);
void ry_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// printf-style text in the "C" locale
std::string ry_format(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Arrays.
ARRAY* ry_new_array(uint32_t elsize, uint32_t count);
void ry_array_init(ARRAY* header, void* block, uint32_t elsize, uint32_t count);
uint32_t ry_array_length(const ARRAY* header);
int ry_array_shift(ARRAY* array, int make_room);
void ry_free_array(ARRAY* array);  // element block and header

// Environment.
int ry_init_environment(uint32_t variables, uint32_t constants, uint32_t results, uint32_t value_slots,
                        uint32_t code_bytes);
void ry_reset_pools(uint32_t variables, uint32_t constants, uint32_t results, uint32_t value_slots,
                    uint32_t code_bytes);
bool ry_reset_environment();
void ry_free_environment(int with_tables);
void ry_free_tables();
void ry_free_extension_tables();
void ry_free_operation_help();
void ry_reset_text_buffer();

// Tables.
int ry_build_type_tables();
int ry_build_operation_table();
int ry_register_segment(FUNCSEG* seg, int tolerant);
int ry_param_count_kind(const FUNCDESC* op);
uint32_t ry_pardesc_count(const FUNCDESC* op);  // PARDESCs the entry has
TYPDESC* typentry(const char* name);
// Built-in type by index (inline: operations test types on every call).
inline TYPDESC* ry_type(int index)
{
    return reinterpret_cast<TYPDESC*>(ry_state.type_table.begin) + index;
}
// bool, int, uint or float: held in the cell, created by zeroing the value and
// destroyed by marking the cell free, so hot paths may skip their slots.
inline bool ry_is_held_builtin(const TYPDESC* type)
{
    return type >= ry_type(RY_T_BOOL) && type <= ry_type(RY_T_FLOAT);
}
LITDESC* ry_find_literal(const char* name);
FUNCDESC* ry_find_operation(const char* name);
uint32_t ry_find_variable_name(const char* name, const ARRAY* names);
RyConverter ry_find_conversion(const TYPDESC* source, const TYPDESC* target);
const char* ry_type_display_name(const TYPDESC* type);
void ry_reset_literal_table();
void ry_read_literal_table();
void ry_free_literal_table();
extern FUNCDESC ry_subscript_descriptor;

// Values.
int ry_assign_value(VALCELL* source, VALCELL* destination);
LITDESC* ry_literal_of_value(VALCELL* cell);
int ry_value_from_literal(ry_str_value* text, VALCELL* cell);
int ry_declare_variables(void* ignored, void** parameters, uint32_t count, TYPDESC* type);
int ry_delete_variable(VALCELL* cell);
void ry_set_float_style(int precision, int fixed);
bool ry_is_str(const VALCELL* cell);
extern uintptr_t ry_empty_block[2];

// Interpreter.
int ry_run(int trace);
void ry_run_block(VALCELL* block);        // traced executor (hook executor in the debugger build)
void ry_run_block_plain(VALCELL* block);  // plain executor
[[noreturn]] void ry_raise_error(int code);
int ry_run_pending_block();
int ry_init_temporaries(void* reference, void** parameters, uint32_t count);
int ry_delete_temporaries(void* reference, void** parameters, uint32_t count);
int ry_convert(void* reference, void** parameters, uint32_t count);
int ry_array_element(void* reference, void** parameters, uint32_t count);
extern const RyOperation ry_internal_operations[4];
// The internal operations a program editor writes into conversion and
// array-element records.
inline const RyOperation ry_conversion_operation = ry_convert;
inline const RyOperation ry_array_element_operation = ry_array_element;
extern const char* const ry_internal_trace_names[4];
int ry_internal_index(RyOperation function);  // index in ry_internal_operations, or -1
int ry_trace_index(RyOperation function);     // trace classification: 0 element, 1 convert, 2 delete, 4 create, else -1
void ry_trace_operation(int internal_index, int before, const char* location, OPERHEADER* record,
                        int first_in_block, VALCELL* reference, void** parameters, uint32_t count);
void ry_destroy_cells();
void ry_destroy_constants();
void ry_forget_variable_names();

// Messages.
constexpr int RY_ERROR_COUNT = 81;
extern const char* const ry_error_messages[RY_ERROR_COUNT];
const char* ry_error_text(int code);  // empty text at or beyond the table's end

// Integer to text in a radix up to 36; width 0 writes all digits.
char* ry_int_to_text(int32_t value, char* out, unsigned radix, unsigned width);
char* ry_uint_to_text(uint32_t value, char* out, unsigned radix, unsigned width);

// Length of source text up to its end mark (or a zero byte).
size_t ry_source_length(const char* text);

// Source names.
char* ry_check_source_name(char* name, const char* message);
// The first ".ry" or ".cp" of a path, looked for in its file name only: a
// directory such as "~/.ry" is no extension. Null when absent.
const char* ry_find_extension(const char* path, const char* extension);
void ry_free_block_and_holder(void** holder);

// Compiler (not in the run-only build).
int ry_compile(char* text);  // 0, or the code of the first error
// Code 60 is raised at run time where the engine itself failed to give a cell
// its value; the compiler raises it for a declaration that reads one of its own
// variables before it has run.
constexpr int RY_ERROR_READ_BEFORE_DECLARED = 60;
// The text the last compile's error is reported with: the table's text, or for
// a variable read before its declaration ends a text that names it.
std::string ry_compile_error_text(int code);
void ry_list_operations();

// Program files.
int ry_write_program_file(char* path, char* source);
int ry_read_program_file(char* path, char* source);
int ry_read_operation_help(char* path);

// Driver: the command-line style entry point of every engine build.
int ry_main(int argc, char** argv);
int ry_compile_sources(char* name, char* text, int save);
void ry_save_program(char* name, char* text);
int ry_load_program(char* path);
char* ry_read_source(char* path, char** text, char* end_mark);
void ry_final_message(const char* text);
void ry_file_error(const char* action, const char* path);
void ry_compile_error(int code, char* text);
void ry_runtime_error(int code, char* text, int loaded);
int ry_pause_prompt();
