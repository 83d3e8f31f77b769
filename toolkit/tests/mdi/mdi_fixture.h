#pragma once
// The MDI tests' fixture over the window fixture: a top-level window filled by an MDI client,
// frames with a content window of known size, pointer records handed straight to a frame, and the
// screen's checksum for drawings that must leave no trace. The animation is off unless a test
// turns it on.

#include <cstdint>

#include "toolkit/app/event.h"
#include "toolkit/mdi/mdi_child.h"
#include "toolkit/mdi/mdi_client.h"
#include "toolkit/tests/windows/window_events_probe.h"

namespace mditest {

// A content window that takes the focus.
class ContentWindow : public FXWindow {
 public:
  using FXWindow::FXWindow;
  bool canFocus() const override { return true; }
};

class MdiTest : public wintest::WindowEventsTest {
 protected:
  static constexpr int32_t kClientWidth = 600;
  static constexpr int32_t kClientHeight = 400;

  void SetUp() override;
  // The screen the test runs on.
  virtual grtest::HeadlessMode screenMode() const { return wintest::kScreen640x8; }
  // A frame in the client with a content window; not created.
  FXMDIChild* frame(const char16_t* title, int32_t x, int32_t y, int32_t w, int32_t h,
                    uint32_t options = 0);
  // Creates, lays out and shows the tree, gives the shell the focus and paints it.
  void showAll();
  // A pointer record at x, y in the frame's coordinates.
  static FXEvent pointer(int32_t x, int32_t y, int32_t clicks = 1, bool moved = true);
  int32_t send(FXWindow* window, uint32_t type, const FXEvent& event);
  int32_t command(FXWindow* window, uint32_t identifier, void* data = nullptr);
  // FNV-1a over the frame buffer's bytes.
  static uint64_t screenChecksum();
  // The screen's colour at a point of a window.
  uint32_t colourIn(const FXWindow* window, int32_t x, int32_t y);

  FXMDIClient* client = nullptr;
};

}  // namespace mditest
