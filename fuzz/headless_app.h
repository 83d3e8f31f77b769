#pragma once
// The application of the targets that draw or measure: opened once over the 32-bit memory screen
// with "-defaults" (no settings file read) and created. A target keeps it for the whole process.

#include <cstdint>

#include "graphics/testing/memory_screen.h"
#include "toolkit/app/app.h"

namespace fuzz {

inline void OpenHeadlessApplication(FXApp& app) {
  grtest::PrepareHeadlessScreen(grtest::kHeadless32);
  char program[] = "fuzz";
  char defaults[] = "-defaults";
  char* arguments[] = {program, defaults, nullptr};
  int32_t count = 2;
  app.init(count, arguments);
  app.create();
}

}  // namespace fuzz
