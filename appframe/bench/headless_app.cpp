#include "appframe/bench/headless_app.h"

#include "appframe/velmora_app.h"
#include "graphics/testing/memory_screen.h"
#include "toolkit/tests/open_display.h"

FXVelmoraApp& HeadlessBenchApplication() {
  static FXVelmoraApp* app = [] {
    grtest::PrepareHeadlessScreen(grtest::kHeadless8);
    auto* made = new FXVelmoraApp;
    openDisplayWithDefaults(*made);
    made->create();
    return made;
  }();
  return *app;
}
