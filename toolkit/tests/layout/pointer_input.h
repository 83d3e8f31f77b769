#pragma once
// A pointer record fed to the input dispatcher as the graphics layer would hand it over: for the
// window under the point, or the window holding the mouse grab.

#include <gtest/gtest.h>

#include <cstdint>

#include "graphics/input_event.h"
#include "toolkit/app/app.h"
#include "toolkit/app/app_core.h"
#include "toolkit/windows/window.h"

namespace layouttest {

inline void postPointer(FXApp& application, int code, int32_t x, int32_t y) {
  FXAppCore& core = *application.getCore();
  FXWindow* under = core.mouseGrabWindow ? core.mouseGrabWindow : application.getWindowAt(x, y);
  ASSERT_NE(under, nullptr);
  GrInputEvent record;
  record.code = code;
  record.window = under->platformWindow();
  record.x = x;
  record.y = y;
  EXPECT_TRUE(core.dispatchEvent(&record));
}

}  // namespace layouttest
