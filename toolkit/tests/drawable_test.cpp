#include "toolkit/draw/drawable.h"

#include <gtest/gtest.h>

#include "toolkit/draw/visual.h"
#include "toolkit/tests/stream_test_support.h"

namespace VELMORA_TEST_FILE {

namespace {

// Tells the test when it is deleted.
class WatchedVisual : public FXVisual {
 public:
  explicit WatchedVisual(bool& deleted) : FXVisual(nullptr, 0, 32), deleted_(deleted) {}
  ~WatchedVisual() override { deleted_ = true; }

 private:
  bool& deleted_;
};

// A visual as the application core leaves it once the display is open: marked created.
class CreatedVisual : public FXVisual {
 public:
  CreatedVisual() : FXVisual(nullptr, 0, 32) { platformHandle = reinterpret_cast<void*>(1); }
};

// A drawable that has been created in the graphics layer, as windows and images are.
class CreatedDrawable : public FXDrawable {
 public:
  CreatedDrawable() : FXDrawable(nullptr, 10, 10) { platformHandle = this; }
};

TEST(DrawableTest, SizesBelowOneAreOne) {
  struct Case {
    int32_t width, height;
    int32_t expectedWidth, expectedHeight;
  };
  const Case cases[] = {{0, -5, 1, 1}, {-2147483647 - 1, 3, 1, 3}, {640, 480, 640, 480}};
  for (const Case& c : cases) {
    FXDrawable drawable(nullptr, c.width, c.height);
    EXPECT_EQ(drawable.getWidth(), c.expectedWidth) << c.width;
    EXPECT_EQ(drawable.getHeight(), c.expectedHeight) << c.height;
    drawable.resize(c.height, c.width);
    EXPECT_EQ(drawable.getWidth(), c.expectedHeight) << c.height;
    EXPECT_EQ(drawable.getHeight(), c.expectedWidth) << c.width;
  }
  const FXDrawable loading;
  EXPECT_EQ(loading.getWidth(), 1);
  EXPECT_EQ(loading.getHeight(), 1);
}

// Stream data is outside input: a stored size below 1 reads back as 1.
TEST(DrawableTest, SaveAndLoadKeepTheSize) {
  FXDrawable written(nullptr, 7, 9);
  const fxtest::Bytes bytes = fxtest::savedBytes([&](FXStream& stream) { written.save(stream); });
  FXDrawable read;
  fxtest::Reader reader(bytes);
  read.load(reader.stream());
  EXPECT_EQ(read.getWidth(), 7);
  EXPECT_EQ(read.getHeight(), 9);

  fxtest::Bytes damaged = bytes;
  std::fill(damaged.end() - 8, damaged.end(), 0xFF);
  fxtest::Reader damagedReader(damaged);
  read.load(damagedReader.stream());
  EXPECT_EQ(read.getWidth(), 1);
  EXPECT_EQ(read.getHeight(), 1);
}

TEST(DrawableTest, SettingNoVisualDeletesTheOneHeld) {
  bool firstDeleted = false;
  bool secondDeleted = false;
  WatchedVisual* first = new WatchedVisual(firstDeleted);
  WatchedVisual* second = new WatchedVisual(secondDeleted);
  FXDrawable drawable(nullptr, 4, 4);
  drawable.setVisual(first);
  EXPECT_EQ(drawable.getVisual(), first);
  EXPECT_EQ(drawable.getCore()->getOwner(), &drawable);
  // Replacing leaves the old visual to its owner.
  drawable.setVisual(second);
  EXPECT_FALSE(firstDeleted);
  drawable.setVisual(nullptr);
  EXPECT_TRUE(secondDeleted);
  EXPECT_EQ(drawable.getVisual(), nullptr);
  delete first;
}

// A window's or image's own platform half, made from the one it replaces.
class CountingCore : public FXDrawableCore {
 public:
  explicit CountingCore(const FXDrawableCore& old)
      : FXDrawableCore(old.getOwner(), old.getVisual()) {}
  GrContext* acquireContext() override {
    ++acquired;
    return nullptr;
  }
  void releaseContext(GrContext*) override {}
  int acquired = 0;
};

// The sanitizer's leak check sees a core that is not deleted.
TEST(DrawableTest, ReplacedCoreKeepsOwnerAndVisual) {
  FXVisual visual(nullptr, 0, 32);
  FXDrawable drawable(nullptr, 4, 4);
  drawable.setVisual(&visual);
  auto* core = new CountingCore(*drawable.getCore());
  drawable.replaceCore(core);
  EXPECT_EQ(drawable.getCore(), core);
  EXPECT_EQ(drawable.getVisual(), &visual);
  EXPECT_EQ(core->getOwner(), &drawable);
  drawable.getCore()->acquireContext();
  EXPECT_EQ(core->acquired, 1);
}

TEST(DrawableDeathTest, MisuseStopsWithTheClassName) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        CreatedDrawable drawable;
        drawable.setVisual(nullptr);
      },
      "^FXDrawable::setVisual: visual should be set before calling create\\(\\)\n$");
  EXPECT_DEATH(
      {
        FXDrawable drawable(nullptr, 1, 1);
        drawable.create();
      },
      "^FXDrawable::create: trying to create drawable without a visual\\.\n$");
}

TEST(VisualTest, MaximumColoursAreAtLeastTwo) {
  struct Case {
    uint32_t count;
    uint32_t stored;
  };
  const Case cases[] = {{0, 2}, {1, 2}, {2, 2}, {125, 125}, {0xFFFFFFFF, 0xFFFFFFFF}};
  for (const Case& c : cases) {
    FXVisual visual(nullptr, 0, 32);
    EXPECT_EQ(visual.getMaxColors(), 1000000u);
    visual.setMaxColors(c.count);
    EXPECT_EQ(visual.getMaxColors(), c.stored) << c.count;
  }
}

TEST(VisualTest, DepthHintAndCoreOfANewVisual) {
  FXVisual hinted(nullptr, 0x12, 0);
  EXPECT_EQ(hinted.getOptions(), 0x12u);
  EXPECT_EQ(hinted.getDepthHint(), 1u);
  EXPECT_EQ(hinted.getCore()->visual, &hinted);
  const FXVisual loading;
  EXPECT_EQ(loading.getDepthHint(), 1u);
  EXPECT_EQ(loading.getDepth(), 0);
  // Without an open display nothing is created.
  hinted.create();
  EXPECT_FALSE(hinted.isCreated());
  EXPECT_EQ(hinted.getDepth(), 0);
}

// The visual is shared: detaching one drawable uncreates it for all.
TEST(VisualTest, DetachingADrawableDetachesItsVisual) {
  CreatedVisual visual;
  FXDrawable first(nullptr, 2, 2);
  FXDrawable second(nullptr, 2, 2);
  first.setVisual(&visual);
  second.setVisual(&visual);
  first.detach();
  EXPECT_FALSE(visual.isCreated());
  EXPECT_FALSE(second.getVisual()->isCreated());
}

TEST(VisualDeathTest, MaximumColoursAreFixedOnceCreated) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  CreatedVisual visual;
  EXPECT_DEATH(visual.setMaxColors(0),
               "^FXVisual::setMaxColors: CORE\\(visual\\) already initialized\\.\n$");
  visual.destroy();
  visual.setMaxColors(0);
  EXPECT_EQ(visual.getMaxColors(), 2u);
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
