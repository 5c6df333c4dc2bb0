// Test-only operations, installed as an extension segment.
#pragma once

#include <cstdlib>

#include "ry/ops.h"

namespace testseg {

// Strings are printed directly. Other types go through their to_text into one scratch text reused
// for every parameter, and a type without to_text prints nothing. Parameters are separated by
// spaces, and the last is followed by a newline.
inline int say(void*, void** p, uint32_t count)
{
    ry_str_value* text = ry_str_new(0);
    for (int i = 0; i < ry_param_count(count); ++i) {
        VALCELL* c = ry_param(p, i);
        if (c->type == ry_type(RY_T_STR))
            ry_print(c->value.s->begin);
        else if (c->type && c->type->to_text && c->type->to_text(text, c))
            ry_print(text->begin);
        ry_print(i + 1 < ry_param_count(count) ? " " : "\n");
    }
    ry_str_free(text);
    return 1;
}

inline int fail(void*, void** p, uint32_t)
{
    // Fails the run with the error code held in its single uint parameter.
    return ry_fail(int(ry_param(p, 0)->value.u));
}

// fails with code 4, reported from the library's own message table
inline const char* messages[] = {"", "", "", "", "extension failed"};
inline int fail_own(void*, void**, uint32_t)
{
    // Installs the extension's own message table, in which index 4 holds the text for the failure
    // that follows.
    ry_state.ext_error_messages = const_cast<char**>(messages);
    return ry_fail(4);
}

inline int add(void*, void** p, uint32_t)
{
    // Adds the second parameter's value into the first parameter's cell, in place.
    ry_param(p, 0)->value.u += ry_param(p, 1)->value.u;
    return 1;
}

inline int post(void*, void** p, uint32_t)
{
    // Hands the block parameter to the engine through pending_block.
    ry_state.pending_block.store(ry_param(p, 0));
    return 1;
}

inline PARDESC any_par[] = {{{nullptr}, 0, 0, nullptr, nullptr}};
inline PARDESC uint_par[] = {{{"uint"}, 0, 0, nullptr, nullptr}};
inline PARDESC add_pars[] = {{{"int"}, 1, 0, nullptr, nullptr}, {{"int"}, 0, 0, nullptr, nullptr}};
inline PARDESC block_par[] = {{{"block"}, 0, 0, nullptr, nullptr}};

// Each entry gives the name, function, parameter count and parameter descriptors. say takes one
// parameter of any type.
inline FUNCDESC entries[] = {
    {"say", say, {nullptr}, 1, 0, any_par, 0x18, {}, nullptr, nullptr},
    {"fail", fail, {nullptr}, 1, 0, uint_par, 0, {}, nullptr, nullptr},
    {"failown", fail_own, {nullptr}, 0, 0, nullptr, 0, {}, nullptr, nullptr},
    {"add", add, {nullptr}, 2, 0, add_pars, 0, {}, nullptr, nullptr},
    {"post", post, {nullptr}, 1, 0, block_par, 0, {}, nullptr, nullptr},
};

inline FUNCSEG* pass(uint32_t* count)
{
    // A one-element array from calloc is returned to the caller after it is registered, and *count
    // tells the caller it holds one segment.
    auto* segs = static_cast<FUNCSEG*>(std::calloc(1, sizeof(FUNCSEG)));
    segs[0] = FUNCSEG{"_testseg", entries, sizeof entries / sizeof entries[0], 0};
    ry_register_segment(&segs[0], 0);
    *count = 1;
    return segs;
}

// Only sets the callback. The segment is built when the engine calls segment_pass.
inline void install() { ry_state.segment_pass = pass; }

} // namespace testseg
