#include "runthread.h"

#include "ry/engine.h"

// Ry blocks nest through the interpreter's recursion: deep programs need far
// more than a default thread stack.
static constexpr uint runStackBytes = 16u << 20;

RunThread::RunThread(QObject *parent) : QThread(parent) { setStackSize(runStackBytes); }

void RunThread::setArguments(int count, char **vector)
{
    argumentCount = count;
    argumentVector = vector;
}

void RunThread::run() { ry_main(argumentCount, argumentVector); }
