#pragma once
// Opens an application's display over the headless screen the test opened or prepared, with
// "-defaults": no settings file is read; with a theme number, also "-theme" and that number.

#include <cstdint>
#include <cstdio>

#include "toolkit/app/app.h"

inline void openDisplayWithDefaults(FXApp& app, const char* theme = nullptr) {
  char program[] = "prog";
  char defaults[] = "-defaults";
  char themeOption[] = "-theme";
  char themeNumber[8] = {};
  char* arguments[] = {program, defaults, themeOption, themeNumber, nullptr};
  int32_t count = 2;
  if (theme != nullptr) {
    std::snprintf(themeNumber, sizeof themeNumber, "%s", theme);
    count = 4;
  }
  app.init(count, arguments);
}
