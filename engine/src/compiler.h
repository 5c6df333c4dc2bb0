// Engine-internal: the lexer and compiler state shared by their files.
#pragma once

#include <cstdint>
#include <vector>

#include "ry/engine.h"

enum RyToken {
    RY_TOK_NAME = 1,
    RY_TOK_SEMICOLON = 2,
    RY_TOK_END = 3,
    RY_TOK_OPEN = 4,
    RY_TOK_CLOSE = 5,
    RY_TOK_BLOCK_OPEN = 6,
    RY_TOK_BLOCK_CLOSE = 7,
    RY_TOK_LITERAL = 9,
    RY_TOK_INDEX_CLOSE = 11,
    RY_TOK_INDEX_OPEN = 12,
};

constexpr char RY_END_MARK = 26;
constexpr int RY_MAX_SLOTS = 32;
constexpr int RY_TOKEN_CHARS = 256;

[[noreturn]] void ry_compile_fail(int code);

// Parentheses and indices nested in one another, compiled or skipped by
// recursion: deeper source ends with error 53 instead of overflowing the
// thread's stack.
constexpr int RY_MAX_NESTING = 1000;
struct RyNestingGuard {
    RyNestingGuard();
    ~RyNestingGuard();
    RyNestingGuard(const RyNestingGuard&) = delete;
    RyNestingGuard& operator=(const RyNestingGuard&) = delete;
};

struct RyLexer {
    char* cursor = nullptr;
    char* text = nullptr;  // ry_text_buffer
    bool string_flag = false;
    bool statement_end = false;
    bool close_flag = false;
    bool block_end = false;

    int scan();                // the next token into text
    void skip_separators();
    void skip_comment();
    void skip_block_text();    // right after "{"
    void skip_parameter();
    void read_string();
    void read_name();
};

bool ry_is_name_char(unsigned char c);

