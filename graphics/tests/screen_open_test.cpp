// Screen start-up over a memory frame buffer: the mode table, the palette, the planar set-up, and
// the golden scene drawn through the opened screen.

#include "graphics/screen.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/system_root.h"
#include "graphics/console_io.h"
#include "graphics/cursor.h"
#include "graphics/image_context.h"
#include "graphics/input_event.h"
#include "graphics/mouse.h"
#include "graphics/paint.h"
#include "graphics/planar_context.h"
#include "graphics/pointer_state.h"
#include "graphics/testing/command_recorder.h"
#include "graphics/testing/png_golden.h"
#include "graphics/testing/screen_devices.h"
#include "graphics/testing/test_images.h"
#include "graphics/testing/vga_model.h"
#include "graphics/tests/golden_scene.h"
#include "graphics/vga_io.h"
#include "graphics/window.h"
#include "testing/temp_dir.h"

namespace VELMORA_TEST_FILE {

namespace {

using grtest::FakeFrameBuffer;

constexpr int kWidth = 64;
constexpr int kHeight = 32;

// No gpm, no console and no frame buffer but the stand-ins.
class ScreenOpen : public ::testing::Test {
 protected:
  ScreenOpen() : vga(grtest::kSceneWidth, grtest::kSceneHeight) {
    Processor::SetSystemRoot(root.path());
    GrSetFrameBuffer(&frameBuffer);
    GrSetConsole(&console);
    GrSetVga(&vga);
  }
  ~ScreenOpen() override {
    GrCloseScreen();
    GrSetVga(nullptr);
    GrSetConsole(nullptr);
    GrSetFrameBuffer(nullptr);
    Processor::SetSystemRoot("/");
  }

  bool open() { return GrOpenScreen(&width, &height, &depth, 0); }
  std::string openFailing() {
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(open());
    return ::testing::internal::GetCapturedStderr();
  }

