// The mode read: the frame buffer's current mode, its mapping, the contexts that suit it, the
// 8-bit palette and the planar graphics controller.

#include <cerrno>
#include <cstdio>
#include <iterator>
#include <memory>

#include "graphics/frame_buffer_io.h"
#include "graphics/image_context.h"
#include "graphics/mouse.h"
#include "graphics/paint.h"
#include "graphics/planar_context.h"
#include "graphics/screen.h"
#include "graphics/screen_context.h"
#include "graphics/vga_io.h"
#include "graphics/window.h"

namespace {

struct ModeRow {
  int bitsPerPixel;
  // 0 for any depth.
  int depth;
  int takenDepth;
  GrScreenContextFactory screen;
  GrImageContextFactory image;
};

const ModeRow kModes[] = {
    {4, 0, 4, GrNewScreenContext<GrPlanarContext>, GrImageContext4::create},
    {8, 0, 8, GrNewScreenContext<GrScreenContext8>, GrImageContext8::create},
    {16, 15, 15, GrNewScreenContext<GrScreenContext15>, GrImageContext15::create},
    {16, 16, 16, GrNewScreenContext<GrScreenContext16>, GrImageContext16::create},
    {24, 24, 24, GrNewScreenContext<GrScreenContext24>, GrImageContext24::create},
    {32, 24, 24, GrNewScreenContext<GrScreenContext32>, GrImageContext32::create},
};

constexpr int kPaletteSize = 256;
constexpr int kCubeStart = 20;
constexpr int kCubeLevels = 6;
constexpr uint16_t kCubeStep = 0x3300;

const ModeRow* findMode(int bitsPerPixel, int depth) {
  for (const ModeRow& row : kModes) {
    if (row.bitsPerPixel == bitsPerPixel && (row.depth == 0 || row.depth == depth)) return &row;
  }
  return nullptr;
}

// Entry 0 black, 255 white, 20 + 36b + 6g + r the colour cube that the 8-bit policy maps onto.
void programPalette() {
  uint16_t red[kPaletteSize] = {};
  uint16_t green[kPaletteSize] = {};
  uint16_t blue[kPaletteSize] = {};
  red[kPaletteSize - 1] = green[kPaletteSize - 1] = blue[kPaletteSize - 1] = 0xFFFF;
  for (int b = 0; b < kCubeLevels; ++b) {
    for (int g = 0; g < kCubeLevels; ++g) {
      for (int r = 0; r < kCubeLevels; ++r) {
        const int entry = kCubeStart + 36 * b + 6 * g + r;
        red[entry] = uint16_t(r * kCubeStep);
        green[entry] = uint16_t(g * kCubeStep);
        blue[entry] = uint16_t(b * kCubeStep);
      }
    }
  }
  fb_cmap map{};
  map.start = 0;
  map.len = kPaletteSize;
  map.red = red;
  map.green = green;
  map.blue = blue;
  GrFrameBuffer().putColourMap(grScreen.deviceHandle, map);
}

void programGraphicsController() {
  using namespace GrVgaRegister;
  GrVga().writeRegister(word(kEnableSetReset, 0x0F));
  GrVga().writeRegister(word(kFunction, kReplace));
  GrVga().writeRegister(word(kMode, 0x00));
}

bool fail(const char* systemError, const char* message) {
  if (systemError) std::perror(systemError);
  std::fputs(message, stderr);
  return false;
}

void unmapFrameBuffer() {
  if (grScreen.mapping) GrFrameBuffer().unmap(grScreen.mapping, grScreen.mappedLength);
  grScreen.mapping = nullptr;
  grScreen.frameBuffer = nullptr;
  grScreen.awayBuffer.reset();
}

// Every exit ends the paint; the pointer is re-centred after it, outside the paint, since the
// mouse mutex comes before the screen mutex.
class ModePaint {
 public:
  ModePaint() {
    GrRegion whole;
    whole.setRect(0, 0, grScreen.width, grScreen.height);
    GrBeginPaint(whole);
  }
  ~ModePaint() { GrEndPaint(); }
  ModePaint(const ModePaint&) = delete;
  ModePaint& operator=(const ModePaint&) = delete;
};

// The mode as the device reports it, before anything of the current screen changes.
struct ModeInfo {
  int width = 0;
  int height = 0;
  int bitsPerPixel = 0;
  int colourBits = 0;
  int lineLength = 0;
  uint32_t length = 0;
  const ModeRow* row = nullptr;
};

bool readModeInfo(ModeInfo& info) {
  GrFrameBufferIo& device = GrFrameBuffer();
  fb_fix_screeninfo fixed{};
  fb_var_screeninfo variable{};
  if (!device.readFixed(grScreen.deviceHandle, fixed))
    return fail("reading /dev/fb0", "ZADIREDU: Error reading fixed information\n");
  if (!device.readVariable(grScreen.deviceHandle, variable))
    return fail("reading /dev/fb0 ", "ZADIREDU: Error reading variable information\n");
  info.width = int(variable.xres);
  info.height = int(variable.yres);
  info.bitsPerPixel = int(variable.bits_per_pixel);
  info.colourBits = int(variable.red.length + variable.green.length + variable.blue.length);
  // One plane's line in the planar mode, whatever the driver says.
  info.lineLength = info.bitsPerPixel == 4 ? info.width / 8 : int(fixed.line_length);
  info.length = fixed.smem_len;
  info.row = findMode(info.bitsPerPixel, info.colourBits);
  // A line length the mapping cannot hold would draw past its end.
  if (!info.row || info.width <= 0 || info.height <= 0 || info.lineLength <= 0 ||
      uint64_t(info.lineLength) * uint64_t(info.height) > info.length) {
    std::fprintf(stderr, "ZADIREDU: unsupported video mode %dx%dx%d(%d).\n", info.width,
                 info.height, info.bitsPerPixel, info.colourBits);
    return false;
  }
  return true;
}

// Lets the current screen go and takes the new mode on its new mapping.
void adoptMode(const ModeInfo& info, uint8_t* mapping) {
  const bool away = grScreen.awayBuffer != nullptr;
  grScreen.screenContext.reset();
  grScreen.ditherRow.reset();
  unmapFrameBuffer();
  grScreen.mapping = grScreen.frameBuffer = mapping;
  grScreen.mappedLength = info.length;
  grScreen.width = info.width;
  grScreen.height = info.height;
  grScreen.depth = info.row->takenDepth;
  grScreen.bytesPerPixel = info.bitsPerPixel == 4 ? 1 : info.bitsPerPixel / 8;
  grScreen.lineLength = info.lineLength;
  if (info.bitsPerPixel == 8) programPalette();
  if (away) GrRedirectFrameBuffer(true);
  grScreen.screenContextFactory = info.row->screen;
  grScreen.imageContextFactory = info.row->image;
  GrRegion whole;
  whole.setRect(0, 0, grScreen.width, grScreen.height);
  grScreen.screenContext = grScreen.screenContextFactory(whole, 0, 0);
  if (grScreen.bytesPerPixel <= 2)
    grScreen.ditherRow = std::make_unique<int32_t[]>(size_t(grScreen.width) * 3);
  if (info.bitsPerPixel == 4) programGraphicsController();
}

// The new mode is read and mapped before the current screen is let go: a reread that fails
// leaves the toolkit a screen to draw on.
bool readMode(int* width, int* height, int* depth) {
  const ModePaint paint;
  ModeInfo info;
  if (!readModeInfo(info)) return false;
  uint8_t* mapping = GrFrameBuffer().map(grScreen.deviceHandle, info.length);
  if (!mapping) {
    return fail("mapping /dev/fb0", "ZADIREDU: filed to map frambuffer device to memory.\n");
  }
  adoptMode(info, mapping);
  *width = grScreen.width;
  *height = grScreen.height;
  *depth = grScreen.depth;
  GrFitRootWindow();
  return true;
}

}  // namespace

bool GrReadVideoMode(int* width, int* height, int* depth) {
  if (!readMode(width, height, depth)) return false;
  GrResetPointer();
  return true;
}

bool GrSetVideoMode(int* width, int* height, int* depth, int) {
  return GrReadVideoMode(width, height, depth);
}

void GrRedirectFrameBuffer(bool away) {
  if (!away) {
    grScreen.frameBuffer = grScreen.mapping;
    grScreen.awayBuffer.reset();
    return;
  }
  // As long as the mapping: the planar pointer keeps its save area after the visible lines.
  grScreen.awayBuffer = std::make_unique<uint8_t[]>(grScreen.mappedLength);
  grScreen.frameBuffer = grScreen.awayBuffer.get();
}
