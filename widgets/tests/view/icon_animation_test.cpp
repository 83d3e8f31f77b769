// The icon animation: frames of a strip on the fake clock, pausing with command 61 and stopping
// when hidden, and strips that hold no frame.

#include "widgets/controls/icon_animation.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "toolkit/draw/image.h"
#include "widgets/tests/view/view_fixture.h"

namespace VELMORA_TEST_FILE {

namespace {

class IconAnimationTest : public viewtest::ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    makeTop();
    animation = new FXVIconAnimation(top, 0, 0, 0, 96, 32);
    showTop();
  }
  void TearDown() override {
    // The strips go while the display is open.
    images.clear();
    ViewTest::TearDown();
  }
  // A strip the test keeps (the window does not own it).
  FXImage* strip(int32_t width, int32_t height) {
    images.push_back(std::make_unique<FXImage>(&application(), nullptr, 0, width, height));
    return images.back().get();
  }
  // Colour words alike but for the last bit of each channel (the stored strip is
  // alpha-multiplied, which may take one from a full channel).
  static bool alike(uint32_t a, uint32_t b) {
    for (int shift : {0, 8, 16})
      if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 1) return false;
    return true;
  }
  // The screen's colour at a point of the animation.
  uint32_t shownAt(int32_t x, int32_t y) {
    int16_t screenX = int16_t(x);
    int16_t screenY = int16_t(y);
    animation->translateToScreen(screenX, screenY);
    return screenColour(screenX, screenY);
  }
  void command61(bool active) {
    animation->handle(top, fxsel(MsgCommand, FXWindow::IdAncestorShown),
                      reinterpret_cast<void*>(intptr_t(active ? 1 : 0)));
  }

  std::vector<std::unique_ptr<FXImage>> images;
  FXVIconAnimation* animation = nullptr;
};

