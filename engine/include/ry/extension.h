// The exports of a Ry extension library, which the engine looks up by name,
// and the engine state they receive. Plain C++, shared by the engine's loader
// and by the libraries themselves.
#pragma once

#include <atomic>

#include "ry/records.h"
#include "ry/state.h"

#define RY_EXPORT extern "C" __attribute__((visibility("default")))

using RyAssignFunction = int (*)(VALCELL* source, VALCELL* destination);
using RyFindLiteral = LITDESC* (*)(const char* name);
using RyLiteralOfValue = LITDESC* (*)(VALCELL* cell);

// _ry_gettypdesc: an extension type's record, by value.
using RyGetTypeDescriptor = TYPDESC (*)(RyFindLiteral find_literal, RyLiteralOfValue literal_of_value);
// _ry_getfuncseg: copies the library's segment record into out and returns out.
using RyGetFunctionSegment = FUNCSEG* (*)(FUNCSEG* out);
// _ry_dynseginit: the engine's references and the bound block's callback table
// (null when the library serves no block).
using RyDynamicSegmentInit = void (*)(ARRAY* types, void** callbacks, char*** error_messages, int* error_code,
                                      RyBlockExecutor* block_executor, ARRAY* value_slots, RyAssignFunction assign,
                                      int* stop_flag, VALCELL** pending_block, RyInterruptCallback* interrupt_callback);

constexpr const char RY_EXPORT_GETTYPDESC[] = "_ry_gettypdesc";
constexpr const char RY_EXPORT_GETFUNCSEG[] = "_ry_getfuncseg";
constexpr const char RY_EXPORT_DYNSEGINIT[] = "_ry_dynseginit";

// The stop flag and the pending-block slot are atomics in the engine and
// plain words to the libraries.
static_assert(sizeof(std::atomic<int>) == sizeof(int) && std::atomic<int>::is_always_lock_free);
static_assert(sizeof(std::atomic<VALCELL*>) == sizeof(VALCELL*) && std::atomic<VALCELL*>::is_always_lock_free);
