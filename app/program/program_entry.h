#pragma once
// The program's life from its entry on, shared by the program and the test tools that the rescue
// medium boots in its place: the process prepared before the application object exists, then the
// application driven through init, create, run and exit.

#include <cstdint>

class StowlineApp;

// The machine's own disks allowed, the mount manager made (never destroyed: the start-up thread
// may still list the network at exit) and the dialog creators registered.
void prepareProgram();
// Init, create, run and exit with run's result, which it answers.
int32_t runProgram(StowlineApp& application, int argc, char** argv);
