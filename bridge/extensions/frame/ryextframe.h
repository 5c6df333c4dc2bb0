#pragma once
// The frame of a Ry extension library. The frame defines the exports the
// engine looks up (_ry_getfuncseg, _ry_dynseginit, _ry_specseginit,
// set_plugin_errmess, typentry, on_interrupt); a library gives it its segment
// and the place for its copy of the bound block's callback table, once:
//
//     RyConsoleTable console;   // the copy; operations call these slots
//     FUNCSEG segment = {"ryhostconsole", entries, 3, 0};
//     RY_EXTENSION_LIBRARY(segment, console, nullptr)
//
// Operations check a slot before calling it and answer ry_unbound() when the
// library serves no block. Registration rewrites the type names of the
// segment's records in place, once: no two entries may share a PARDESC or a
// list of type names.

#include <cstddef>

#include "ry/callbacks.h"
#include "ry/extension.h"
#include "rycells.h"

struct RyExtensionLibrary {
    FUNCSEG *segment;
    void *callbackCopy;          // receives the first copyBytes of the bound block's table
    size_t copyBytes;
    void (*initialised)(void **table); // after the copy; table is null when no block is bound
};

// Defined by each library through RY_EXTENSION_LIBRARY.
extern const RyExtensionLibrary ry_extension_library;

// The engine's references, as _ry_dynseginit received them; null before it.
struct RyEngineReferences {
    ARRAY *types;
    char ***errorMessages;
    int *errorCode;
    RyBlockExecutor *blockExecutor;
    ARRAY *valueSlots;
    RyAssignFunction assign;
    int *stopFlag;          // an atomic word of the engine
    VALCELL **pendingBlock; // an atomic word of the engine
    RyInterruptCallback *interruptCallback;
};
extern RyEngineReferences ry_engine;

// The engine's type of a built-in type index (0 str ... 5 float), or null.
TYPDESC *ry_type_at(int index);

RY_EXPORT FUNCSEG *_ry_getfuncseg(FUNCSEG *out);
RY_EXPORT void _ry_dynseginit(ARRAY *types, void **callbacks, char ***errorMessages, int *errorCode,
                              RyBlockExecutor *blockExecutor, ARRAY *valueSlots, RyAssignFunction assign,
                              int *stopFlag, VALCELL **pendingBlock, RyInterruptCallback *interruptCallback);
RY_EXPORT void _ry_specseginit(void **callbacks);
RY_EXPORT void set_plugin_errmess(const char **messages, int code);
RY_EXPORT TYPDESC *typentry(const char *name);
extern "C" __attribute__((visibility("default"))) void *on_interrupt;

// Fails the running operation with the text of code in messages (a table
// ending with a null entry); returns 0, the operation's failure.
int ry_fail(const char **messages, int code);
// Fails the operation of a library that serves no block.
int ry_unbound();
// The text ry_unbound() reports, and its table.
extern const char *const ry_frame_messages[];
constexpr int RY_FRAME_UNBOUND = 1;

// Run control through the engine's words (atomic on both sides).
// A stop the run has yet to act on: a wait in an operation gives up for it.
bool ry_stop_requested();
// The program's stop handler runs.
bool ry_stop_handler_runs();
// Asks the run to stop; asked for again while the stop handler runs, nothing.
void ry_request_stop();
// A new stop: also ends a stop handler that runs.
void ry_request_new_stop();
// Posts a block for the engine to run before its next operation.
void ry_post_block(VALCELL *block);

#define RY_EXTENSION_LIBRARY(segment, copy, initialised)                                                       \
    extern const RyExtensionLibrary ry_extension_library = {&(segment), &(copy), sizeof(copy), (initialised)}; \
    /* Links the frame's exports into the library. */                                                          \
    [[gnu::used]] static auto *const ry_frame_anchor = &_ry_getfuncseg;
