// The XP skins as the program carries them: each embedded picture decodes to its table size with
// the table's options, its height splits into whole frames of the sizes the painting code
// assumes, and no frame is left blank.

#include "toolkit/draw/xp_skins.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "toolkit/draw/icon.h"
#include "toolkit/draw/image.h"

namespace VELMORA_TEST_FILE {

namespace {

std::unique_ptr<FXImage> decode(int32_t index) {
  return std::unique_ptr<FXImage>(fxmakexpskin(nullptr, index));
}

TEST(XPSkins, EveryEmbeddedSkinDecodesToItsTableSizeAndOptions) {
  for (int32_t index = 0; index < XPSkinCount; ++index) {
    if (index == XPSkinLogo) continue;
    SCOPED_TRACE(index);
    const FXXPSkinInfo& skin = fxxpskininfo(index);
    auto image = decode(index);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getWidth(), skin.width);
    EXPECT_EQ(image->getHeight(), skin.height);
    EXPECT_EQ(image->getOptions() & (ImageAlpha | ImageOverBackground), skin.options);
    EXPECT_EQ(dynamic_cast<FXIcon*>(image.get()) != nullptr, index == XPSkinDragCornerGrip);
  }
}

TEST(XPSkins, FrameHeightsDivideTheSkinsEvenly) {
  for (int32_t index = 0; index < XPSkinCount; ++index) {
    if (index == XPSkinLogo) continue;
    SCOPED_TRACE(index);
    const FXXPSkinInfo& skin = fxxpskininfo(index);
    ASSERT_GT(skin.frames, 0);
    EXPECT_EQ(skin.height % skin.frames, 0);
    EXPECT_EQ(fxxpskinframeheight(index) * skin.frames, skin.height);
  }
}

// The frame sizes the hooks draw with: a wrong row here shifts every state of a widget.
TEST(XPSkins, FramesHaveTheSizesThePaintersAssume) {
  struct Row {
    int32_t index, width, frameHeight, frames;
  };
  const Row rows[] = {
      {XPSkinMdiBorder, 11, 31, 2},
      {XPSkinMdiTitle, 66, 29, 2},
      {XPSkinMdiTitleMinimized, 66, 29, 2},
      {XPSkinMdiClose, 21, 21, 8},
      {XPSkinMdiRestore, 21, 21, 8},
      {XPSkinRadio, 16, 16, 8},
      {XPSkinCheck, 16, 16, 12},
      {XPSkinArrowGlyphs, 10, 10, 16},
      {XPSkinScrollArrow, 17, 17, 16},
      {XPSkinScrollThumbVertical, 15, 22, 4},
      {XPSkinScrollThumbHorizontal, 22, 15, 4},
      {XPSkinThumbGripHorizontal, 8, 8, 4},
      {XPSkinProgressBlock, 10, 12, 1},
      {XPSkinProgressTrough, 11, 19, 1},
      {XPSkinHeaderItem, 18, 18, 5},
      {XPSkinHeaderEnd, 4, 17, 1},
      {XPSkinMdiTitleNormalFont, 66, 19, 2},
      {XPSkinSmallClose, 13, 13, 8},
      {XPSkinSmallRestore, 13, 13, 8},
      {XPSkinDragCornerGrip, 32, 17, 1},
      {XPSkinMenuButton, 15, 16, 4},
      {XPSkinSpare, 22, 20, 1},
      {XPSkinSliderGroove, 7, 7, 1},
      {XPSkinSliderHeadLeft, 21, 11, 5},
      {XPSkinSliderHeadDown, 11, 21, 5},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.index);
    const FXXPSkinInfo& skin = fxxpskininfo(row.index);
    EXPECT_EQ(skin.width, row.width);
    EXPECT_EQ(fxxpskinframeheight(row.index), row.frameHeight);
    EXPECT_EQ(skin.frames, row.frames);
  }
}

TEST(XPSkins, NoFrameIsBlank) {
  for (int32_t index = 0; index < XPSkinCount; ++index) {
    if (index == XPSkinLogo) continue;
    SCOPED_TRACE(index);
    auto image = decode(index);
    const int32_t frameHeight = fxxpskinframeheight(index);
    const uint8_t* pixels = image->getData();
    ASSERT_EQ(image->getChannels(), 4);
    for (int32_t frame = 0; frame < fxxpskininfo(index).frames; ++frame) {
      bool shown = false;
      for (int32_t y = frame * frameHeight; y < (frame + 1) * frameHeight && !shown; ++y)
        for (int32_t x = 0; x < image->getWidth() && !shown; ++x)
          shown = pixels[(size_t(y) * size_t(image->getWidth()) + size_t(x)) * 4 + 3] != 0;
      EXPECT_TRUE(shown) << "frame " << frame;
    }
  }
}

TEST(XPSkins, TheLogoHasNoEmbeddedPicture) {
  const FXXPSkinInfo& logo = fxxpskininfo(XPSkinLogo);
  EXPECT_EQ(logo.art, nullptr);
  EXPECT_EQ(logo.frames, 1);
  EXPECT_EQ(logo.options, uint32_t(ImageAlpha | ImageOverBackground));
  EXPECT_EQ(fxmakexpskin(nullptr, XPSkinLogo), nullptr);
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
