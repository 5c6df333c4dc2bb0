// Block plans: each block's records walked once per run into a step list
// that tells the executor, per record, whether it can do the operation in
// place (numbers held in their cells) or must call it. The records are never
// changed; a plan holds record addresses only and reads every parameter
// when its step runs.
#pragma once

#include <cstdint>

#include "ry/engine.h"

enum RyStepKind : uint8_t {
    RY_STEP_CALL,        // any operation: called through the record
    RY_STEP_NOTHING,     // a record without an operation
    RY_STEP_CREATE,      // the block's first record creating its temporaries
    RY_STEP_CREATE_HELD, // the same when all are numbers held in their cells
    RY_STEP_CREATE_NONE, // the same when the block has none
    RY_STEP_CREATE_ONE,  // the same for a single held temporary
    RY_STEP_DELETE,      // the block's last record deleting them (and its named variables)
    RY_STEP_DELETE_HELD, // the same when all temporaries are held
    RY_STEP_DELETE_ALL,  // the same when the named variables are held too (known once declared)
    RY_STEP_DELETE_ONE,  // the same for a single held temporary and no named variable
    RY_STEP_CONVERT,     // a type conversion
    RY_STEP_ELEMENT,     // an array element
    RY_STEP_ELEMENT_SET, // an array element, and the assignment to it that follows
    RY_STEP_ADD,         // x + y
    RY_STEP_SUB,         // x - y
    RY_STEP_MUL,         // x * y
    RY_STEP_REM,         // x % y
    RY_STEP_ADD_TO,      // v += x
    RY_STEP_SUB_FROM,    // v -= x
    RY_STEP_INC,         // v ++
    RY_STEP_DEC,         // v --
    RY_STEP_LESS,        // comparisons
    RY_STEP_LESS_EQUAL,
    RY_STEP_GREATER,
    RY_STEP_GREATER_EQUAL,
    RY_STEP_EQUAL,
    RY_STEP_UNEQUAL,
    RY_STEP_NOT,         // ! x
    RY_STEP_ASSIGN,      // v = x
    RY_STEP_IF,          // if c {..} {..}
    RY_STEP_LOOP,        // loop {..} n counter start step
    RY_STEP_CALL_BLOCK,  // call {..} arguments
    RY_STEP_PARAMETER,   // par# i
    RY_STEP_DECLARE,     // bool, int, uint or float variables declared
    // the same operations where the plan found every cell given and of the
    // types the operation works on (a cell's type never changes while a
    // program runs): int or uint as a word, or the type named
    RY_STEP_ADD_WORD,
    RY_STEP_SUB_WORD,
    RY_STEP_MUL_WORD,
    RY_STEP_REM_INT,
    RY_STEP_REM_UINT,
    RY_STEP_ADD_TO_WORD,
    RY_STEP_SUB_FROM_WORD,
    RY_STEP_INC_WORD,
    RY_STEP_DEC_WORD,
    RY_STEP_LESS_INT,
    RY_STEP_LESS_EQUAL_INT,
    RY_STEP_GREATER_INT,
    RY_STEP_GREATER_EQUAL_INT,
    RY_STEP_LESS_UINT,
    RY_STEP_LESS_EQUAL_UINT,
    RY_STEP_GREATER_UINT,
    RY_STEP_GREATER_EQUAL_UINT,
    RY_STEP_EQUAL_WORD,
    RY_STEP_UNEQUAL_WORD,
    RY_STEP_ASSIGN_WORD,   // bool, int or uint
    RY_STEP_ASSIGN_FLOAT,
    RY_STEP_ELEMENT_SET_WORD,   // an element and the assignment to it, the value of the array's type
    RY_STEP_ELEMENT_SET_FLOAT,
    RY_STEP_END,         // after the last record: the block's closing check
    RY_STEP_RETURN,      // leave without a check (an empty block, or one that only creates)
};

inline bool ry_is_end_record(const OPERHEADER* r)
{
    return reinterpret_cast<RyWord>(r->location) == RY_MARKER;
}

inline OPERHEADER* ry_next_record(OPERHEADER* r)
{
    return reinterpret_cast<OPERHEADER*>(reinterpret_cast<RyWord*>(r) + 4 + (r->count & RY_COUNT_MASK));
}

// The shape of a declaration's parameters, as the compiler made them.
enum RyDeclarationShape : uint8_t {
    RY_DECLARE_ANY,        // arrays, values left out, anything else
    RY_DECLARE_VARIABLES,  // plain variables only
    RY_DECLARE_PAIRS,      // each variable followed by its initial value
};

struct RyStep {
    OPERHEADER* record;
    RyStepKind kind;
    uint8_t type = 0;  // a declaration's type (RyBuiltinType)
    RyDeclarationShape shape = RY_DECLARE_ANY;
    // an operation done in place whose cells were not all of known types
    // when the plan was made (a variable not declared yet): looked at again
    // once the step has been done in place
    bool unsettled = false;
    // a call's or an if's block as last entered, and its plan
    uintptr_t* block_head = nullptr;
    const RyStep* block_steps = nullptr;
};

// Recently entered blocks by head word, direct-mapped: a block entered again
// finds its plan with one comparison.
struct RyPlanSlot {
    uintptr_t* head;
    const RyStep* steps;
};
constexpr size_t RY_PLAN_SLOTS = 1024;
extern RyPlanSlot ry_recent_plans[RY_PLAN_SLOTS];

// Finds or makes the plan of a block missing from its slot, and puts it there.
const RyStep* ry_make_block_plan(uintptr_t* head, RyPlanSlot& slot);

// The steps of the block whose head word is given, made on first use in this
// run; the last step is RY_STEP_END or RY_STEP_RETURN.
inline const RyStep* ry_block_plan(uintptr_t* head)
{
    auto h = reinterpret_cast<uintptr_t>(head) >> 3;
    RyPlanSlot& slot = ry_recent_plans[(h ^ (h >> 10)) & (RY_PLAN_SLOTS - 1)];
    if (slot.head == head) [[likely]]
        return slot.steps;
    return ry_make_block_plan(head, slot);
}

// An unsettled step just done in place: its cells have their types now, and
// it takes the step for them.
void ry_settle_step(RyStep* step);

// The plan of the block a call or an if step enters: the one it entered
// last time when the block's code is the same.
inline const RyStep* ry_entered_plan(const RyStep* step, uintptr_t* head)
{
    if (step->block_head == head) [[likely]]
        return step->block_steps;
    auto* known = const_cast<RyStep*>(step);
    known->block_steps = ry_block_plan(head);
    known->block_head = head;
    return known->block_steps;
}

// Drops every plan: called when a run starts and when code is compiled or
// loaded, since a new program may reuse the addresses of the old one.
void ry_forget_plans();