  vtest::TempDir root;
  FakeFrameBuffer frameBuffer;
  grtest::FakeConsole console;
  grtest::VgaModel vga;
  int width = -1;
  int height = -1;
  int depth = -1;
};

struct ModeCase {
  int bitsPerPixel;
  int red, green, blue;
  // 0 when refused.
  int depth;
};

TEST_F(ScreenOpen, EveryModeTableRowOpensAndOtherCombinationsAreRefused) {
  const ModeCase cases[] = {
      {4, 0, 0, 0, 4},   {4, 6, 6, 6, 4},   {8, 8, 8, 8, 8},   {16, 5, 5, 5, 15},
      {16, 5, 6, 5, 16}, {24, 8, 8, 8, 24}, {32, 8, 8, 8, 24}, {32, 8, 8, 16, 0},
      {24, 5, 6, 5, 0},  {15, 5, 5, 5, 0},  {16, 8, 8, 8, 0},  {1, 1, 1, 1, 0},
  };
  for (const ModeCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.bitsPerPixel << " bpp, " << c.red << c.green << c.blue);
    frameBuffer.setMode(kWidth, kHeight, c.bitsPerPixel, c.red, c.green, c.blue);
    if (!c.depth) {
      const std::string expected = "ZADIREDU: unsupported video mode 64x32x" +
                                   std::to_string(c.bitsPerPixel) + "(" +
                                   std::to_string(c.red + c.green + c.blue) + ").\n";
      EXPECT_EQ(openFailing(), expected);
      EXPECT_EQ(frameBuffer.openHandles, 0);
      EXPECT_EQ(frameBuffer.mappings, 0);
      continue;
    }
    ASSERT_TRUE(open());
    EXPECT_EQ(width, kWidth);
    EXPECT_EQ(height, kHeight);
    EXPECT_EQ(depth, c.depth);
    EXPECT_EQ(grScreen.depth, c.depth);
    EXPECT_EQ(grScreen.bytesPerPixel, c.bitsPerPixel == 4 ? 1 : c.bitsPerPixel / 8);
    EXPECT_EQ(grScreen.ditherRow != nullptr, c.bitsPerPixel <= 16);
    EXPECT_EQ(grScreen.frameBuffer, frameBuffer.memory.data());
    // The image factory makes contexts of the mode's own pixel size.
    GrImage image;
    image.width = image.height = 2;
    image.depth = grScreen.depth;
    image.bytesPerPixel = grScreen.bytesPerPixel;
    uint8_t pixels[16] = {};
    image.pixels = pixels;
    EXPECT_NE(grScreen.imageContextFactory(image), nullptr);
    GrCloseScreen();
    EXPECT_EQ(frameBuffer.openHandles, 0);
    EXPECT_EQ(frameBuffer.mappings, 0);
    EXPECT_EQ(grScreen.deviceHandle, -1);
    EXPECT_EQ(grScreen.screenContext, nullptr);
    EXPECT_EQ(grScreen.imageContextFactory, nullptr);
    EXPECT_EQ(grScreen.screenContextFactory, nullptr);
  }
}

TEST_F(ScreenOpen, TheEightBitPaletteIsTheColourCube) {
  frameBuffer.setMode(kWidth, kHeight, 8, 8, 8, 8);
  ASSERT_TRUE(open());
  ASSERT_EQ(frameBuffer.colourMapCalls, 1);
  EXPECT_EQ(frameBuffer.mapStart, 0u);
  ASSERT_EQ(frameBuffer.red.size(), 256u);
  for (int b = 0; b < 6; ++b) {
    for (int g = 0; g < 6; ++g) {
      for (int r = 0; r < 6; ++r) {
        const size_t entry = size_t(20 + 36 * b + 6 * g + r);
        EXPECT_EQ(frameBuffer.red[entry], r * 0x3300) << entry;
        EXPECT_EQ(frameBuffer.green[entry], g * 0x3300) << entry;
        EXPECT_EQ(frameBuffer.blue[entry], b * 0x3300) << entry;
      }
    }
  }
  EXPECT_EQ(frameBuffer.red[0] | frameBuffer.green[0] | frameBuffer.blue[0], 0);
  EXPECT_EQ(frameBuffer.red[255] & frameBuffer.green[255] & frameBuffer.blue[255], 0xFFFF);
  // The 8-bit policy's pixel for a cube colour is that entry.
  EXPECT_EQ(GrColors8::pack(0xCC9900), 20u + 36 * 4 + 6 * 3 + 0);
}

TEST_F(ScreenOpen, ThePlanarModeTakesALineOfWidthOverEightAndSetsTheController) {
  frameBuffer.setMode(grtest::kSceneWidth, grtest::kSceneHeight, 4, 0, 0, 0, 40);
  ASSERT_TRUE(open());
  EXPECT_EQ(grScreen.lineLength, grtest::kSceneWidth / 8);
  ASSERT_GE(vga.words.size(), 3u);
  EXPECT_EQ(std::vector<uint16_t>(vga.words.begin(), vga.words.begin() + 3),
            (std::vector<uint16_t>{0x0F01, 0x0003, 0x0005}));
}

TEST_F(ScreenOpen, ASecondOpenFailsAndChangesNothing) {
  frameBuffer.setMode(kWidth, kHeight, 32, 8, 8, 8);
  ASSERT_TRUE(open());
  frameBuffer.setMode(kWidth * 2, kHeight, 16, 5, 6, 5);
  int w = 1, h = 2, d = 3;
  EXPECT_FALSE(GrOpenScreen(&w, &h, &d, 0));
  EXPECT_EQ(w * 100 + h * 10 + d, 123);
  EXPECT_EQ(frameBuffer.opened.size(), 1u);
  EXPECT_EQ(grScreen.width, kWidth);
  EXPECT_EQ(grScreen.depth, 24);
}

// Open and close leave the visible lines black (colour 0) and the row padding as it was.
TEST_F(ScreenOpen, OpenAndCloseClearTheScreen) {
  frameBuffer.setMode(kWidth, kHeight, 16, 5, 6, 5);
  const size_t row = size_t(kWidth) * 2;
  const auto expectCleared = [&] {
    for (int y = 0; y < kHeight; ++y) {
      const uint8_t* line = frameBuffer.memory.data() + size_t(y) * frameBuffer.fixed.line_length;
      ASSERT_EQ(std::count(line, line + row, 0), ptrdiff_t(row)) << "row " << y;
      ASSERT_EQ(std::count(line + row, line + frameBuffer.fixed.line_length, 0xAB), 8);
    }
  };
  std::fill(frameBuffer.memory.begin(), frameBuffer.memory.end(), 0xAB);
  ASSERT_TRUE(open());
  expectCleared();
  GrRegion whole;
  whole.setRect(0, 0, kWidth, kHeight);
  grScreen.screenContext->setForeground(0xFFFFFF);
  grScreen.screenContext->fillRegion(whole);
  GrCloseScreen();
  expectCleared();
}

TEST_F(ScreenOpen, TheDevicePathsAreTriedInOrderAndNoneFailsQuietly) {
  frameBuffer.setMode(kWidth, kHeight, 32, 8, 8, 8);
  frameBuffer.acceptedPath = "/devfs/fb/0";
  ASSERT_TRUE(open());
  EXPECT_EQ(frameBuffer.opened, (std::vector<std::string>{"/dev/fb0", "/dev/fb/0", "/devfs/fb/0"}));
  GrCloseScreen();
  frameBuffer.acceptedPath = "none";
  EXPECT_EQ(openFailing(), "");
}

std::vector<GrRect> geometries;

// The toolkit's mode change reads the console's mode again: the new size reaches the caller, the
// root window (with event 260) and the pointer, which goes back to the centre.
TEST_F(ScreenOpen, SetVideoModeRereadsTheModeAndSetsNothing) {
  frameBuffer.setMode(kWidth, kHeight, 32, 8, 8, 8);
  ASSERT_TRUE(open());
  geometries.clear();
  GrSetEventCallback([](GrInputEvent* event) {
    if (event->code == GrEventGeometry && event->window == GrRootWindow())
      geometries.push_back({event->x1, event->y1, event->x2, event->y2});
  });
  GrImage picture;
  picture.init(4, 4, 0);
  GrBitmap mask;
  mask.init(4, 4);
  const std::unique_ptr<GrCursor> shape = GrCreateCursor(picture, &mask, 0, 0);
  GrSetCursor(shape.get());
  frameBuffer.setMode(kWidth * 2, kHeight, 16, 5, 6, 5);
  int w = 0, h = 0, d = 0;
  EXPECT_TRUE(GrSetVideoMode(&w, &h, &d, 0));
  // The shape was made for the old mode: the toolkit sets one again.
  EXPECT_EQ(grPointer.current, nullptr);
  EXPECT_EQ(w * 1000 + h * 10 + d, kWidth * 2000 + kHeight * 10 + 16);
  EXPECT_EQ(geometries.size(), 1u);
  EXPECT_EQ(GrRootWindow()->rect().x2, kWidth * 2);
  int x = 0, y = 0;
  GrQueryPointer(&x, &y, nullptr);
  EXPECT_EQ(x * 1000 + y, kWidth * 1000 + kHeight / 2);
  EXPECT_EQ(frameBuffer.colourMapCalls, 0);
}

// A reread that fails, on the information, the mode or the mapping, leaves the open screen as it
// was: the toolkit keeps its mode and goes on drawing.
TEST_F(ScreenOpen, AFailedRereadKeepsTheOpenScreen) {
  frameBuffer.setMode(kWidth, kHeight, 32, 8, 8, 8);
  ASSERT_TRUE(open());
  const fb_var_screeninfo shown = frameBuffer.variable;
  const auto unsupported = [](FakeFrameBuffer& fb) { fb.variable.blue.length = 16; };
  const auto refuseMap = [](FakeFrameBuffer& fb) { fb.refuseMap = true; };
  const auto refuseFixed = [](FakeFrameBuffer& fb) { fb.refuseFixed = true; };
  for (void (*fault)(FakeFrameBuffer&) : {+unsupported, +refuseMap, +refuseFixed}) {
    fault(frameBuffer);
    int w = 0, h = 0, d = 0;
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(GrSetVideoMode(&w, &h, &d, 0));
    EXPECT_NE(::testing::internal::GetCapturedStderr(), "");
    frameBuffer.variable = shown;
    frameBuffer.refuseMap = frameBuffer.refuseFixed = false;
    EXPECT_EQ(frameBuffer.mappings, 1);
    EXPECT_EQ(grScreen.frameBuffer, frameBuffer.memory.data());
    EXPECT_EQ(grScreen.width * 100 + grScreen.depth, kWidth * 100 + 24);
    ASSERT_NE(grScreen.screenContext, nullptr);
    GrRegion pixel;
    pixel.setRect(1, 0, 2, 1);
    grScreen.screenContext->setForeground(0x5A5A5A);
    grScreen.screenContext->fillRegion(pixel);
    EXPECT_EQ(frameBuffer.memory[4] + frameBuffer.memory[5] + frameBuffer.memory[6], 3 * 0x5A);
    std::fill_n(frameBuffer.memory.begin() + 4, 3, 0);
  }
  EXPECT_EQ(GrPaintCount(), 1);
}

TEST(ScreenServices, HaltReportsTheRunnersAnswerAndBeepWritesBel) {
  grtest::ClearRecordedCommands();
  EXPECT_TRUE(GrHalt());
  grtest::SetRecordedCommandResult(false);
  EXPECT_FALSE(GrHalt());
  grtest::ClearRecordedCommands();
  EXPECT_EQ(grtest::RecordedCommands(), std::vector<std::string>{});
  EXPECT_TRUE(GrHalt());
  EXPECT_EQ(grtest::RecordedCommands(), std::vector<std::string>{"halt"});
  ::testing::internal::CaptureStdout();
  GrBeep();
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "\a");
}

