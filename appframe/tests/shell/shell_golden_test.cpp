// The filled test window on the 32-bit screen under each theme, compared with a golden picture:
// top panel with the menu row and the maker link, the explorer column with an empty task bar,
// the category view with two groups of verb items over its corner picture, the status bar.

#include <gtest/gtest.h>

#include "appframe/shell/shell_category_view.h"
#include "appframe/tests/shell/shell_fixture.h"
#include "graphics/testing/headless_screen.h"
#include "graphics/testing/memory_screen.h"
#include "graphics/testing/png_golden.h"

namespace VELMORA_TEST_FILE {

using shelltest::ShellTest;

class ShellGoldenTest : public ShellTest, public ::testing::WithParamInterface<const char*> {
 protected:
  // The application again, on the 32-bit screen with the theme of the case.
  void SetUp() override {
    ShellTest::SetUp();
    restartApplication(grtest::kHeadless32, GetParam());
  }
};

TEST_P(ShellGoldenTest, TheFilledWindow) {
  makeWindow(0xf0fe0000);
  window->getMenubar();
  window->makeTaskbar();
  auto* view = static_cast<FXVShellCategoryView*>(window->makeCategoryView());
  const char* const groups[] = {"backup", "tools"};
  int32_t id = 0;
  for (const char* name : groups) {
    FXVShellCategoryGroup* group = view->addGroup(name);
    group->setTitle(FXUnicodeString::fromCodepage(name, "UTF-8"));
    for (int32_t item = 0; item < 3; ++item) {
      ++id;
      const std::string title = std::string(name) + " task " + std::to_string(item + 1);
      window->insertVerbRecord(
          group, record("verb" + std::to_string(id), id,
                        {{"title", title.c_str()},
                         {"icon_small", "icon_operation_show_properties_16.png"},
                         {"icon_medium", "icon_operation_show_properties_16.png"},
                         {"icon_large", "icon_operation_show_properties_16.png"},
                         {"icon_extra", "icon_operation_show_properties_16.png"}}));
    }
  }
  window->position(0, 0, 600, 420);
  show(window);
  turn();
  const std::unique_ptr<grtest::OwnedImage> screen = grtest::HeadlessScreenImage();
  EXPECT_TRUE(grtest::MatchesGolden(screen->image, std::string("shell_window_theme") + GetParam(),
                                    "appframe/tests/golden"));
}

// Theme 1, the XP look, and theme 2, the classic one.
INSTANTIATE_TEST_SUITE_P(Themes, ShellGoldenTest, ::testing::Values("1", "2"));

}  // namespace VELMORA_TEST_FILE
