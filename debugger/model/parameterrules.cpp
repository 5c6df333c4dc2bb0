/*
 * Answers, for one parameter of an operation call, which class of value it takes, which type or
 * type list it allows, whether it must be a variable, its array mode, whether a parameter may be
 * added there or deleted, and what it now holds. Most queries build a Rule from the parameter,
 * which copies the owner call, its operation entry, the entry's count kind, minimum and maximum
 * counts, descriptor count and the parameter's index. The count kind decides which descriptor
 * rules an index: its own, the one at minimum − 1 for later indices, or a later untyped one.
 * Element-access calls get fixed answers ahead of any descriptor lookup, and the add and delete
 * checks give way while the current tree has checks off.
 */
#include "parameterrules.h"

namespace {

// The constructor fills every field once; a Rule does not see later changes to the call it was
// built from.
struct Rule {
    OperationCall* o;
    FUNCDESC* e;
    int k;
    // m and M come from the entry's minimum and maximum; descriptors is the length of the entry's
    // descriptor array and is the bound d() checks against.
    uint32_t m, M, descriptors, i;
    // True when the call sits inside another call's parameter rather than standing as a statement.
    bool nested;

    // With no operation entry, k, m, M and descriptors all fall to 0, so every lookup through d()
    // yields null.
    explicit Rule(PARHEADER* p)
        : o(p->owner), e(o->operation), k(e ? ry_param_count_kind(e) : 0), m(e ? e->minimum : 0),
          M(e ? e->maximum : 0), descriptors(e ? ry_pardesc_count(e) : 0), i(uint32_t(p->index)),
          nested(o->ownerParameter != nullptr)
    {
    }

    // Bounds-checked lookup: null for a negative index, an index at or past descriptors, or a
    // missing entry or descriptor array; the signed argument lets a computed index below zero come
    // back null instead of wrapping.
    const PARDESC* d(int64_t j) const
    {
        if (!e || !e->parameters || j < 0 || uint64_t(j) >= descriptors)
            return nullptr;
        return &e->parameters[j];
    }
    // D[i] below m, else D[m - 1] (none when m is 0).
    const PARDESC* clamped() const { return i < m ? d(i) : (m ? d(int64_t(m) - 1) : nullptr); }
    // The descriptor whose variable and array bits rule parameter i.
    const PARDESC* flagsDescriptor() const
    {
        // Kinds 0, 1 and 6 use the parameter's own descriptor; kinds 3, 5 and 7 clamp to the last
        // required one; kind 4 uses its own below m, otherwise the first untyped descriptor from
        // index m − 1 up to M. Example for kind 3 with m = 2: index 5 reads descriptor 1.
        switch (k) {
        case 0:
        case 1:
        case 6: return d(i);
        case 5:
        case 3:
        case 7: return clamped();
        case 4:
            if (i < m)
                return d(i);
            // the compiler reads descriptors up to the maximum count here
            for (uint32_t j = m ? m - 1 : 0; e->parameters && j < M; ++j)
                if (!e->parameters[j].type.type)
                    return &e->parameters[j];
            return nullptr;
        default: return nullptr;
        }
    }
};

// Most queries below test this first and give element-access calls fixed answers.
bool isAccess(const OperationCall* o)
{
    return o->kind == RY_KIND_ELEMENT;
}

// A null descriptor reads as having no type list.
uint32_t listLength(const PARDESC* p)
{
    return p ? ry_pardesc_list_length(*p) : 0;
}

bool hasType(const PARDESC* p)
{
    return p && p->type.type;
}

// The one type of a descriptor without a type list; null when it has a list, has no type, or is
// null.
TYPDESC* singleType(const PARDESC* p)
{
    return p && !listLength(p) ? p->type.type : nullptr;
}

// Class 3 or 1 by the descriptor's list.
int classBy(const PARDESC* p)
{
    return listLength(p) ? RY_CLASS_TYPE_LIST : RY_CLASS_ONE_TYPE;
}

// Picks the descriptor whose type list rules the parameter, or null when none has a non-empty
// list. Kinds 0 and 2 use descriptor 0's list for index 0 only inside a nested call, and kind 0
// also uses the own descriptor's list for later indices; kinds 1 and 5 allow a list only on index
// 0; kinds 3 and 7 clamp; kind 4 looks only below m.
const PARDESC* typeListDescriptor(const Rule& r)
{
    switch (r.k) {
    case 0:
    case 2:
        if (r.i == 0 && r.nested && listLength(r.d(0)))
            return r.d(0);
        if (r.k == 0 && r.i > 0 && listLength(r.d(r.i)))
            return r.d(r.i);
        return nullptr;
    case 1:
    case 5: return r.i == 0 && listLength(r.d(0)) ? r.d(0) : nullptr;
    case 3:
    case 7: return listLength(r.clamped()) ? r.clamped() : nullptr;
    case 4: return r.i < r.m && listLength(r.d(r.i)) ? r.d(r.i) : nullptr;
    default: return listLength(r.d(r.i)) ? r.d(r.i) : nullptr;
    }
}

} // namespace

