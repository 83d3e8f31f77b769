// The icon list on the headless screen: view modes, styles, the context menu, geometry.

#include <gtest/gtest.h>

#include "widgets/elements/icon_list.h"
#include "widgets/tests/icons/icons_fixture.h"

namespace VELMORA_TEST_FILE {

using icontest::IconTest;

TEST_F(IconTest, ANewListHasNoModeAndNamesTheSix) {
  FXVIconList list(shell, makeBrowser(0, 1), 0);
  EXPECT_EQ(list.getViewMode(), FXVIconList::ModeNone);
  EXPECT_EQ(list.getViewModeName(FXVIconList::ModeCategory), FXUnicodeString::fromUtf16(u"CATEGORY"));
  EXPECT_TRUE(list.getViewModeName(7).empty());
}

}  // namespace VELMORA_TEST_FILE