struct HaltCase {
  const char* name;
  // The program under the test's root, or none.
  const char* script;
  mode_t mode;
  bool ran;
};

// The real runner under a test root: the root's own halt program, executed with no arguments
// and no shell, and its exit status decides the answer. The machine's own is never reached.
TEST(ScreenServices, TheRealRunnerExecutesTheRootsHaltProgram) {
  const HaltCase cases[] = {
      {"succeeds", "#!/bin/sh\necho \"$#\" >> \"${0%/sbin/halt}/ran\"\n", 0755, true},
      {"fails", "#!/bin/sh\necho \"$#\" >> \"${0%/sbin/halt}/ran\"\nexit 3\n", 0755, false},
      {"not executable", "#!/bin/sh\necho \"$#\" >> \"${0%/sbin/halt}/ran\"\n", 0644, false},
      {"missing", nullptr, 0, false},
  };
  for (const HaltCase& c : cases) {
    SCOPED_TRACE(c.name);
    vtest::TempDir root;
    Processor::SetSystemRoot(root.path());
    const std::string program = root / "sbin/halt";
    ASSERT_EQ(Processor::SystemPath("/sbin/halt"), program);
    if (c.script) {
      ASSERT_EQ(mkdir((root / "sbin").c_str(), 0755), 0);
      vtest::WriteFileBytes(program, c.script);
      ASSERT_EQ(chmod(program.c_str(), c.mode), 0);
    }
    GrSetCommandRunner(nullptr);
    const bool ran = GrHalt();
    grtest::InstallCommandRecorder();
    Processor::SetSystemRoot("/");
    EXPECT_EQ(ran, c.ran);
    // Run once, without arguments, when it could run at all.
    const bool runnable = c.script && (c.mode & 0100);
    EXPECT_EQ(access((root / "ran").c_str(), F_OK) == 0, runnable);
    if (runnable) {
      EXPECT_EQ(vtest::ReadFileBytes(root / "ran"), "0\n");
    }
  }
}

