// The marks the menu entries share: one load for every created command (and one for the
// cascades' arrow), released with the last one destroyed or deleted; and the pictures themselves.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "toolkit/draw/image.h"
#include "toolkit/menus/menu_cascade.h"
#include "toolkit/menus/menu_command.h"
#include "toolkit/tests/menus/menu_command_fixture.h"

namespace VELMORA_TEST_FILE {

namespace {

class MenuMarksTest : public menutest::MenuEntriesTest {};

// Creates `count` entries of a kind, then takes them away one by one (destroyed, or deleted
// while created), checking that only the first loads and only the last releases.
template <class Entry, class Make>
void checkSharedMarks(FXMenuPane* pane, const FXMenuMarkSet& marks, Make make) {
  const int32_t loadsBefore = marks.loads();
  std::vector<Entry*> entries;
  for (int i = 0; i < 4; ++i) {
    entries.push_back(make(pane));
    entries.back()->create();
  }
  EXPECT_EQ(marks.loads(), loadsBefore + 1);
  EXPECT_EQ(marks.count(), 4);
  ASSERT_NE(marks.image(0), nullptr);
  // Creating an entry again changes nothing.
  entries[0]->create();
  EXPECT_EQ(marks.count(), 4);
  entries[0]->destroy();
  delete entries[1];
  entries[2]->destroy();
  EXPECT_EQ(marks.count(), 1);
  EXPECT_NE(marks.image(0), nullptr);
  delete entries[3];
  EXPECT_EQ(marks.count(), 0);
  EXPECT_EQ(marks.image(0), nullptr);
  // A new first entry loads them again.
  entries[0]->create();
  EXPECT_EQ(marks.loads(), loadsBefore + 2);
  entries[0]->destroy();
  EXPECT_EQ(marks.image(0), nullptr);
}

TEST_F(MenuMarksTest, CommandsShareTheCheckAndRadioMarksLoadedOnceAndReleasedWithTheLast) {
  createAll();
  checkSharedMarks<FXMenuCommand>(pane, FXMenuCommand::marks(), [](FXMenuPane* parent) {
    return new FXMenuCommand(parent, FXUnicodeString::fromUtf16(u"Wrap"));
  });
  EXPECT_EQ(FXMenuCommand::marks().image(1), nullptr);
}

TEST_F(MenuMarksTest, CascadesShareTheArrowTheSameWay) {
  createAll();
  checkSharedMarks<FXMenuCascade>(pane, FXMenuCascade::marks(), [](FXMenuPane* parent) {
    return new FXMenuCascade(parent, FXUnicodeString::fromUtf16(u"More"));
  });
}

TEST_F(MenuMarksTest, EachMarkDecodesTo16By48WithTheDisabledRowAtAlpha89) {
  for (const FXEmbeddedArt* art : {&fxart_menu_arrow, &fxart_menu_check, &fxart_menu_radio}) {
    FXImage* image = application().loadImage(art->bytes, art->size, ImageAlpha | ImageKeep, 0);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getWidth(), 16);
    EXPECT_EQ(image->getHeight(), 48);
    int opaque = 0;
    for (int32_t y = 0; y < 16; ++y) {
      for (int32_t x = 0; x < 16; ++x) {
        const uint32_t normal = image->pixelAt(x, y) >> 24;
        EXPECT_EQ(image->pixelAt(x, y + 16) >> 24, normal);
        if (normal != 255) continue;
        ++opaque;
        EXPECT_EQ(image->pixelAt(x, y + 32) >> 24, 89u);
      }
    }
    EXPECT_GT(opaque, 0);
    delete image;
  }
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