// Element access takes two parameters. Kinds 0 and 1 give the minimum; kind 2 gives the minimum
// inside a nested call and 32 as a statement; kind 3 gives 32; other kinds give the maximum; a
// call with no entry takes none.
int32_t maxParameters(OperationCall* o)
{
    if (isAccess(o))
        return 2;
    FUNCDESC* e = o->operation;
    if (!e)
        return 0;
    switch (ry_param_count_kind(e)) {
    case 0:
    case 1: return int32_t(e->minimum);
    case 2: return o->ownerParameter ? int32_t(e->minimum) : 32;
    case 3: return 32;
    default: return int32_t(e->maximum);
    }
}

RyTypeRef* allowedTypes(PARHEADER* p)
{
    // End parameters, element-access calls and calls without an entry have no type list.
    if (isEndParameter(p) || isAccess(p->owner) || !p->owner->operation)
        return nullptr;
    // The list belongs to the descriptor; allowedTypeCount gives its length from the same choice.
    const PARDESC* d = typeListDescriptor(Rule(p));
    return d ? d->type.list : nullptr;
}

uint32_t allowedTypeCount(PARHEADER* p)
{
    if (isEndParameter(p) || isAccess(p->owner) || !p->owner->operation)
        return 0;
    return listLength(typeListDescriptor(Rule(p)));
}

int parameterClass(PARHEADER* p)
{
    if (isEndParameter(p))
        return RY_CLASS_NONE;
    // Element access: the array operand at index 0 takes anything, the index one type.
    if (isAccess(p->owner))
        return p->index == 0 ? RY_CLASS_ANY : RY_CLASS_ONE_TYPE;
    Rule r(p);
    if (!r.e)
        return RY_CLASS_NONE;
    switch (r.k) {
    case 0:
    case 2:
    case 6: return allowedTypeCount(p) ? RY_CLASS_TYPE_LIST : RY_CLASS_ONE_TYPE;
    case 1:
    case 5: {
        // Kinds 1 and 5: once the first parameter has a value type every parameter must match that
        // one type; until then only index 0 is open, by descriptor 0's list or to any type.
        PARHEADER* first = p->owner->firstParameter;
        if (first != &p->owner->endParameter && valueType(first))
            return RY_CLASS_ONE_TYPE;
        if (r.i > 0)
            return RY_CLASS_NONE;
        return listLength(r.d(0)) ? RY_CLASS_TYPE_LIST : RY_CLASS_ANY;
    }
    // Example with m = 2: index 0 reads descriptor 0 and index 4 reads descriptor 1; an untyped
    // descriptor gives RY_CLASS_ANY, a typed one RY_CLASS_TYPE_LIST or RY_CLASS_ONE_TYPE by
    // whether it has a list.
    case 3:
    case 7:
        if (r.i < r.m)
            return hasType(r.d(r.i)) ? classBy(r.d(r.i)) : RY_CLASS_ANY;
        if (!r.m)
            return RY_CLASS_NONE;
        return hasType(r.d(r.m - 1)) ? classBy(r.d(r.m - 1)) : RY_CLASS_ANY;
    // Every kind not named above lands here; indices at or past m take any type.
    default:  // 4
        if (r.i >= r.m)
            return RY_CLASS_ANY;
        return hasType(r.d(r.i)) ? classBy(r.d(r.i)) : RY_CLASS_ANY;
    }
}

TYPDESC* requiredType(PARHEADER* p)
{
    if (isEndParameter(p))
        return nullptr;
    if (isAccess(p->owner))
        return p->index == 1 ? ry_type(RY_T_UINT) : nullptr;
    // Only RY_CLASS_ONE_TYPE parameters, and the element index with RY_T_UINT, have a required
    // type.
    if (parameterClass(p) != RY_CLASS_ONE_TYPE)
        return nullptr;
    Rule r(p);
    switch (r.k) {
    case 0:
    case 6: return singleType(r.d(r.i));
    case 1:
    case 5: return valueType(p->owner->firstParameter);
    // Kind 2 requires the entry's return type of every parameter.
    case 2: return r.e->return_type.type;
    case 3:
    case 7: return singleType(r.clamped());
    default: return r.i < r.m ? singleType(r.d(r.i)) : nullptr;
    }
}

