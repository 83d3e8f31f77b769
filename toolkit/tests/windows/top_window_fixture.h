#pragma once
// The top-level window tests' fixture over the window fixture: an 800 x 600 screen (32 bpp),
// top-level windows with every decoration, the loop's turn of window notices and updates run
// without waiting, and a frame's rectangle as the content rectangle it surrounds.

#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/tests/layout/layout_fixture.h"
#include "toolkit/tests/windows/window_events_probe.h"
#include "toolkit/windows/top_mdi_child.h"
#include "toolkit/windows/top_window.h"

namespace toptest {

inline constexpr grtest::HeadlessMode kScreen800x32{"800x600x32", 800, 600, 32};
// Title bar, the four caption buttons, the window-menu button, border, resizable.
inline constexpr uint32_t kAllDecorations = DecorMask;

// What the probe windows saw, in order: "<title> in", "<title> out", "<title> help".
inline std::vector<std::string> journal;

// A top-level window that writes its focus changes and help commands into the journal, and on
// focus-in also which other frame still had the focus then ("... after <title>").
class ProbeWindow : public FXTopWindow {
  FX_CLASS(ProbeWindow)

 public:
  using FXTopWindow::FXTopWindow;
  int32_t onFocusIn(FXObject* sender, uint32_t selector, void* data);
  int32_t onFocusOut(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdHelp(FXObject* sender, uint32_t selector, void* data);
  std::string name() const;
};

class TopWindowTest : public wintest::WindowEventsTest {
 protected:
  void SetUp() override;
  ProbeWindow* topWindow(const char16_t* title, int32_t x, int32_t y, int32_t w, int32_t h,
                         FXWindow* owner = nullptr, uint32_t options = kAllDecorations);
  // The loop's turn: the update walk, then the graphics layer's window notices (geometry
  // changes reach the top-level windows) and the exposes.
  void settle();
  // The content rectangle that the frame's outline surrounds.
  static layouttest::Rect contentOf(const FXTopMDIChild* frame);
  FXMDIClient* rootClient() { return core().getRootMDIClient(); }
};

}  // namespace toptest
