// A test-only assembler of code pages: builds blocks record by record in the
// engine's pools the way the compiler lays them out.
#pragma once

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "ry/engine.h"
#include "ry/text.h"

namespace ryasm {

inline std::string output;
inline void capture(const char* text) { output += text; }

// Fresh pools; the tables are built at the first call.
inline bool reset()
{
    ry_state.output_callback = capture;
    output.clear();
    ry_reset_environment();  // deletes the previous program's cells
    return ry_init_environment(RY_POOL_CELLS, RY_POOL_CELLS, RY_POOL_CELLS, RY_POOL_CELLS, RY_CODE_BYTES) != 0;
}

inline VALCELL* take(ARRAY& pool)
{
    auto* cell = reinterpret_cast<VALCELL*>(pool.end);
    pool.end += sizeof(VALCELL);
    return cell;
}

// A declared variable: free until its declaration or create runs.
inline VALCELL* variable(int type, const char* name = "")
{
    VALCELL* c = take(ry_state.variables);
    c->type = ry_type(type);
    char* slot = ry_state.variable_names.end;
    std::strncpy(slot, name, RY_NAME_SLOT - 1);
    ry_state.variable_names.end += RY_NAME_SLOT;
    ry_state.variables.current = ry_state.variables.end;
    ry_state.variable_names.current = ry_state.variable_names.end;
    return c;
}

inline VALCELL* result(int type)
{
    VALCELL* c = take(ry_state.results);
    c->type = ry_type(type);
    c->flags = RY_CELL_FREE | RY_CELL_RESULT;
    return c;
}

inline VALCELL* constant(int type, const char* text)
{
    VALCELL* c = take(ry_state.constants);
    TYPDESC* t = ry_type(type);
    c->flags = RY_CELL_FREE;
    t->create(nullptr, &c, 1);
    ry_str_value v{};
    ry_str_from_cstring(text, &v);
    if (type == RY_T_BOOL)
        ry_value_from_literal(&v, c);
    else
        t->from_text(&v, c);
    c->flags |= RY_CELL_CONST;
    return c;
}

// A block constant; its code is written later with begin()/end().
inline VALCELL* block()
{
    VALCELL* c = take(ry_state.constants);
    c->type = ry_type(RY_T_BLOCK);
    c->flags = RY_CELL_BLOCK | RY_CELL_CONST;
    c->value.code = ry_empty_block;
    return c;
}

inline VALCELL* main_block()
{
    return block();  // the first constant cell
}

inline RyWord* here() { return reinterpret_cast<RyWord*>(ry_state.code_page.current); }
inline void emit(RyWord w)
{
    *here() = w;
    ry_state.code_page.current += sizeof(RyWord);
}
inline void emit(const void* p) { emit(reinterpret_cast<RyWord>(p)); }

inline RyWord* head;
inline VALCELL* temporaries_begin;
inline RyWord* create_record;

inline void begin(VALCELL* blk)
{
    head = here();
    blk->value.code = head;
    emit(RyWord(0));
    temporaries_begin = reinterpret_cast<VALCELL*>(ry_state.results.end);
    create_record = here();
    emit("creating");
    emit(reinterpret_cast<void*>(ry_init_temporaries));
    emit(RyWord(0));
    emit(temporaries_begin);
}

inline RyWord* record(const char* location, RyOperation f, void* reference, std::initializer_list<void*> params,
                      uint32_t high = 0)
{
    RyWord* start = here();
    emit(location);
    emit(reinterpret_cast<void*>(f));
    emit(RyWord(params.size() | (high << 16)));
    emit(reference);
    for (void* p : params)
        emit(p);
    return start;
}

// An operation of the operation table by name.
inline RyWord* op(const char* name, void* reference, std::initializer_list<void*> params)
{
    FUNCDESC* f = ry_find_operation(name);
    return record(name, f ? f->function : nullptr, reference, params);
}

// Ends the block: finaliser for its variables and temporaries, end marker.
inline void end(std::initializer_list<VALCELL*> variables = {})
{
    auto temps = uint32_t(reinterpret_cast<VALCELL*>(ry_state.results.end) - temporaries_begin);
    create_record[2] = RyWord(temps) << 16;
    if (temps || variables.size()) {
        RyWord* fin = here();
        emit("finalising");
        emit(reinterpret_cast<void*>(ry_delete_temporaries));
        emit(RyWord(variables.size() | (temps << 16)));
        emit(temporaries_begin);
        std::vector<VALCELL*> v(variables);
        for (auto it = v.rbegin(); it != v.rend(); ++it)
            emit(*it);
        *head = reinterpret_cast<RyWord>(fin + 1);
    }
    emit(RY_MARKER);
}

inline void* marker() { return RY_MARKER_PTR; }

} // namespace ryasm
