#include "graphics/tests/golden_scene.h"

#include <cstdint>
#include <string>
#include <vector>

#include "files/resource_store.h"
#include "graphics/fonts.h"
#include "graphics/image.h"

namespace grtest {

namespace {

constexpr uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) { return r | g << 8 | b << 16; }

void FillRect(GrContext& context, int x1, int y1, int x2, int y2) {
  GrRegion region;
  region.setRect(x1, y1, x2, y2);
  context.fillRegion(region);
}

// A 40 x 30 RGBA picture: a colour sweep whose alpha rises from left to right.
std::vector<uint8_t> SweepPicture() {
  std::vector<uint8_t> rgba(40 * 30 * 4);
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 40; ++x) {
      uint8_t* record = &rgba[(y * 40 + x) * 4];
      record[0] = static_cast<uint8_t>(x * 6);
      record[1] = static_cast<uint8_t>(y * 8);
      record[2] = static_cast<uint8_t>(255 - x * 6);
      record[3] = static_cast<uint8_t>(x * 255 / 39);
    }
  }
  return rgba;
}

void DrawFills(GrContext& context) {
  context.setForeground(Rgb(230, 230, 215));
  FillRect(context, 0, 0, kSceneWidth, kSceneHeight);
  // Opaque diagonal hatch in two colours.
  const uint8_t hatch[8] = {0x11, 0x22, 0x44, 0x88, 0x11, 0x22, 0x44, 0x88};
  context.setForeground(Rgb(20, 60, 160));
  context.setBackground(Rgb(250, 200, 40));
  context.setPattern(hatch, 0, 0, 0);
  FillRect(context, 4, 4, 52, 36);
  // A transparent checker over part of it and beyond.
  const uint8_t checker[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
  context.setForeground(Rgb(200, 0, 0));
  context.setPattern(checker, 1, 0, 1);
  FillRect(context, 30, 20, 76, 50);
  // An inverted band across the two, through an L-shaped clip.
  const uint8_t solid[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  context.setPattern(solid, 0, 0, 0);
  GrRegion clip;
  clip.setRect(0, 0, 70, 30);
  clip.uniteRect({0, 30, 20, 60});
  context.setClipRegion(clip);
  context.setRasterOp(7);
  FillRect(context, 10, 14, 66, 44);
  context.setRasterOp(4);
  context.resetClip();
}

void DrawLinesAndPolygons(GrContext& context) {
  context.setForeground(Rgb(0, 0, 0));
  for (int i = 0; i <= 8; ++i) context.drawLine(84, 4, 84 + i * 9, 40 - i * 4 - (i == 8 ? 0 : 0));
  context.setForeground(Rgb(0, 128, 0));
  for (int i = 0; i < 6; ++i) context.drawLine(160 - 4, 6 + i * 7, 100 + i * 3, 44);
  context.setForeground(Rgb(120, 0, 160));
  const GrPoint triangle[3] = {{6, 60}, {46, 64}, {20, 100}};
  context.fillPolygon(triangle, 3);
  context.setForeground(Rgb(0, 140, 140));
  const GrPoint diamond[4] = {{70, 56}, {90, 76}, {70, 96}, {50, 76}};
  context.fillPolygon(diamond, 4);
  // Inverted lines over the diamond.
  context.setRasterOp(3);
  context.drawLine(48, 76, 92, 76);
  context.drawLine(70, 54, 70, 98);
  context.setRasterOp(4);
  // A dashed line through a pattern.
  const uint8_t dashes[8] = {0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F};
  context.setPattern(dashes, 0, 0, 1);
  context.setForeground(Rgb(160, 0, 0));
  context.drawLine(4, 112, 156, 104);
  const uint8_t solid[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  context.setPattern(solid, 0, 0, 0);
}

void DrawImages(GrContext& context, bool withAlpha) {
  const std::vector<uint8_t> sweep = SweepPicture();
  if (withAlpha) {
    GrImage blended;
    blended.init(40, 30, GrImageHasAlpha);
    blended.putRGBA(sweep.data(), 4);
    // With diffusion, then without.
    context.drawImage({100, 50, 140, 80}, blended, 0, 0);
    blended.setOptions(GrImageNoDiffusion);
    context.drawImage({100, 82, 140, 112}, blended, 0, 0);
    blended.release();
  }

  // The sweep without alpha, drawn through the conversion path.
  GrImage opaque;
  opaque.init(40, 30, GrImageRGBA);
  opaque.putRGBA(sweep.data(), 4);
  context.drawImage({100, 50, 120, 80}, opaque, 20, 0);
  opaque.release();

  // An 8-bit cube image converted into this surface.
  GrImage cube;
  cube.depth = 8;
  cube.bytesPerPixel = 1;
  std::vector<uint8_t> indexes(16 * 12);
  for (int i = 0; i < 16 * 12; ++i) indexes[i] = static_cast<uint8_t>(20 + (i * 7) % 216);
  cube.wrap(16, 12, indexes.data(), nullptr, 0);
  context.drawImage({142, 50, 158, 62}, cube, 0, 0);
  cube.detach();

  if (!withAlpha) return;
  // Half-transparent foreground over the hatch and the checker.
  context.setForeground(Rgb(255, 255, 255));
  GrRegion veil;
  veil.setRect(24, 24, 60, 40);
  context.fillRegionAlpha(veil, 128);
}

void DrawArcs(GrContext& context) {
  context.setForeground(Rgb(0, 90, 200));
  context.fillArc(118, 2, 38, 26, 1000, 14000);
  context.setForeground(Rgb(120, 40, 0));
  context.drawArc(116, 0, 42, 30, 0, 23040);
  // A pie whose start and end share a quadrant, and an inverted outline over the diamond.
  context.setForeground(Rgb(250, 250, 0));
  context.fillArc(4, 62, 40, 40, 6000, 4000);
  context.setRasterOp(6);
  context.drawArc(52, 60, 36, 32, -3000, -16000);
  context.setRasterOp(4);
}

void DrawText(GrContext& context, GrFont* regular, GrFont* bold) {
  // Opaque, with Latin-1, Latin Extended-A and punctuation, across the dashed line.
  const std::u16string line = u"Sauvegarde \u2014 \u20ac \u0152\u00ff\u00c4\u017e";
  context.setForeground(Rgb(0, 0, 0));
  context.setBackground(Rgb(255, 255, 200));
  context.drawText16(4, 116, reinterpret_cast<const uint16_t*>(line.data()),
                     static_cast<uint32_t>(line.size()), regular, 0);
  // Transparent bold over the hatch, clipped on its right.
  const std::string word = "Velmora";
  GrRegion clip;
  clip.setRect(0, 0, 40, 120);
  context.setClipRegion(clip);
  context.setForeground(Rgb(255, 255, 255));
  context.drawText8(6, 16, reinterpret_cast<const uint8_t*>(word.data()),
                    static_cast<uint32_t>(word.size()), bold, 1);
  context.resetClip();
}

}  // namespace

void DrawGoldenScene(GrContext& context, GrFont* regular, GrFont* bold, bool withAlpha) {
  DrawFills(context);
  DrawLinesAndPolygons(context);
  DrawImages(context, withAlpha);
  DrawArcs(context);
  DrawText(context, regular, bold);
}

SceneFonts::SceneFonts()
    : directory_(std::make_unique<posix_dir>(VELMORA_FONT_DIR)),
      program_(u"" VELMORA_FONT_DIR "/no-program") {
  ResetResourceStore(&program_, directory_.get());
  GrLoadFonts();
  regular_ = GrCreateFont("helvetica", 140, 0, 400, 1, 1);
  bold_ = GrCreateFont("helvetica", 140, 0, 700, 1, 1);
}

SceneFonts::~SceneFonts() {
  regular_.reset();
  bold_.reset();
  GrFreeFonts();
  ResetResourceStore();
}

}  // namespace grtest
