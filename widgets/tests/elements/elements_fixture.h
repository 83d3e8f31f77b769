#pragma once
// The element tests' fixture: a host window of the element tree filling a top-level window on the
// headless screen, and elements of one colour that count what is asked of them. GUI thread.

#include <cstdint>
#include <vector>

#include "toolkit/tests/windows/window_fixture.h"
#include "widgets/elements/container_window.h"

namespace elemtest {

inline constexpr int32_t kHostWidth = 200;
inline constexpr int32_t kHostHeight = 150;

// A leaf filled with one colour; its layout clears the pending mark as real elements do.
class ColourLeaf : public FXVTerminal {
 public:
  ColourLeaf(FXVContainer* container, uint32_t colour, const FXVRect& rect);
  void paint(FXDC* dc, const FXVRect& rect, FXRegion& region) override;
  void layout() override;
  void requestLayout() override;
  void markLaidOut() { flags &= ~FlagLayout; }

  uint32_t colour;
  int32_t paints = 0;
  int32_t layouts = 0;
  int32_t layoutRequests = 0;
};

// A container with a background of its own colour.
class ColourBox : public FXVContainer {
 public:
  ColourBox(FXVContainer* container, uint32_t colour, const FXVRect& rect);
  ColourBox(FXVContainerWindow* window, uint32_t colour, const FXVRect& rect);
  void paintBackground(FXDC* dc, const FXVRect& rect) override;
  void layout() override;
  void requestLayout() override;
  void markLaidOut() { flags &= ~FlagLayout; }

  uint32_t colour;
  int32_t backgrounds = 0;
  int32_t layoutRequests = 0;
};

// The host: a content size of its own, so it scrolls, and records of layout requests and paints.
class HostWindow : public FXVContainerWindow {
 public:
  using FXVContainerWindow::FXVContainerWindow;
  int32_t contentWidth() override { return fullContentWidth; }
  int32_t contentHeight() override { return fullContentHeight; }
  void requestLayout() override;
  void paint(FXPaintDevice* device, const FXRectangle& rectangle) override;
  bool hasBackgroundImage() const override { return backgroundImage; }
  // Records the rectangle and the context's origin of each call.
  void paintWindowBackground(FXDC* dc, const FXVRect& rect) override;

  struct Background {
    FXVRect rect;
    FXVPoint origin;
  };
  bool backgroundImage = false;
  std::vector<Background> backgrounds;
  int32_t fullContentWidth = 1;
  int32_t fullContentHeight = 1;
  int32_t layoutRequests = 0;
  std::vector<FXRectangle> painted;
};

class ElementTest : public wintest::WindowTest {
 protected:
  void SetUp() override { openWith(wintest::kScreen640x32); }
  // Opens the screen mode with a created, shown and laid out host window at the screen's corner.
  void openWith(const grtest::HeadlessMode& mode);
  // Paints what is pending and forgets the host's paint records.
  void settle();
  // The bounding box of everything the host painted since the last settle.
  FXRectangle paintedBounds() const;

  HostWindow* host = nullptr;
};

}  // namespace elemtest
