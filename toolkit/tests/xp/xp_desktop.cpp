#include "toolkit/tests/xp/xp_desktop.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "graphics/input_event.h"
#include "graphics/window.h"
#include "toolkit/app/app.h"
#include "toolkit/controls/label.h"
#include "toolkit/controls/progress_bar.h"
#include "toolkit/draw/startup_images.h"
#include "toolkit/layout/frame.h"
#include "toolkit/layout/packer.h"
#include "toolkit/layout/scroll_area.h"
#include "toolkit/layout/scroll_window.h"
#include "toolkit/layout/statusbar.h"
#include "toolkit/layout/statusline.h"
#include "toolkit/mdi/mdi_child.h"
#include "toolkit/menus/menu_title.h"
#include "toolkit/menus/menubar.h"
#include "toolkit/tests/png_fixtures.h"
#include "toolkit/windows/main_window.h"
#include "toolkit/windows/root_window.h"

namespace xptest {

namespace {

constexpr int kLogoWidth = 64;
constexpr int kLogoHeight = 48;
constexpr uint32_t kDecorations = MdiTitle | MdiMinimizeButton | MdiMaximizeButton |
                                  MdiCloseButton | MdiBorder | MdiResizable | MdiMenuButton;

FXUnicodeString text(const char16_t* units) { return FXUnicodeString::fromUtf16(units); }

// RGBA of the logo at a point: a rounded blue plate with a white chevron, its rim fading out.
void logoPixel(int x, int y, uint8_t* rgba) {
  const int dx = std::max({6 - x, x - (kLogoWidth - 7), 0});
  const int dy = std::max({6 - y, y - (kLogoHeight - 7), 0});
  const int corner = dx * dx + dy * dy;
  const bool chevron = std::abs(std::abs(x - kLogoWidth / 2) - (kLogoHeight - 10 - y) / 2) < 3 &&
                       y >= 10 && y < kLogoHeight - 10;
  rgba[0] = chevron ? 0xff : uint8_t(0x20 + y * 2);
  rgba[1] = chevron ? 0xff : uint8_t(0x50 + y * 2);
  rgba[2] = chevron ? 0xff : 0xc0;
  rgba[3] = corner >= 49 ? 0 : corner >= 30 ? 0x80 : 0xff;
}

void updateTree(FXWindow* window) {
  window->handle(window, fxsel(MsgUpdate, 0), nullptr);
  window->showAfterLayout();
  for (FXWindow* child = window->getFirst(); child != nullptr; child = child->getNext())
    updateTree(child);
}

}  // namespace

void paintExpose(GrInputEvent* event) {
  if (event->code != GrEventExpose || event->window == nullptr) return;
  auto* window = static_cast<FXWindow*>(event->window->owner());
  if (window == nullptr) return;
  window->paintTree(FXRectangle{int16_t(event->x1), int16_t(event->y1),
                                int16_t(event->x2 - event->x1), int16_t(event->y2 - event->y1)},
                    nullptr);
}

void paintScreen(FXApp& application) {
  FXWindow* root = application.getRootWindow();
  updateTree(root);
  root->handle(root, fxsel(MsgCommand, FXWindow::IdRedraw), nullptr);
  GrSetEventCallback(paintExpose);
  GrFlushExposes(nullptr, nullptr);
}

std::vector<uint8_t> logoPng() {
  fxtest::PngFixture fixture{kLogoWidth, kLogoHeight, 8, 6, false, {}};
  fixture.rows.resize(size_t(kLogoWidth) * kLogoHeight * 4);
  for (int y = 0; y < kLogoHeight; ++y)
    for (int x = 0; x < kLogoWidth; ++x)
      logoPixel(x, y, &fixture.rows[size_t(y * kLogoWidth + x) * 4]);
  return fxtest::MakePng(fixture);
}

void installLogo() {
  const std::vector<uint8_t> png = logoPng();
  auto bytes = std::make_unique<uint8_t[]>(png.size());
  std::copy(png.begin(), png.end(), bytes.get());
  fxStartupLogo.set(std::move(bytes), png.size());
}

XPDesktop::XPDesktop(FXApp& application) {
  window = new FXMainWindow(&application, text(u"Disk image backup"), nullptr, nullptr,
                            kDecorations, 40, 30, 500, 340, 0, 0, 0, 0, 0, 0);
  auto* bar = new FXMenubar(window, LayoutStretchX, 0, 0, 0, 0, 3, 3, 2, 2, 0, 0);
  for (const char16_t* title : {u"&File", u"&Edit", u"&View", u"&Help"})
    new FXMenuTitle(bar, text(title), nullptr, nullptr, 0);
  auto* status = new FXStatusbar(window, LayoutStretchX | LayoutFarSide | StatusbarWithCorner, 0, 0,
                                 0, 0, 3, 3, 2, 2, 4, 0);
  status->getStatusLine()->setNormalText(text(u"Copying sectors"));
  progress = new FXProgressBar(window, nullptr, 0, LayoutStretchX | LayoutFarSide | FrameInset, 0,
                               0, 0, 22, 2, 2, 2, 2);
  progress->setTotal(100);
  progress->setProgress(45);
  scroller = new FXScrollWindow(
      window, LayoutStretchX | LayoutStretchY | ScrollHBarAlways | ScrollVBarAlways, 0, 0, 0, 0);
  // Wider and taller than the view, so that both bars have a thumb.
  auto* list = new FXVerticalFrame(scroller, FrameNone, 0, 0, 0, 0, 12, 500, 10, 400, 0, 4);
  for (const char16_t* line : {u"sda1   ext4   20 GiB   copied", u"sda2   swap    2 GiB   skipped",
                               u"sda3   ext4   96 GiB   copying"})
    new FXLabel(list, text(line), nullptr, JustifyLeft, 0, 0, 0, 0, 2, 2, 1, 1);
}

XPDesktop::~XPDesktop() {
  window->destroy();
  delete window;
}

void XPDesktop::show() {
  window->create();
  window->show();
}

}  // namespace xptest
