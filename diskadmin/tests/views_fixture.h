#pragma once
// The disk views on the headless screen: the disk-administration application, a disk browser and
// a shell to put a view in, over the real engine (real_disks_fixture.h) or over a model of the
// engine with a three-disk computer (an MBR disk with a primary, an extended partition and two
// logical ones; a blank disk; a disk with free regions between its primaries). GUI thread.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "appframe/browser/browser_view.h"
#include "core/tests/pinned_locale.h"
#include "diskadmin/da_browser.h"
#include "diskadmin/tests/da_fixture.h"
#include "diskadmin/tests/items_fixture.h"
#include "toolkit/windows/shell.h"

namespace datest {

inline constexpr intptr_t kViewsComputer = 0x100;
inline constexpr intptr_t kMbrDisk = 0x200;
inline constexpr intptr_t kBlankDisk = 0x210;
inline constexpr intptr_t kGapsDisk = 0x220;

// The three disks, replacing whatever the engine modelled.
void buildThreeDiskModel(ModelEngine& engine);

// The application on the headless screen with a disk browser over whatever engine is installed,
// and a shell to put a view in.
class ViewsScreenTest : public DaAppTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  const grtest::HeadlessMode& screenMode() const override { return *mode; }

  // A browser over the model as it stands now.
  FXVDaBrowser& makeBrowser();
  // The shell at 10, 10 that views go into; not created.
  FXShell* makeShell(int32_t width, int32_t height);
  // Creates, lays out and shows the shell and paints the screen.
  void showShell();
  // Shows the shell with the view filling it, the view filled from its browser.
  void showView(FXVBrowserView* view);
  void paintScreen();
  // The screen's pixels of a window, compared with diskadmin/tests/golden/<name>.png.
  ::testing::AssertionResult windowMatches(const FXWindow* window, const std::string& name);

  // The size texts in en_US numbers, as the item tests read them.
  core_test::PinnedLocale locale{"en_US"};
  const grtest::HeadlessMode* mode = &grtest::kHeadless32;
  FXShell* shell = nullptr;
  std::unique_ptr<FXVDaBrowser> browser;
};

// The views over the three-disk model of the scripted engine.
class ViewsTest : public ViewsScreenTest {
 protected:
  void SetUp() override;

  ModelEngine engine;
};

}  // namespace datest
