#pragma once
// A progress display without a window: every call does nothing, so a test or benchmark overrides
// only what it watches.

#include <cstdint>

#include "appframe/progress_base.h"

class QuietProgressDisplay : public FXVProgressBase {
 public:
  void setPosition(int32_t) override {}
  void hideBar() override {}
  void setText(const Processor::String&) override {}
  void setIcon(FXIcon*) override {}
  void setAnimation(FXImage*, int32_t, int32_t) override {}
  void createWindow() override {}
  void showWindow() override {}
  void hideWindow() override {}
  bool isEnabled() override { return false; }
};
