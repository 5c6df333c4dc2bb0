// Segment _dynlogserv: negation, comparisons, and/or and the choice.
#include "opvalues.h"

namespace {

int op_not(void* reference, void** p, uint32_t)
{
    VALCELL* x = ry_param(p, 0);
    if (!x)
        return ry_fail(39);
    // The raw word is tested, so any non-zero value gives false. The error code is cleared even
    // when no result is wanted.
    if (VALCELL* r = ry_result(reference))
        r->value.u = x->value.u == 0;
    ry_state.error_code = 0;
    return 1;
}

int op_negate(void* reference, void** p, uint32_t)
{
    VALCELL* v = ry_param(p, 0);
    if (!v)
        return ry_fail(39);
    // The negation is stored back into the variable parameter and also returned as the result.
    v->value.u = v->value.u == 0;
    if (VALCELL* r = ry_result(reference))
        r->value.u = v->value.u;
    ry_state.error_code = 0;
    return 1;
}

// Compare(a, b) through a's compare slot; 3 when the two cannot be compared.
int compare(VALCELL* a, VALCELL* b)
{
    // Both cells must share the same descriptor, and that descriptor must supply a compare slot.
    // Any other pair yields 3, which the callers turn into error 32.
    if (!a || !b || !a->type || !a->type->compare || a->type != b->type)
        return 3;
    return a->type->compare(a, b, 2);
}

template <bool (*Holds)(int)>
int comparison(void* reference, void** p, uint32_t)
{
    int c = compare(ry_param(p, 0), ry_param(p, 1));
    if (c == 3)
        return ry_fail(32);
    // The greater and less tests check for exactly 1 and -1, so any other non-zero answer from a
    // compare slot is only unequal.
    if (VALCELL* r = ry_result(reference))
        r->value.u = Holds(c);
    return 1;
}

bool equal(int c) { return c == 0; }
bool unequal(int c) { return c != 0; }
bool greater(int c) { return c == 1; }
bool less(int c) { return c == -1; }
bool greater_equal(int c) { return c == 0 || c == 1; }
bool less_equal(int c) { return c == -1 || c == 0; }

int op_outside(void* reference, void** p, uint32_t)
{
    VALCELL* a = ry_param(p, 0);
    int low = compare(a, ry_param(p, 1));
    if (low == 3)
        return ry_fail(32);
    // The bounds are inclusive, and the high bound is compared only when a is not below the low
    // one. For example, 5 <> 1 10 gives false, while 0 or 11 give true.
    bool outside = low == -1;
    if (!outside) {
        int high = compare(a, ry_param(p, 2));
        if (high == 3)
            return ry_fail(32);
        outside = high == 1;
    }
    if (VALCELL* r = ry_result(reference))
        r->value.u = outside;
    return 1;
}

// && (Any false) and || (Any true): all parameters have been computed.
template <bool Any>
int op_junction(void* reference, void** p, uint32_t count)
{
    int n = ry_param_count(count);
    if (!ry_all_given(p, n))
        return ry_fail(39);
    // No parameter is skipped: all are read, and one matching value fixes the answer. && starts at
    // 1 and drops to 0 on any zero; || starts at 0 and rises to 1 on any non-zero.
    uint32_t value = Any ? 0 : 1;
    for (int i = 0; i < n; ++i)
        if ((ry_param(p, i)->value.u != 0) == Any)
            value = Any ? 1 : 0;
    if (VALCELL* r = ry_result(reference))
        r->value.u = value;
    return 1;
}

int op_choose(void* reference, void** p, uint32_t)
{
    VALCELL* c = ry_param(p, 0);
    // Only the chosen branch must be given, so the other may be left out. A missing condition
    // fails with 39.
    VALCELL* chosen = c && c->value.u ? ry_param(p, 1) : ry_param(p, 2);
    if (!c || !chosen)
        return ry_fail(39);
    if (VALCELL* r = ry_result(reference))
        return ry_assign_value(chosen, r);
    return 1;
}

#define PAR(t, f) {{t}, f, 0, nullptr, nullptr}

PARDESC bool_par[] = {PAR("bool", 0)};
PARDESC bool_var_par[] = {PAR("bool", 0x01)};
PARDESC any_two[] = {PAR(nullptr, 0), PAR(nullptr, 0)};
PARDESC any_three[] = {PAR(nullptr, 0), PAR(nullptr, 0), PAR(nullptr, 0)};
PARDESC bool_two[] = {PAR("bool", 0), PAR("bool", 0)};
PARDESC choice_pars[] = {PAR("bool", 0), PAR(nullptr, 0), PAR(nullptr, 0)};

FUNCDESC entries[] = {
    {"!", op_not, {"bool"}, 1, 0, bool_par, 0x02, {}, nullptr, nullptr},
    {"!!", op_negate, {"bool"}, 1, 0, bool_var_par, 0x82, {}, nullptr, nullptr},
    {">", comparison<greater>, {"bool"}, 2, 0, any_two, 0x16, {}, nullptr, nullptr},
    {"<", comparison<less>, {"bool"}, 2, 0, any_two, 0x16, {}, nullptr, nullptr},
    {"==", comparison<equal>, {"bool"}, 2, 0, any_two, 0x16, {}, nullptr, nullptr},
    {"!=", comparison<unequal>, {"bool"}, 2, 0, any_two, 0x16, {}, nullptr, nullptr},
    {">=", comparison<greater_equal>, {"bool"}, 2, 0, any_two, 0x16, {}, nullptr, nullptr},
    {"<=", comparison<less_equal>, {"bool"}, 2, 0, any_two, 0x16, {}, nullptr, nullptr},
    {"<>", op_outside, {"bool"}, 3, 0, any_three, 0x16, {}, nullptr, nullptr},
    {"&&", op_junction<false>, {"bool"}, 2, 32, bool_two, 0x1E, {}, nullptr, nullptr},
    {"||", op_junction<true>, {"bool"}, 2, 32, bool_two, 0x1E, {}, nullptr, nullptr},
    {"?", op_choose, {nullptr}, 3, 0, choice_pars, 0x06, {}, nullptr, nullptr},
};

} // namespace

RY_SEGMENT_GETTER(ry_get_dynlogserv, "_dynlogserv", entries)
