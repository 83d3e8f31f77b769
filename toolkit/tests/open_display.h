#pragma once
// Opens an application's display over the headless screen the test opened or prepared, with
// "-defaults": no settings file is read.

#include <cstdint>

#include "toolkit/app/app.h"

inline void openDisplayWithDefaults(FXApp& app) {
  char program[] = "prog";
  char defaults[] = "-defaults";
  char* arguments[] = {program, defaults, nullptr};
  int32_t count = 2;
  app.init(count, arguments);
}
