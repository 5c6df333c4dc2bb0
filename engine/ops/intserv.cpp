// Segment _dynintserv: arithmetic of int, uint and float, bit operations,
// array scaling, radix texts, pseudo-random numbers and colour packing.
// Integer arithmetic wraps modulo 2^32 and is done on unsigned words, so no
// case is undefined.
#include <cmath>
#include <ctime>
#include <type_traits>

#include "intmath.h"
#include "opvalues.h"

namespace {

enum Kind { K_INT, K_UINT, K_FLOAT, K_OTHER };

// Types are matched by descriptor pointer against the three builtins, so any other type is K_OTHER
// and is refused by the arithmetic below.
inline Kind kind_of(const VALCELL* c)
{
    const TYPDESC* t = c->type;
    if (t == ry_builtin(RY_T_INT))
        return K_INT;
    if (t == ry_builtin(RY_T_UINT))
        return K_UINT;
    if (t == ry_builtin(RY_T_FLOAT))
        return K_FLOAT;
    return K_OTHER;
}

// Rounds to float precision and back. For example, 0.1 becomes 0.100000001490116..., which keeps
// float sums and products at single precision.
inline double single(double x)
{
    return static_cast<double>(static_cast<float>(x));
}

inline bool is_zero(const VALCELL* c, Kind k)
{
    // The float test uses ==, so -0.0 also counts as zero; int and uint test the raw word.
    return k == K_FLOAT ? c->value.f == 0.0 : c->value.u == 0;
}

// A value of the first parameter's type x into the result cell: in place
// when the result has that type (the usual case), else converted.
[[gnu::noinline]] int put_converted(void* reference, const VALCELL* x, RyValue value)
{
    // A temporary cell of x's type carries the value, and ry_assign_value converts it into the
    // result's type.
    VALCELL cell{};
    cell.type = x->type;
    cell.value = value;
    return ry_assign_value(&cell, ry_result(reference));
}

// T is uint32_t (int, uint) or double (float).
template <typename T>
inline int put_value(void* reference, const VALCELL* x, T value)
{
    VALCELL* r = ry_result(reference);
    // A null result means no value is wanted, and the operation still succeeds.
    if (!r)
        return 1;
    RyValue v{};
    if constexpr (std::is_same_v<T, double>)
        v.f = value;
    else
        v.u = value;
    // Only the descriptor pointers are compared. A different result type goes through conversion,
    // and a matching one takes the raw word or double directly.
    if (r->type != x->type)
        return put_converted(reference, x, v);
    if constexpr (std::is_same_v<T, double>)
        r->value.f = value;
    else
        r->value.u = value;
    return 1;
}

enum Arith { A_ADD, A_SUB, A_MUL, A_DIV };

// x1 + x2 + ..., x1 - x2 - ..., x1 * x2 * ... and x1 / x2 / ...: a float
// sum or product takes single rounding after every step, a difference or a
// quotient does not; - x alone negates an int or a float and gives 0 for a
// uint; every divisor is checked before anything is divided.
template <Arith Op>
int op_chain(void* reference, void** p, uint32_t count)
{
    int n = ry_param_count(count);
    // All n parameters must be given, otherwise the operation fails with 39.
    if (!ry_all_given(p, n))
        return ry_fail(39);
    VALCELL* x = ry_param(p, 0);
    Kind k = kind_of(x);
    if (k == K_OTHER)
        return ry_fail(32);
    // Because the divisors are checked first, a failing chain leaves the result cell as it was.
    // For example, 12 / 3 / 0 fails before 12 / 3 is computed.
    if (Op == A_DIV)
        for (int i = 1; i < n; ++i)
            if (is_zero(ry_param(p, i), k))
                return ry_fail(35);
    if (k == K_FLOAT) {
        // a sum starts from 0 and a product from 1, each step rounded
        double a = Op == A_ADD ? single(0.0 + x->value.f) : Op == A_MUL ? single(x->value.f) : x->value.f;
        if (Op == A_SUB && n == 1)
            a = -a;
        for (int i = 1; i < n; ++i) {
            double b = ry_param(p, i)->value.f;
            switch (Op) {
            case A_ADD: a = single(a + b); break;
            case A_SUB: a -= b; break;
            case A_MUL: a = single(a * b); break;
            case A_DIV: a /= b; break;
            }
        }
        return put_value(reference, x, a);
    }
    uint32_t a = x->value.u;
    if (Op == A_SUB && n == 1)
        a = k == K_INT ? 0u - a : 0u;
    for (int i = 1; i < n; ++i) {
        uint32_t b = ry_param(p, i)->value.u;
        switch (Op) {
        case A_ADD: a += b; break;
        case A_SUB: a -= b; break;
        case A_MUL: a *= b; break;
        // int divides with truncation through int_div, so -7 / 2 gives -3, while a uint divides
        // its words unsigned.
        case A_DIV: a = k == K_INT ? int_div(a, b) : a / b; break;
        }
    }
    return put_value(reference, x, a);
}

int op_remainder(void* reference, void** p, uint32_t)
{
    VALCELL* x = ry_param(p, 0);
    VALCELL* y = ry_param(p, 1);
    if (!x || !y)
        return ry_fail(39);
    Kind k = kind_of(x);
    if (k != K_INT && k != K_UINT)
        return ry_fail(32);
    if (y->value.u == 0)
        return ry_fail(35);
    // The int remainder takes the dividend's sign, so -7 % 3 gives -1. Only x's type is checked;
    // y's word is used as it stands.
    return put_value(reference, x, k == K_INT ? int_rem(x->value.u, y->value.u) : x->value.u % y->value.u);
}

// --- compound assignments: v becomes v op x, a result receives v ---

template <Arith Op>
int op_compound(void* reference, void** p, uint32_t)
{
    VALCELL* v = ry_param(p, 0);
    VALCELL* x = ry_param(p, 1);
    if (!v || !x)
        return ry_fail(39);
    Kind k = kind_of(v);
    if (k == K_OTHER)
        return ry_fail(32);
    if (Op == A_DIV && is_zero(x, k))
        return ry_fail(35);
    // The operation works in place on v's cell. Unlike op_chain, a float result here is not
    // rounded to single precision.
    if (k == K_FLOAT) {
        double& a = v->value.f;
        double b = x->value.f;
        switch (Op) {
        case A_ADD: a += b; break;
        case A_SUB: a -= b; break;
        case A_MUL: a *= b; break;
        case A_DIV: a /= b; break;
        }
    } else {
        uint32_t& a = v->value.u;
        uint32_t b = x->value.u;
        switch (Op) {
        case A_ADD: a += b; break;
        case A_SUB: a -= b; break;
        case A_MUL: a *= b; break;
        case A_DIV: a = k == K_INT ? int_div(a, b) : a / b; break;
        }
    }
    return ry_store(v, ry_result(reference));
}

template <int Step>
int op_step(void* reference, void** p, uint32_t count)
{
    VALCELL* v = ry_param(p, 0);
    if (!v)
        return ry_fail(39);
    Kind k = kind_of(v);
    if (k == K_OTHER)
        return ry_fail(32);
    // Stepping wraps on the word, so an int 2147483647 ++ becomes -2147483648.
    VALCELL before = *v;
    if (k == K_FLOAT)
        v->value.f += Step;
    else
        v->value.u += uint32_t(Step);
    bool infix = (count >> 16) == 2;  // "v ++" answers the value before the step
    return ry_store(infix ? &before : v, ry_result(reference));
}

int op_abs(void* reference, void** p, uint32_t)
{
    VALCELL* x = ry_param(p, 0);
    if (!x)
        return ry_fail(39);
    switch (kind_of(x)) {
    case K_INT:
        // The negation is done on the word, so abs(-2147483648) stays -2147483648.
        return put_value(reference, x, x->value.i < 0 ? 0u - x->value.u : x->value.u);
    case K_UINT:
        return put_value(reference, x, x->value.u);
    case K_FLOAT:
        return put_value(reference, x, x->value.f < 0 ? -x->value.f : x->value.f);
    default:
        return ry_fail(32);
    }
}

// --- bit operations on int and uint ---

inline bool is_integer(const VALCELL* c)
{
    Kind k = kind_of(c);
    return k == K_INT || k == K_UINT;
}

enum Bits { B_OR, B_AND, B_AND_NOT, B_XOR, B_SHL, B_SHR };

inline uint32_t bits(Bits op, uint32_t a, uint32_t b)
{
    switch (op) {
    case B_OR: return a | b;
    case B_AND: return a & b;
    case B_AND_NOT: return a & ~b;
    case B_XOR: return a ^ b;
    // Shift counts are taken modulo 32, so 1 << 33 gives 2.
    case B_SHL: return a << (b & 31);
    case B_SHR: return a >> (b & 31);
    }
    return a;
}

int op_complement(void* reference, void** p, uint32_t)
{
    VALCELL* x = ry_param(p, 0);
    if (!x)
        return ry_fail(39);
    if (!is_integer(x))
        return ry_fail(32);
    return put_value(reference, x, ~x->value.u);
}

// The value of y in x's type. The compiler passes the further parameters of
// | and & unconverted, and a number written in the source is a float there:
// its raw bits would make x & 255 zero, so such a value is converted.
inline int bits_operand(const VALCELL* x, VALCELL* y, uint32_t* out)
{
    if (y->type == x->type) {
        *out = y->value.u;
        return 1;
    }
    VALCELL converted{};
    converted.type = x->type;
    if (!ry_assign_value(y, &converted))
        return 0;
    *out = converted.value.u;
    return 1;
}

// x op y (op z ...)
template <Bits Op>
int op_bits(void* reference, void** p, uint32_t count)
{
    int n = ry_param_count(count);
    if (!ry_all_given(p, n))
        return ry_fail(39);
    VALCELL* x = ry_param(p, 0);
    if (!is_integer(x))
        return ry_fail(32);
    uint32_t a = x->value.u;
    for (int i = 1; i < n; ++i) {
        uint32_t y;
        // Each further operand is converted to x's type and then combined left to right.
        if (!bits_operand(x, ry_param(p, i), &y))
            return 0;
        a = bits(Op, a, y);
    }
    return put_value(reference, x, a);
}

template <Bits Op>
int op_bits_assign(void* reference, void** p, uint32_t)
{
    VALCELL* v = ry_param(p, 0);
    VALCELL* x = ry_param(p, 1);
    if (!v || !x)
        return ry_fail(39);
    if (!is_integer(v))
        return ry_fail(32);
    // Here x's word is combined as it stands, without the bits_operand conversion.
    v->value.u = bits(Op, v->value.u, x->value.u);
    return ry_store(v, ry_result(reference));
}

// --- norm: v (or each element) becomes v * m / d ---

void scale(VALCELL* v, Kind k, const VALCELL* d, const VALCELL* m)
{
    // The multiplication comes before the division, so with m = 3 and d = 4 an int 50 becomes 150
    // / 4 = 37. The int product wraps modulo 2^32 before it is divided.
    switch (k) {
    case K_INT:
        v->value.u = int_div(v->value.u * m->value.u, d->value.u);
        break;
    case K_UINT:
        v->value.u = v->value.u * m->value.u / d->value.u;
        break;
    default:
        v->value.f = v->value.f * m->value.f / d->value.f;
        break;
    }
}

int op_norm(void*, void** p, uint32_t)
{
    VALCELL* v = ry_param(p, 0);
    VALCELL* d = ry_param(p, 1);
    VALCELL* m = ry_param(p, 2);
    if (!v || !d || !m)
        return ry_fail(39);
    // A cell with the free flag fails with 60, and so does an array with no storage.
    if (v->flags & RY_CELL_FREE)
        return ry_fail(60);
    Kind k = kind_of(v);
    if (k == K_OTHER)
        return ry_fail(32);
    if (is_zero(d, k))
        return ry_fail(35);
    // Every element is scaled with v's kind, and the divisor is checked once beforehand. The
    // elements are read as VALCELLs laid out between begin and end.
    if (v->flags & RY_CELL_ARRAY) {
        ARRAY* a = v->value.a;
        if (!a)
            return ry_fail(60);
        auto* e = reinterpret_cast<VALCELL*>(a->begin);
        for (auto* end = reinterpret_cast<VALCELL*>(a->end); e < end; ++e)
            scale(e, k, d, m);
    } else {
        scale(v, k, d, m);
    }
    // A successful norm clears the shared error code.
    ry_state.error_code = 0;
    return 1;
}

// --- texts in bases 16, 8 and 2 ---

template <unsigned Radix>
int op_radix(void* reference, void** p, uint32_t count)
{
    VALCELL* x = ry_param(p, 0);
    if (!x)
        return ry_fail(39);
    VALCELL* w = ry_optional(p, count, 1);
    char text[RY_STR_CAPACITY + 8];
    // Only the raw word is used, whatever x's type. A missing or left-out width is passed as 0.
    ry_uint_to_text(x->value.u, text, Radix, w ? w->value.u : 0);
    ry_set_text_result(ry_result(reference), text);
    return 1;
}

// --- pseudo-random numbers: the engine's own 15-bit generator ---

uint32_t random_state = 1;

uint32_t next_random()
{
    // The state advances modulo 2^32, and bits 16 to 30 are returned, giving 0 to 32767. For
    // example, from state 1 the state becomes 1103527590, and the output is 16838.
    random_state = random_state * 1103515245u + 12345u;
    return (random_state >> 16) & 0x7FFF;
}

// 0 .. n - 1 for n up to 2^24.
uint32_t random_below(uint32_t n)
{
    // n is first rounded to float precision, which is why the range is limited to 2^24. Since r is
    // at most 32767, n * r / 32768 stays below n. For example, n = 10 and r = 16838 give 5.138,
    // truncated to 5.
    double scaled = single(double(n)) * double(next_random()) * (1.0 / 32768.0);
    return uint32_t(static_cast<uint64_t>(scaled));
}

int op_random(void* reference, void** p, uint32_t count)
{
    VALCELL* first = ry_optional(p, count, 0);
    VALCELL* second = ry_optional(p, count, 1);
    uint32_t value;
    // With two parameters, the first is an offset, so random(100, 10) gives 100 to 109. Left-out
    // parameters count as 0, and with none the raw 15-bit value is returned.
    if (ry_param_count(count) >= 2)
        value = (first ? first->value.u : 0) + random_below(second ? second->value.u : 0);
    else if (ry_param_count(count) == 1)
        value = random_below(first ? first->value.u : 0);
    else
        value = next_random();
    if (VALCELL* r = ry_result(reference))
        r->value.u = value;
    return 1;
}

int op_seed(void*, void**, uint32_t)
{
    std::time_t now = std::time(nullptr);
    std::tm t{};
    int seconds = localtime_r(&now, &t) ? t.tm_sec : 0;
    // tm_sec is never negative, so the divisor is at least 1; when localtime_r fails, the divisor
    // is exactly 1.
    random_state = uint32_t(std::clock() / (seconds + 1));
    return 1;
}

int op_torgb(void* reference, void** p, uint32_t)
{
    if (!ry_all_given(p, 3))
        return ry_fail(39);
    // Only the low 8 bits of each part are kept, with the first part in bits 16 to 23. For
    // example, torgb(255, 128, 0) gives 0xFF8000, and a part of 256 contributes 0.
    uint32_t rgb = (ry_param(p, 0)->value.u & 0xFF) << 16 | (ry_param(p, 1)->value.u & 0xFF) << 8 |
                   (ry_param(p, 2)->value.u & 0xFF);
    if (VALCELL* r = ry_result(reference))
        r->value.u = rgb;
    return 1;
}

#define PAR(t, f) {{t}, f, 0, nullptr, nullptr}

RyTypeRef numbers[] = {{"int"}, {"uint"}, {"float"}};
RyTypeRef integers[] = {{"int"}, {"uint"}};

PARDESC number_pars[] = {{{.list = numbers}, 0x60, 0, nullptr, nullptr}, PAR(nullptr, 0)};
PARDESC integer_pars[] = {{{.list = integers}, 0x40, 0, nullptr, nullptr}, PAR(nullptr, 0)};
PARDESC variable_pars[] = {PAR(nullptr, 0x01), PAR(nullptr, 0)};
PARDESC any_pars[] = {PAR(nullptr, 0), PAR(nullptr, 0)};
PARDESC norm_pars[] = {PAR(nullptr, 0x05), PAR(nullptr, 0), PAR(nullptr, 0)};
PARDESC uint_pars[] = {PAR("uint", 0), PAR("uint", 0), PAR("uint", 0)};

#define OP(name, fn, ret, lo, hi, pars, flags) {name, fn, {ret}, lo, hi, pars, flags, {}, nullptr, nullptr}

// - alone has a minimum of 1 parameter, which is what lets op_chain see the unary case. Each
// compound assignment is listed under both spellings with the same function.
FUNCDESC entries[] = {
    OP("+", op_chain<A_ADD>, nullptr, 2, 32, number_pars, 0x16),
    OP("-", op_chain<A_SUB>, nullptr, 1, 32, number_pars, 0x16),
    OP("*", op_chain<A_MUL>, nullptr, 2, 32, number_pars, 0x16),
    OP("/", op_chain<A_DIV>, nullptr, 2, 32, number_pars, 0x16),
    OP("%", op_remainder, nullptr, 2, 0, integer_pars, 0x16),
    OP("+=", op_compound<A_ADD>, nullptr, 2, 0, variable_pars, 0x96),
    OP("=+", op_compound<A_ADD>, nullptr, 2, 0, variable_pars, 0x96),
    OP("-=", op_compound<A_SUB>, nullptr, 2, 0, variable_pars, 0x96),
    OP("=-", op_compound<A_SUB>, nullptr, 2, 0, variable_pars, 0x96),
    OP("*=", op_compound<A_MUL>, nullptr, 2, 0, variable_pars, 0x96),
    OP("=*", op_compound<A_MUL>, nullptr, 2, 0, variable_pars, 0x96),
    OP("/=", op_compound<A_DIV>, nullptr, 2, 0, variable_pars, 0x96),
    OP("=/", op_compound<A_DIV>, nullptr, 2, 0, variable_pars, 0x96),
    OP("++", op_step<1>, nullptr, 1, 0, variable_pars, 0x96),
    OP("--", op_step<-1>, nullptr, 1, 0, variable_pars, 0x96),
    OP("abs", op_abs, nullptr, 1, 0, any_pars, 0x16),
    OP("~", op_complement, nullptr, 1, 0, any_pars, 0x16),
    OP("|", op_bits<B_OR>, nullptr, 2, 32, any_pars, 0x1E),
    OP("&", op_bits<B_AND>, nullptr, 2, 32, any_pars, 0x1E),
    OP("&~", op_bits<B_AND_NOT>, nullptr, 2, 0, any_pars, 0x16),
    OP("^", op_bits<B_XOR>, nullptr, 2, 0, any_pars, 0x16),
    OP("|=", op_bits_assign<B_OR>, nullptr, 2, 0, variable_pars, 0x96),
    OP("=|", op_bits_assign<B_OR>, nullptr, 2, 0, variable_pars, 0x96),
    OP("&=", op_bits_assign<B_AND>, nullptr, 2, 0, variable_pars, 0x96),
    OP("=&", op_bits_assign<B_AND>, nullptr, 2, 0, variable_pars, 0x96),
    OP("=&~", op_bits_assign<B_AND_NOT>, nullptr, 2, 0, variable_pars, 0x96),
    OP("<<", op_bits<B_SHL>, nullptr, 2, 0, any_pars, 0x16),
    OP(">>", op_bits<B_SHR>, nullptr, 2, 0, any_pars, 0x16),
    OP("<<=", op_bits_assign<B_SHL>, nullptr, 2, 0, variable_pars, 0x96),
    OP("=<<", op_bits_assign<B_SHL>, nullptr, 2, 0, variable_pars, 0x96),
    OP(">>=", op_bits_assign<B_SHR>, nullptr, 2, 0, variable_pars, 0x96),
    OP("=>>", op_bits_assign<B_SHR>, nullptr, 2, 0, variable_pars, 0x96),
    OP("norm", op_norm, nullptr, 3, 0, norm_pars, 0x10),
    OP("hex", op_radix<16>, "str", 1, 2, uint_pars, 0x0A),
    OP("oct", op_radix<8>, "str", 1, 2, uint_pars, 0x0A),
    OP("bin", op_radix<2>, "str", 1, 2, uint_pars, 0x0A),
    OP("random", op_random, "uint", 0, 2, uint_pars, 0x0A),
    OP("seed", op_seed, nullptr, 0, 0, nullptr, 0x00),
    OP("torgb", op_torgb, "uint", 3, 0, uint_pars, 0x02),
};

} // namespace

RY_SEGMENT_GETTER(ry_get_dynintserv, "_dynintserv", entries)
