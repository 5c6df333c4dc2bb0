// The operation listing printed by the driver option "-ops".
#include <string>

#include "ry/engine.h"

namespace {

// Gives a parameter's types as text: a non-empty type list is joined with commas, so int and float
// give "int,float"; otherwise it is the single type's name. A null p or no type at all gives none,
// and a type without a display name gives "?".
std::string type_text(const PARDESC* p, const char* none)
{
    if (!p)
        return none;
    uint32_t listed = ry_pardesc_list_length(*p);
    if (listed) {
        std::string s;
        for (uint32_t i = 0; i < listed; ++i) {
            const char* name = ry_type_display_name(p->type.list[i].type) ? p->type.list[i].type->name : "?";
            s += (i ? "," : "") + std::string(name);
        }
        return s;
    }
    if (!p->type.type)
        return none;
    return ry_type_display_name(p->type.type) ? p->type.type->name : "?";
}

} // namespace

void ry_list_operations()
{
    ry_print("Operations list");
    auto* begin = reinterpret_cast<FUNCDESC*>(ry_state.operation_table.begin);
    auto* end = reinterpret_cast<FUNCDESC*>(ry_state.operation_table.end);
    unsigned number = 0;
    for (FUNCDESC* op = begin; op < end; ++op) {
        bool varcount = op->flags & RY_OP_VARCOUNT;
        bool tied = op->flags & RY_OP_TIED;
        const char* returns = op->return_type.type && ry_type_display_name(op->return_type.type)
                                  ? op->return_type.type->name
                                  : (op->flags & RY_OP_VALUE) ? " type different" : " nothing";
        // The upper count printed. A variable count with maximum zero shows 32, so minimum 1 and
        // maximum 0 prints "from 1 to 32"; a fixed count prints minimum as both bounds.
        unsigned last = varcount ? (op->maximum ? op->maximum : 32) : op->minimum;
        ry_printf("\n%u. %s returns %s%s, infix form %savailable, %sparams number from %u to %u\n", ++number, op->name,
                  returns, (op->flags & RY_OP_CONTEXT_TYPE) ? " dynamic" : "", (op->flags & RY_OP_INFIX) ? "" : "not ",
                  (op->flags & RY_OP_DROPPABLE) ? "returned value can be ignored, " : "", op->minimum, last);
        // Lines to print: a variable count prints maximum lines. With maximum zero it prints
        // minimum+1 when tied, the last standing for the rest, and none otherwise. A fixed count
        // prints minimum lines.
        uint32_t lines = varcount ? (op->maximum ? op->maximum : (tied ? op->minimum + 1 : 0)) : op->minimum;
        for (uint32_t i = 0; i < lines; ++i) {
            // p is null past the described parameters, and type_text then prints its fallback.
            const PARDESC* p = op->parameters && i < ry_pardesc_count(op) ? &op->parameters[i] : nullptr;
            if (varcount && tied && i >= op->minimum) {
                ry_printf("param %u..N, type as previous, available variable as previous, array as previous\n", i);
                continue;
            }
            std::string type;
            const char* suffix = "";
            if (varcount && !tied) {
                type = type_text(p, "any");
            } else if (tied && !varcount) {
                // With a tied fixed count, the first parameter reads " different" and the rest
                // follow it. The last line is marked ..N when maximum is non-zero.
                type = i == 0 ? " different" : "same as first";
                if (op->maximum && i + 1 == lines)
                    suffix = "..N";
            } else if (!varcount && !tied) {
                type = type_text(p, op->maximum ? " different" : "any");
            } else {
                type = type_text(p, "any");
            }
            bool variable = p && (p->flags & RY_PAR_VARIABLE);
            bool arrays = p && (p->flags & RY_PAR_ARRAY_MASK);
            ry_printf("param %u%s, type %s, available variable%s, array%s\n", i, suffix, type.c_str(),
                      variable ? " only" : ", constant, operation", arrays ? " available" : " not available");
        }
    }
}
