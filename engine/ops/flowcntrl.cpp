// Segment _dynflowcntrl: blocks, loops, calls with parameters, handlers.
#include "ry/callframe.h"
#include "ry/loop.h"

namespace {

// Treats the opaque reference an operation receives as its result cell. case, par#, npars, ispar,
// isparvar and errorcode write through it directly.
VALCELL* result_of(void* reference)
{
    return static_cast<VALCELL*>(reference);
}

// --- parameter stack ---

VALCELL* call_result()
{
    // The slot just below the top of the call stack holds the result cell of the innermost call.
    // return and setret both skip the assignment when that slot is null.
    return reinterpret_cast<VALCELL*>(ry_call_stack_top()[-1]);
}

bool is_variable(const VALCELL* c)
{
    // A cell counts as a variable only when none of the const, result or array flags is set. par@
    // refuses to store into any other argument, and isparvar reports false for it.
    return !(c->flags & (RY_CELL_CONST | RY_CELL_RESULT | RY_CELL_ARRAY));
}

// Parameters a program left out with "..." that the operation cannot do without.
bool missing(void** p, int n)
{
    // Only the first n slots are scanned, and a null slot is one left out. So REQUIRE(2) with p =
    // {x, nullptr} fails, while later slots are left for the operation to test itself.
    for (int i = 0; i < n; ++i)
        if (!p[i])
            return true;
    return false;
}

// Expands to a bare if-return, so it only works where a parameter array named p is in scope. It
// fails with code 52 when any of the first n parameters is missing.
#define REQUIRE(n)                                                                                       \
    if (missing(p, n))                                                                                   \
    return ry_fail(52)

// --- operations ---

int op_if(void*, void** p, uint32_t count)
{
    REQUIRE(2);
    // Only the raw word is tested, so any non-zero value runs the first block. The second block is
    // optional and runs only when a third parameter was passed and not left out.
    if (ry_param(p, 0)->value.u)
        ry_exec_block(ry_param(p, 1));
    else if (ry_param_count(count) > 2 && p[2])
        ry_exec_block(ry_param(p, 2));
    return 1;
}

int op_loop(void*, void** p, uint32_t count)
{
    RyLoop loop;
    // A failed start returns 0 at once, without running the body.
    if (!loop.start(p, count))
        return 0;
    while (loop.another_pass()) {
        ry_exec_block(loop.body);
        // A value of 0 or below from after_pass leaves the loop and is returned raised by one. For
        // example, 0 becomes 1 and -1 becomes 0.
        if (int next = loop.after_pass(); next <= 0)
            return next + 1;
    }
    return 1;
}

int op_for(void*, void** p, uint32_t)
{
    REQUIRE(5);
    VALCELL* i = ry_param(p, 0);
    VALCELL* from = ry_param(p, 1);
    VALCELL* to = ry_param(p, 2);
    VALCELL* step = ry_param(p, 3);
    VALCELL* body = ry_param(p, 4);
    // The body runs before any bound is tested, so it runs at least once even when from already
    // lies past to.
    i->value.i = from->value.i;
    // The direction comes from the bounds, not from the step's sign. For example, from 1 to 10
    // counts upward, so a step of -1 takes i to 0, which is below from, and fails with 73.
    bool ascending = from->value.i <= to->value.i;
    for (;;) {
        ry_exec_block(body);
        // The end test comes after every pass and before i is stepped, so a loop ended this way
        // leaves i at the value the body last saw.
        if (ry_loop_ends())
            break;
        // The step is added on unsigned words, so it wraps instead of overflowing, and a wrap
        // shows as i landing beyond from. For example, from 0 to 2147483647 with step 1 takes i
        // from 2147483647 to -2147483648; that is not above to but is below from, so the loop
        // fails with 73.
        i->value.u += step->value.u;
        if (ascending) {
            if (i->value.i > to->value.i)
                break;
            if (i->value.i < from->value.i)
                return ry_fail(73);
        } else {
            if (i->value.i < to->value.i)
                break;
            if (i->value.i > from->value.i)
                return ry_fail(73);
        }
    }
    return 1;
}

int op_continue(void*, void**, uint32_t)
{
    // Only the shared flag is set here. op_switch below is one reader that consumes it.
    ry_state.continue_flag = 1;
    return 1;
}

int op_continueif(void*, void** p, uint32_t)
{
    REQUIRE(1);
    // The flag is written in both cases, so a false condition clears a continue set earlier.
    ry_state.continue_flag = ry_param(p, 0)->value.u ? 1 : 0;
    return 1;
}

int op_break(void*, void**, uint32_t)
{
    ry_state.break_flag = 1;
    return 1;
}

int op_breakif(void*, void** p, uint32_t)
{
    REQUIRE(1);
    // As with continueif, a false condition clears a break flag set earlier.
    ry_state.break_flag = ry_param(p, 0)->value.u ? 1 : 0;
    return 1;
}

int op_switch(void*, void** p, uint32_t count)
{
    REQUIRE(1);
    // The selector k picks block k + 1, so k = 0 runs the first block after the selector.
    uint32_t k = ry_param(p, 0)->value.u;
    uint32_t blocks = uint32_t(ry_param_count(count) - 1);
    // A selector at or past the number of blocks runs nothing. For example, with three blocks, k =
    // 3 does nothing.
    if (k >= blocks)
        return 1;
    if (p[k + 1])
        ry_exec_block(ry_param(p, int(k + 1)));
    // A negative break flag, which return sets, is left for outer levels. A positive one is
    // lowered by one, so a break inside a switch leaves only the switch.
    if (ry_state.break_flag < 0)
        return 1;
    if (ry_state.break_flag > 0) {
        --ry_state.break_flag;
        return 1;
    }
    // A pending continue is consumed the same way, one level at a time.
    if (ry_state.continue_flag > 0)
        --ry_state.continue_flag;
    return 1;
}

int op_case(void* reference, void** p, uint32_t count)
{
    REQUIRE(1);
    VALCELL* x = ry_param(p, 0);
    // Every candidate is compared through x's compare slot with the mode argument 2, the same mode
    // logserv uses.
    if (!x->type || !x->type->compare)
        return ry_fail(32);
    uint32_t n = uint32_t(ry_param_count(count) - 1);
    uint32_t index = 0;
    // The result is the 0-based index of the first matching candidate after x, or n when none
    // matches. For example, case(5, 3, 5, 5) gives 1, and case(5, 1) also gives 1, because n is 1.
    // Fed to a switch with one block per candidate, a miss selects no block.
    for (; index < n; ++index)
        if (p[index + 1] && x->type->compare(x, ry_param(p, int(index + 1)), 2) == 0)
            break;
    result_of(reference)->value.u = index;
    return 1;
}

int op_exec(void*, void** p, uint32_t count)
{
    // Every given block runs in order, with no condition, and left-out slots are skipped.
    for (int i = 0; i < ry_param_count(count); ++i)
        if (p[i])
            ry_exec_block(ry_param(p, i));
    return 1;
}

int op_call(void* reference, void** p, uint32_t count)
{
    VALCELL* block = ry_param(p, 0);
    if (!block)
        return ry_fail(52);
    RyCallFrame frame;
    // push receives the result reference together with the arguments. If push fails, the operation
    // returns 0 without running the block.
    if (!frame.push(reference, p, count))
        return 0;
    ry_exec_block(block);
    // The frame is popped only after the block has run, so parameter operations run by the block
    // read this call's arguments.
    frame.pop();
    return 1;
}

int op_par_value(void* reference, void** p, uint32_t count)
{
    VALCELL* index = ry_param(p, 0);
    if (!index)
        return ry_fail(52);
    VALCELL* arg = ry_call_argument(index->value.u);
    // The call's own argument wins. The optional second parameter serves as a default only when
    // that argument is absent, and without either the operation fails with 4.
    if (arg)
        return ry_assign_value(arg, result_of(reference));
    if (ry_param_count(count) > 1 && p[1])
        return ry_assign_value(ry_param(p, 1), result_of(reference));
    return ry_fail(4);
}

int op_par_store(void*, void** p, uint32_t)
{
    REQUIRE(2);
    VALCELL* arg = ry_call_argument(ry_param(p, 0)->value.u);
    if (!arg)
        return ry_fail(4);
    if (!is_variable(arg))
        return ry_fail(14);
    return ry_assign_value(ry_param(p, 1), arg);
}

int op_npars(void* reference, void**, uint32_t)
{
    uint32_t n = ry_call_frame_count();
    // One less than the frame count is reported, and 0 stays 0, so the answer cannot wrap below
    // zero.
    result_of(reference)->value.u = n ? n - 1 : 0;
    return 1;
}

int op_ispar(void* reference, void** p, uint32_t)
{
    REQUIRE(1);
    result_of(reference)->value.u = ry_call_argument(ry_param(p, 0)->value.u) != nullptr;
    return 1;
}

int op_isparvar(void* reference, void** p, uint32_t)
{
    REQUIRE(1);
    VALCELL* arg = ry_call_argument(ry_param(p, 0)->value.u);
    result_of(reference)->value.u = arg && is_variable(arg);
    return 1;
}

int op_return(void*, void** p, uint32_t count)
{
    // Outside any call, return fails with 30. A value is assigned only when one is given and the
    // call has a result slot; otherwise only the flag is set.
    if (ry_call_frame_count() == 0)
        return ry_fail(30);
    VALCELL* result = call_result();
    if (ry_param_count(count) > 0 && p[0] && result && !ry_assign_value(ry_param(p, 0), result))
        return 0;
    // The break flag is set to -1 to mark a return, which op_switch passes on unchanged instead of
    // consuming.
    ry_state.break_flag = -1;
    return 1;
}

int op_setret(void*, void** p, uint32_t)
{
    REQUIRE(1);
    if (ry_call_frame_count() == 0)
        return ry_fail(30);
    VALCELL* result = call_result();
    // Unlike return, setret changes no flag. A missing result slot is not an error.
    if (!result)
        return 1;
    return ry_assign_value(ry_param(p, 0), result);
}

int op_code(void*, void** p, uint32_t)
{
    REQUIRE(2);
    VALCELL* source = ry_param(p, 1);
    if (!(source->flags & RY_CELL_BLOCK))
        return ry_fail(32);
    // Only the code pointer is copied; the target's type and flags stay as they were.
    ry_param(p, 0)->value.code = source->value.code;
    return 1;
}

int op_stop(void*, void**, uint32_t)
{
    // Inside the stop handler, where the stop being handled is asked for
    // again from outside, the program's own stop ends the run at once.
    if (ry_state.stopping == RY_STOPPING_STOP)
        return ry_fail(38);
    ry_stop_ask(ry_state.stop_flag);
    return 1;
}

void run_onstop()
{
    // The handler slot is cleared before the block runs, so an onstop block has to register again
    // to be run a second time.
    ry_state.onstop_handler = nullptr;
    ry_exec_block(ry_state.onstop_block);
}

void run_onerror(int code)
{
    ry_state.onerror_handler = nullptr;
    // handled_error is recorded before the block runs, so errorcode inside the block reports the
    // error being handled.
    ry_state.handled_error = code;
    ry_exec_block(ry_state.onerror_block);
}

int op_onstop(void*, void** p, uint32_t)
{
    REQUIRE(1);
    // Only the cell pointer is stored, so the block cell must outlive the registration.
    ry_state.onstop_block = ry_param(p, 0);
    ry_state.onstop_handler = run_onstop;
    return 1;
}

int op_onerror(void*, void** p, uint32_t)
{
    REQUIRE(1);
    ry_state.onerror_block = ry_param(p, 0);
    ry_state.onerror_handler = run_onerror;
    return 1;
}

int op_errorcode(void* reference, void**, uint32_t)
{
    // inside a handler the code being handled: creating a text there clears the error slot
    result_of(reference)->value.u = uint32_t(ry_state.handled_error ? ry_state.handled_error : ry_state.error_code);
    return 1;
}

// VAR_PAR differs from TYPE_PAR only in the 0x01 flag. It is used for the parameters the
// operations here write into: the for counter and code's target.
#define TYPE_PAR(t) {{t}, 0, 0, nullptr, nullptr}
#define VAR_PAR(t) {{t}, 0x01, 0, nullptr, nullptr}
#define ANY_PAR {{nullptr}, 0, 0, nullptr, nullptr}

RyTypeRef counter_types[] = {{"int"}, {"uint"}, {"float"}};

PARDESC if_pars[] = {TYPE_PAR("bool"), TYPE_PAR("block"), TYPE_PAR("block")};
PARDESC loop_pars[] = {TYPE_PAR("block"), TYPE_PAR("uint"), {{.list = counter_types}, 0x61, 0, nullptr, nullptr},
                       ANY_PAR, ANY_PAR};
PARDESC for_pars[] = {VAR_PAR("int"), TYPE_PAR("int"), TYPE_PAR("int"), TYPE_PAR("int"), TYPE_PAR("block")};
PARDESC bool_par[] = {TYPE_PAR("bool")};
PARDESC switch_pars[] = {TYPE_PAR("uint"), TYPE_PAR("block")};
PARDESC any_pars[] = {ANY_PAR, ANY_PAR};
PARDESC block_par[] = {TYPE_PAR("block")};
PARDESC call_pars[] = {TYPE_PAR("block"), ANY_PAR};
PARDESC index_any_pars[] = {TYPE_PAR("uint"), ANY_PAR};
PARDESC uint_par[] = {TYPE_PAR("uint")};
PARDESC code_pars[] = {VAR_PAR("block"), TYPE_PAR("block")};

// The two numbers after the result type match the parameter counts the operations use. For
// example, if takes 2 and optionally 3, and par# takes 1 and optionally 2. A 0 in the second place
// appears on operations with a fixed count.
FUNCDESC entries[] = {
    {"if", op_if, {nullptr}, 2, 3, if_pars, 0x08, {}, nullptr, nullptr},
    {"loop", op_loop, {nullptr}, 1, 5, loop_pars, 0x08, {}, nullptr, nullptr},
    {"for", op_for, {nullptr}, 5, 0, for_pars, 0x00, {}, nullptr, nullptr},
    {"continue", op_continue, {nullptr}, 0, 0, nullptr, 0x00, {}, nullptr, nullptr},
    {"continueif", op_continueif, {nullptr}, 1, 0, bool_par, 0x00, {}, nullptr, nullptr},
    {"break", op_break, {nullptr}, 0, 0, nullptr, 0x00, {}, nullptr, nullptr},
    {"breakif", op_breakif, {nullptr}, 1, 0, bool_par, 0x00, {}, nullptr, nullptr},
    {"switch", op_switch, {nullptr}, 2, 0, switch_pars, 0x18, {}, nullptr, nullptr},
    {"case", op_case, {"uint"}, 2, 32, any_pars, 0x16, {}, nullptr, nullptr},
    {"exec", op_exec, {nullptr}, 1, 0, block_par, 0x18, {}, nullptr, nullptr},
    {"call", op_call, {nullptr}, 1, 32, call_pars, 0x82, {}, nullptr, nullptr},
    {"par#", op_par_value, {nullptr}, 1, 2, index_any_pars, 0x42, {}, nullptr, nullptr},
    {"par@", op_par_store, {nullptr}, 2, 0, index_any_pars, 0x00, {}, nullptr, nullptr},
    {"npars", op_npars, {"uint"}, 0, 0, nullptr, 0x02, {}, nullptr, nullptr},
    {"ispar", op_ispar, {"bool"}, 1, 0, uint_par, 0x02, {}, nullptr, nullptr},
    {"isparvar", op_isparvar, {"bool"}, 1, 0, uint_par, 0x02, {}, nullptr, nullptr},
    {"return", op_return, {nullptr}, 0, 1, nullptr, 0x18, {}, nullptr, nullptr},
    {"setret", op_setret, {nullptr}, 1, 0, any_pars, 0x10, {}, nullptr, nullptr},
    {"code", op_code, {nullptr}, 2, 0, code_pars, 0x00, {}, nullptr, nullptr},
    {"stop", op_stop, {nullptr}, 0, 0, nullptr, 0x00, {}, nullptr, nullptr},
    {"onerror", op_onerror, {nullptr}, 1, 0, block_par, 0x00, {}, nullptr, nullptr},
    {"errorcode", op_errorcode, {"uint"}, 0, 0, nullptr, 0x02, {}, nullptr, nullptr},
    {"onstop", op_onstop, {nullptr}, 1, 0, block_par, 0x00, {}, nullptr, nullptr},
};

} // namespace

RY_SEGMENT_GETTER(ry_get_dynflowcntrl, "_dynflowcntrl", entries)
