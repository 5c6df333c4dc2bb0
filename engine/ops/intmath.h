// Signed 32-bit division and remainder on the unsigned words integer
// arithmetic is done on: -2147483648 / -1 wraps to -2147483648 with
// remainder 0 instead of trapping. The divisor is never 0 here.
#pragma once

#include <cstdint>

inline uint32_t int_div(uint32_t a, uint32_t b)
{
    if (int32_t(b) == -1)
        return 0u - a;
    return uint32_t(int32_t(a) / int32_t(b));
}

inline uint32_t int_rem(uint32_t a, uint32_t b)
{
    if (int32_t(b) == -1)
        return 0;
    return uint32_t(int32_t(a) % int32_t(b));
}
