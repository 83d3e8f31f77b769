// The program's entry: the application object on the stack, driven through its whole life.

#include "app/program/program_entry.h"
#include "app/program/program_wizards.h"
#include "app/program/startup_clock.h"
#include "app/program/stowline_app.h"

int main(int argc, char** argv) {
  reportStartupMark();
  prepareProgram();
  registerProgramWizards();
  StowlineApp application;
  runProgram(application, argc, argv);
  return 0;
}
