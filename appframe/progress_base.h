#pragma once
// The progress record the application posts to its busy window and its progress displays, and
// the interface every such display implements. A display is a window made by the widgets
// library; the application reaches it only through these operations. GUI thread.

#include <cstdint>

#include "core/string.h"

class FXIcon;
class FXImage;

// Which fields of a progress record are present and how they are shown; the application's
// progress flags use the same bits.
enum FXVProgressFlag : uint32_t {
  ProgressText = 0x1,
  ProgressPosition = 0x2,
  ProgressKeepBar = 0x40,
  ProgressNoRefresh = 0x80,
  ProgressBusyTimeout = 0x100,
  ProgressNoEvents = 0x200,
  ProgressBusyWindowOnly = 0x1000,
  ProgressQuiet = 0x2000,
  ProgressMerge = 0x4000,
  ProgressBusyRun = 0x8000,
  ProgressIcon = 0x10000,
  ProgressAnimation = 0x20000,
  ProgressFrameCount = 0x40000,
  ProgressFrameInterval = 0x80000,
};

struct FXVProgressRecord {
  uint32_t flags = 0;
  int32_t position = 0;  // 0 to 100
  Processor::String text;
  FXIcon* icon = nullptr;
  FXImage* animation = nullptr;
  int32_t animationFrames = 0;
  int32_t animationInterval = 0;  // milliseconds per frame
};

class FXVProgressBase {
 public:
  virtual ~FXVProgressBase() = default;
  // 0 to 100; shows the bar.
  virtual void setPosition(int32_t position) = 0;
  virtual void hideBar() = 0;
  virtual void setText(const Processor::String& text) = 0;
  virtual void setIcon(FXIcon* icon) = 0;
  // Frames 0 means square frames, an interval of 0 means 200 ms.
  virtual void setAnimation(FXImage* image, int32_t frames, int32_t interval) = 0;
  virtual void createWindow() = 0;
  virtual void showWindow() = 0;
  virtual void hideWindow() = 0;
  virtual bool isEnabled() = 0;
};

// Applies one record to a display in this order: text; the value, else (without "keep the bar")
// hiding the bar; the icon, else the animation (frame count and period only when flagged); then,
// with `show`, create and show.
void applyProgressRecord(FXVProgressBase& display, const FXVProgressRecord& record, bool show);
