// A full repaint of frames nested six deep stores only inside the visible screen: the memory frame
// buffer's rows are padded and rows past the visible ones follow, all filled with guard bytes
// that no repaint may change: the benchmark's single-buffered scene as it is, then at an odd size
// with the outer frame reaching past every edge of the root, single- and double-buffered. Stores
// before the mapping, past its end or outside a double buffer's back buffer are the sanitizers'
// to catch.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>

#include "graphics/screen.h"
#include "graphics/testing/memory_screen.h"
#include "toolkit/layout/packer.h"
#include "toolkit/tests/windows/window_fixture.h"

namespace VELMORA_TEST_FILE {

namespace {

constexpr uint8_t kGuard = 0xA5;
constexpr uint32_t kGuardPixel = 0xA5A5A5A5;
constexpr int kPaddingBytes = 36;
constexpr int kRowsPast = 8;
constexpr int kDepth = 6;

struct Scene {
  const char* name;
  grtest::HeadlessMode mode;
  bool doubleBuffered;
  // The outer frame's place on the root; its size reaches this far past the right and bottom.
  int32_t x, y, past;
};

void PrintTo(const Scene& scene, std::ostream* out) { *out << scene.name; }

const Scene kScenes[] = {
    {"Single1024", {"1024x768x32", 1024, 768, 32}, false, 0, 0, 0},
    {"SinglePastEveryEdge", {"509x381x32", 509, 381, 32}, false, -37, -23, 41},
    {"DoublePastEveryEdge", {"509x381x32", 509, 381, 32}, true, -37, -23, 41},
};

// Two frames a level, side by side and stacked by turns, each in another border style.
void nestFrames(FXComposite* parent, int depth) {
  if (depth > kDepth) return;
  static constexpr uint32_t kStyles[] = {FrameInset,   FrameOutset,      FrameEtched,
                                         FrameOutline, FrameDoubleInset, FrameDoubleOutset};
  for (int half = 0; half < 2; ++half) {
    const uint32_t options = LayoutStretchX | LayoutStretchY | kStyles[(depth + half) % 6];
    FXPacker* frame = depth % 2 != 0
                          ? static_cast<FXPacker*>(new FXHorizontalFrame(parent, options, 0, 0, 0,
                                                                         0, 2, 2, 2, 2, 1, 1))
                          : new FXVerticalFrame(parent, options, 0, 0, 0, 0, 2, 2, 2, 2, 1, 1);
    nestFrames(frame, depth + 1);
  }
}

class RepaintBounds : public wintest::WindowTest, public ::testing::WithParamInterface<Scene> {
 protected:
  void SetUp() override { open(GetParam().mode); }

  // Rows padded past the visible width and rows past the visible height, in one mapping.
  void beforeDisplay() override {
    const grtest::HeadlessMode& mode = GetParam().mode;
    grtest::FakeFrameBuffer& frameBuffer = grtest::HeadlessScreenDevices()->frameBuffer;
    frameBuffer.setMode(mode.width, mode.height + kRowsPast, 32, 8, 8, 8, kPaddingBytes);
    frameBuffer.variable.yres = uint32_t(mode.height);
  }

  // Every byte of the mapping outside the visible pixels, as (offset, count) pieces.
  template <class Visit>
  static void forEachHiddenByte(Visit visit) {
    const size_t line = size_t(grScreen.lineLength);
    const size_t visible = size_t(grScreen.width) * 4;
    for (size_t y = 0; y < size_t(grScreen.height); ++y) visit(y * line + visible, line - visible);
    const size_t below = line * size_t(grScreen.height);
    visit(below, grScreen.mappedLength - below);
  }
  // The first hidden byte changed, or -1.
  static int64_t firstChangedHiddenByte() {
    int64_t changed = -1;
    forEachHiddenByte([&](size_t at, size_t count) {
      const uint8_t* begin = grScreen.frameBuffer + at;
      const uint8_t* found =
          std::find_if(begin, begin + count, [](uint8_t byte) { return byte != kGuard; });
      if (changed < 0 && found != begin + count) changed = int64_t(found - grScreen.frameBuffer);
    });
    return changed;
  }
};

TEST_P(RepaintBounds, FullRepaintStoresOnlyInsideTheVisibleScreen) {
  const Scene& scene = GetParam();
  ASSERT_EQ(grScreen.height, scene.mode.height);
  ASSERT_GT(grScreen.lineLength, grScreen.width * 4);
  const int32_t width = scene.mode.width - scene.x + scene.past;
  const int32_t height = scene.mode.height - scene.y + scene.past;
  auto* top =
      new FXVerticalFrame(root(), FrameOutset, scene.x, scene.y, width, height, 2, 2, 2, 2, 1, 1);
  nestFrames(top, 1);
  if (scene.doubleBuffered) {
    for (FXWindow* child = top->getFirst(); child != nullptr; child = child->getNext())
      child->makeWindowless();
    top->setFlagBits(FXWindow::FlagDoubleBuffered, true);
  }
  top->create();
  top->position(scene.x, scene.y, width, height);
  walk(top);
  // The screen cleared to the guard: what the repaint leaves of it shows that it covered it all.
  const size_t mapped = grScreen.mappedLength;
  std::memset(grScreen.frameBuffer, kGuard, mapped);
  top->handle(top, fxsel(MsgCommand, FXWindow::IdRedraw), nullptr);
  paintExposes();
  EXPECT_EQ(firstChangedHiddenByte(), -1) << "line length " << grScreen.lineLength;
  int64_t unpainted = 0;
  for (int y = 0; y < grScreen.height; ++y) {
    const uint8_t* row = grScreen.frameBuffer + ptrdiff_t{y} * grScreen.lineLength;
    for (int x = 0; x < grScreen.width; ++x) {
      uint32_t pixel;
      std::memcpy(&pixel, row + x * 4, 4);
      unpainted += pixel == kGuardPixel;
    }
  }
  EXPECT_EQ(unpainted, 0);
}

INSTANTIATE_TEST_SUITE_P(NestedFrames, RepaintBounds, ::testing::ValuesIn(kScenes),
                         [](const ::testing::TestParamInfo<Scene>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace

}  // namespace VELMORA_TEST_FILE
