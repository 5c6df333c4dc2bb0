// A Ry extension library for the tests, on the frame of the real ones: one
// operation that hands its number to slot 0 of the bound block's callback
// table, and fails with the library's own message when no block is bound.
// TEST_SEGMENT and TEST_OPERATION name the segment and the operation,
// TEST_PARAMETER_TYPE the type of its parameter.

#include <cstring>

#include "ry/extension.h"

namespace {

using NumberCallback = void (*)(uint32_t);

ARRAY *types;
char ***errorMessages;
int *errorCode;
RyBlockExecutor *blockExecutor;
ARRAY *valueSlots;
RyAssignFunction assign;
int *stopFlag;
RyInterruptCallback *interruptCallback;
NumberCallback handOver;

const char *messages[] = {nullptr, "Library bound to no block"};

} // namespace

extern "C" {
__attribute__((visibility("default"))) void *on_interrupt = nullptr;
}

RY_EXPORT void set_plugin_errmess(const char **table, int code)
{
    *errorMessages = const_cast<char **>(table);
    *errorCode = code;
}

namespace {

int handNumber(void *, void **parameters, uint32_t)
{
    if (!handOver) {
        set_plugin_errmess(messages, 1);
        return 0;
    }
    handOver(static_cast<VALCELL *>(parameters[0])->value.u);
    return 1;
}

PARDESC numberParameter[] = {{{TEST_PARAMETER_TYPE}, 0, 0, nullptr, nullptr}};
FUNCDESC entries[] = {{TEST_OPERATION, handNumber, {nullptr}, 1, 1, numberParameter, 0, {}, nullptr, nullptr}};
FUNCSEG segment = {TEST_SEGMENT, entries, 1, 0};

} // namespace

RY_EXPORT FUNCSEG *_ry_getfuncseg(FUNCSEG *out)
{
    *out = segment;
    return out;
}

RY_EXPORT void _ry_specseginit(void **callbacks)
{
    if (callbacks)
        handOver = reinterpret_cast<NumberCallback>(callbacks[0]);
}

RY_EXPORT void _ry_dynseginit(ARRAY *typeTable, void **callbacks, char ***messageSlot, int *codeSlot,
                              RyBlockExecutor *executor, ARRAY *slots, RyAssignFunction assignFunction,
                              int *stop, VALCELL **pendingBlock, RyInterruptCallback *interrupt)
{
    types = typeTable;
    errorMessages = messageSlot;
    errorCode = codeSlot;
    blockExecutor = executor;
    valueSlots = slots;
    assign = assignFunction;
    stopFlag = stop;
    on_interrupt = pendingBlock;
    interruptCallback = interrupt;
    segment.registered = 1;
    _ry_specseginit(callbacks);
}

RY_EXPORT TYPDESC *typentry(const char *name)
{
    for (auto *t = reinterpret_cast<TYPDESC *>(types->begin); t < reinterpret_cast<TYPDESC *>(types->end); ++t)
        if (name && t->name && std::strcmp(t->name, name) == 0)
            return t;
    return nullptr;
}
