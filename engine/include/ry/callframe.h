// The frame a call pushes on the parameter stack: the arguments, the result
// cell, then their count; "par#", "npars" and "return" read it.
#pragma once

#include "ry/ops.h"

// The top of the parameter stack: the innermost call's count (0 outside
// any call), under it its result cell and arguments.
inline uintptr_t* ry_call_stack_top()
{
    return reinterpret_cast<uintptr_t*>(ry_state.value_slots.current);
}

inline uint32_t ry_call_frame_count()
{
    return uint32_t(*ry_call_stack_top());
}

struct RyCallFrame {
    uintptr_t* top;

    // Pushes the call's frame: 0 with the error code set when the stack is full.
    [[gnu::always_inline]] int push(void* reference, void** p, uint32_t count)
    {
        uint32_t n = uint32_t(ry_param_count(count));
        top = ry_call_stack_top();
        uintptr_t* frame = top + n + 1;
        if (frame >= reinterpret_cast<uintptr_t*>(ry_state.value_slots.limit))
            return ry_fail(3);
        for (uint32_t i = 1; i < n; ++i)
            top[i] = reinterpret_cast<uintptr_t>(p[i]);
        top[n] = reinterpret_cast<uintptr_t>(reference);
        top[n + 1] = n;
        ry_state.value_slots.current = reinterpret_cast<char*>(frame);
        return 1;
    }

    // After the called block: a break, continue or return in it ends there.
    [[gnu::always_inline]] void pop()
    {
        ry_state.break_flag = ry_state.continue_flag = 0;
        ry_state.value_slots.current = reinterpret_cast<char*>(top);
    }
};

// Argument i of the innermost call, or null when there is none.
inline VALCELL* ry_call_argument(uint32_t i)
{
    uintptr_t* top = ry_call_stack_top();
    auto n = uint32_t(*top);
    if (n == 0 || i >= n - 1)
        return nullptr;
    return reinterpret_cast<VALCELL*>(top[-static_cast<ptrdiff_t>(n - i)]);
}
