// Engine-internal: pieces shared by the driver's files.
#pragma once

#include <cstdint>
#include <string>

constexpr char RY_END_OF_TEXT = 26;

uint64_t ry_clock_ms();
void ry_compile_statistics();
std::string ry_run_statistics(uint64_t start);
int ry_read_key();
