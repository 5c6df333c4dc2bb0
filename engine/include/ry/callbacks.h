/* Callback tables of the blocks that Ry extension libraries are bound to.
 *
 * A block puts the address of its table into its descriptor's callbacks
 * field; the engine hands that address to the library bound to the block,
 * which reads the slots it uses (and, for the control table, writes its own).
 * Both sides use the types below, so every call has one exact signature.
 *
 * Slots that one thread writes while another reads them are accessed with
 * RY_SLOT_LOAD and RY_SLOT_STORE. Plain C and C++. */
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

struct VALCELL;

/* The text of error code in a library's message table, or null when the code
 * lies past the table's end (its first null entry after entry 0) and the
 * standard text applies. Entry 0 stands for no error and is never read. */
static inline const char *ry_library_message(char *const *table, int code)
{
    if (!table || code <= 0)
        return 0;
    for (int i = 1; i <= code; ++i)
        if (!table[i])
            return 0;
    return table[code];
}

#define RY_SLOT_LOAD(slot) __atomic_load_n(&(slot), __ATOMIC_ACQUIRE)
#define RY_SLOT_STORE(slot, value) __atomic_store_n(&(slot), (value), __ATOMIC_RELEASE)

/* ---- Program-running block ("rycontrolinterface") ---- */

/* Type codes of handed-over values: the engine's built-in type indices. */
enum {
    RY_HANDED_STR = 0,
    RY_HANDED_BOOL = 2,
    RY_HANDED_INT = 3,
    RY_HANDED_UINT = 4,
    RY_HANDED_FLOAT = 5
};

/* One handed-over value; the member is chosen by the type code. A str value's
 * text is NUL-terminated, in the national 8-bit encoding. */
typedef union RyHandedValue {
    int32_t i;   /* int; bool as 0 or 1 */
    uint32_t u;  /* uint */
    double f;    /* float */
    const char *text;
} RyHandedValue;

#define RY_CONTROL_INPUTS 4
#define RY_CONTROL_OUTPUTS 16

/* 0 (library): takes one value arriving at input `input` (0..3). */
typedef int (*RyControlReceive)(int type, const char *sender, RyHandedValue value, int input);
/* 1 (block): emits the cell's value on output `output` (0..15); 0 when its type cannot leave. */
typedef int (*RyControlSend)(int output, struct VALCELL *value);
/* 2 (block): waits until a value has been handed over (or the run is stopped). */
typedef void (*RyControlWait)(void);
/* 3 (block): frees the hand-over slot for the next value. */
typedef void (*RyControlWake)(void);
/* 4 (library): asks the engine to stop the running program. */
typedef void (*RyControlStopNotify)(void);
/* 5 (block): number of the output (output != 0) or input named `name`, -1 when none. */
typedef int (*RyControlIndex)(const char *name, int output);
/* 6 (block): the handler guard. 1 begins posting a handler, 2 ends it; 0 (before
 * every operation) waits while a posting is under way and answers non-zero when
 * the block has stopped the run. 3 answers non-zero while a value of the
 * current run waits for the program to take it. 4 answers the number of the
 * current run, which changes as a run is prepared and as it ends. 5 answers
 * non-zero when the block has been asked to stop a run whose stop is already
 * under way: a new stop, which also ends the program's stop handler. */
typedef int (*RyControlPause)(int code);

enum {
    RY_PAUSE_CHECK = 0,
    RY_PAUSE_POST_BEGIN = 1,
    RY_PAUSE_POST_END = 2,
    RY_PAUSE_VALUE_WAITING = 3,
    RY_PAUSE_RUN_NUMBER = 4,
    RY_PAUSE_NEW_STOP = 5
};

typedef struct RyControlTable {
    RyControlReceive receive;        /* 0, library */
    RyControlSend send;              /* 1, block */
    RyControlWait wait;              /* 2, block */
    RyControlWake wake;              /* 3, block */
    RyControlStopNotify stop_notify; /* 4, library */
    RyControlIndex index;            /* 5, block */
    RyControlPause pause;            /* 6, block */
    struct VALCELL **handlers;       /* 7, library: its RY_CONTROL_INPUTS input handlers */
} RyControlTable;

/* ---- Console extension block ("ryhostconsole") ---- */

typedef void (*RyConsoleColor)(int rgb);
typedef void (*RyConsoleClear)(void);
typedef void (*RyConsoleText)(const char *text);

typedef struct RyConsoleTable {
    RyConsoleColor color; /* 0 */
    RyConsoleClear clear; /* 1 */
    RyConsoleText text;   /* 2 */
} RyConsoleTable;

/* ---- Bell ("ry_beep"; no block of this system serves it) ---- */

typedef void (*RyBeep)(void);

typedef struct RyBeepTable {
    RyBeep beep; /* 0 */
} RyBeepTable;

/* ---- Message-box block ("ry_askvalue") ---- */

/* The box opens without waiting; the program's thread then waits in the
 * library, which can see the run being stopped, and closes the box then. */

/* 0 (block): opens a box (texts in windows-1251, as Ry sources; time-out in
 * seconds, 0 and 0x7FFFFFFF none). 0 when a box of this block is still open. */
typedef int (*RyAskValueOpen)(uint32_t icon, const char *text, const char *informative, const char *detailed,
                              uint32_t buttons, uint32_t default_button, uint32_t timeout);
/* 1 (block): waits up to ms milliseconds for the box to close; 1 with the
 * button chosen (0 for a time-out or a close) in *result once it has, else 0. */
typedef int (*RyAskValueWait)(uint32_t ms, uint32_t *result);
/* 2 (block): closes the open box with the result 0. */
typedef void (*RyAskValueClose)(void);

typedef struct RyAskValueTable {
    RyAskValueOpen open;   /* 0 */
    RyAskValueWait wait;   /* 1 */
    RyAskValueClose close; /* 2 */
} RyAskValueTable;

#ifdef __cplusplus
}
static_assert(sizeof(RyHandedValue) == 8, "a handed-over value is one 64-bit word");
static_assert(sizeof(RyControlTable) == 8 * sizeof(void *), "the control table has 8 slots");
static_assert(sizeof(RyConsoleTable) == 3 * sizeof(void *), "the console table has 3 slots");
#endif
