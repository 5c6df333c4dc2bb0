// What an operation segment needs: records, state, values and small helpers.
#pragma once

#include "ry/engine.h"
#include "ry/segments.h"
#include "ry/text.h"

inline VALCELL* ry_param(void** parameters, int i) { return static_cast<VALCELL*>(parameters[i]); }
inline int ry_param_count(uint32_t count) { return int(count & RY_COUNT_MASK); }
inline int ry_fail(int code)
{
    ry_state.error_code = code;
    return 0;
}
// Runs a block cell through the executor chosen for this run.
inline void ry_exec_block(VALCELL* block) { ry_state.block_executor(block); }

// Entry and parameter descriptor tables of a segment.
#define RY_SEGMENT_GETTER(getter, segname, entries)                                                      \
    void getter(FUNCSEG* out)                                                                            \
    {                                                                                                    \
        static FUNCSEG seg = {segname, entries, uint32_t(sizeof(entries) / sizeof(entries[0])), 0};   \
        *out = seg;                                                                                      \
    }
