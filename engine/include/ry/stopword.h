// The engine's stop word, which the engine, its tool plug-ins and the
// extension libraries share (the libraries through the pointer the engine
// hands them). One stop starts the program's stop handler; while that runs,
// the word reads RY_STOP_HELD, and the same stop asked for again (a shutdown
// asks several times) leaves it so. Only a new stop ends the handler.
#pragma once

#include <atomic>

enum : int {
    RY_STOP_ASKED = 1, // the run is to stop
    RY_STOP_NOW = 2,   // the run is to stop, ending a stop handler that runs
    RY_STOP_HELD = 3   // the stop handler runs; a stop asked for again is the same stop
};

// Asks the run to stop, unless a stop is asked for or being handled.
template <class Word>
void ry_stop_ask(Word& word)
{
    int none = 0;
    word.compare_exchange_strong(none, RY_STOP_ASKED);
}

// A new stop: ends a stop handler that runs, else asks the run to stop.
template <class Word>
void ry_stop_anew(Word& word)
{
    int held = RY_STOP_HELD;
    if (!word.compare_exchange_strong(held, RY_STOP_NOW))
        ry_stop_ask(word);
}

// The word asks for a stop that the run has yet to act on: what a wait in
// the program gives up for.
inline bool ry_stop_waiting(int word) { return word != 0 && word != RY_STOP_HELD; }
