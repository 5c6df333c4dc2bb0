#pragma once
// The callback table of the frame fixture library, shared with its test.

#include <cstdint>

using FixtureNumber = void (*)(uint32_t number);

struct FixtureTable {
    FixtureNumber number; // 0
};

// The fixture's own failure, code 2 of its table.
constexpr int fixtureFailureCode = 2;
