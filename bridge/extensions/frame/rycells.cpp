/*
 * Reads str cells and writes word, double and text results into the engine's value cells. Every
 * function here accepts a null cell or result.
 */
#include "rycells.h"

#include <cstring>

const char *ry_cell_text(const VALCELL *cell)
{
    const ry_str_value *s = cell ? cell->value.s : nullptr;
    return s && s->begin ? s->begin : "";
}

const char *ry_cell_type_name(const VALCELL *cell) { return cell && cell->type ? cell->type->name : nullptr; }

void ry_set_word(void *result, uint32_t value)
{
    if (result)
        static_cast<VALCELL *>(result)->value.u = value;
}

void ry_set_double(void *result, double value)
{
    if (result)
        static_cast<VALCELL *>(result)->value.f = value;
}

void ry_set_text(void *result, const char *text)
{
    ry_str_value *s = result ? static_cast<VALCELL *>(result)->value.s : nullptr;
    if (!s || !s->begin)
        return;
    // Text is cut to the buffer's room (limit minus begin), capped at 1024; for example, 1030
    // characters with a 1024-byte room keep 1024.
    constexpr size_t maximum = 1024;
    size_t capacity = s->limit > s->begin ? size_t(s->limit - s->begin) : 0;
    if (capacity > maximum)
        capacity = maximum;
    const size_t length = text ? strnlen(text, capacity) : 0;
    // memmove is used because the source text may overlap the destination buffer.
    std::memmove(s->begin, text ? text : "", length);
    s->begin[length] = 0;
    if (s->limit)
        *s->limit = 0;
    s->position = s->begin;
    s->end = s->begin + length;
}
