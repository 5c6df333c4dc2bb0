// Block plans: made once per block and run, kept until the next run or the
// next compiled or loaded program.
#include "plan.h"

#include <cstring>
#include <unordered_map>
#include <vector>

#include "ry/engine.h"
#include "quicksteps.h"
#include "ry/segments.h"

namespace {

struct KnownOperation {
    RyOperation function;
    RyStepKind kind;
    uint32_t parameters;  // the count the step handles; another count is called
    uint8_t type = 0;
};

// The built-in operations the executor does in place, found by name in
// their own segments (a library may register the same names: its functions
// are never taken for these).
std::vector<KnownOperation> known_operations()
{
    struct Name {
        int segment;
        const char* name;
        RyStepKind kind;
        uint32_t parameters;
    };
    static const Name names[] = {
        {3, "+", RY_STEP_ADD, 2},          {3, "-", RY_STEP_SUB, 2},
        {3, "*", RY_STEP_MUL, 2},          {3, "%", RY_STEP_REM, 2},
        {3, "+=", RY_STEP_ADD_TO, 2},      {3, "-=", RY_STEP_SUB_FROM, 2},
        {3, "++", RY_STEP_INC, 1},         {3, "--", RY_STEP_DEC, 1},
        {1, "<", RY_STEP_LESS, 2},         {1, "<=", RY_STEP_LESS_EQUAL, 2},
        {1, ">", RY_STEP_GREATER, 2},      {1, ">=", RY_STEP_GREATER_EQUAL, 2},
        {1, "==", RY_STEP_EQUAL, 2},       {1, "!=", RY_STEP_UNEQUAL, 2},
        {1, "!", RY_STEP_NOT, 1},          {2, "=", RY_STEP_ASSIGN, 2},
        {5, "if", RY_STEP_IF, 0},          {5, "loop", RY_STEP_LOOP, 0},
        {5, "call", RY_STEP_CALL_BLOCK, 0}, {5, "par#", RY_STEP_PARAMETER, 0},
    };
    static_assert(RY_BUILTIN_SEGMENTS == 7);
    std::vector<KnownOperation> known;
    for (const Name& n : names) {
        FUNCSEG segment{};
        ry_builtin_segment_getters[n.segment](&segment);
        for (uint32_t i = 0; i < segment.count; ++i)
            if (std::strcmp(segment.entries[i].name, n.name) == 0) {
                known.push_back({segment.entries[i].function, n.kind, n.parameters});
                break;
            }
    }
    // the declarations of the types held in the cell (without a result: as
    // a value the same operations convert)
    FUNCSEG types{};
    ry_builtin_segment_getters[0](&types);
    for (uint32_t i = 0; i < types.count; ++i)
        for (int t = RY_T_BOOL; t <= RY_T_FLOAT; ++t)
            if (std::strcmp(types.entries[i].name, ry_type(t)->name) == 0)
                known.push_back({types.entries[i].function, RY_STEP_DECLARE, 0, uint8_t(t)});
    known.push_back({ry_convert, RY_STEP_CONVERT, 2});
    known.push_back({ry_array_element, RY_STEP_ELEMENT, 2});
    return known;
}

// Whether a cell is a constant or a result (an initial value in a
// declaration) and whether it is an array are set when the program is
// compiled and never change while it runs.
RyDeclarationShape declaration_shape(OPERHEADER* record)
{
    void** p = ry_record_parameters(record);
    uint32_t n = uint32_t(record->count) & RY_COUNT_MASK;
    bool variables = n > 0, pairs = n > 0 && n % 2 == 0;
    for (uint32_t i = 0; i < n; ++i) {
        auto* cell = static_cast<const VALCELL*>(p[i]);
        if (!cell || p[i] == RY_MARKER_PTR || (cell->flags & RY_CELL_ARRAY))
            return RY_DECLARE_ANY;
        bool value = cell->flags & (RY_CELL_CONST | RY_CELL_RESULT);
        variables = variables && !value;
        pairs = pairs && value == (i % 2 == 1);
    }
    return pairs ? RY_DECLARE_PAIRS : variables ? RY_DECLARE_VARIABLES : RY_DECLARE_ANY;
}

// The step of a record, and the type it declares.
RyStep step_of(OPERHEADER* record)
{
    static const std::vector<KnownOperation> known = known_operations();
    RyOperation function = record->function;
    if (!function)
        return {record, RY_STEP_NOTHING};
    uint32_t n = uint32_t(record->count) & RY_COUNT_MASK;
    for (const KnownOperation& k : known)
        if (k.function == function) {
            if (k.kind == RY_STEP_DECLARE)
                return record->reference ? RyStep{record, RY_STEP_CALL}
                                         : RyStep{record, RY_STEP_DECLARE, k.type, declaration_shape(record)};
            if (k.kind == RY_STEP_IF)
                return {record, n == 2 || n == 3 ? RY_STEP_IF : RY_STEP_CALL};
            if (k.kind == RY_STEP_LOOP || k.kind == RY_STEP_CALL_BLOCK || k.kind == RY_STEP_PARAMETER)
                return {record, n >= 1 ? k.kind : RY_STEP_CALL};
            return {record, n == k.parameters ? k.kind : RY_STEP_CALL};
        }
    return {record, RY_STEP_CALL};
}

// The temporaries a block's first or last record creates or deletes.
uint32_t temporaries(const OPERHEADER* record)
{
    return uint32_t(record->count) >> 16;
}

// True when all of them hold a number in the cell and none is an array: a
// temporary's type and array mark are set when the program is compiled and
// never change while it runs.
bool held_temporaries(const OPERHEADER* record)
{
    auto* cell = static_cast<const VALCELL*>(record->reference);
    for (uint32_t i = 0; i < temporaries(record); ++i)
        if (!quick::is_held_cell(cell + i))
            return false;
    return true;
}

RyStepKind creating(const OPERHEADER* record)
{
    uint32_t n = temporaries(record);
    if (n == 0)
        return RY_STEP_CREATE_NONE;
    if (!held_temporaries(record))
        return RY_STEP_CREATE;
    return n == 1 ? RY_STEP_CREATE_ONE : RY_STEP_CREATE_HELD;
}

RyStepKind deleting(const OPERHEADER* record)
{
    if (!held_temporaries(record))
        return RY_STEP_DELETE;
    return temporaries(record) == 1 && !(record->count & RY_COUNT_MASK) ? RY_STEP_DELETE_ONE : RY_STEP_DELETE_HELD;
}

// The slots array element records fill in while the block runs (a
// parameter of the record using the element): what such a slot holds when
// the plan is made says nothing of what it will hold.
std::vector<const void*> filled_slots(const std::vector<RyStep>& steps)
{
    std::vector<const void*> slots;
    for (const RyStep& s : steps)
        if (s.record->function == ry_array_element)
            slots.push_back(s.record->reference);
    return slots;
}

bool reads_filled_slot(OPERHEADER* record, const std::vector<const void*>& filled)
{
    void** p = ry_record_parameters(record);
    for (const void* slot : filled)
        if (slot == &record->reference || (slot >= p && slot < p + (record->count & RY_COUNT_MASK)))
            return true;
    return false;
}

// The step of an operation done in place whose cells are all given and of
// the types it works on, which they stay while the program runs; any other
// step as it is. The conditions are those the in-place step tests each time.
static_assert(RY_STEP_MUL_WORD - RY_STEP_ADD_WORD == RY_STEP_MUL - RY_STEP_ADD &&
              RY_STEP_DEC_WORD - RY_STEP_ADD_TO_WORD == RY_STEP_DEC - RY_STEP_ADD_TO &&
              RY_STEP_GREATER_EQUAL_INT - RY_STEP_LESS_INT == RY_STEP_GREATER_EQUAL - RY_STEP_LESS &&
              RY_STEP_GREATER_EQUAL_UINT - RY_STEP_LESS_UINT == RY_STEP_GREATER_EQUAL - RY_STEP_LESS);
RyStepKind known_cells(const RyStep& step, const std::vector<const void*>& filled)
{
    using quick::cell;
    OPERHEADER* record = step.record;
    if (step.kind < RY_STEP_ADD || step.kind > RY_STEP_ASSIGN || reads_filled_slot(record, filled))
        return step.kind;
    void** p = ry_record_parameters(record);
    uint32_t n = uint32_t(record->count) & RY_COUNT_MASK;
    VALCELL* x = cell(p[0]);
    VALCELL* y = n > 1 ? cell(p[1]) : nullptr;
    VALCELL* r = cell(record->reference);
    switch (step.kind) {
    case RY_STEP_ADD:
    case RY_STEP_SUB:
    case RY_STEP_MUL:
    case RY_STEP_REM:
        if (!x || !y || !r || !quick::is_integer(x->type) || r->type != x->type)
            return step.kind;
        if (step.kind == RY_STEP_REM)
            return x->type == quick::int_type() ? RY_STEP_REM_INT : RY_STEP_REM_UINT;
        return RyStepKind(RY_STEP_ADD_WORD + (step.kind - RY_STEP_ADD));
    case RY_STEP_ADD_TO:
    case RY_STEP_SUB_FROM:
    case RY_STEP_INC:
    case RY_STEP_DEC:
        if (r || !x || !quick::is_integer(x->type) || (n > 1 && !y))
            return step.kind;
        return RyStepKind(RY_STEP_ADD_TO_WORD + (step.kind - RY_STEP_ADD_TO));
    case RY_STEP_LESS:
    case RY_STEP_LESS_EQUAL:
    case RY_STEP_GREATER:
    case RY_STEP_GREATER_EQUAL:
    case RY_STEP_EQUAL:
    case RY_STEP_UNEQUAL:
        if (!x || !y || !r || x->type != y->type || !quick::is_integer(x->type))
            return step.kind;
        if (step.kind == RY_STEP_EQUAL)
            return RY_STEP_EQUAL_WORD;
        if (step.kind == RY_STEP_UNEQUAL)
            return RY_STEP_UNEQUAL_WORD;
        return RyStepKind((x->type == quick::int_type() ? RY_STEP_LESS_INT : RY_STEP_LESS_UINT) +
                          (step.kind - RY_STEP_LESS));
    case RY_STEP_ASSIGN:
        if (r || !x || !y || x->type != y->type || !quick::is_held(x->type))
            return step.kind;
        return x->type == quick::float_type() ? RY_STEP_ASSIGN_FLOAT : RY_STEP_ASSIGN_WORD;
    default:
        return step.kind;
    }
}

// An element and the assignment to it whose value is given, not an element
// itself, and of the array's type.
RyStepKind known_element_set(OPERHEADER* element, OPERHEADER* assignment, const std::vector<const void*>& filled)
{
    void** p = ry_record_parameters(assignment);
    const auto* array = quick::cell(ry_record_parameters(element)[0]);
    const auto* x = quick::cell(p[1]);
    for (const void* slot : filled)
        if (slot == &p[1] || slot == &ry_record_parameters(element)[0])
            return RY_STEP_ELEMENT_SET;
    if (assignment->reference || !array || !x || x->type != array->type || !quick::is_held(x->type))
        return RY_STEP_ELEMENT_SET;
    return x->type == quick::float_type() ? RY_STEP_ELEMENT_SET_FLOAT : RY_STEP_ELEMENT_SET_WORD;
}

// "a[i] = x": the element's address goes into the slot of the assignment's
// first parameter; the two steps are done as one, which takes the element's
// type from its array (an element may be far away in memory, its array not).
void join_element_assignments(std::vector<RyStep>& steps)
{
    for (size_t i = 0; i + 1 < steps.size(); ++i) {
        if (steps[i].kind != RY_STEP_ELEMENT || steps[i + 1].kind != RY_STEP_ASSIGN)
            continue;
        if (steps[i].record->reference == &ry_record_parameters(steps[i + 1].record)[0])
            steps[i].kind = RY_STEP_ELEMENT_SET;
    }
}

std::vector<RyStep> make_plan(uintptr_t* head)
{
    std::vector<RyStep> steps;
    auto* record = reinterpret_cast<OPERHEADER*>(head + 1);
    if (ry_is_end_record(record)) {
        steps.push_back({record, RY_STEP_RETURN});
        return steps;
    }
    if (record->function == ry_init_temporaries) {
        steps.push_back({record, creating(record)});
        record = ry_next_record(record);
        if (ry_is_end_record(record)) {
            steps.push_back({record, RY_STEP_RETURN});
            return steps;
        }
    }
    for (;;) {
        OPERHEADER* next = ry_next_record(record);
        if (ry_is_end_record(next) && record->function == ry_delete_temporaries)
            steps.push_back({record, deleting(record)});
        else
            steps.push_back(step_of(record));
        if (ry_is_end_record(next)) {
            steps.push_back({next, RY_STEP_END});
            join_element_assignments(steps);
            const std::vector<const void*> filled = filled_slots(steps);
            for (size_t i = 0; i + 1 < steps.size(); ++i)
                if (steps[i].kind == RY_STEP_ELEMENT_SET)
                    steps[i].kind = known_element_set(steps[i].record, steps[i + 1].record, filled);
            for (RyStep& s : steps) {
                RyStepKind generic = s.kind;
                s.kind = known_cells(s, filled);
                s.unsettled = s.kind == generic && generic >= RY_STEP_ADD && generic <= RY_STEP_ASSIGN &&
                              generic != RY_STEP_NOT && !reads_filled_slot(s.record, filled);
            }
            return steps;
        }
        record = next;
    }
}

std::unordered_map<uintptr_t*, std::vector<RyStep>> plans_by_head;

} // namespace

RyPlanSlot ry_recent_plans[RY_PLAN_SLOTS];

const RyStep* ry_make_block_plan(uintptr_t* head, RyPlanSlot& slot)
{
    quick::remember_types();
    auto found = plans_by_head.find(head);
    if (found == plans_by_head.end())
        found = plans_by_head.emplace(head, make_plan(head)).first;
    slot.head = head;
    slot.steps = found->second.data();
    return slot.steps;
}

void ry_settle_step(RyStep* step)
{
    step->kind = known_cells(*step, {});
    step->unsettled = false;
}

void ry_forget_plans()
{
    quick::remember_types();
    plans_by_head.clear();
    for (RyPlanSlot& slot : ry_recent_plans)
        slot = {};
}
