// ry_beep: the operation "beep". No block of this system serves the library,
// so without a bound block the operation does nothing and succeeds.

#include "ryextframe.h"

namespace {

RyBeepTable bell;

int beep(void *, void **, uint32_t)
{
    if (bell.beep)
        bell.beep();
    return 1;
}

FUNCDESC entries[] = {{"beep", beep, {nullptr}, 0, 0, nullptr, 0, {}, nullptr, nullptr}};
FUNCSEG segment = {"ry_beep", entries, 1, 0};

} // namespace

RY_EXTENSION_LIBRARY(segment, bell, nullptr)
