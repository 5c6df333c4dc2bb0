// Mathematical operations: values, domain and division errors (with the
// result left unchanged), and the second results of frexp and fraction.
#include <cstring>

#include "ops_fixture.h"

using namespace opsfix;

namespace {

constexpr double PI = 3.141592653589793;

// Each row feeds float constants to an operation whose result cell starts at 12345; an error row
// expects a failure and its code, and all error rows but cotan expect 12345 to remain.
void test_values()
{
    SECTION("values");
    CHECK(ryasm::reset());
    struct Case {
        const char* op;
        std::vector<double> x;
        double expect;  // NaN: error expected
        int code;
    } cases[] = {
        {"sin", {PI / 2}, 1, 0},          {"cos", {0}, 1, 0},
        {"arcsin", {1.0}, PI / 2, 0},     {"arcsin", {1.0000001}, NAN, 39},
        {"arccos", {-1.5}, NAN, 39},      {"arccos", {1}, 0, 0},
        {"tan", {0}, 0, 0},               {"cotan", {0}, NAN, 35},
        {"cotan", {PI / 4}, 1.0 / std::tan(PI / 4), 0},
        {"arctan", {1}, PI / 4, 0},       {"arctan2", {1, 0}, NAN, 35},
        {"arctan2", {1, 1}, PI / 4, 0},   {"^^", {-8, 0.5}, NAN, 39},
        {"^^", {-8, 3}, -512, 0},         {"^^", {0, 0}, 1, 0},
        {"^^", {2, 0.5}, std::sqrt(2.0), 0}, {"sqrt", {0}, 0, 0},
        {"sqrt", {-1}, NAN, 39},          {"sqrt", {16}, 4, 0},
        {"sqrt2", {3, 4}, 5, 0},          {"_1/sqrt", {0}, NAN, 39},
        {"_1/sqrt", {4}, 0.5, 0},         {"e^", {0}, 1, 0},
        {"log", {0}, NAN, 39},            {"log", {-1}, NAN, 39},
        {"log", {std::exp(2.0)}, 2, 0},   {"log10", {1000}, 3, 0},
        {"log10", {0}, NAN, 39},          {"*2^", {0.5, 4.9}, 8, 0},
        {"*2^", {3, -1.5}, 1.5, 0},       {"*2^", {1, 1e10}, HUGE_VAL, 0},
        {"sign", {5}, 1, 0},
        {"sign", {-0.1}, -1, 0},          {"min", {1, 2}, 1, 0},
        {"min", {3, 2}, 2, 0},            {"max", {1, 2}, 2, 0},
        {"max", {3, 2}, 3, 0},            {"limiter", {0, 10}, 5, 0},
        {"^2", {-3}, 9, 0},               {"_1/", {4}, 0.25, 0},
        {"_1/", {0}, NAN, 35},            {"rad", {180}, PI, 0},
        {"grad", {PI}, 180, 0},           {"sinusoid", {2, 1, PI / 2, 0}, 2, 0},
        {"cosinusoid", {3, 2, 0, 0}, 3, 0},
    };
    for (const Case& c : cases) {
        check::current = c.op;
        VALCELL* r = res(RY_T_FLOAT);
        r->value.f = 12345;
        std::vector<void*> p;
        for (double x : c.x)
            p.push_back(Fv(x));
        ry_state.error_code = -1;
        // The descriptor is called directly, with the plain parameter count as the count word.
        int ok = ry_find_operation(c.op)->function(r, p.data(), uint32_t(p.size()));
        if (c.code) {
            CHECK(!ok);
            CHECK_EQ(ry_state.error_code, c.code);
            // Only cotan is left out of the unchanged-result check.
            if (std::strcmp(c.op, "cotan") != 0)
                CHECK(r->value.f == 12345);  // checks come before storing
        } else {
            CHECK(ok);
            // Exact equality covers results such as HUGE_VAL; the 1e-12 tolerance covers rounding
            // in the rest.
            CHECK(r->value.f == c.expect || std::fabs(r->value.f - c.expect) < 1e-12);
        }
    }
}

void test_special()
{
    SECTION("sign and NaN");
    CHECK(ryasm::reset());
    VALCELL* r = res(RY_T_FLOAT);
    CHECK(call("sign", r, {Fv(0)}).ok);
    CHECK(r->value.f == 0 && std::signbit(r->value.f));  // -0.0, equal to 0
    CHECK(call("sign", r, {Fv(-0.0)}).ok);
    CHECK(std::signbit(r->value.f));
    CHECK(call("sign", r, {Fv(NAN)}).ok);
    // A NaN takes the negative branch: sign answers -1.
    CHECK(r->value.f == -1);
    CHECK(call("min", r, {Fv(NAN), Fv(1)}).ok);
    CHECK(std::isnan(r->value.f));  // min answers a
    CHECK(call("max", r, {Fv(NAN), Fv(1)}).ok);
    CHECK(r->value.f == 1);  // max answers b
    CHECK(call("sqrt", r, {Fv(NAN)}).ok);  // NaN passes the checks
    CHECK(call("log", r, {Fv(NAN)}).ok);

    SECTION("floor and ceil");
    struct Case {
        const char* op;
        double x;
        int32_t expect;
    } cases[] = {{"floor", -2.5, -3}, {"ceil", -2.5, -2},          {"floor", 1e10, INT32_MIN},
                 {"ceil", 2.0, 2},    {"floor", NAN, INT32_MIN},  {"ceil", -2147483648.5, -2147483648}};
    for (const Case& c : cases) {
        check::current = c.op;
        VALCELL* ri = res(RY_T_INT);
        CHECK(call(c.op, ri, {Fv(c.x)}).ok);
        CHECK_EQ(ri->value.i, c.expect);
    }

    SECTION("second results");
    VALCELL* e = var(RY_T_INT);
    // 8 = 0.5 * 2^4, so frexp answers 0.5 and stores 4 into the int variable; 0 gives 0 and 0.
    CHECK(call("frexp", r, {Fv(8), e}).ok);
    CHECK(r->value.f == 0.5);
    CHECK_EQ(e->value.i, 4);
    CHECK(call("frexp", r, {Fv(0), e}).ok);
    CHECK(r->value.f == 0);
    CHECK_EQ(e->value.i, 0);
    VALCELL* i = var(RY_T_FLOAT);
    // -2.75 splits into the fraction -0.75 and the whole part -2.0, both carrying the sign.
    CHECK(call("fraction", r, {Fv(-2.75), i}).ok);
    CHECK(r->value.f == -0.75);
    CHECK(i->value.f == -2.0);
    // Without the second variable, fraction still answers the fractional part.
    CHECK(call("fraction", r, {Fv(1.25)}).ok);
    CHECK(r->value.f == 0.25);

    SECTION("extended precision");
    // Squaring 1e200 would exceed the double range of about 1.8e308, so a result within 1e-15 of
    // sqrt(2)*1e200 shows the result is found without that overflow.
    CHECK(call("sqrt2", r, {Fv(1e200), Fv(1e200)}).ok);
    CHECK(std::fabs(r->value.f / 1.4142135623730951e200 - 1) < 1e-15);
}

} // namespace

// The value check::summary returns becomes the exit status.
int main()
{
    test_values();
    test_special();
    return check::summary();
}