// Type list: a null type passes, otherwise it must be in the list by pointer. One type: an equal
// type, a missing required type, or a conversion found by ry_find_conversion passes; a null type
// fails against a required one.
bool acceptsType(PARHEADER* p, TYPDESC* type)
{
    switch (parameterClass(p)) {
    case RY_CLASS_ANY: return true;
    case RY_CLASS_TYPE_LIST: {
        if (!type)
            return true;
        RyTypeRef* list = allowedTypes(p);
        uint32_t n = allowedTypeCount(p);
        for (uint32_t i = 0; i < n; ++i)
            if (list[i].type == type)
                return true;
        return false;
    }
    case RY_CLASS_ONE_TYPE: {
        TYPDESC* required = requiredType(p);
        if (!required || type == required)
            return true;
        return type && ry_find_conversion(type, required) != nullptr;
    }
    default: return false;
    }
}

bool mustBeVariable(PARHEADER* p)
{
    if (isEndParameter(p))
        return false;
    if (isAccess(p->owner))
        return p->index == 0;
    Rule r(p);
    if (!r.e)
        return false;
    // Kind 2 outside a nested call: index 0 must be a variable; a later index is freed from that
    // only when the return type has an assign routine and the parameter before holds a plain
    // variable cell with a value type.
    if (r.k == 2) {
        if (r.nested)
            return false;
        if (r.i == 0)
            return true;
        PARHEADER* before = previousParameter(p);
        TYPDESC* t = r.e->return_type.type;
        bool initialValue = t && t->assign && before && valueType(before) && !before->nested && before->value &&
                            isVariableCell(before->value);
        return !initialValue;
    }
    // Other kinds read RY_PAR_VARIABLE from the descriptor flagsDescriptor picks.
    const PARDESC* d = r.flagsDescriptor();
    return d && (d->flags & RY_PAR_VARIABLE);
}

int arrayMode(PARHEADER* p)
{
    if (isEndParameter(p))
        return 0;
    if (isAccess(p->owner))
        return p->index == 0 ? 2 : 0;
    Rule r(p);
    if (!r.e || r.k == 2)
        return 0;
    const PARDESC* d = r.flagsDescriptor();
    // The mode is bits 2–3 of the ruling descriptor's flags, so 0 to 3.
    return d ? int((d->flags >> 2) & 3) : 0;
}

bool canAddParameter(PARHEADER* p)
{
    OperationCall* o = p->owner;
    if (isAccess(o))
        return o->parameterCount < 2;
    // With checks off, through no current tree or an unguarded section, adding to any non-access
    // call is allowed.
    if (!ry_current_tree || !ry_current_tree->checks)
        return true;
    if (!o->operation || o->parameterCount >= maxParameters(o))
        return false;
    Rule r(p);
    bool atEnd = isEndParameter(p);
    // Kinds 0 and 1 never grow; kind 6 only at the end; kind 2 at the end or before a parameter
    // that is not nested and holds no constant; other kinds at the end or from index m − 1 on.
    // Example with m = 3: index 1 refuses, index 2 allows.
    switch (r.k) {
    case 0:
    case 1: return false;
    case 2:
        if (atEnd)
            return true;
        if (p->nested)
            return false;
        if (p->value)
            return !isConstantCell(p->value);
        return true;
    case 6: return atEnd;
    default: return atEnd || int64_t(r.i) >= int64_t(r.m) - 1;
    }
}

bool canDeleteParameter(PARHEADER* p)
{
    if (isEndParameter(p))
        return false;
    // With checks off any non-end parameter may be deleted, element access included.
    if (!ry_current_tree || !ry_current_tree->checks)
        return true;
    OperationCall* o = p->owner;
    if (isAccess(o) || !o->operation)
        return false;
    Rule r(p);
    // Kind 2 keeps at least one parameter; kinds 5 and 6 delete only beyond the minimum; kinds 3,
    // 4 and 7 from index m − 1 on, but not while the call holds exactly m parameters. Example with
    // m = 2 and three parameters: index 1 may go, index 0 may not.
    switch (r.k) {
    case 0:
    case 1: return false;
    case 2: return o->parameterCount > 1;
    case 5:
    case 6: return r.i >= r.m;
    case 3:
    case 4:
    case 7: return int64_t(r.i) >= int64_t(r.m) - 1 && uint32_t(o->parameterCount) != r.m;
    default: return false;
    }
}

// A nested call decides first; then an empty or untyped value; constants split into block, string
// text and other; any remaining cell is an array or a plain variable by its flag.
int parameterContent(PARHEADER* p)
{
    if (p->nested)
        return p->nested->kind == RY_KIND_ELEMENT ? RY_CONTENT_ELEMENT : RY_CONTENT_NESTED;
    VALCELL* v = p->value;
    if (!v || !v->type)
        return RY_CONTENT_EMPTY;
    if (isConstantCell(v)) {
        if (v->flags & RY_CELL_BLOCK)
            return RY_CONTENT_BLOCK;
        return ry_is_str(v) ? RY_CONTENT_TEXT : RY_CONTENT_CONSTANT;
    }
    return (v->flags & RY_CELL_ARRAY) ? RY_CONTENT_ARRAY : RY_CONTENT_VARIABLE;
}
