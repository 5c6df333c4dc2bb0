// Text routines of str values. Every routine keeps the zero byte at end and
// truncates at the value's limit instead of failing.
#pragma once

#include <cstdint>

#include "ry/records.h"

// Allocates a new text value with its own buffer, in contrast to ry_str_attach below, which takes
// a buffer the caller supplies.
ry_str_value* ry_str_new(uint32_t capacity);  // owned, zeroed; capacity 0 means 1024
void ry_str_free(ry_str_value* value);
void ry_str_from_cstring(const char* text, ry_str_value* value);
void ry_str_attach(char* buffer, ry_str_value* value, uint32_t n);
void ry_str_set_text(const char* text, ry_str_value* value);
void ry_str_copy(ry_str_value* target, const ry_str_value* source);
void ry_str_shift(ry_str_value* value, int make_room);
void ry_str_insert_value(ry_str_value* target, ry_str_value* source);
void ry_str_insert_text(const char* text, ry_str_value* value);
void ry_str_upper(ry_str_value* value);
void ry_str_lower(ry_str_value* value);
int ry_str_compare(const ry_str_value* a, const ry_str_value* b);
void ry_str_set_position(ry_str_value* value, uint32_t n);
// word_chars takes a set such as ry_default_word_chars, declared below.
void ry_str_next_word(const ry_str_value* source, ry_str_value* target, const char* word_chars);
void ry_str_skip_word(ry_str_value* value, const char* word_chars);
void ry_escape(ry_str_value* target, const ry_str_value* source);
uint32_t ry_unescape(const char* source, char* target);  // length + 1
void ry_str_unescape(const char* text, ry_str_value* value);
void ry_strip_line_end(char* text);
// Counts the characters from begin up to end, leaving out the zero byte at end: a value holding
// "abc" gives 3.
inline uint32_t ry_str_length(const ry_str_value* v) { return uint32_t(v->end - v->begin); }
// The span from begin to limit, which the routines fill before they truncate; it does not depend
// on end, so it stays the same as the text grows or shrinks.
inline uint32_t ry_str_capacity(const ry_str_value* v) { return uint32_t(v->limit - v->begin); }

extern const char ry_default_word_chars[];  // "09AZaz"
