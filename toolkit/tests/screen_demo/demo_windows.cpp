#include "toolkit/tests/screen_demo/demo_windows.h"

#include <utility>

ScreenDemo::ScreenDemo(FXApp& application, std::function<void(int32_t)> reportCode)
    : app(application), report(std::move(reportCode)) {}

void ScreenDemo::show() {}
