#pragma once
// The engine's side of one loaded extension library, for tests that drive a
// library through its exports: the type table of the built-in types and the
// words the engine hands to _ry_dynseginit.

#include "ry/extension.h"

// The engine's side of one loaded library: the words it hands over.
struct FakeEngine {
    TYPDESC types[6]{};
    ARRAY typeTable{};
    char **messages = nullptr;
    int code = 0;
    RyBlockExecutor executor = nullptr;
    ARRAY valueSlots{};
    int stop = 0;
    VALCELL *pending = nullptr;
    RyInterruptCallback interrupt = nullptr;

    FakeEngine()
    {
        const char *names[] = {"str", "block", "bool", "int", "uint", "float"};
        for (int i = 0; i < 6; ++i)
            types[i].name = names[i];
        typeTable.begin = typeTable.current = reinterpret_cast<char *>(types);
        typeTable.end = typeTable.limit = reinterpret_cast<char *>(types + 6);
        typeTable.elsize = sizeof(TYPDESC);
    }
};

// Initialises a library through its export as the engine's loader does.
inline void initialiseLibrary(RyDynamicSegmentInit init, FakeEngine &engine, void **callbacks)
{
    init(&engine.typeTable, callbacks, &engine.messages, &engine.code, &engine.executor, &engine.valueSlots, nullptr,
         &engine.stop, &engine.pending, &engine.interrupt);
}
