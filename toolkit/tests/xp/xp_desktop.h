#pragma once
// The desktop that shows the XP look at a glance: a framed main window with title, caption
// buttons and window-menu button, a menu bar, a scroll window with both bars, a progress bar
// and a status bar with its drag corner, over the root background with the logo. Shared by the
// golden tests, the XP benchmark and the screen probe's boot. GUI thread only.

#include <cstdint>
#include <vector>

class FXApp;
struct GrInputEvent;
class FXMainWindow;
class FXProgressBar;
class FXScrollWindow;

namespace xptest {

// A 64 x 48 picture of our own with a transparent rim, as PNG bytes: the tests' logo.
std::vector<uint8_t> logoPng();
// Hands the picture to the start-up's logo slot, where the first XP theme finds it.
void installLogo();

// Paints an expose through its window's paint pass, as the event loop would send it.
void paintExpose(GrInputEvent* event);
// The update walk from the root (layouts, windows waiting to show), then a redraw of the whole
// screen painted through the windows' paint passes.
void paintScreen(FXApp& application);

class XPDesktop {
 public:
  // Builds the windows, not created.
  explicit XPDesktop(FXApp& application);
  // Destroys and deletes the main window, and with it its frame.
  ~XPDesktop();
  XPDesktop(const XPDesktop&) = delete;
  XPDesktop& operator=(const XPDesktop&) = delete;

  // Creates and shows the main window at its fixed place.
  void show();

  FXMainWindow* window = nullptr;
  FXScrollWindow* scroller = nullptr;
  FXProgressBar* progress = nullptr;
};

}  // namespace xptest
