// The wizards' pictures as the program loads them: every resource picture by name from the
// resource folder at its size, drawn (not one flat colour), and the built-in archive file-type
// icon as its three-frame strip.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "appframe/tests/app_fixture.h"
#include "toolkit/draw/icon.h"
#include "toolkit/draw/image.h"
#include "wizards/art/wizard_art.h"
#include "wizards/tests/art/wizard_art_fixture.h"

namespace VELMORA_TEST_FILE {

struct PictureSize {
  const char* name;
  int32_t width;
  int32_t height;
};

constexpr PictureSize kResourcePictures[] = {
    {"attention.png", 32, 32},
    {"banner_activate.png", 100, 260},
    {"banner_add_hdd.png", 100, 260},
    {"banner_check.png", 100, 260},
    {"banner_clone_hdd.png", 100, 260},
    {"banner_manage.png", 100, 260},
    {"banner_restore.png", 100, 260},
    {"banner_url.png", 100, 40},
    {"image_activate.png", 48, 48},
    {"image_check.png", 48, 48},
    {"image_manage.png", 48, 48},
    {"image_operation_disk_add.png", 48, 48},
    {"image_operation_disk_clone.png", 48, 48},
    {"image_restore.png", 48, 48},
};

class WizardArtTest : public apptest::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    wizardtest::CopyWizardArt(resources.path());
    createApplication();
  }
};

// The number of distinct colours among the icon's pixels.
size_t colourCount(FXIcon& icon) {
  std::set<uint32_t> colours;
  for (int32_t y = 0; y < icon.getHeight(); ++y)
    for (int32_t x = 0; x < icon.getWidth(); ++x) colours.insert(icon.pixelAt(x, y));
  return colours.size();
}

TEST_F(WizardArtTest, EveryResourcePictureLoadsByNameAtItsSize) {
  ASSERT_EQ(wizardtest::WizardArtNames().size(), std::size(kResourcePictures));
  for (const PictureSize& picture : kResourcePictures) {
    SCOPED_TRACE(picture.name);
    FXIcon* icon = loadWizardPicture(&application(), picture.name);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->getWidth(), picture.width);
    EXPECT_EQ(icon->getHeight(), picture.height);
    EXPECT_GE(colourCount(*icon), 3u);
    // Shared: the second load is the same icon.
    EXPECT_EQ(loadWizardPicture(&application(), picture.name), icon);
  }
}

TEST_F(WizardArtTest, MissingPictureLoadsAsNone) {
  EXPECT_EQ(loadWizardPicture(&application(), "no_such_picture.png"), nullptr);
}

TEST_F(WizardArtTest, ArchiveFileIconIsAThreeFrameStrip) {
  const FXEmbeddedArt& art = fxart_archive_file_icon;
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(art.bytes), art.size),
            wizardtest::WizardArtBytes("archive_file_icon.png"));
  FXIcon* icon = application().loadIcon(art.bytes, art.size, 0, 0xff000000, 0);
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->getWidth(), 16);
  EXPECT_EQ(icon->getHeight(), 48);
  EXPECT_GE(colourCount(*icon), 3u);
}

}  // namespace VELMORA_TEST_FILE
