// Calls operations of the built operation table on real cells of the pools,
// as the interpreter does, and reads their results back.
#pragma once

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "../assembler.h"
#include "../check.h"

namespace opsfix {

// A created variable holding the value spelt by text (empty: the type's empty value).
inline VALCELL* var(int type, const char* text = "")
{
    VALCELL* c = ryasm::variable(type);
    c->flags = RY_CELL_FREE;
    ry_type(type)->create(nullptr, &c, 1);
    if (*text) {
        ry_str_value v{};
        ry_str_from_cstring(text, &v);
        if (type == RY_T_BOOL)
            ry_value_from_literal(&v, c);
        else
            ry_type(type)->from_text(&v, c);
    }
    return c;
}

inline VALCELL* I(const char* t) { return ryasm::constant(RY_T_INT, t); }
inline VALCELL* U(const char* t) { return ryasm::constant(RY_T_UINT, t); }
inline VALCELL* F(const char* t) { return ryasm::constant(RY_T_FLOAT, t); }
inline VALCELL* S(const char* t) { return ryasm::constant(RY_T_STR, t); }
inline VALCELL* B(bool b) { return ryasm::constant(RY_T_BOOL, b ? "TRUE" : "FALSE"); }
inline VALCELL* Fv(double v)
{
    VALCELL* c = F("0");
    c->value.f = v;
    return c;
}

// A created result cell of a type.
inline VALCELL* res(int type)
{
    VALCELL* c = ryasm::result(type);
    ry_type(type)->create(nullptr, &c, 1);
    return c;
}

// An array variable of n elements, filled from the texts given.
inline VALCELL* array(int type, uint32_t n, std::initializer_list<const char*> values = {})
{
    VALCELL* a = ryasm::variable(type);
    a->flags = RY_CELL_FREE;
    VALCELL count{};
    count.value.u = n;
    count.flags = RY_CELL_CONST;
    void* params[] = {RY_MARKER_PTR, &count, a};
    if (!ry_declare_variables(nullptr, params, 3, ry_type(type)))
        return nullptr;
    uint32_t i = 0;
    for (const char* t : values) {
        VALCELL* e = reinterpret_cast<VALCELL*>(a->value.a->begin) + i++;
        ry_str_value v{};
        ry_str_from_cstring(t, &v);
        ry_type(type)->from_text(&v, e);
    }
    return a;
}

inline VALCELL* at(VALCELL* array, uint32_t i)
{
    return reinterpret_cast<VALCELL*>(array->value.a->begin) + i;
}

struct Call {
    int ok;
    int code;  // the error slot after the call
};

// Runs the named operation; infix sets the count word's high half as the
// compiler does for a call written after its first operand.
inline Call call(const char* name, VALCELL* result, std::initializer_list<VALCELL*> params, bool infix = false)
{
    FUNCDESC* f = ry_find_operation(name);
    if (!f) {
        check::report(false, "operation exists", __FILE__, __LINE__, name);
        return {0, -1};
    }
    std::vector<void*> p(params.begin(), params.end());
    ry_state.error_code = -1;
    auto count = uint32_t(p.size()) | (infix ? 2u << 16 : 0u);
    int ok = f->function(result, p.data(), count);
    return {ok, ry_state.error_code};
}

inline std::string text(const VALCELL* c) { return c->value.s->begin; }

// The float that a computation rounded to single precision gives.
inline double single(double x) { return double(float(x)); }

} // namespace opsfix