struct FaultCase {
  const char* name;
  bool FakeFrameBuffer::*refusal;
  const char* message;
};

TEST_F(ScreenOpen, AFailedModeReadSaysWhyAndLeavesNothingOpen) {
  const FaultCase cases[] = {
      {"fixed", &FakeFrameBuffer::refuseFixed,
       "reading /dev/fb0: Invalid argument\nZADIREDU: Error reading fixed information\n"},
      {"variable", &FakeFrameBuffer::refuseVariable,
       "reading /dev/fb0 : Invalid argument\nZADIREDU: Error reading variable information\n"},
      {"map", &FakeFrameBuffer::refuseMap,
       "mapping /dev/fb0: Cannot allocate memory\n"
       "ZADIREDU: filed to map frambuffer device to memory.\n"},
      {"short memory", nullptr, "ZADIREDU: unsupported video mode 64x32x16(16).\n"},
  };
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.name);
    frameBuffer.setMode(kWidth, kHeight, 16, 5, 6, 5);
    if (c.refusal)
      frameBuffer.*c.refusal = true;
    else
      frameBuffer.fixed.smem_len -= 1;
    EXPECT_EQ(openFailing(), c.message);
    EXPECT_EQ(frameBuffer.openHandles, 0);
    EXPECT_EQ(frameBuffer.mappings, 0);
    EXPECT_EQ(grScreen.frameBuffer, nullptr);
    // Every exit of the mode read ends its paint: no mouse, so only the start's count is left.
    EXPECT_EQ(GrPaintCount(), 1);
    if (c.refusal) frameBuffer.*c.refusal = false;
  }
}

