// A library on the frame for its tests: "fxnumber" hands its uint to slot 0,
// "fxtext" answers its str argument, "fxfail" fails with the library's table.

#include "framefixture.h"
#include "ryextframe.h"

namespace {

FixtureTable block;

const char *messages[] = {"", "first", "second", nullptr};

int number(void *, void **parameters, uint32_t)
{
    if (!block.number)
        return ry_unbound();
    block.number(ry_cell_word(ry_parameter(parameters, 0)));
    return 1;
}

int text(void *result, void **parameters, uint32_t)
{
    ry_set_text(result, ry_cell_text(ry_parameter(parameters, 0)));
    return 1;
}

int fail(void *, void **, uint32_t) { return ry_fail(messages, fixtureFailureCode); }

PARDESC uintParameter[] = {{{"uint"}, 0, 0, nullptr, nullptr}};
PARDESC strParameter[] = {{{"str"}, 0, 0, nullptr, nullptr}};
FUNCDESC entries[] = {
    {"fxnumber", number, {nullptr}, 1, 1, uintParameter, 0, {}, nullptr, nullptr},
    {"fxtext", text, {"str"}, 1, 1, strParameter, 0x02, {}, nullptr, nullptr},
    {"fxfail", fail, {nullptr}, 0, 0, nullptr, 0, {}, nullptr, nullptr},
};
FUNCSEG segment = {"ryframefixture", entries, 3, 0};

} // namespace

RY_EXTENSION_LIBRARY(segment, block, nullptr)
