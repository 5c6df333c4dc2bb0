// Segment _dynstserv: texts (case, joining, cutting, searching, character
// codes), output through the engine's channel, and line-wise text files.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "opvalues.h"

namespace {

// Callers check with ry_all_given and texts_created first, because this reads the parameter's text
// without testing for an omitted slot or a missing text.
inline ry_str_value* text(void** p, int i)
{
    return ry_param(p, i)->value.s;
}

// Null when the call has no result reference; the operations below then skip writing and still
// return 1.
inline ry_str_value* text_result(void* reference)
{
    VALCELL* r = ry_result(reference);
    return r ? r->value.s : nullptr;
}

// False when one of the first n parameters is a text variable whose
// declaration has not run yet (a nested block can name variables that its
// enclosing block declares after it): such a variable holds no text.
bool texts_created(void** p, int n)
{
    // Omitted parameters (null slots) pass this check, because ry_all_given is what refuses them.
    // Parameters of other types are not examined.
    for (int i = 0; i < n; ++i)
        if (p[i] && ry_has_type(ry_param(p, i), RY_T_STR) && !ry_param(p, i)->value.s)
            return false;
    return true;
}

// Replaces the result's text by n bytes from source; position at the start.
void set_bytes(ry_str_value* out, const char* source, size_t n)
{
    // A source longer than the capacity is cut: with a capacity of 10 and n of 14, only the first
    // 10 bytes are copied.
    size_t cap = ry_str_capacity(out);
    if (n > cap)
        n = cap;
    // memmove lets the source overlap the result, as when the result text is also one of the
    // parameters.
    std::memmove(out->begin, source, n);
    out->end = out->begin + n;
    *out->end = 0;
    out->position = out->begin;
}

// Appends n bytes to the result while it has room.
void append_bytes(ry_str_value* out, const char* source, size_t n)
{
    // Appending stops at limit: with 3 bytes of room and n of 5, only 3 bytes are added and the
    // zero goes at the new end.
    size_t room = size_t(out->limit - out->end);
    if (n > room)
        n = room;
    std::memmove(out->end, source, n);
    out->end += n;
    *out->end = 0;
}

// The parameter text is copied into the result and Change then works on the copy, so the parameter
// keeps its own case. An omitted parameter fails with 39 and a text not yet created fails with 60.
template <void (*Change)(ry_str_value*)>
int op_case(void* reference, void** p, uint32_t)
{
    if (!ry_all_given(p, 1))
        return ry_fail(39);
    if (!texts_created(p, 1))
        return ry_fail(60);
    if (ry_str_value* out = text_result(reference)) {
        ry_str_value* s = text(p, 0);
        set_bytes(out, s->begin, ry_str_length(s));
        Change(out);
    }
    return 1;
}

// The result is emptied and each text is then appended in order, so "ab" and "cd" give "abcd".
// Every parameter must be given and created.
int op_concat(void* reference, void** p, uint32_t count)
{
    int n = ry_param_count(count);
    if (!ry_all_given(p, n))
        return ry_fail(39);
    if (!texts_created(p, n))
        return ry_fail(60);
    ry_str_value* out = text_result(reference);
    if (!out)
        return 1;
    set_bytes(out, "", 0);
    // Stops once the result is full. The last text appended may already have been cut by
    // append_bytes.
    for (int i = 0; i < n && out->end < out->limit; ++i) {
        ry_str_value* s = text(p, i);
        append_bytes(out, s->begin, ry_str_length(s));
    }
    return 1;
}

int op_length(void* reference, void** p, uint32_t)
{
    if (!ry_all_given(p, 1))
        return ry_fail(39);
    if (!texts_created(p, 1))
        return ry_fail(60);
    if (VALCELL* r = ry_result(reference))
        r->value.u = ry_str_length(text(p, 0));
    return 1;
}

// Parameter 2 is an optional count that defaults to 1. With "hello", start 1 and count 3 give
// "ell", start 4 and count 3 give "o", and a start of 5 or more gives an empty text. Only
// parameter 0 is a text, so only it goes through texts_created.
int op_substr(void* reference, void** p, uint32_t count)
{
    if (!ry_all_given(p, 2))
        return ry_fail(39);
    if (!texts_created(p, 1))
        return ry_fail(60);
    ry_str_value* s = text(p, 0);
    uint32_t start = ry_param(p, 1)->value.u;
    VALCELL* c = ry_optional(p, count, 2);
    uint32_t wanted = c ? c->value.u : 1;
    uint32_t length = ry_str_length(s);
    uint32_t n = 0;
    // Comparing first keeps length - start from wrapping around as an unsigned value.
    if (start < length)
        n = wanted < length - start ? wanted : length - start;
    if (ry_str_value* out = text_result(reference))
        set_bytes(out, s->begin + (n ? start : 0), n);
    return 1;
}

// An index at or past the length gives 0. With sign extension, byte 0xE9 yields 0xFFFFFFE9 and
// byte 0x41 yields 0x41.
int op_char(void* reference, void** p, uint32_t)
{
    if (!ry_all_given(p, 2))
        return ry_fail(39);
    if (!texts_created(p, 1))
        return ry_fail(60);
    ry_str_value* s = text(p, 0);
    uint32_t i = ry_param(p, 1)->value.u;
    // the byte is signed: codes from 128 come back sign-extended
    uint32_t code = i < ry_str_length(s) ? uint32_t(int32_t(static_cast<signed char>(s->begin[i]))) : 0;
    if (VALCELL* r = ry_result(reference))
        r->value.u = code;
    return 1;
}

// Space and every control code end a word. The unsigned cast makes bytes from 128 up count as word
// characters.
inline bool is_word_char(char c)
{
    return static_cast<unsigned char>(c) > 32;
}

// Takes the run of word characters that starts at the given position, which is clamped to the
// length. In "ab cd", position 3 gives "cd" and position 2, the space, gives an empty text.
int op_word(void* reference, void** p, uint32_t)
{
    if (!ry_all_given(p, 2))
        return ry_fail(39);
    if (!texts_created(p, 1))
        return ry_fail(60);
    ry_str_value* s = text(p, 0);
    uint32_t length = ry_str_length(s);
    uint32_t pos = ry_param(p, 1)->value.u;
    const char* from = s->begin + (pos < length ? pos : length);
    const char* to = from;
    while (to < s->end && is_word_char(*to))
        ++to;
    if (ry_str_value* out = text_result(reference))
        set_bytes(out, from, size_t(to - from));
    return 1;
}

// Overwrites the first text in place from the position on and writes no further than its current
// length, so the text never grows: "hello" with "XYZ" at 3 becomes "helXY". The operation has no
// result.
int op_insubs(void*, void** p, uint32_t)
{
    if (!ry_all_given(p, 3))
        return ry_fail(39);
    if (!texts_created(p, 2))
        return ry_fail(60);
    ry_str_value* s = text(p, 0);
    ry_str_value* t = text(p, 1);
    uint32_t pos = ry_param(p, 2)->value.u;
    uint32_t length = ry_str_length(s);
    for (const char* c = t->begin; c < t->end && pos < length; ++c, ++pos)
        s->begin[pos] = *c;
    return 1;
}

// The low 8 bits of each parameter become one byte, up to 32 bytes: 72 and 105 give "Hi", and
// 0x141 gives the byte 0x41.
int op_ascii(void* reference, void** p, uint32_t count)
{
    int n = ry_param_count(count);
    if (!ry_all_given(p, n))
        return ry_fail(39);
    char codes[32];
    int length = 0;
    // On a zero byte the loop breaks before length is incremented, so the zero and every later
    // parameter are left out.
    for (; length < n && length < 32; ++length) {
        codes[length] = char(ry_param(p, length)->value.u & 0xFF);
        if (codes[length] == 0)
            break;  // a text cannot hold a zero byte: it ends there
    }
    if (ry_str_value* out = text_result(reference))
        set_bytes(out, codes, size_t(length));
    return 1;
}

// Texts are printed one after another with no separator and no line end. Omitted parameters are
// skipped.
int op_stdout(void*, void** p, uint32_t count)
{
    if (!texts_created(p, ry_param_count(count)))
        return ry_fail(60);
    for (int i = 0; i < ry_param_count(count); ++i)
        if (p[i])
            ry_print(text(p, i)->begin);
    return 1;
}

// One text followed by a space, as one output.
void print_with_space(const ry_str_value* s)
{
    // The buffer has room for the clamped text, the space and the terminating zero.
    char line[RY_STR_CAPACITY + 2];
    size_t n = ry_str_length(s);
    if (n > RY_STR_CAPACITY)
        n = RY_STR_CAPACITY;  // constants read from a program file may be longer
    std::memcpy(line, s->begin, n);
    line[n] = ' ';
    line[n + 1] = 0;
    ry_print(line);
}

// Prints each given text followed by a space, then one line end: "a" and "b" print "a b " and a
// newline.
int op_puts(void*, void** p, uint32_t count)
{
    if (!texts_created(p, ry_param_count(count)))
        return ry_fail(60);
    for (int i = 0; i < ry_param_count(count); ++i)
        if (p[i])
            print_with_space(text(p, i));
    ry_print("\n");
    return 1;
}

// Prints the C library's message for errno, so callers must keep errno from the failing call until
// this point.
int file_failure(int code)
{
    ry_print(std::strerror(errno));
    ry_print("\n");
    return ry_fail(code);
}

// Parameter 0 names the file, which is opened for appending so that each call adds to its end.
// Each further given text is written followed by a space, with no line end.
int op_fileputs(void*, void** p, uint32_t count)
{
    if (!ry_all_given(p, 1))
        return ry_fail(39);
    if (!texts_created(p, ry_param_count(count)))
        return ry_fail(60);
    std::FILE* f = std::fopen(text(p, 0)->begin, "a");
    if (!f)
        return file_failure(78);
    for (int i = 1; i < ry_param_count(count); ++i) {
        if (!p[i])
            continue;
        ry_str_value* s = text(p, i);
        size_t n = ry_str_length(s);
        if (std::fwrite(s->begin, 1, n, f) != n || std::fputc(' ', f) == EOF) {
            // fclose may change errno, so the write's error is saved and restored for
            // file_failure.
            int saved = errno;
            std::fclose(f);
            errno = saved;
            return file_failure(79);
        }
    }
    // Buffered data is written at close, so a failing close is reported as well.
    if (std::fclose(f) != 0)
        return file_failure(80);
    return 1;
}

// Parameter 1 must be an array variable that is not free, has its array created and holds texts.
// Its elements receive the file's lines in order.
int op_filereads(void*, void** p, uint32_t)
{
    if (!ry_all_given(p, 2))
        return ry_fail(39);
    if (!texts_created(p, 1))
        return ry_fail(60);
    VALCELL* lines = ry_param(p, 1);
    if ((lines->flags & RY_CELL_FREE) || !(lines->flags & RY_CELL_ARRAY) || !lines->value.a)
        return ry_fail(60);
    if (lines->type != ry_builtin(RY_T_STR))
        return ry_fail(32);
    std::FILE* f = std::fopen(text(p, 0)->begin, "r");
    if (!f)
        return file_failure(78);
    ARRAY* a = lines->value.a;
    uint32_t n = ry_array_length(a);
    auto* element = reinterpret_cast<VALCELL*>(a->begin);
    char line[RY_STR_CAPACITY + 1];
    // The bound i + 1 < n reads at most n - 1 lines, into elements 0 to n - 2, so an array of five
    // elements takes four lines.
    for (uint32_t i = 0; i + 1 < n; ++i) {
        // fgets stops after RY_STR_CAPACITY bytes, so a longer line continues in the next element.
        if (!std::fgets(line, sizeof line, f)) {
            // End of file without a read error ends the loop and leaves the later elements
            // untouched.
            if (std::ferror(f)) {
                int saved = errno;
                std::fclose(f);
                errno = saved;
                return file_failure(81);
            }
            break;
        }
        ry_strip_line_end(line);
        // Elements that hold no text are skipped.
        if (ry_str_value* s = element[i].value.s)
            ry_str_insert_text(line, s);
    }
    std::fclose(f);
    return 1;
}

// Builds a parameter descriptor from a type name and flags, with the remaining fields empty.
#define PAR(t, f) {{t}, f, 0, nullptr, nullptr}

PARDESC str_par[] = {PAR("str", 0)};
PARDESC str_two[] = {PAR("str", 0), PAR("str", 0)};
PARDESC substr_pars[] = {PAR("str", 0), PAR("uint", 0)};
PARDESC insubs_pars[] = {PAR("str", 0x01), PAR("str", 0), PAR("uint", 0)};
PARDESC uint_par[] = {PAR("uint", 0)};
PARDESC filereads_pars[] = {PAR("str", 0), PAR("str", 0x09)};

// Builds an operation entry from the name, function, return type name, the lo and hi count bounds,
// the parameter descriptors and the flags. A nullptr return type leaves the operation without a
// result type.
#define OP(name, fn, ret, lo, hi, pars, flags) {name, fn, {ret}, lo, hi, pars, flags, {}, nullptr, nullptr}

// "char" and "word" reuse substr_pars because they take the same text and uint pair.
FUNCDESC entries[] = {
    OP("upr", op_case<ry_str_upper>, "str", 1, 0, str_par, 0x02),
    OP("lowr", op_case<ry_str_lower>, "str", 1, 0, str_par, 0x02),
    OP("concat", op_concat, "str", 2, 32, str_two, 0x1A),
    OP("length", op_length, "uint", 1, 0, str_par, 0x02),
    OP("substr", op_substr, "str", 2, 3, substr_pars, 0x1A),
    OP("char", op_char, "uint", 2, 0, substr_pars, 0x02),
    OP("word", op_word, "str", 2, 0, substr_pars, 0x02),
    OP("insubs", op_insubs, nullptr, 3, 0, insubs_pars, 0x00),
    OP("ascii", op_ascii, "str", 1, 32, uint_par, 0x1A),
    OP("stdout", op_stdout, nullptr, 1, 32, str_par, 0x18),
    OP("puts", op_puts, nullptr, 1, 32, str_par, 0x18),
    OP("fileputs", op_fileputs, nullptr, 2, 32, str_two, 0x18),
    OP("filereads", op_filereads, nullptr, 2, 0, filereads_pars, 0x00),
};

} // namespace

RY_SEGMENT_GETTER(ry_get_dynstserv, "_dynstserv", entries)
