/*
 * Holds the frame's exported entry points. The engine first reads the library's segment through
 * _ry_getfuncseg. _ry_dynseginit then stores the engine's references in ry_engine, marks the
 * segment registered and passes on to _ry_specseginit. That call copies the bound block's callback
 * table and calls the library's hook. Later calls use ry_engine for type lookup, failure reports
 * and the atomic stop and pending-block words. Before _ry_dynseginit these references are null, so
 * the calls return null or do nothing.
 */
#include "ryextframe.h"

#include <atomic>
#include <cstring>

RyEngineReferences ry_engine{};

extern "C" {
// _ry_dynseginit sets this exported variable to the address of the engine's pending-block word.
__attribute__((visibility("default"))) void *on_interrupt = nullptr;
}

const char *const ry_frame_messages[] = {"", "Библиотека не связана ни с одним блоком схемы", nullptr};

RY_EXPORT FUNCSEG *_ry_getfuncseg(FUNCSEG *out)
{
    if (out)
        *out = *ry_extension_library.segment;
    return out;
}

RY_EXPORT void _ry_dynseginit(ARRAY *types, void **callbacks, char ***errorMessages, int *errorCode,
                              RyBlockExecutor *blockExecutor, ARRAY *valueSlots, RyAssignFunction assign,
                              int *stopFlag, VALCELL **pendingBlock, RyInterruptCallback *interruptCallback)
{
    ry_engine = {types, errorMessages, errorCode, blockExecutor, valueSlots, assign, stopFlag, pendingBlock,
                 interruptCallback};
    on_interrupt = pendingBlock;
    ry_extension_library.segment->registered = 1;
    _ry_specseginit(callbacks);
}

RY_EXPORT void _ry_specseginit(void **callbacks)
{
    // The copy is taken once; later changes to the block's table are not seen.
    if (callbacks && ry_extension_library.callbackCopy)
        std::memcpy(ry_extension_library.callbackCopy, callbacks, ry_extension_library.copyBytes);
    if (ry_extension_library.initialised)
        ry_extension_library.initialised(callbacks);
}

RY_EXPORT void set_plugin_errmess(const char **messages, int code)
{
    if (ry_engine.errorMessages)
        *ry_engine.errorMessages = const_cast<char **>(messages);
    if (ry_engine.errorCode)
        *ry_engine.errorCode = code;
}

namespace {

// An elsize of 0 is treated as entries of exactly sizeof(TYPDESC).
size_t typeStep(const ARRAY *types) { return types->elsize ? types->elsize : sizeof(TYPDESC); }

} // namespace

RY_EXPORT TYPDESC *typentry(const char *name)
{
    const ARRAY *types = ry_engine.types;
    if (!name || !types || !types->begin)
        return nullptr;
    // The loop stops before any entry that would reach past end. The first name that matches
    // exactly, case-sensitively, wins.
    for (char *p = types->begin; p + sizeof(TYPDESC) <= types->end; p += typeStep(types)) {
        auto *type = reinterpret_cast<TYPDESC *>(p);
        if (type->name && std::strcmp(type->name, name) == 0)
            return type;
    }
    return nullptr;
}

TYPDESC *ry_type_at(int index)
{
    const ARRAY *types = ry_engine.types;
    if (!types || !types->begin || index < 0)
        return nullptr;
    // For example, index 5 with elsize 0 lands at begin + 5 * sizeof(TYPDESC), and is returned
    // only if the whole entry fits before end.
    char *entry = types->begin + size_t(index) * typeStep(types);
    return entry + sizeof(TYPDESC) <= types->end ? reinterpret_cast<TYPDESC *>(entry) : nullptr;
}

int ry_fail(const char **messages, int code)
{
    set_plugin_errmess(messages, code);
    return 0;
}

int ry_unbound() { return ry_fail(const_cast<const char **>(ry_frame_messages), RY_FRAME_UNBOUND); }

bool ry_stop_requested()
{
    return ry_engine.stopFlag && ry_stop_waiting(std::atomic_ref<int>(*ry_engine.stopFlag).load());
}

bool ry_stop_handler_runs()
{
    return ry_engine.stopFlag && std::atomic_ref<int>(*ry_engine.stopFlag).load() == RY_STOP_HELD;
}

void ry_request_stop()
{
    if (!ry_engine.stopFlag)
        return;
    std::atomic_ref<int> word(*ry_engine.stopFlag);
    ry_stop_ask(word);
}

void ry_request_new_stop()
{
    if (!ry_engine.stopFlag)
        return;
    std::atomic_ref<int> word(*ry_engine.stopFlag);
    ry_stop_anew(word);
}

void ry_post_block(VALCELL *block)
{
    // exchange replaces any block that is still pending; the earlier one is dropped, not queued.
    if (ry_engine.pendingBlock)
        std::atomic_ref<VALCELL *>(*ry_engine.pendingBlock).exchange(block, std::memory_order_acq_rel);
}
