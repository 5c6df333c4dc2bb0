// Block executors, the run entry, run-time errors and the internal operations.
#include <cstring>
#include <pthread.h>

#include "declare.h"
#include "plan.h"
#include "quicksteps.h"
#include "ry/engine.h"
#include "ry/loop.h"

namespace {

// Room left below the guard: for a handler's blocks and for unwinding.
constexpr uintptr_t GUARD_BYTES = 512u << 10;
constexpr uintptr_t RESERVE_BYTES = 128u << 10;
// When the thread's stack cannot be asked for, assume no more than this below the run entry.
constexpr uintptr_t ASSUMED_STACK_BYTES = 1u << 20;

// The lowest address of this thread's stack, or 0 when it cannot be told.
uintptr_t stack_bottom()
{
    thread_local uintptr_t bottom = [] {
        pthread_attr_t attributes;
        if (pthread_getattr_np(pthread_self(), &attributes) != 0)
            return uintptr_t(0);
        void* address = nullptr;
        size_t size = 0;
        int failed = pthread_attr_getstack(&attributes, &address, &size);
        pthread_attr_destroy(&attributes);
        return failed ? uintptr_t(0) : reinterpret_cast<uintptr_t>(address);
    }();
    return bottom;
}

// Sizes the nesting guard from the stack of the thread the run is on.
void set_stack_guard()
{
    auto here = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
    uintptr_t bottom = stack_bottom();
    if (!bottom || bottom >= here || here - bottom <= GUARD_BYTES)
        bottom = here > ASSUMED_STACK_BYTES ? here - ASSUMED_STACK_BYTES : 0;
    ry_state.stack_limit = bottom + GUARD_BYTES;
    ry_state.stack_reserve = bottom + RESERVE_BYTES;
}

[[gnu::noinline, gnu::cold]] void stack_exhausted(uintptr_t here)
{
    // the handler of the error (or stop) being processed may use the reserve
    if (!ry_state.stopping || here < ry_state.stack_reserve)
        ry_raise_error(53);
}

// The stack pointer as it stands; unlike the frame address it does not make
// the executor keep a frame pointer, a register its loop can use.
[[gnu::always_inline]] inline uintptr_t stack_position()
{
#if defined(__x86_64__)
    uintptr_t sp;
    asm("mov %%rsp, %0" : "=r"(sp));
    return sp;
#else
    return reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
#endif
}

[[gnu::always_inline]] inline void check_stack()
{
    uintptr_t here = stack_position();
    if (here < ry_state.stack_limit) [[unlikely]]
        stack_exhausted(here);
}

[[gnu::noinline]] void run_interrupts()
{
    if (ry_state.in_handler || ry_state.stopping)
        return;
    if (ry_state.interrupt_callback)
        ry_state.interrupt_callback(0);
    if (ry_state.pending_block.load(std::memory_order_acquire)) {
        ry_state.in_handler = 1;
        try {
            ry_run_pending_block();
        } catch (...) {
            ry_state.in_handler = 0;
            if (ry_state.interrupt_callback)
                ry_state.interrupt_callback(2);
            throw;
        }
        ry_state.in_handler = 0;
        if (ry_state.interrupt_callback)
            ry_state.interrupt_callback(2);
    }
}

inline void between_operations()
{
    // the usual case: nothing installed, nothing posted (one test for both)
    auto installed = reinterpret_cast<uintptr_t>(ry_state.interrupt_callback);
    auto posted = reinterpret_cast<uintptr_t>(ry_state.pending_block.load(std::memory_order_acquire));
    if (installed | posted) [[unlikely]]
        run_interrupts();
}


// A cell of another type never runs as code, whatever its value word holds.
[[noreturn, gnu::noinline, gnu::cold]] void not_a_block()
{
    ry_state.error_location = nullptr;
    ry_raise_error(32);
}

// While the stop handler runs, the stop word reads RY_STOP_HELD and every
// operation comes here: the stop being handled, asked for again (a shutdown
// asks several times), leaves the handler alone; a new stop ends it.
void process_stop()
{
    if (ry_state.stopping == RY_STOPPING_STOP) {
        if (ry_state.stop_flag.load() != RY_STOP_NOW)
            return;
        ry_state.stop_flag.store(0);
        ry_raise_error(38);
    }
    ry_state.stopping = RY_STOPPING_STOP;
    if (!ry_state.onstop_handler) {
        ry_state.stop_flag.store(0);
        ry_raise_error(38);
    }
    // A new stop asked for before the handler began is the one it handles.
    ry_state.stop_flag.store(RY_STOP_HELD);
    struct Released {
        ~Released()
        {
            int held = RY_STOP_HELD;
            ry_state.stop_flag.compare_exchange_strong(held, 0);
        }
    } released;
    ry_state.onstop_handler();
    ry_raise_error(38);
}

// Operations counted in a register while a block runs, added to the run's
// count when the block is left, by its end, an early exit or an error.
struct OperationCount {
    uint64_t n = 0;
    ~OperationCount() { ry_state.operation_count += n; }
};

[[noreturn, gnu::noinline, gnu::cold]] void operation_failed(const OPERHEADER* record)
{
    ry_state.error_location = record->location;
    ry_raise_error(ry_state.error_code);
}

// After a break or continue: the block's finaliser, unless it has none.
[[gnu::noinline]] void leave_early(const uintptr_t* head)
{
    if (!*head)
        return;
    auto* fin = reinterpret_cast<OPERHEADER*>(reinterpret_cast<RyWord*>(*head) - 1);
    if (fin->function && !fin->function(fin->reference, ry_record_parameters(fin), uint32_t(fin->count))) {
        ry_state.error_location = nullptr;
        ry_raise_error(ry_state.error_code);
    }
}

// A held built-in that is created and no array is freed as its destroy slot
// would; anything else through ry_delete_variable.
inline int delete_cell(VALCELL* cell)
{
    if (ry_is_held_builtin(cell->type) && !(cell->flags & (RY_CELL_FREE | RY_CELL_ARRAY))) {
        cell->flags |= RY_CELL_FREE;
        return 1;
    }
    return ry_delete_variable(cell);
}

// From the given temporary on (then the named variables), printing what the
// verbose trace asks for.
template <bool Verbose>
[[gnu::noinline]] int delete_from(VALCELL* cell, VALCELL* end, void** variables, uint32_t n)
{
    for (; cell < end; ++cell) {
        if (Verbose)
            ry_print("--deleting temporary variable");
        if (!delete_cell(cell))
            return 0;
    }
    for (uint32_t i = 0; i < n; ++i) {
        if (Verbose)
            ry_print("--deleting named variable");
        if (!delete_cell(static_cast<VALCELL*>(variables[i])))
            return 0;
    }
    return 1;
}

[[gnu::noinline]] int create_from(VALCELL* cell, VALCELL* end)
{
    for (; cell < end; ++cell) {
        if (!(cell->flags & RY_CELL_FREE) || !cell->type)
            continue;
        if (ry_is_held_builtin(cell->type)) {  // what their create slot does
            cell->value.f = 0;
        } else {
            VALCELL* c = cell;
            if (!cell->type->create(nullptr, &c, 1))
                return 0;
        }
        cell->flags &= uint8_t(~(RY_CELL_FREE | RY_CELL_ARRAY));
    }
    return 1;
}

[[gnu::noinline]] int create_traced(VALCELL* cell, VALCELL* end)
{
    ry_print("\n---initializing temporary variables group\n");
    return create_from(cell, end);
}

// Both run once per block entry: the loops handle held built-ins in place
// and hand anything else to the out-of-line helpers above. The executor
// calls them directly for the records that open and close a block. With
// Held, the block's plan found every temporary a held built-in and no array,
// which a temporary stays while a program runs, and they are not looked at
// again.
template <bool Held>
[[gnu::always_inline]] inline int create_temporaries(void* reference, uint32_t count)
{
    auto* cell = static_cast<VALCELL*>(reference);
    VALCELL* end = cell + (count >> 16);
    if (ry_state.trace_verbose) [[unlikely]]
        return create_traced(cell, end);
    for (; cell < end; ++cell) {
        if (!(cell->flags & RY_CELL_FREE))
            continue;
        if (!Held && !quick::is_held(cell->type))  // a cell without a type is passed over there
            return create_from(cell, end);
        cell->value.f = 0;
        cell->flags &= uint8_t(~(RY_CELL_FREE | RY_CELL_ARRAY));
    }
    return 1;
}

// A held built-in that is not an array is marked free, also when it is free
// already (a recursion's inner call deleted the same cells). With
// VariablesHeld, the named variables have been found so too.
template <bool Held, bool VariablesHeld = false>
[[gnu::always_inline]] inline int delete_temporaries(void* reference, void** parameters, uint32_t count)
{
    auto* cell = static_cast<VALCELL*>(reference);
    VALCELL* end = cell + (count >> 16);
    uint32_t n = count & RY_COUNT_MASK;
    if (ry_state.trace_verbose) [[unlikely]]
        return delete_from<true>(cell, end, parameters, n);
    for (; cell < end; ++cell) {
        if (!Held && !quick::is_held_cell(cell))
            return delete_from<false>(cell, end, parameters, n);
        cell->flags |= RY_CELL_FREE;
    }
    for (uint32_t i = 0; i < n; ++i) {
        auto* variable = static_cast<VALCELL*>(parameters[i]);
        if (!VariablesHeld && !quick::is_held_cell(variable))
            return delete_from<false>(end, end, parameters + i, n - i);
        variable->flags |= RY_CELL_FREE;
    }
    return 1;
}

// After the block's named variables have been declared once: all of them
// held built-ins and no array, which they stay while the program runs.
bool variables_held(void** parameters, uint32_t count)
{
    for (uint32_t i = 0; i < (count & RY_COUNT_MASK); ++i)
        if (!quick::is_held_cell(static_cast<const VALCELL*>(parameters[i])))
            return false;
    return true;
}

// The same for a block with a single temporary, a held built-in (and,
// deleting, no named variable): most blocks with a temporary have one.
[[gnu::always_inline]] inline int create_one(void* reference)
{
    auto* cell = static_cast<VALCELL*>(reference);
    if (ry_state.trace_verbose) [[unlikely]]
        return create_traced(cell, cell + 1);
    if (!(cell->flags & RY_CELL_FREE))
        return 1;
    cell->value.f = 0;
    cell->flags &= uint8_t(~(RY_CELL_FREE | RY_CELL_ARRAY));
    return 1;
}

[[gnu::always_inline]] inline int delete_one(void* reference, void** parameters)
{
    auto* cell = static_cast<VALCELL*>(reference);
    if (ry_state.trace_verbose) [[unlikely]]
        return delete_from<true>(cell, cell + 1, parameters, 0);
    cell->flags |= RY_CELL_FREE;
    return 1;
}

// A block's head word as it is entered, or null for a block variable whose
// declaration has not run yet (it holds no code); inlined so that the stack
// guard sees the executor's own frame.
[[gnu::always_inline]] inline uintptr_t* entered_code(VALCELL* block)
{
    check_stack();
    uintptr_t* head = block->value.code;
    if (head && block->type != ry_type(RY_T_BLOCK)) [[unlikely]]
        not_a_block();
    return head;
}

// After each operation: false when a break or continue leaves the block
// (its finaliser has run then); a stop is processed here.
[[gnu::always_inline]] inline bool block_goes_on(const uintptr_t* head)
{
    // one test for the usual case: no break, no continue, no stop
    if (unsigned(ry_state.break_flag | ry_state.continue_flag | ry_state.stop_flag.load(std::memory_order_relaxed)))
        [[unlikely]] {
        if (ry_state.break_flag || ry_state.continue_flag) {
            leave_early(head);
            return false;
        }
        process_stop();
    }
    return true;
}

// The debugger's hook before an operation (never before the internal
// conversion and temporaries records); a stop asked for meanwhile is
// processed before the operation runs.
// For a step whose operation the plan knows is none of those.
[[gnu::noinline]] void hook_known(OPERHEADER* record)
{
    ry_state.operation_hook(record);
    if (ry_state.stop_flag.load())
        process_stop();
}

[[gnu::noinline]] void hook_operation(OPERHEADER* record)
{
    RyOperation function = record->function;
    if (!function || function == ry_convert || function == ry_init_temporaries || function == ry_delete_temporaries)
        return;
    hook_known(record);
}

// The executor this run's blocks go through, when it is this one.
template <bool Hooked>
bool is_own_executor()
{
    return ry_state.block_executor == (Hooked ? ry_run_block : ry_run_block_plain);
}

// Loops whose bodies run in line, in the frame of the block holding the
// loop, innermost last. A run that ends by an error leaves its entries
// behind: the next run starts from none.
struct InlineLoop {
    RyLoop loop;
    uintptr_t* body_head;  // the body's code and plan as last entered
    const RyStep* body_steps;
};
constexpr uint32_t INLINE_LOOPS = 64;
InlineLoop inline_loops[INLINE_LOOPS];
uint32_t inline_depth = 0;
// The body code of a loop not yet entered: no block's.
uintptr_t* const NO_BODY = reinterpret_cast<uintptr_t*>(alignof(uintptr_t) - 1);

// Blocks a step entered in the executor's own loop, without recursing:
// loop bodies run in line, blocks called and blocks an if chose. Each frame
// says where the enclosing block goes on when the inner one ends. A
// run_plan call owns the frames above the depth it started at; the rest of
// a run that goes deeper nests through native recursion again, under the
// stack guard; each frame keeps where the enclosing block itself goes on
// when it ends, so that the innermost one is held in a register. A run that ends by an error leaves its frames behind: the
// next run starts from none.
struct BlockFrame {
    const void* outer_resume;  // where the enclosing block's own end goes on
    uintptr_t* head;      // the enclosing block
    const RyStep* step;   // its step that entered the inner block
    uintptr_t* call_top;  // a call's: the parameter stack's top under its frame
};
constexpr uint32_t BLOCK_FRAMES = 1u << 16;
BlockFrame block_frames[BLOCK_FRAMES];
uint32_t frame_depth = 0;

template <bool Hooked>
void run_plan(uintptr_t* head, const RyStep* step);

// Interrupts and a stop are looked at on entering a block, so that also a
// block of steps that are all done in place, or of none, takes them on
// every run: an endless loop around it stays stoppable.
[[gnu::always_inline]] inline uintptr_t* entered_block(VALCELL* block)
{
    uintptr_t* head = entered_code(block);
    between_operations();
    if (ry_state.stop_flag.load(std::memory_order_relaxed)) [[unlikely]]
        process_stop();
    return head;
}

template <bool Hooked>
void execute_fast(VALCELL* block)
{
    if (uintptr_t* head = entered_block(block))
        run_plan<Hooked>(head, ry_block_plan(head));
}

// A block run by a step: straight through this executor when the run's
// blocks go through it, else through the one they go through.
template <bool Hooked>
[[gnu::always_inline]] inline void run_block(VALCELL* block)
{
    if (is_own_executor<Hooked>()) [[likely]]
        execute_fast<Hooked>(block);
    else
        ry_state.block_executor(block);
}

// The executor of ordinary runs (and, Hooked, of the debugger's), walking a
// block's plan: the operations it knows are done in place for their usual
// case, every other one is called. After a step that may run code it looks
// for a break, a continue or a stop; the operations done in place set none
// of them, and the block's end looks once more. The records creating and
// deleting temporaries, conversions and array elements are never hooked.
// Threaded: every step ends in its own jump to the next one, so each jump is
// predicted from the step it follows.
template <bool Hooked>
void run_plan(uintptr_t* head, const RyStep* step)
{
    static const void* const targets[] = {
        &&op_call, &&op_nothing, &&op_create, &&op_create_held, &&op_create_none, &&op_create_one, &&op_delete,
        &&op_delete_held, &&op_delete_all, &&op_delete_one,
        &&op_convert, &&op_element, &&op_element_set, &&op_add, &&op_sub, &&op_mul, &&op_rem, &&op_add_to, &&op_sub_from,
        &&op_inc, &&op_dec, &&op_less, &&op_less_equal, &&op_greater, &&op_greater_equal, &&op_equal,
        &&op_unequal, &&op_not, &&op_assign, &&op_if, &&op_loop, &&op_call_block, &&op_parameter, &&op_declare,
        &&op_add_word, &&op_sub_word, &&op_mul_word, &&op_rem_int, &&op_rem_uint, &&op_add_to_word,
        &&op_sub_from_word, &&op_inc_word, &&op_dec_word, &&op_less_int, &&op_less_equal_int, &&op_greater_int,
        &&op_greater_equal_int, &&op_less_uint, &&op_less_equal_uint, &&op_greater_uint, &&op_greater_equal_uint,
        &&op_equal_word, &&op_unequal_word, &&op_assign_word, &&op_assign_float, &&op_element_set_word, &&op_element_set_float, &&op_end, &&op_return};
    static_assert(sizeof(targets) / sizeof(targets[0]) == RY_STEP_RETURN + 1);
    OperationCount counted;
    const void* resume = &&leave;  // where the innermost block goes on when it ends
    OPERHEADER* record;
    int loop_goes_on;  // what the innermost loop run in line does after a pass
    InlineLoop* loop = nullptr;  // the innermost loop run in line
    goto enter;

    // before every operation: interrupts, and the debugger's hook
#define RY_STEP(label)                                                                                   \
    label:                                                                                               \
    between_operations();                                                                                \
    RY_HOOK(hook_known)
// the same for the steps that cannot post or run code: interrupts wait for
// the next step that can, the next loop pass or the next block
#define RY_QUIET_STEP(label)                                                                             \
    label:                                                                                               \
    RY_HOOK(hook_known)
// the records creating and deleting temporaries, conversions and array
// elements: never hooked
#define RY_INTERNAL_STEP(label) label:
#define RY_HOOK(hook)                                                                                    \
    if constexpr (Hooked) {                                                                              \
        if (ry_state.operation_hook) [[unlikely]]                                                        \
            hook(record);                                                                                \
    }
#define RY_NEXT()                                                                                        \
    do {                                                                                                 \
        record = (++step)->record;                                                                       \
        goto *targets[step->kind];                                                                       \
    } while (0)
// after an operation that may break, continue or run code that stops
#define RY_CHECKED_NEXT()                                                                                \
    do {                                                                                                 \
        if (!block_goes_on(head)) [[unlikely]]                                                           \
            goto left_block;                                                                             \
        RY_NEXT();                                                                                       \
    } while (0)
// an operation done in place, else called
#define RY_QUICK(label, done)                                                                            \
    RY_QUIET_STEP(label)                                                                                 \
    if (!(done)) [[unlikely]]                                                                            \
        goto op_call_now;                                                                                \
    ++counted.n;                                                                                         \
    RY_NEXT();
// the same where the plan may find the cells' types later
#define RY_UNSETTLED(label, done)                                                                        \
    RY_QUIET_STEP(label)                                                                                 \
    if (!(done)) [[unlikely]]                                                                            \
        goto op_call_now;                                                                                \
    if (step->unsettled) [[unlikely]]                                                                    \
        ry_settle_step(const_cast<RyStep*>(step));                                                       \
    ++counted.n;                                                                                         \
    RY_NEXT();

    RY_INTERNAL_STEP(op_create)
    ++counted.n;
    if (!create_temporaries<false>(record->reference, uint32_t(record->count))) [[unlikely]]
        operation_failed(record);
    RY_NEXT();
    RY_INTERNAL_STEP(op_create_held)
    ++counted.n;
    if (!create_temporaries<true>(record->reference, uint32_t(record->count))) [[unlikely]]
        operation_failed(record);
    RY_NEXT();
// a block entered: most open with a record creating no temporaries, done
// here without a jump of its own
enter:
    record = step->record;
    if (step->kind != RY_STEP_CREATE_NONE)
        goto *targets[step->kind];
    RY_INTERNAL_STEP(op_create_none)
    ++counted.n;
    if (ry_state.trace_verbose) [[unlikely]]
        create_traced(nullptr, nullptr);
    RY_NEXT();
    RY_INTERNAL_STEP(op_create_one)
    ++counted.n;
    if (!create_one(record->reference)) [[unlikely]]
        operation_failed(record);
    RY_NEXT();
    RY_INTERNAL_STEP(op_delete)
    ++counted.n;
    if (!delete_temporaries<false>(record->reference, ry_record_parameters(record), uint32_t(record->count)))
        [[unlikely]]
        operation_failed(record);
    goto op_end;  // deleting is always the block's last step
    RY_INTERNAL_STEP(op_delete_held)
    ++counted.n;
    if (!delete_temporaries<true>(record->reference, ry_record_parameters(record), uint32_t(record->count)))
        [[unlikely]]
        operation_failed(record);
    if (variables_held(ry_record_parameters(record), uint32_t(record->count)))
        const_cast<RyStep*>(step)->kind = RY_STEP_DELETE_ALL;  // settled for the rest of the run
    goto op_end;
    RY_INTERNAL_STEP(op_delete_all)
    ++counted.n;
    if (!delete_temporaries<true, true>(record->reference, ry_record_parameters(record), uint32_t(record->count)))
        [[unlikely]]
        operation_failed(record);
    goto op_end;
    RY_INTERNAL_STEP(op_delete_one)
    ++counted.n;
    if (!delete_one(record->reference, ry_record_parameters(record))) [[unlikely]]
        operation_failed(record);
    goto op_end;
op_nothing:  // no operation: nothing to hook
    between_operations();
    RY_CHECKED_NEXT();
    RY_INTERNAL_STEP(op_convert)
    ++counted.n;
    if (!quick::conversion(record)) [[unlikely]]
        operation_failed(record);
    RY_NEXT();
    RY_INTERNAL_STEP(op_element)
    ++counted.n;
    if (!quick::array_element(record->reference, ry_record_parameters(record))) [[unlikely]]
        operation_failed(record);
    RY_NEXT();
    RY_INTERNAL_STEP(op_element_set)
    ++counted.n;
    if (!quick::array_element(record->reference, ry_record_parameters(record))) [[unlikely]]
        operation_failed(record);
    {
        // every element has its array's type
        const TYPDESC* type = static_cast<VALCELL*>(ry_record_parameters(record)[0])->type;
        record = (++step)->record;
        RY_HOOK(hook_known)
        if (!quick::element_assignment(record, type)) [[unlikely]]
            goto op_call_now;
        ++counted.n;
    }
    RY_NEXT();
// an element and the assignment of a value the plan knows is of its type
#define RY_ELEMENT_SET(label, is_float)                                                                  \
    RY_INTERNAL_STEP(label)                                                                              \
    ++counted.n;                                                                                         \
    if (!quick::array_element(record->reference, ry_record_parameters(record))) [[unlikely]]             \
        operation_failed(record);                                                                        \
    record = (++step)->record;                                                                           \
    RY_HOOK(hook_known)                                                                                  \
    quick::known::assignment<is_float>(record);                                                          \
    ++counted.n;                                                                                         \
    RY_NEXT();
    RY_ELEMENT_SET(op_element_set_word, false)
    RY_ELEMENT_SET(op_element_set_float, true)
    RY_UNSETTLED(op_add, quick::arithmetic<RY_STEP_ADD>(record))
    RY_UNSETTLED(op_sub, quick::arithmetic<RY_STEP_SUB>(record))
    RY_UNSETTLED(op_mul, quick::arithmetic<RY_STEP_MUL>(record))
    RY_UNSETTLED(op_rem, quick::arithmetic<RY_STEP_REM>(record))
    RY_UNSETTLED(op_add_to, quick::update<RY_STEP_ADD_TO>(record))
    RY_UNSETTLED(op_sub_from, quick::update<RY_STEP_SUB_FROM>(record))
    RY_UNSETTLED(op_inc, quick::update<RY_STEP_INC>(record))
    RY_UNSETTLED(op_dec, quick::update<RY_STEP_DEC>(record))
    RY_UNSETTLED(op_less, quick::comparison<RY_STEP_LESS>(record))
    RY_UNSETTLED(op_less_equal, quick::comparison<RY_STEP_LESS_EQUAL>(record))
    RY_UNSETTLED(op_greater, quick::comparison<RY_STEP_GREATER>(record))
    RY_UNSETTLED(op_greater_equal, quick::comparison<RY_STEP_GREATER_EQUAL>(record))
    RY_UNSETTLED(op_equal, quick::comparison<RY_STEP_EQUAL>(record))
    RY_UNSETTLED(op_unequal, quick::comparison<RY_STEP_UNEQUAL>(record))
    RY_QUICK(op_not, quick::negation(record))
    RY_UNSETTLED(op_assign, quick::assignment(record))
// an operation whose cells the plan knows, done in place
#define RY_KNOWN(label, done)                                                                            \
    RY_QUIET_STEP(label)                                                                                 \
    done;                                                                                                \
    ++counted.n;                                                                                         \
    RY_NEXT();
    RY_KNOWN(op_add_word, quick::known::arithmetic<RY_STEP_ADD>(record))
    RY_KNOWN(op_sub_word, quick::known::arithmetic<RY_STEP_SUB>(record))
    RY_KNOWN(op_mul_word, quick::known::arithmetic<RY_STEP_MUL>(record))
    RY_QUICK(op_rem_int, quick::known::remainder<true>(record))
    RY_QUICK(op_rem_uint, quick::known::remainder<false>(record))
    RY_KNOWN(op_add_to_word, quick::known::update<RY_STEP_ADD_TO>(record))
    RY_KNOWN(op_sub_from_word, quick::known::update<RY_STEP_SUB_FROM>(record))
    RY_KNOWN(op_inc_word, quick::known::update<RY_STEP_INC>(record))
    RY_KNOWN(op_dec_word, quick::known::update<RY_STEP_DEC>(record))
    RY_KNOWN(op_less_int, (quick::known::comparison<RY_STEP_LESS, int32_t>(record)))
    RY_KNOWN(op_less_equal_int, (quick::known::comparison<RY_STEP_LESS_EQUAL, int32_t>(record)))
    RY_KNOWN(op_greater_int, (quick::known::comparison<RY_STEP_GREATER, int32_t>(record)))
    RY_KNOWN(op_greater_equal_int, (quick::known::comparison<RY_STEP_GREATER_EQUAL, int32_t>(record)))
    RY_KNOWN(op_less_uint, (quick::known::comparison<RY_STEP_LESS, uint32_t>(record)))
    RY_KNOWN(op_less_equal_uint, (quick::known::comparison<RY_STEP_LESS_EQUAL, uint32_t>(record)))
    RY_KNOWN(op_greater_uint, (quick::known::comparison<RY_STEP_GREATER, uint32_t>(record)))
    RY_KNOWN(op_greater_equal_uint, (quick::known::comparison<RY_STEP_GREATER_EQUAL, uint32_t>(record)))
    RY_KNOWN(op_equal_word, (quick::known::comparison<RY_STEP_EQUAL, uint32_t>(record)))
    RY_KNOWN(op_unequal_word, (quick::known::comparison<RY_STEP_UNEQUAL, uint32_t>(record)))
    RY_KNOWN(op_assign_word, quick::known::assignment<false>(record))
    RY_KNOWN(op_assign_float, quick::known::assignment<true>(record))
// a block entered in this loop: the step goes on at back when it ends
#define RY_ENTER(back, call_top, code)                                                                   \
    block_frames[frame_depth++] = {resume, head, step, call_top};                                        \
    resume = &&back;                                                                                     \
    step = ry_entered_plan(step, code);                                                                  \
    head = code;                                                                                         \
    goto enter
// back in the block that entered it, at the step that did, its frame f
#define RY_BACK()                                                                                        \
    const BlockFrame& f = block_frames[--frame_depth];                                                   \
    resume = f.outer_resume;                                                                             \
    head = f.head;                                                                                       \
    step = f.step
    RY_QUIET_STEP(op_if)
    {
        // the condition and the first block given: the chosen block runs
        // directly; anything else is the operation's to report
        void** p = ry_record_parameters(record);
        if (!p[0] || !p[1]) [[unlikely]]
            goto op_call_now;
        ++counted.n;
        auto* chosen = static_cast<VALCELL*>(
            static_cast<VALCELL*>(p[0])->value.u ? p[1] : (record->count & RY_COUNT_MASK) > 2 ? p[2] : nullptr);
        if (!chosen)
            RY_NEXT();  // nothing ran
        if (frame_depth == BLOCK_FRAMES || !is_own_executor<Hooked>()) [[unlikely]] {
            run_block<Hooked>(chosen);  // which looks at interrupts on entering
            RY_CHECKED_NEXT();
        }
        uintptr_t* code = entered_block(chosen);
        if (!code)
            RY_CHECKED_NEXT();
        RY_ENTER(after_if, nullptr, code);
    }
// back from the chosen block: by its end, which found no break, continue
// or stop, or (checked) after it left early
after_if:
    {
        RY_BACK();
    }
    RY_NEXT();
after_if_checked:
    {
        RY_BACK();
    }
    RY_CHECKED_NEXT();
    RY_QUIET_STEP(op_call_block)  // the called block looks at interrupts on entering
    {
        auto* block = static_cast<VALCELL*>(ry_record_parameters(record)[0]);
        if (!block) [[unlikely]]
            goto op_call_now;
        ++counted.n;
        RyCallFrame frame;
        if (!frame.push(record->reference, ry_record_parameters(record), uint32_t(record->count))) [[unlikely]]
            operation_failed(record);
        if (frame_depth == BLOCK_FRAMES || !is_own_executor<Hooked>()) [[unlikely]] {
            run_block<Hooked>(block);
            frame.pop();
            RY_CHECKED_NEXT();
        }
        uintptr_t* code = entered_block(block);
        if (!code) {
            frame.pop();
            RY_CHECKED_NEXT();
        }
        RY_ENTER(after_call, frame.top, code);
    }
// back from the called block, as after an if
after_call:
    {
        RY_BACK();
        RyCallFrame{f.call_top}.pop();
    }
    RY_NEXT();
after_call_checked:
    {
        RY_BACK();
        RyCallFrame{f.call_top}.pop();
    }
    RY_CHECKED_NEXT();
    RY_QUIET_STEP(op_declare)
    {
        ++counted.n;
        auto n = uint32_t(record->count) & RY_COUNT_MASK;
        TYPDESC* type = ry_type(step->type);
        void** p = ry_record_parameters(record);
        if (step->shape == RY_DECLARE_PAIRS)
            ry_declare_pairs(p, n, type, step->type == RY_T_FLOAT);
        else if (step->shape == RY_DECLARE_VARIABLES)
            ry_declare_plain(p, n, type);
        else if (!(step->type == RY_T_FLOAT ? ry_declare_held<true>(p, n, type) : ry_declare_held<false>(p, n, type)))
            [[unlikely]]
            operation_failed(record);
    }
    RY_NEXT();
    RY_QUIET_STEP(op_parameter)
    {
        VALCELL* argument = quick::parameter(record);
        if (!argument) [[unlikely]]
            goto op_call_now;
        ++counted.n;
        auto* result = static_cast<VALCELL*>(record->reference);
        if (argument->type == result->type && quick::is_held(argument->type)) [[likely]] {
            quick::copy_held(argument, result);
        } else if (RyConverter convert = quick::held_conversion(argument->type, result->type)) {
            if (!convert(argument, result)) [[unlikely]]
                operation_failed(record);
        } else if (!ry_assign_value(argument, result)) [[unlikely]] {
            operation_failed(record);
        }
    }
    RY_NEXT();
    RY_STEP(op_loop)
    if (inline_depth == INLINE_LOOPS || frame_depth == BLOCK_FRAMES || !is_own_executor<Hooked>()) [[unlikely]]
        goto op_call_now;
    ++counted.n;
    loop = &inline_loops[inline_depth];
    if (!loop->loop.start(ry_record_parameters(record), uint32_t(record->count))) [[unlikely]]
        operation_failed(record);
    loop->body_head = NO_BODY;
    ++inline_depth;
    block_frames[frame_depth++] = {resume, head, step, nullptr};
    resume = &&pass_clean;
next_pass:
    if (!loop->loop.another_pass()) {
        loop_goes_on = -1;
        goto loop_done;
    }
    between_operations();
    {
        // the body is entered as a block again only when its cell has come
        // to hold other code (its type never changes while a program runs)
        uintptr_t* code = loop->loop.body->value.code;
        if (code != loop->body_head) [[unlikely]] {
            code = entered_block(loop->loop.body);  // a body without code still stops
            if (!code)
                goto pass_done;
            loop->body_head = code;
            loop->body_steps = ry_block_plan(code);
        }
        head = code;
        step = loop->body_steps;
        record = step->record;
        if (step->kind != RY_STEP_CREATE_NONE)
            goto *targets[step->kind];
        goto op_create_none;
    }
// after a body that ended with no break, continue or stop
pass_clean:
    if (loop->loop.advance()) [[likely]]
        goto next_pass;
    loop_goes_on = 0;
    goto loop_done;
// after any other
pass_done:
    loop_goes_on = loop->loop.after_pass();
    if (loop_goes_on > 0)
        goto next_pass;
// back in the block holding the loop, after its step (0: the loop failed)
loop_done:
    {
        const BlockFrame& f = block_frames[--frame_depth];
        resume = f.outer_resume;
        head = f.head;
        step = f.step;
        record = step->record;
        --inline_depth;
        loop = inline_depth ? &inline_loops[inline_depth - 1] : nullptr;  // the enclosing loop, if any
    }
    if (loop_goes_on == 0) [[unlikely]]
        operation_failed(record);
    RY_CHECKED_NEXT();
op_call:  // any record, the temporaries' and conversions' among them
    between_operations();
    RY_HOOK(hook_operation)
op_call_now:
    ++counted.n;
    if (!record->function(record->reference, ry_record_parameters(record), uint32_t(record->count))) [[unlikely]]
        operation_failed(record);
    RY_CHECKED_NEXT();
op_end:
    if (!block_goes_on(head)) [[unlikely]]
        goto left_block;
    goto *resume;
op_return:
    if (resume == &&pass_clean)
        block_goes_on(head);  // a loop body with no operation: a stop still ends its loop
    goto left_block;  // the block that entered it looks at the flags
// a block left early (after a break or a continue, its finaliser has run):
// the block that entered it goes on, looking at the flags itself
left_block:
    if (resume == &&pass_clean)
        goto pass_done;
    if (resume == &&after_call)
        goto after_call_checked;
    if (resume == &&after_if)
        goto after_if_checked;
    goto *resume;
leave:
    return;
#undef RY_QUICK
#undef RY_KNOWN
#undef RY_UNSETTLED
#undef RY_ENTER
#undef RY_ELEMENT_SET
#undef RY_BACK
#undef RY_CHECKED_NEXT
#undef RY_NEXT
#undef RY_QUIET_STEP
#undef RY_INTERNAL_STEP
#undef RY_HOOK
#undef RY_STEP
}

#ifndef RY_DEBUGGER_BUILD
// The traced executor: the trace hook around every operation while the
// trace is on at block entry.
void execute_traced(VALCELL* block)
{
    uintptr_t* head = entered_block(block);
    if (!head)
        return;
    OperationCount counted;
    auto* record = reinterpret_cast<OPERHEADER*>(head + 1);
    const bool tracing = ry_state.trace_on;
    bool first = true;
    while (!ry_is_end_record(record)) {
        between_operations();
        RyOperation function = record->function;
        void** parameters = ry_record_parameters(record);
        auto count = uint32_t(record->count);
        int index = -1;
        if (function)
            ++counted.n;
        if (tracing) {
            index = ry_trace_index(function);
            if (function && ry_state.trace_hook)
                ry_state.trace_hook(index, 1, record->location, record, first, static_cast<VALCELL*>(record->reference),
                                    parameters, count);
        }
        if (function && !function(record->reference, parameters, count))
            operation_failed(record);
        if (tracing && function && ry_state.trace_hook)
            ry_state.trace_hook(index, 0, record->location, record, first, static_cast<VALCELL*>(record->reference),
                                parameters, count);
        first = false;
        record = ry_next_record(record);
        if (!block_goes_on(head))
            return;
    }
}
#endif

} // namespace

