#pragma once
// Reading parameter cells and writing result cells, by type, as every
// extension operation does.

#include <cstdint>

#include "ry/records.h"

// The number of parameters given: the low 16 bits of the count word.
inline int ry_parameter_count(uint32_t count) { return int(count & 0xFFFF); }
inline VALCELL *ry_parameter(void **parameters, int i) { return static_cast<VALCELL *>(parameters[i]); }

// bool, int and uint travel as the cell's first 32-bit word.
inline uint32_t ry_cell_word(const VALCELL *cell) { return cell->value.u; }
inline bool ry_cell_bool(const VALCELL *cell) { return cell->value.bytes[0] != 0; }
inline double ry_cell_double(const VALCELL *cell) { return cell->value.f; }
// The zero-terminated text of a str cell ("" when it holds none).
const char *ry_cell_text(const VALCELL *cell);
// The cell's type name, or null.
const char *ry_cell_type_name(const VALCELL *cell);

// Results; a null result (the value is not wanted) stores nothing.
void ry_set_word(void *result, uint32_t value);
void ry_set_double(void *result, double value);
// Writes text into the str result's own buffer, at most its capacity (1024).
void ry_set_text(void *result, const char *text);
