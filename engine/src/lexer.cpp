// Tokens of Ry source text.
#include <cstring>

#include "compiler.h"

namespace {

// Separators are bytes up to 0x20 and the comma; every other byte, those above 0x7F included,
// counts as printing.
bool is_printing(unsigned char c)
{
    return (c >= 0x21 && c <= 0x2B) || c >= 0x2D;
}

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

// Name bytes are the printing bytes except " ( ) , / ; ] ` { }. read_name also takes '/', so PI/2
// reads as one name.
bool ry_is_name_char(unsigned char c)
{
    return c == 0x21 || (c >= 0x23 && c <= 0x27) || (c >= 0x2A && c <= 0x2B) || (c >= 0x2D && c <= 0x2E) ||
           (c >= 0x30 && c <= 0x3A) || (c >= 0x3C && c <= 0x5C) || (c >= 0x5E && c <= 0x5F) ||
           (c >= 0x61 && c <= 0x7A) || c == 0x7C || c >= 0x7E;
}

void RyLexer::skip_separators()
{
    while (*cursor != RY_END_MARK && !is_printing(static_cast<unsigned char>(*cursor)))
        ++cursor;
}

// Called with the cursor on a backquote. A doubled backquote starts a comment that runs to the
// line end, newline included. A single one runs to the next backquote, and fails with code 37 at
// the opening when the source ends first.
void RyLexer::skip_comment()
{
    char* start = cursor;
    if (cursor[1] == '`') {
        while (*cursor != RY_END_MARK && *cursor != '\n')
            ++cursor;
        if (*cursor == '\n')
            ++cursor;
        return;
    }
    ++cursor;
    while (*cursor != '`') {
        if (*cursor == RY_END_MARK) {
            ry_state.error_location = start;
            ry_compile_fail(37);
        }
        ++cursor;
    }
    ++cursor;
}

// Reads a quoted literal into text and joins pieces written as "ab" / "cd" into abcd. Raw ; ( ) {
// } / and backquotes are refused, so they need a backslash, as in \/.
void RyLexer::read_string()
{
    size_t n = 0;
    auto put = [&](char c) {
        if (n >= RY_TOKEN_CHARS)
            ry_compile_fail(18);
        text[n++] = c;
    };
    for (;;) {
        ++cursor;  // past the opening quote
        for (;;) {
            char c = *cursor;
            if (c == '"')
                break;
            if (c == RY_END_MARK || c == 0 || std::strchr(";(){}/`", c))
                ry_compile_fail(18);
            if (c == '\\') {
                char e = *++cursor;
                if (e == RY_END_MARK)
                    ry_compile_fail(18);
                switch (e) {
                case 'n': put('\n'); break;
                case 'b': put('\b'); break;
                case 'f': put('\f'); break;
                case 't': put('\t'); break;
                case 'v': put('\v'); break;
                case 'r': put('\r'); break;
                default:
                    // A decimal escape takes all the digits that follow, modulo 256: \65 gives A,
                    // \300 gives byte 44, and code 0 stores the character 0 rather than a
                    // terminator.
                    if (is_digit(e)) {
                        unsigned code = 0;
                        while (is_digit(*cursor)) {
                            code = (code * 10 + unsigned(*cursor - '0')) & 0xFF;
                            ++cursor;
                        }
                        // Steps back onto the last digit, because the shared step below moves past
                        // it.
                        --cursor;
                        put(code ? char(code) : '0');
                    } else {
                        put(e);
                    }
                }
                ++cursor;
                continue;
            }
            put(c);
            ++cursor;
        }
        ++cursor;  // past the closing quote
        skip_separators();
        if (*cursor != '/')
            break;
        ++cursor;
        skip_separators();
        if (*cursor != '"')
            ry_compile_fail(25);
    }
    text[n] = 0;
    string_flag = true;
}

// A '[' is kept and ends the name, so an indexed name reaches the caller as a token ending in '['.
void RyLexer::read_name()
{
    size_t n = 0;
    for (;;) {
        auto c = static_cast<unsigned char>(*cursor);
        if (!ry_is_name_char(c) && c != '/')
            break;
        if (n >= RY_TOKEN_CHARS)
            ry_compile_fail(40);
        text[n++] = char(c);
        ++cursor;
        if (c == '[')
            break;
    }
    text[n] = 0;
}

// For every token but the end, error_location is left at the token's first byte. Trailing
// separators are skipped, so *cursor serves as look-ahead. ';', '}' and the end set statement_end;
// '}' and the end set block_end; ')' sets close_flag.
int RyLexer::scan()
{
    string_flag = false;
    skip_separators();
    text[0] = 0;
    while (*cursor == '`') {
        skip_comment();
        skip_separators();
    }
    if (*cursor == RY_END_MARK) {
        statement_end = block_end = true;
        return RY_TOK_END;
    }
    ry_state.error_location = cursor;
    close_flag = statement_end = block_end = false;
    int kind;
    switch (*cursor) {
    case ';': statement_end = true; kind = RY_TOK_SEMICOLON; ++cursor; break;
    case '(': kind = RY_TOK_OPEN; ++cursor; break;
    case ')': close_flag = true; kind = RY_TOK_CLOSE; ++cursor; break;
    case '{': kind = RY_TOK_BLOCK_OPEN; ++cursor; break;
    case '}': statement_end = block_end = true; kind = RY_TOK_BLOCK_CLOSE; ++cursor; break;
    case '[': kind = RY_TOK_INDEX_OPEN; ++cursor; break;
    case ']': kind = RY_TOK_INDEX_CLOSE; ++cursor; break;
    case '"': read_string(); kind = RY_TOK_LITERAL; break;
    default:
        // A sign counts only directly before a digit: -5 is a literal and -x is a name.
        if (is_digit(*cursor) || ((*cursor == '+' || *cursor == '-') && is_digit(cursor[1]))) {
            read_name();
            kind = RY_TOK_LITERAL;
        } else {
            read_name();
            kind = RY_TOK_NAME;
        }
    }
    skip_separators();
    return kind;
}

// Relies on error_location still marking the '{' that scan returned. Skips to the matching '}',
// ignoring braces inside comments and strings. Fails with code 24 just after the '{' when the
// source ends first.
void RyLexer::skip_block_text()
{
    char* start = const_cast<char*>(ry_state.error_location) + 1;
    ry_state.error_location = start;
    int depth = 0;
    for (;;) {
        char c = *cursor;
        if (c == RY_END_MARK) {
            ry_state.error_location = start;
            ry_compile_fail(24);
        }
        if (c == '`') {
            skip_comment();
            continue;
        }
        if (c == '"') {
            ++cursor;
            while (*cursor != '"') {
                if (*cursor == RY_END_MARK) {
                    ry_state.error_location = start;
                    ry_compile_fail(24);
                }
                if (*cursor == '\\' && cursor[1] != RY_END_MARK)
                    ++cursor;
                ++cursor;
            }
            ++cursor;
            continue;
        }
        ++cursor;
        if (c == '{')
            ++depth;
        else if (c == '}' && depth-- == 0)
            break;
    }
    skip_separators();
}

// Moves past one parameter without compiling it. The parameter is a name or a literal, an indexed
// name with its inner parameter and ']', or a parenthesized list of such items and blocks.
void RyLexer::skip_parameter()
{
    RyNestingGuard nested;
    int kind = scan();
    size_t len = std::strlen(text);
    switch (kind) {
    case RY_TOK_NAME:
        if (len && text[len - 1] == '[') {
            skip_parameter();
            if (scan() != RY_TOK_INDEX_CLOSE)
                ry_compile_fail(43);
        }
        return;
    case RY_TOK_LITERAL:
        return;
    case RY_TOK_OPEN:
        for (;;) {
            char* start = cursor;
            int k = scan();
            if (k == RY_TOK_CLOSE)
                return;
            size_t n = std::strlen(text);
            if (k == RY_TOK_NAME && n && text[n - 1] == '[') {
                skip_parameter();
                if (scan() != RY_TOK_INDEX_CLOSE)
                    ry_compile_fail(43);
            } else if (k == RY_TOK_BLOCK_OPEN) {
                skip_block_text();
            } else if (k != RY_TOK_NAME && k != RY_TOK_LITERAL) {
                // Other tokens, such as a nested '(', are rewound and handled by a recursive call,
                // which also fails on a stray ';' or end.
                cursor = start;
                skip_parameter();
            }
        }
    case RY_TOK_BLOCK_OPEN: ry_compile_fail(63);
    case RY_TOK_CLOSE: ry_compile_fail(51);
    case RY_TOK_BLOCK_CLOSE: ry_compile_fail(23);
    case RY_TOK_SEMICOLON:
    case RY_TOK_END: ry_compile_fail(12);
    case RY_TOK_INDEX_OPEN: ry_compile_fail(48);
    default: ry_compile_fail(49);
    }
}
