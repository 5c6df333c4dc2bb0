// Segment _dyncmn: the type-named operations. As a value they convert their
// one parameter; as a statement they declare variables and arrays.
#include "ry/ops.h"

namespace {

// With a result reference the call is a conversion: it needs exactly one given parameter, which
// ry_assign_value assigns into the result. Any other count fails with 13 and an omitted parameter
// with 39. Without a reference the call is a statement that declares variables of type Type.
template <int Type>
int type_operation(void* reference, void** parameters, uint32_t count)
{
    if (reference) {
        if (ry_param_count(count) != 1)
            return ry_fail(13);
        if (!parameters[0])
            return ry_fail(39);  // the value was left out with "..."
        return ry_assign_value(ry_param(parameters, 0), static_cast<VALCELL*>(reference));
    }
    return ry_declare_variables(nullptr, parameters, count, ry_type(Type));
}

// The types each conversion accepts as its parameter. No list names its own type, and str_list
// leaves out bool.
RyTypeRef str_list[] = {{"int"}, {"uint"}, {"float"}};
RyTypeRef bool_list[] = {{"int"}, {"uint"}, {"float"}, {"str"}};
RyTypeRef int_list[] = {{"uint"}, {"float"}, {"str"}, {"bool"}};
RyTypeRef uint_list[] = {{"int"}, {"float"}, {"str"}, {"bool"}};
RyTypeRef float_list[] = {{"int"}, {"uint"}, {"str"}, {"bool"}};

PARDESC str_par[] = {{{.list = str_list}, 0x62, 0, nullptr, nullptr}};
// block takes a single parameter of type block instead of a list, so it converts from nothing
// else.
PARDESC block_par[] = {{{"block"}, 0, 0, nullptr, nullptr}};
PARDESC bool_par[] = {{{.list = bool_list}, 0x82, 0, nullptr, nullptr}};
PARDESC int_par[] = {{{.list = int_list}, 0x82, 0, nullptr, nullptr}};
PARDESC uint_par[] = {{{.list = uint_list}, 0x82, 0, nullptr, nullptr}};
PARDESC float_par[] = {{{.list = float_list}, 0x82, 0, nullptr, nullptr}};

// Apart from their descriptors, the entries differ only for block, whose flags are 0x89 where the
// others have 0x8B.
FUNCDESC entries[] = {
    {"str", type_operation<RY_T_STR>, {"str"}, 1, 0, str_par, 0x8B, {}, nullptr, nullptr},
    {"block", type_operation<RY_T_BLOCK>, {"block"}, 1, 0, block_par, 0x89, {}, nullptr, nullptr},
    {"bool", type_operation<RY_T_BOOL>, {"bool"}, 1, 0, bool_par, 0x8B, {}, nullptr, nullptr},
    {"int", type_operation<RY_T_INT>, {"int"}, 1, 0, int_par, 0x8B, {}, nullptr, nullptr},
    {"uint", type_operation<RY_T_UINT>, {"uint"}, 1, 0, uint_par, 0x8B, {}, nullptr, nullptr},
    {"float", type_operation<RY_T_FLOAT>, {"float"}, 1, 0, float_par, 0x8B, {}, nullptr, nullptr},
};

} // namespace

RY_SEGMENT_GETTER(ry_get_dyncmn, "_dyncmn", entries)