// While the console is away the planar pointer goes on through the real controller access, which
// then writes plain memory: its save area after the visible lines must lie in that memory too.
TEST_F(ScreenOpen, AwayThePlanarPointerKeepsToTheScratchMemory) {
  frameBuffer.setMode(kWidth, kHeight, 4, 0, 0, 0, 16);
  ASSERT_TRUE(open());
  GrImage picture;
  picture.init(12, 10, 0);
  GrBitmap mask;
  mask.init(12, 10);
  std::memset(mask.bits, 0xFF, size_t(mask.rowBytes()) * 10);
  // The shape takes the picture and the mask's bits.
  std::unique_ptr<GrCursor> shape = GrCreateCursor(picture, &mask, 0, 0);
  ASSERT_NE(dynamic_cast<GrMaskedCursor4*>(shape.get()), nullptr);
  const std::vector<uint8_t> shown = frameBuffer.memory;
  GrRedirectFrameBuffer(true);
  GrSetVga(nullptr);
  shape->x = kWidth - 12;
  shape->y = kHeight - 10;
  shape->show();
  shape->restore(shape->drawn);
  GrSetVga(&vga);
  GrRedirectFrameBuffer(false);
  EXPECT_TRUE(frameBuffer.memory == shown);
}

// The scene drawn on the opened screen, each format's visible pixels against its golden.
class OpenedScene : public ScreenOpen, public ::testing::WithParamInterface<grtest::Format> {};

TEST_P(OpenedScene, EqualsTheFormatsGolden) {
  const grtest::Format& format = GetParam();
  const int bits = format.bytesPerPixel * 8;
  const int green = format.depth == 16 ? 6 : format.depth / 3;
  frameBuffer.setMode(grtest::kSceneWidth, grtest::kSceneHeight, bits, format.depth / 3, green,
                      format.depth / 3);
  ASSERT_TRUE(open());
  const grtest::SceneFonts fonts;
  grtest::DrawGoldenScene(*grScreen.screenContext, fonts.regular(), fonts.bold());
  grtest::OwnedImage image(format, grtest::kSceneWidth, grtest::kSceneHeight);
  const size_t row = size_t(grtest::kSceneWidth) * format.bytesPerPixel;
  for (int y = 0; y < grtest::kSceneHeight; ++y) {
    std::memcpy(image.image.pixels + y * row,
                frameBuffer.memory.data() + size_t(y) * frameBuffer.fixed.line_length, row);
  }
  EXPECT_TRUE(grtest::MatchesGolden(image.image, std::string("scene_") + format.name));
}

INSTANTIATE_TEST_SUITE_P(PackedFormats, OpenedScene,
                         ::testing::Values(grtest::kFormats[1], grtest::kFormats[2],
                                           grtest::kFormats[3], grtest::kFormats[4],
                                           grtest::kFormats[5]),
                         grtest::FormatName);

TEST_F(ScreenOpen, ThePlanarSceneEqualsTheIndexGoldenWithoutItsAlphaParts) {
  frameBuffer.setMode(grtest::kSceneWidth, grtest::kSceneHeight, 4, 0, 0, 0);
  ASSERT_TRUE(open());
  const grtest::SceneFonts fonts;
  grtest::DrawGoldenScene(*grScreen.screenContext, fonts.regular(), fonts.bold(), false);
  grtest::OwnedImage reference(grtest::kFormats[0], grtest::kSceneWidth, grtest::kSceneHeight);
  {
    GrImageContext4 image(reference.image);
    grtest::DrawGoldenScene(image, fonts.regular(), fonts.bold(), false);
  }
  int differing = 0;
  for (int y = 0; y < grtest::kSceneHeight; ++y) {
    for (int x = 0; x < grtest::kSceneWidth; ++x) {
      differing += vga.index(x, y) != int(reference.pixel(x, y) & 0x0F);
    }
  }
  EXPECT_EQ(differing, 0);
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