void ry_run_block_plain(VALCELL* block)
{
    execute_fast<false>(block);
}

void ry_run_block(VALCELL* block)
{
#ifdef RY_DEBUGGER_BUILD
    execute_fast<true>(block);
#else
    execute_traced(block);
#endif
}

int ry_run_pending_block()
{
    VALCELL* block = ry_state.pending_block.exchange(nullptr);
    if (block)
        ry_state.block_executor(block);
    return 1;
}

void ry_destroy_cells()
{
    ARRAY& vars = ry_state.variables;
    for (auto* c = reinterpret_cast<VALCELL*>(vars.limit) - 1; c >= reinterpret_cast<VALCELL*>(vars.begin); --c)
        if (!(c->flags & RY_CELL_FREE))
            ry_delete_variable(c);
    ARRAY& results = ry_state.results;
    for (auto* c = reinterpret_cast<VALCELL*>(results.end) - 1; c >= reinterpret_cast<VALCELL*>(results.begin); --c)
        if (!(c->flags & RY_CELL_FREE))
            ry_delete_variable(c);
}

void ry_destroy_constants()
{
    ARRAY& k = ry_state.constants;
    auto* c = reinterpret_cast<VALCELL*>(k.end);
    while (c > reinterpret_cast<VALCELL*>(k.current)) {
        --c;
        if (!(c->flags & RY_CELL_FREE))
            ry_delete_variable(c);
        k.end = reinterpret_cast<char*>(c);
    }
}