TEST_F(IconAnimationTest, FramesOfTheStrip) {
  struct Case {
    const char* what;
    int32_t width, height, count;
    int32_t frames, frameWidth, frameHeight;
    bool times;
  };
  const Case cases[] = {
      {"square frames from count 0", 96, 32, 0, 3, 32, 32, true},
      {"count given", 384, 32, 12, 12, 32, 32, true},
      {"one frame by count", 96, 32, 1, 1, 96, 32, false},
      {"one square frame", 32, 32, 0, 1, 32, 32, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    animation->setImage(nullptr, 0);
    animation->setImage(strip(c.width, c.height), c.count);
    EXPECT_EQ(animation->getFrameCount(), c.frames);
    EXPECT_EQ(animation->getFrameWidth(), c.frameWidth);
    EXPECT_EQ(animation->getFrameHeight(), c.frameHeight);
    EXPECT_EQ(animation->getDefaultWidth(), c.frameWidth);
    EXPECT_EQ(animation->getDefaultHeight(0), c.frameHeight);
    EXPECT_TRUE(animation->isRunning());
    EXPECT_EQ(animation->isTimerPending(), c.times);
    advanceMs(250);
    EXPECT_EQ(animation->getFrame(), c.times ? 1 : 0);
    EXPECT_EQ(animation->isTimerPending(), c.times);
  }
}

// Frames narrower than a pixel would divide by zero or time for nothing: the strip plays nothing.
// (The toolkit's images are at least a pixel high; the guard covers a strip of no height too.)
TEST_F(IconAnimationTest, AStripWithoutFramesPlaysNothing) {
  struct Case {
    const char* what;
    int32_t width, height, count;
  };
  const Case cases[] = {
      {"narrower than high, square frames", 16, 32, 0},
      {"more frames than pixels", 4, 32, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    animation->setImage(strip(c.width, c.height), c.count);
    EXPECT_FALSE(animation->isRunning());
    EXPECT_FALSE(animation->isTimerPending());
    advanceMs(1000);
    EXPECT_EQ(animation->getFrame(), 0);
    walk();
  }
}

TEST_F(IconAnimationTest, FramesFollowThePeriod) {
  animation->setImage(strip(96, 32), 0);
  EXPECT_EQ(animation->getPeriod(), 200);
  advanceMs(199);
  EXPECT_EQ(animation->getFrame(), 0);
  advanceMs(1);
  EXPECT_EQ(animation->getFrame(), 1);
  advanceMs(200);
  advanceMs(200);
  EXPECT_EQ(animation->getFrame(), 0) << "back to the first after the last";

  animation->setPeriod(50);
  EXPECT_TRUE(animation->isRunning());
  advanceMs(50);
  EXPECT_EQ(animation->getFrame(), 1) << "a new period keeps it running at the new speed";
  animation->setPeriod(0);
  EXPECT_EQ(animation->getPeriod(), 200);
}

TEST_F(IconAnimationTest, ANewImageRestartsAtTheFirstFrame) {
  animation->setImage(strip(96, 32), 0);
  advanceMs(200);
  ASSERT_EQ(animation->getFrame(), 1);
  animation->setImage(strip(128, 32), 0);
  EXPECT_EQ(animation->getFrame(), 0);
  EXPECT_EQ(animation->getFrameCount(), 4);
  animation->setImage(nullptr, 0);
  EXPECT_FALSE(animation->isRunning());
  EXPECT_FALSE(animation->isTimerPending());
}

TEST_F(IconAnimationTest, Command61PausesAndResumesAndHidingStopsForGood) {
  animation->setImage(strip(96, 32), 0);
  command61(false);
  EXPECT_FALSE(animation->isTimerPending());
  EXPECT_TRUE(animation->isRunning()) << "paused, still marked running";
  advanceMs(400);
  EXPECT_EQ(animation->getFrame(), 0);
  command61(true);
  advanceMs(200);
  EXPECT_EQ(animation->getFrame(), 1);

  animation->hide();
  EXPECT_FALSE(animation->isRunning());
  EXPECT_FALSE(animation->isTimerPending());
  animation->show();
  EXPECT_FALSE(animation->isTimerPending()) << "showing resumes only a running animation";
  command61(true);
  EXPECT_FALSE(animation->isTimerPending());
  animation->startAnimation();
  EXPECT_TRUE(animation->isTimerPending());
}

// Opaque pixels of the frame shown replace the back colour; clear ones leave it.
TEST_F(IconAnimationTest, TheFrameShownReachesTheScreen) {
  // Colours that read the same in either byte order.
  constexpr uint32_t green = 0xFF00FF00;
  constexpr uint32_t magenta = 0xFFFF00FF;
  images.push_back(std::make_unique<FXImage>(&application(), nullptr,
                                             ImageAlpha | ImageOwned | ImageKeep, 16, 8));
  FXImage* const twoFrames = images.back().get();
  for (int32_t y = 0; y < 8; ++y)
    for (int32_t x = 0; x < 16; ++x)
      twoFrames->putPixel(x, y, x % 8 == 0 ? 0 : x < 8 ? green : magenta);
  animation->setImage(twoFrames, 2);
  animation->update();
  walk();
  const uint32_t back = shownAt(40, 20);
  EXPECT_PRED2(alike, shownAt(3, 3), green);
  EXPECT_EQ(shownAt(0, 3), back) << "a clear pixel shows the back colour";

  advanceMs(200);
  walk();
  EXPECT_PRED2(alike, shownAt(3, 3), magenta) << "the next frame replaces the first";
  EXPECT_EQ(shownAt(0, 3), back);
}

TEST_F(IconAnimationTest, AnOwnedStripIsDeletedWhenReplaced) {
  auto* owner = new FXVIconAnimation(top, IconAnimationOwnsImage, 0, 40, 32, 32);
  owner->create();
  // Owned strips come from the heap; ASan reports a second delete or a leak.
  owner->setImage(new FXImage(&application(), nullptr, 0, 64, 32), 0);
  owner->setImage(new FXImage(&application(), nullptr, 0, 96, 32), 0);
  EXPECT_EQ(owner->getFrameCount(), 3);
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
