// The counted loop, shared by the loop operation and the executor that runs
// loop bodies in line.
#pragma once

#include "ry/ops.h"

// After a loop body: true when the loop ends.
inline bool ry_loop_ends()
{
    if (!(ry_state.break_flag | ry_state.continue_flag))  // the usual case: one test
        return false;
    if (ry_state.break_flag < 0)
        return true;
    if (ry_state.break_flag > 0) {
        --ry_state.break_flag;
        return true;
    }
    if (ry_state.continue_flag > 0) {
        --ry_state.continue_flag;
        return ry_state.continue_flag > 0;
    }
    return false;
}

inline int ry_add_step(VALCELL* counter, VALCELL* step)
{
    TYPDESC* t = counter->type;
    if (t == ry_type(RY_T_FLOAT))
        counter->value.f += step->value.f;
    else if (t == ry_type(RY_T_INT) || t == ry_type(RY_T_UINT))
        counter->value.u += step->value.u;
    else
        return ry_fail(32);
    return 1;
}

// loop {body} count counter start step: the body run count times (without
// a count until a break), the counter set from start (else 0) and moved by
// step (else 1) after each pass. A cell's type never changes while a
// program runs: how the counter moves is settled when the loop starts.
struct RyLoop {
    enum Move : uint8_t { NONE, WHOLE, FLOAT, CONVERTED };
    VALCELL* body;
    VALCELL* counter;
    VALCELL* step;       // the step, or one of the counter's type
    uint64_t remaining;  // passes left; a loop without a count never runs out
    Move move;
    VALCELL one;

    // 0 with the error code set when the loop cannot start.
    [[gnu::always_inline]] int start(void** p, uint32_t count)
    {
        if (!p[0])
            return ry_fail(52);
        int n = ry_param_count(count);
        body = ry_param(p, 0);
        remaining = n > 1 && p[1] ? ry_param(p, 1)->value.u : UINT64_MAX;
        counter = n > 2 ? ry_param(p, 2) : nullptr;
        VALCELL* from = n > 3 ? ry_param(p, 3) : nullptr;
        step = n > 4 ? ry_param(p, 4) : nullptr;
        move = NONE;
        if (!counter)
            return 1;
        TYPDESC* t = counter->type;
        if (t != ry_type(RY_T_FLOAT) && t != ry_type(RY_T_INT) && t != ry_type(RY_T_UINT))
            return ry_fail(32);
        if (from) {
            if (!ry_assign_value(from, counter))
                return 0;
        } else {
            counter->value.f = 0.0;
        }
        if (step && step->type != t) {
            move = CONVERTED;
        } else {
            move = t == ry_type(RY_T_FLOAT) ? FLOAT : WHOLE;
            if (!step) {
                one.type = t;
                if (move == FLOAT)
                    one.value.f = 1.0;
                else
                    one.value.u = 1;
                step = &one;
            }
        }
        return 1;
    }

    // True when another pass is due.
    [[gnu::always_inline]] bool another_pass()
    {
        if (remaining == 0)
            return false;
        --remaining;
        return true;
    }

    // The counter moved after a pass: 0 on an error (its code set).
    [[gnu::always_inline]] int advance()
    {
        // a step of the counter's own type without copying the counter
        // cell: a wide read of the 4 bytes just written stalls on every pass
        if (move == WHOLE) {
            counter->value.u += step->value.u;
        } else if (move == FLOAT) {
            counter->value.f += step->value.f;
        } else if (move == CONVERTED) {
            VALCELL increment = *counter;
            if (!ry_assign_value(step, &increment))
                return 0;
            if (!ry_add_step(counter, &increment))
                return 0;
        }
        return 1;
    }

    // After a pass: 1 when the loop goes on, -1 when it ends, 0 on an error
    // (its code set).
    [[gnu::always_inline]] int after_pass()
    {
        if (!advance())
            return 0;
        return ry_loop_ends() ? -1 : 1;
    }
};
