#pragma once
// The windows of the toolkit demo, shared by the program the rescue medium boots and the
// headless tests that make and check its goldens: the same code draws both pictures.

#include <cstdint>
#include <functional>

#include "toolkit/app/app.h"

class ScreenDemo {
 public:
  // `report` hears the code of every finished run of the dialog.
  ScreenDemo(FXApp& application, std::function<void(int32_t)> report);
  ScreenDemo(const ScreenDemo&) = delete;
  ScreenDemo& operator=(const ScreenDemo&) = delete;

  // Shows the main window; the application is created.
  void show();

 private:
  FXApp& app;
  std::function<void(int32_t)> report;
};
