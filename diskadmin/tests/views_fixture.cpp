#include "diskadmin/tests/views_fixture.h"

#include <algorithm>

#include "core/size_formats.h"
#include "graphics/testing/headless_screen.h"
#include "graphics/testing/memory_screen.h"
#include "graphics/testing/png_golden.h"

namespace datest {

void buildThreeDiskModel(ModelEngine& engine) {
  engine.computer = {{108, 1}};
  engine.settings[36] = kViewsComputer;
  ModelDisk mbr;
  mbr.handle = kMbrDisk;
  mbr.answers = {{43, 1}, {197, 2097151}, {261, 512}, {193, intptr_t("FIRST MODEL")}};
  mbr.holders = {
      modelHolder(0x301, 0x401, 63, 400000,
                  {{231, 1}, {91, 1}, {65, 0x07}, {82, 9}, {54, 'C'}, {206, 100000}, {228, 1}}),
      modelHolder(0x302, 0, 400063, 1697088, {{233, 1}, {65, 0x0F}}),
      modelHolder(0x303, 0x403, 400126, 800000,
                  {{231, 1}, {65, 0x83}, {82, 4}, {54, 'D'}, {206, 700000}, {228, 1}}),
      modelHolder(0x304, 0x404, 1200189, 896962,
                  {{231, 1}, {65, 0x0B}, {82, 6}, {54, 'E'}, {206, 0}, {228, 1}, {211, 1}}),
  };
  ModelDisk blank;
  blank.handle = kBlankDisk;
  blank.answers = {{43, 2}, {197, 1048575}, {261, 512}};
  blank.holders = {modelHolder(0x311, 0, 0, 1048576, {{227, 1}})};
  ModelDisk gaps;
  gaps.handle = kGapsDisk;
  gaps.answers = {{43, 3}, {197, 4194303}, {261, 512}};
  gaps.holders = {
      modelHolder(0x321, 0x421, 63, 1000000,
                  {{231, 1}, {91, 1}, {65, 0x0C}, {82, 6}, {54, 'F'}, {206, 250000}, {228, 1}}),
      modelHolder(0x322, 0, 1000063, 500000, {{227, 1}}),
      modelHolder(0x323, 0x423, 1500063, 2000000,
                  {{231, 1}, {91, 1}, {65, 0x07}, {82, 9}, {54, 'G'}, {206, 1500000}, {228, 1}}),
      modelHolder(0x324, 0, 3500063, 694241, {{227, 1}}),
  };
  engine.disks = {mbr, blank, gaps};
}

void ViewsTest::SetUp() {
  buildThreeDiskModel(engine);
  ViewsScreenTest::SetUp();
}

void ViewsScreenTest::SetUp() {
  DaAppTest::SetUp();
  ASSERT_TRUE(Processor::InitSizeFormats());
}

void ViewsScreenTest::TearDown() {
  delete shell;
  shell = nullptr;
  browser.reset();
  Processor::FreeSizeFormats();
  DaAppTest::TearDown();
}

FXVDaBrowser& ViewsScreenTest::makeBrowser() {
  browser = std::make_unique<FXVDaBrowser>(&da(), nullptr, 0);
  return *browser;
}

FXShell* ViewsScreenTest::makeShell(int32_t width, int32_t height) {
  shell = new FXShell(&da(), 0, 10, 10, width, height);
  return shell;
}

void ViewsScreenTest::paintScreen() {
  da().forceRefresh();
  da().runWhileEventsFor(nullptr);
}

void ViewsScreenTest::showShell() {
  shell->create();
  shell->layout();
  shell->show();
  for (FXWindow* child = shell->getFirst(); child != nullptr; child = child->getNext()) {
    child->layout();
    child->show();
  }
  paintScreen();
}

void ViewsScreenTest::showView(FXVBrowserView* view) {
  showShell();
  view->position(0, 0, shell->getWidth(), shell->getHeight());
  view->update(FXVBrowser::ChangeItems);
  view->layout();
  paintScreen();
}

::testing::AssertionResult ViewsScreenTest::windowMatches(const FXWindow* window,
                                                          const std::string& name) {
  int16_t x = 0, y = 0;
  window->translateToScreen(x, y);
  const std::unique_ptr<grtest::OwnedImage> shown = grtest::HeadlessScreenImage();
  grtest::OwnedImage crop(grtest::HeadlessFormat(*mode), window->getWidth(), window->getHeight());
  const size_t pixel = crop.image.bytesPerPixel;
  for (int32_t row = 0; row < window->getHeight(); ++row)
    std::copy_n(shown->image.pixels + (size_t(y + row) * shown->image.width + size_t(x)) * pixel,
                size_t(window->getWidth()) * pixel,
                crop.image.pixels + size_t(row) * size_t(window->getWidth()) * pixel);
  return grtest::MatchesGolden(crop.image, name, "diskadmin/tests/golden");
}

}  // namespace datest
