// Segment _dynmathserv: mathematical functions of float values. Checks come
// first and leave the result unchanged when they fail.
#include <cmath>

#include "opvalues.h"

namespace {

constexpr double PI = 3.141592653589793;

inline double arg(void** p, int i)
{
    return ry_param(p, i)->value.f;
}

inline int put(void* reference, double value)
{
    // Nothing is written when no result cell is wanted, and the operation still succeeds.
    if (VALCELL* r = ry_result(reference))
        r->value.f = value;
    return 1;
}

// As the float-to-int conversion: outside the int range (and NaN) -2147483648.
inline int put_int(void* reference, double whole)
{
    // The range is tested before the cast, because converting an out-of-range double to int32_t is
    // undefined in C++. For example, floor(3e9) gives -2147483648, and floor(-2.5) gives -3.
    int32_t value = (std::isnan(whole) || whole < -2147483648.0 || whole > 2147483647.0) ? INT32_MIN : int32_t(whole);
    if (VALCELL* r = ry_result(reference))
        r->value.i = value;
    return 1;
}

// Operations of one parameter whose value is a plain function of it.
template <double (*F)(double)>
int unary(void* reference, void** p, uint32_t)
{
    if (!ry_all_given(p, 1))
        return ry_fail(39);
    return put(reference, F(arg(p, 0)));
}

double f_sin(double x) { return std::sin(x); }
double f_cos(double x) { return std::cos(x); }
double f_tan(double x) { return std::tan(x); }
double f_atan(double x) { return std::atan(x); }
double f_exp(double x) { return std::exp(x); }
double f_square(double x) { return x * x; }
double f_rad(double x) { return x * PI / 180; }
double f_grad(double x) { return x * 180 / PI; }
// Every zero input, +0.0 included, gives -0.0. A NaN input fails both tests and gives -1.0.
double f_sign(double x) { return x > 0 ? 1.0 : x == 0 ? -0.0 : -1.0; }

// Operations of one parameter defined only where Valid holds (error 39 elsewhere).
template <double (*F)(double), bool (*Valid)(double)>
int checked(void* reference, void** p, uint32_t)
{
    if (!ry_all_given(p, 1))
        return ry_fail(39);
    double x = arg(p, 0);
    if (!Valid(x))
        return ry_fail(39);
    return put(reference, F(x));
}

// NaN passes the tests below: only values that compare outside are refused.
bool in_unit(double x) { return !(x < -1.0 || x > 1.0); }
bool not_negative(double x) { return !(x < 0); }
// Zero is refused along with negatives, so log(0), log10(0) and 1/sqrt(0) fail with 39.
bool positive(double x) { return !(x <= 0); }

double f_asin(double x) { return std::asin(x); }
double f_acos(double x) { return std::acos(x); }
double f_sqrt(double x) { return std::sqrt(x); }
double f_rsqrt(double x) { return 1.0 / std::sqrt(x); }
double f_log(double x) { return std::log(x); }
double f_log10(double x) { return std::log10(x); }

int op_cotan(void* reference, void** p, uint32_t)
{
    if (!ry_all_given(p, 1))
        return ry_fail(39);
    double t = std::tan(arg(p, 0));
    // The tangent is stored before the zero test, so a failing cotan leaves 0 in the result.
    put(reference, t);
    if (t == 0)
        return ry_fail(35);
    return put(reference, 1.0 / t);
}

int op_arctan2(void* reference, void** p, uint32_t)
{
    if (!ry_all_given(p, 2))
        return ry_fail(39);
    double y = arg(p, 0), x = arg(p, 1);
    // An x of 0 fails with 35 whatever y is, so arctan2(1, 0) yields no result.
    if (x == 0)
        return ry_fail(35);
    return put(reference, std::atan2(y, x));
}

int op_power(void* reference, void** p, uint32_t)
{
    if (!ry_all_given(p, 2))
        return ry_fail(39);
    double x = arg(p, 0), y = arg(p, 1);
    // A negative base needs a whole exponent. For example, (-2) ^^ 3 gives -8, while (-8) ^^ 0.5
    // fails with 39.
    if (x < 0) {
        double whole;
        if (std::modf(y, &whole) != 0)
            return ry_fail(39);
    }
    return put(reference, std::pow(x, y));
}

int op_hypot(void* reference, void** p, uint32_t)
{
    if (!ry_all_given(p, 2))
        return ry_fail(39);
    // The squares are summed in long double. Where that type is wider than double, this keeps
    // values like 1e200 from overflowing before the root is taken.
    long double a = arg(p, 0), b = arg(p, 1);
    return put(reference, double(std::sqrt(a * a + b * b)));
}

int op_floor(void* reference, void** p, uint32_t)
{
    if (!ry_all_given(p, 1))
        return ry_fail(39);
    return put_int(reference, std::floor(arg(p, 0)));
}

int op_ceil(void* reference, void** p, uint32_t)
{
    if (!ry_all_given(p, 1))
        return ry_fail(39);
    return put_int(reference, std::ceil(arg(p, 0)));
}

int op_frexp(void* reference, void** p, uint32_t)
{
    if (!ry_all_given(p, 2))
        return ry_fail(39);
    int e = 0;
    // The mantissa lies in [0.5, 1) and the exponent goes to the int variable. For example, 8
    // gives 0.5 and 4.
    double m = std::frexp(arg(p, 0), &e);
    ry_param(p, 1)->value.i = e;
    return put(reference, m);
}

int op_scale2(void* reference, void** p, uint32_t)
{
    if (!ry_all_given(p, 2))
        return ry_fail(39);
    // The exponent is truncated toward zero, so 2.9 acts as 2, and a NaN exponent is returned as
    // NaN.
    double n = std::trunc(arg(p, 1));
    if (std::isnan(n))
        return put(reference, n);
    // beyond these exponents every double over- or underflows anyway
    int k = n > 100000 ? 100000 : n < -100000 ? -100000 : int(n);
    return put(reference, std::ldexp(arg(p, 0), k));
}

int op_fraction(void* reference, void** p, uint32_t count)
{
    if (!ry_all_given(p, 1))
        return ry_fail(39);
    double whole;
    // The parts keep the input's sign, so -2.5 gives -0.5 with -2 stored as the whole part. The
    // whole part is written only when the second parameter is given.
    double fraction = std::modf(arg(p, 0), &whole);
    if (VALCELL* i = ry_optional(p, count, 1))
        i->value.f = whole;
    return put(reference, fraction);
}

int op_min(void* reference, void** p, uint32_t)
{
    if (!ry_all_given(p, 2))
        return ry_fail(39);
    double a = arg(p, 0), b = arg(p, 1);
    // When either value is NaN, the comparison is false and the first value is returned. So
    // min(NaN, 1) gives NaN, but min(1, NaN) gives 1.
    return put(reference, a > b ? b : a);
}

int op_max(void* reference, void** p, uint32_t)
{
    if (!ry_all_given(p, 2))
        return ry_fail(39);
    double a = arg(p, 0), b = arg(p, 1);
    return put(reference, a > b ? a : b);
}

int op_limiter(void* reference, void** p, uint32_t)
{
    if (!ry_all_given(p, 2))
        return ry_fail(39);
    // This is the logistic curve of the first parameter scaled by the second. For example,
    // limiter(0, 10) gives 5, and a large negative first parameter drives the result toward 0.
    return put(reference, arg(p, 1) / (1 + std::exp(-arg(p, 0))));
}

int op_reciprocal(void* reference, void** p, uint32_t)
{
    if (!ry_all_given(p, 1))
        return ry_fail(39);
    double x = arg(p, 0);
    if (x == 0)
        return ry_fail(35);
    return put(reference, 1.0 / x);
}

template <double (*Wave)(double)>
int op_wave(void* reference, void** p, uint32_t)
{
    if (!ry_all_given(p, 4))
        return ry_fail(39);
    // The result is amplitude * wave(factor * x + phase), in parameter order. For example,
    // sinusoid(2, 1, PI/2, 0) gives 2.
    return put(reference, arg(p, 0) * Wave(arg(p, 1) * arg(p, 2) + arg(p, 3)));
}

#define PAR(t, f) {{t}, f, 0, nullptr, nullptr}

PARDESC floats[] = {PAR("float", 0), PAR("float", 0), PAR("float", 0), PAR("float", 0)};
PARDESC frexp_pars[] = {PAR("float", 0), PAR("int", 0x01)};
PARDESC fraction_pars[] = {PAR("float", 0), PAR("float", 0x01)};

#define OP(name, fn, ret, lo, hi, pars, flags) {name, fn, {ret}, lo, hi, pars, flags, {}, nullptr, nullptr}

// floor and ceil are declared with an int result, matching put_int. Every other entry answers a
// float.
FUNCDESC entries[] = {
    OP("sin", unary<f_sin>, "float", 1, 0, floats, 0x02),
    OP("cos", unary<f_cos>, "float", 1, 0, floats, 0x02),
    OP("arcsin", (checked<f_asin, in_unit>), "float", 1, 0, floats, 0x02),
    OP("arccos", (checked<f_acos, in_unit>), "float", 1, 0, floats, 0x02),
    OP("tan", unary<f_tan>, "float", 1, 0, floats, 0x02),
    OP("cotan", op_cotan, "float", 1, 0, floats, 0x02),
    OP("arctan", unary<f_atan>, "float", 1, 0, floats, 0x02),
    OP("arctan2", op_arctan2, "float", 2, 0, floats, 0x02),
    OP("^^", op_power, "float", 2, 0, floats, 0x06),
    OP("sqrt", (checked<f_sqrt, not_negative>), "float", 1, 0, floats, 0x02),
    OP("sqrt2", op_hypot, "float", 2, 0, floats, 0x02),
    OP("_1/sqrt", (checked<f_rsqrt, positive>), "float", 1, 0, floats, 0x02),
    OP("e^", unary<f_exp>, "float", 1, 0, floats, 0x02),
    OP("log", (checked<f_log, positive>), "float", 1, 0, floats, 0x02),
    OP("log10", (checked<f_log10, positive>), "float", 1, 0, floats, 0x02),
    OP("floor", op_floor, "int", 1, 0, floats, 0x02),
    OP("ceil", op_ceil, "int", 1, 0, floats, 0x02),
    OP("frexp", op_frexp, "float", 2, 0, frexp_pars, 0x02),
    OP("*2^", op_scale2, "float", 2, 0, floats, 0x06),
    OP("fraction", op_fraction, "float", 1, 2, fraction_pars, 0x0A),
    OP("sign", unary<f_sign>, "float", 1, 0, floats, 0x02),
    OP("min", op_min, "float", 2, 0, floats, 0x02),
    OP("max", op_max, "float", 2, 0, floats, 0x02),
    OP("limiter", op_limiter, "float", 2, 0, floats, 0x02),
    OP("^2", unary<f_square>, "float", 1, 0, floats, 0x06),
    OP("_1/", op_reciprocal, "float", 1, 0, floats, 0x02),
    OP("rad", unary<f_rad>, "float", 1, 0, floats, 0x02),
    OP("grad", unary<f_grad>, "float", 1, 0, floats, 0x02),
    OP("sinusoid", op_wave<f_sin>, "float", 4, 0, floats, 0x02),
    OP("cosinusoid", op_wave<f_cos>, "float", 4, 0, floats, 0x02),
};

} // namespace

RY_SEGMENT_GETTER(ry_get_dynmathserv, "_dynmathserv", entries)
