#pragma once
// What the compiler build and the run-only build of the tool object do
// differently; each build's file defines these.

class QObject;

// Fills the driver's argument vector around the program path; returns the count.
int driverArguments(char **arguments, char *path);
// The busy state reported while the run thread works: 2 compiling, 4 running.
int runningState();
// After the engine's memory is set up.
void finishInitialisation(QObject *host);