void ry_forget_variable_names()
{
    ry_state.variable_names.current = ry_state.variable_names.end = ry_state.variable_names.begin;
}

void ry_raise_error(int code)
{
    ry_state.error_code = code;
    if (ry_state.onerror_handler && code != 38) {
        ry_state.stopping = RY_STOPPING_ERROR;
        // An extension's message table belongs to its own failure: an error
        // raised inside the handler is reported from the table its operation
        // installs (an engine operation: none), never looked up in this one.
        char** messages = ry_state.ext_error_messages;
        ry_state.ext_error_messages = nullptr;
        ry_state.onerror_handler(code);
        ry_state.ext_error_messages = messages;
    }
    ry_destroy_cells();
    ry_state.code_page.current = ry_state.code_page.begin;
    throw RyError{code};
}

int ry_run(int trace)
{
    ry_state.trace_arrays = ry_state.trace_verbose = ry_state.trace_on = 0;
    ry_state.stop_flag.store(0);
    // A block posted for an earlier run never runs in this one.
    ry_state.pending_block.store(nullptr);
    ry_state.in_handler = ry_state.stopping = 0;
    ry_state.ext_error_messages = nullptr;
    ry_state.error_location = nullptr;
    ry_state.trace_hook = ry_trace_operation;
    ry_state.break_flag = ry_state.continue_flag = 0;
    ry_state.onstop_handler = nullptr;
    ry_state.onerror_handler = nullptr;
    ry_state.handled_error = 0;
    set_stack_guard();
    ry_forget_plans();
    inline_depth = frame_depth = 0;
    ARRAY& stack = ry_state.value_slots;
    if (!stack.begin)
        return 0;
    stack.current = stack.begin;
    *reinterpret_cast<uintptr_t*>(stack.begin) = 0;
    auto* main = reinterpret_cast<VALCELL*>(ry_state.constants.begin);
    if (main->flags & RY_CELL_FREE)
        return 0;
    ry_state.block_executor = trace ? ry_run_block : ry_run_block_plain;
    int result = 0;
    try {
        ry_state.block_executor(main);
    } catch (const RyError& e) {
        result = e.code;
    }
    ry_state.pending_block.store(nullptr);
    ry_state.onstop_handler = nullptr;
    ry_state.onerror_handler = nullptr;
    return result;
}

// --- internal operations ---

int ry_convert(void* reference, void** parameters, uint32_t)
{
    auto convert = reinterpret_cast<RyConverter>(parameters[0]);
    return convert(static_cast<VALCELL*>(parameters[1]), static_cast<VALCELL*>(reference));
}

int ry_array_element(void* reference, void** parameters, uint32_t)
{
    return quick::array_element(reference, parameters);
}

int ry_init_temporaries(void* reference, void**, uint32_t count)
{
    return create_temporaries<false>(reference, count);
}

int ry_delete_temporaries(void* reference, void** parameters, uint32_t count)
{
    return delete_temporaries<false>(reference, parameters, count);
}

const RyOperation ry_internal_operations[4] = {ry_convert, ry_delete_temporaries, ry_array_element,
                                               ry_init_temporaries};
const char* const ry_internal_trace_names[4] = {"type convertion", "deleting variables", "array indexing",
                                                "creating results"};

int ry_internal_index(RyOperation function)
{
    for (int i = 0; i < 4; ++i)
        if (ry_internal_operations[i] == function)
            return i;
    return -1;
}
