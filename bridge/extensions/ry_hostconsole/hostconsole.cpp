// ry_hostconsole: the operations color, outwin and clearwin, carried out by
// the console extension block bound to the library.

#include "ryextframe.h"

namespace {

RyConsoleTable console;

int color(void *, void **parameters, uint32_t)
{
    if (!console.color)
        return ry_unbound();
    console.color(int(ry_cell_word(ry_parameter(parameters, 0))));
    return 1;
}

int outwin(void *, void **parameters, uint32_t count)
{
    if (!console.text)
        return ry_unbound();
    for (int i = 0; i < ry_parameter_count(count); ++i)
        console.text(ry_cell_text(ry_parameter(parameters, i)));
    return 1;
}

int clearwin(void *, void **, uint32_t)
{
    if (!console.clear)
        return ry_unbound();
    console.clear();
    return 1;
}

PARDESC colorParameter[] = {{{"int"}, 0, 0, nullptr, nullptr}};

} // namespace

// The parameter table of outwin, exported under its historical name.
extern "C" __attribute__((visibility("default"))) PARDESC _l_out_win[];
PARDESC _l_out_win[] = {{{"str"}, 0, 0, nullptr, nullptr}};

namespace {

FUNCDESC entries[] = {
    {"color", color, {nullptr}, 1, 1, colorParameter, 0, {}, nullptr, nullptr},
    {"outwin", outwin, {nullptr}, 1, 0, _l_out_win, 0x18, {}, nullptr, nullptr},
    {"clearwin", clearwin, {nullptr}, 0, 0, nullptr, 0, {}, nullptr, nullptr},
};
FUNCSEG segment = {"ryhostconsole", entries, 3, 0};

} // namespace

RY_EXTENSION_LIBRARY(segment, console, nullptr)
