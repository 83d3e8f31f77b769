// The common-case paths of the 4-byte layouts against the general rules they stand in for: the
// same pixels, byte for byte.

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

#include "graphics/arc_rows.h"
#include "graphics/arc_state.h"
#include "graphics/glyph_bits.h"
#include "graphics/image_context.h"
#include "graphics/testing/test_images.h"

namespace VELMORA_TEST_FILE {

namespace {

using grtest::OwnedImage;

std::vector<uint8_t> RandomBytes(size_t count, uint32_t seed) {
  std::mt19937 random(seed);
  std::vector<uint8_t> bytes(count);
  for (uint8_t& byte : bytes) byte = static_cast<uint8_t>(random());
  return bytes;
}

// One alpha over the foreground, as shadows use it: the row blender against the general
// pixel-by-pixel blender, for both 4-byte channel orders, odd lengths and the end alphas.
template <class Colors>
void ExpectUniformRowsMatch(uint32_t foregroundColour) {
  constexpr int kCount = 23;
  const uint32_t foregroundPixel = Colors::pack(foregroundColour);
  for (int a : {0, 1, 40, 127, 128, 200, 254, 255}) {
    SCOPED_TRACE(a);
    std::vector<uint8_t> fast = RandomBytes(kCount * 4, uint32_t(a) + 5);
    std::vector<uint8_t> general = fast;
    GrBlend::blendUniformRow(fast.data(), kCount, foregroundPixel, uint32_t(a));
    GrBlend::blendRows<Colors>(
        kCount, 1, nullptr, 0, 0, GrBlendFlags{1, 1, 1, uint8_t(a)},
        Colors::unpack(foregroundPixel), 0, 0, nullptr, 0,
        [&](int i, int) { return Colors::unpack(GrStore::get32(general.data() + i * 4)); },
        [&](int i, int, uint32_t pixel) { GrStore::put32(general.data() + i * 4, pixel); });
    EXPECT_EQ(fast, general);
  }
}

TEST(FastPaths, UniformAlphaRowEqualsTheGeneralBlend) {
  for (uint32_t colour : {0x000000u, 0xFFFFFFu, 0x123456u, 0xFF00C0u}) {
    SCOPED_TRACE(colour);
    ExpectUniformRowsMatch<GrColors24>(colour);
    ExpectUniformRowsMatch<GrColorsRGB>(colour | 0xFF000000u);
  }
}

// Image colours at full uniform alpha, as a finished layer is laid down: the row copy against the
// general blender, with the colours' fourth byte set (it must not reach the pixel), both orders
// and a length that leaves a tail after the wide steps.
template <class Colors>
void ExpectOpaqueRowsMatch() {
  constexpr int kCount = 23;
  const std::vector<uint8_t> colours = RandomBytes(kCount * 4, 31);
  OwnedImage image(grtest::kFormats[6], kCount, 1, GrImageHasAlpha);
  std::memcpy(image.image.pixels, colours.data(), colours.size());
  for (uint8_t over : {0, 1}) {
    SCOPED_TRACE(int(over));
    std::vector<uint8_t> fast = RandomBytes(kCount * 4, 32);
    std::vector<uint8_t> general = fast;
    GrBlend::copyOpaqueRow<Colors>(fast.data(), colours.data(), kCount);
    GrBlend::blendRows<Colors>(
        kCount, 1, &image.image, 0, 0, GrBlendFlags{over, 1, 1, 255}, 0, 0, 0, nullptr, 0,
        [&](int i, int) { return Colors::unpack(GrStore::get32(general.data() + i * 4)); },
        [&](int i, int, uint32_t pixel) { GrStore::put32(general.data() + i * 4, pixel); });
    EXPECT_EQ(fast, general);
  }
}

TEST(FastPaths, OpaqueLayerRowEqualsTheGeneralBlend) {
  ExpectOpaqueRowsMatch<GrColors24>();
  ExpectOpaqueRowsMatch<GrColorsRGB>();
}

// The same uniform alpha through the context, clipped to two rectangles.
TEST(FastPaths, FillRegionAlphaThroughAClipEqualsThePixelRule) {
  OwnedImage image(grtest::kFormats[5], 19, 9);
  image.fillBytes(3);
  const std::string before = image.bytes();
  auto context = GrNewImageContext(image.image);
  GrRegion clip;
  clip.setRect(1, 1, 8, 9);
  clip.uniteRect({11, 0, 18, 5});
  context->setClipRegion(clip);
  context->setForeground(0x405060);
  GrRegion whole;
  whole.setRect(0, 0, 19, 9);
  context->fillRegionAlpha(whole, 40);
  for (int y = 0; y < 9; ++y) {
    for (int x = 0; x < 19; ++x) {
      const size_t at = (size_t(y) * 19 + x) * 4;
      uint32_t under;
      std::memcpy(&under, before.data() + at, 4);
      uint32_t expected = under;
      if (clip.contains(x, y)) {
        const uint32_t below = GrColors24::unpack(under);
        uint32_t colour = 0;
        for (int c = 0; c < 24; c += 8) {
          const uint32_t source = ((0x405060u >> c) & 0xFF) * 40 / 256;
          colour |= (source + ((below >> c) & 0xFF) * 215 / 256) << c;
        }
        expected = GrColors24::pack(colour);
      }
      EXPECT_EQ(image.pixel(x, y), expected) << x << "," << y;
    }
  }
}

// Premultiplied rows blend eight pixels at a time where the processor allows, then four, then
// one: each width against the one-pixel rule, for both channel orders, with clear runs the wide
// steps skip, opaque pixels, colours above their alpha (saturating) and a ragged end.
template <class Colors>
void ExpectPremultipliedRowsMatch() {
  constexpr int kCount = 45;
  std::vector<uint8_t> colours = RandomBytes(kCount * 4, 21);
  std::vector<uint8_t> alpha = RandomBytes(kCount, 22);
  for (int i = 0; i < 8; ++i) alpha[size_t(i)] = 0;
  for (int i = 12; i < 16; ++i) alpha[size_t(i)] = 0;
  for (int i = 16; i < 24; ++i) alpha[size_t(i)] = 255;
  alpha[30] = 0;
  for (int i = 0; i < kCount; ++i) {
    // Most colours premultiplied, every third one left above its alpha.
    if (i % 3 == 0) continue;
    uint8_t* colour = &colours[size_t(i) * 4];
    for (int c = 0; c < 4; ++c) colour[c] = uint8_t(colour[c] * alpha[size_t(i)] / 255);
  }
  const std::vector<uint8_t> under = RandomBytes(kCount * 4, 23);
  std::vector<uint8_t> general = under;
  GrBlend::blendPremultipliedPixels<Colors>(general.data(), colours.data(), alpha.data(), 0, kCount);
  std::vector<uint8_t> chosen = under;
  GrBlend::blendPremultiplied<Colors>(chosen.data(), colours.data(), alpha.data(), kCount);
  EXPECT_EQ(chosen, general);
  constexpr bool exchange = !std::is_same_v<Colors, GrColorsRGB>;
  std::vector<uint8_t> four = under;
  const int fours = GrBlend::blendFour<exchange>(four.data(), colours.data(), alpha.data(), kCount);
  GrBlend::blendPremultipliedPixels<Colors>(four.data(), colours.data(), alpha.data(), fours, kCount);
  EXPECT_EQ(four, general);
#if defined(GR_BLEND_AVX2)
  if (GrBlend::hasAvx2()) {
    std::vector<uint8_t> eight = under;
    const int eights =
        GrBlend::blendEight<exchange>(eight.data(), colours.data(), alpha.data(), kCount);
    GrBlend::blendPremultipliedPixels<Colors>(eight.data(), colours.data(), alpha.data(), eights,
                                              kCount);
    EXPECT_EQ(eight, general);
  }
#endif
}

TEST(FastPaths, PremultipliedRowsOfEveryWidthEqualTheOnePixelRule) {
  ExpectPremultipliedRowsMatch<GrColors24>();
  ExpectPremultipliedRowsMatch<GrColorsRGB>();
}

// An icon over its row's background colour rather than the pixels under: the row laid down as
// the background and blended over against the general blender's rule for that case, both orders,
// a background pixel with its fourth byte set, clear and opaque runs and a ragged end.
template <class Colors>
void ExpectOverBackgroundRowsMatch(uint32_t backgroundPixel) {
  constexpr int kCount = 45;
  OwnedImage image(grtest::kFormats[6], kCount, 1, GrImageHasAlpha);
  const std::vector<uint8_t> colours = RandomBytes(kCount * 4, 41);
  std::memcpy(image.image.pixels, colours.data(), colours.size());
  const std::vector<uint8_t> alpha = RandomBytes(kCount, 42);
  std::memcpy(image.image.alpha, alpha.data(), alpha.size());
  for (int i = 0; i < 9; ++i) image.image.alpha[i] = 0;
  for (int i = 16; i < 25; ++i) image.image.alpha[i] = 255;
  std::vector<uint8_t> fast = RandomBytes(kCount * 4, 43);
  std::vector<uint8_t> general = fast;
  GrBlend::blendOverBackgroundRow<Colors>(fast.data(), image.image.pixels, image.image.alpha,
                                          kCount, backgroundPixel);
  GrBlend::blendRows<Colors>(
      kCount, 1, &image.image, 0, 0, GrBlendFlags{0, 1, 0, 0}, 0, Colors::unpack(backgroundPixel),
      backgroundPixel, nullptr, 0, [](int, int) { return 0u; },
      [&](int i, int, uint32_t pixel) { GrStore::put32(general.data() + i * 4, pixel); });
  EXPECT_EQ(fast, general);
}

TEST(FastPaths, BlendOverTheBackgroundEqualsTheGeneralBlend) {
  ExpectOverBackgroundRowsMatch<GrColors24>(GrColors24::pack(0x3060C0));
  ExpectOverBackgroundRowsMatch<GrColorsRGB>(0xFF3060C0u);
}

// A glyph row walked bit by bit, and by its set bits, against reading each bit alone: both bit
// orders, rows of bytes and one bit stream, every start and end within two bytes.
TEST(FastPaths, BitWalkEqualsReadingEachBit) {
  const std::vector<uint8_t> bytes = RandomBytes(12, 51);
  for (const GrText::BitOrder order : {GrText::BitOrder::HighFirst, GrText::BitOrder::LowFirst}) {
    for (const int32_t bytesPerRow : {0, 3}) {
      const GrText::Bits bits{19, 4, bytesPerRow, bytes.data(), order};
      for (int32_t row = 0; row < bits.height; ++row) {
        for (int32_t from = 0; from <= 16; ++from) {
          for (int32_t to = from; to <= bits.width; ++to) {
            std::vector<bool> walked;
            bits.forEachBit(row, from, to, [&](bool set) { walked.push_back(set); });
            std::vector<int32_t> setColumns;
            bits.forEachSet(row, from, to, [&](int32_t column) { setColumns.push_back(column); });
            std::vector<bool> read;
            std::vector<int32_t> readSet;
            for (int32_t column = from; column < to; ++column) {
              read.push_back(bits.at(column, row));
              if (read.back()) readSet.push_back(column);
            }
            ASSERT_EQ(walked, read)
                << int(order) << " " << bytesPerRow << " row " << row << " " << from << ".." << to;
            ASSERT_EQ(setColumns, readSet)
                << int(order) << " " << bytesPerRow << " row " << row << " " << from << ".." << to;
          }
        }
      }
    }
  }
}

// Records of 4 bytes take the widened loop, records of 5 (alpha still the fourth byte) the
// general one; opaque fours and mixed ones; both channel orders, a pixel count that is not a
// multiple of four.
template <class Context>
void ExpectPutRGBAMatches() {
  constexpr int kWidth = 7, kHeight = 5, kCount = kWidth * kHeight;
  std::vector<uint8_t> records = RandomBytes(kCount * 4, 11);
  // Opaque runs (the first 16 records, and colour bytes 0 and 255 among them) take the opaque
  // step; the rest mix alphas.
  for (int i = 0; i < 16; ++i) records[size_t(i) * 4 + 3] = 255;
  records[0] = 0;
  records[5] = 255;
  std::vector<uint8_t> padded(kCount * 5);
  for (int i = 0; i < kCount; ++i) std::memcpy(&padded[size_t(i) * 5], &records[size_t(i) * 4], 4);
  OwnedImage fast(grtest::kFormats[6], kWidth, kHeight, GrImageHasAlpha);
  OwnedImage general(grtest::kFormats[6], kWidth, kHeight, GrImageHasAlpha);
  Context(fast.image).putRGBA(records.data(), 4);
  Context(general.image).putRGBA(padded.data(), 5);
  EXPECT_EQ(fast.bytes(), general.bytes());
  EXPECT_EQ(std::memcmp(fast.image.alpha, general.image.alpha, kCount), 0);
}

TEST(FastPaths, PutRGBAOfFourByteRecordsEqualsTheGeneralLoop) {
  ExpectPutRGBAMatches<GrImageContextRGBA>();
  ExpectPutRGBAMatches<GrImageContext32>();
}

// A solid arc outline stores through the walk's row addresses; the same arc inverted (the
// general plot rule, which plots every pixel once) must change exactly the same pixels.
TEST(FastPaths, SolidArcOutlineEqualsTheInvertingPlot) {
  constexpr int kSide = 48;
  struct Box {
    int x, y, w, h;
  };
  const Box boxes[] = {{2, 3, 40, 17}, {5, 1, 13, 30}, {-6, -4, 30, 20}, {20, 20, 40, 40},
                       {8, 8, 1, 1},   {4, 4, 2, 9}};
  const int extents[] = {23040, 11520, -11520, 3000, -700, 17280};
  GrRegion clip;
  clip.setRect(3, 2, 40, 30);
  clip.uniteRect({10, 34, 44, 46});
  for (const bool clipped : {false, true}) {
    for (const Box& box : boxes) {
      for (int start = -23040; start <= 23040; start += 2711) {
        for (int extent : extents) {
          OwnedImage solid(grtest::kFormats[5], kSide, kSide);
          OwnedImage inverted(grtest::kFormats[5], kSide, kSide);
          auto solidContext = GrNewImageContext(solid.image);
          auto invertContext = GrNewImageContext(inverted.image);
          if (clipped) {
            solidContext->setClipRegion(clip);
            invertContext->setClipRegion(clip);
          }
          solidContext->setForeground(0xFFFFFF);
          solidContext->drawArc(box.x, box.y, box.w, box.h, start, extent);
          invertContext->setRasterOp(7);
          invertContext->drawArc(box.x, box.y, box.w, box.h, start, extent);
          for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
              ASSERT_EQ(solid.pixel(x, y) != 0, inverted.pixel(x, y) != 0)
                  << box.x << "," << box.y << " " << box.w << "x" << box.h << " " << start << " "
                  << extent << (clipped ? " clipped" : "") << " at " << x << "," << y;
            }
          }
        }
      }
    }
  }
}

// The outline's points as the walk gives them, each plotted where the arc's region holds it:
// how many times each pixel is plotted.
std::map<std::pair<int, int>, int> WalkedOutline(int x, int y, int w, int h, int start, int extent,
                                                 const GrRegion& clip) {
  GrArcState state;
  state.init(x, y, w + 1, h + 1, start, extent, nullptr, 0, clip);
  std::map<std::pair<int, int>, int> plots;
  if (!state.region.hasArea()) return plots;
  GrArcWalk walk = state;
  auto plot = [&](int px, int py) {
    if (state.region.contains(px, py)) ++plots[{px, py}];
  };
  do {
    plot(walk.right, walk.top);
    if (walk.left != walk.right) plot(walk.left, walk.top);
    if (walk.bottom != walk.top) {
      plot(walk.left, walk.bottom);
      if (walk.left != walk.right) plot(walk.right, walk.bottom);
    }
  } while (walk.step());
  return plots;
}

// Outlines of boxes up to a side keep their walk's states and search each corner's run of them;
// larger ones walk. Inverted, every pixel must show whether the plain walk plots it an odd number
// of times: boxes of one size met again at other places (the kept states), sizes in turn, boxes
// past the kept side, clipped and not.
TEST(FastPaths, KeptArcStatesPlotAsTheWalk) {
  constexpr int kSide = 40;
  struct Box {
    int x, y, w, h;
  };
  const Box boxes[] = {{2, 3, 30, 17}, {9, 5, 30, 17}, {5, 1, 13, 30}, {-6, -4, 30, 20},
                       {1, 1, 0, 0},   {4, 4, 1, 8},   {3, 3, 2, 2},  {-3000, 10, 6000, 40},
                       {-2020, -2030, 4096, 4096},    {10, -2500, 20, 5000}};
  const int extents[] = {23040, 11520, -11520, 3000, -700, 17280};
  GrRegion clip;
  clip.setRect(3, 2, 33, 24);
  clip.uniteRect({10, 28, 38, 39});
  GrRegion whole;
  whole.setRect(0, 0, kSide, kSide);
  for (const bool clipped : {false, true}) {
    for (const Box& box : boxes) {
      for (int start = -23040; start <= 23040; start += 3331) {
        for (int extent : extents) {
          OwnedImage image(grtest::kFormats[5], kSide, kSide);
          auto context = GrNewImageContext(image.image);
          if (clipped) context->setClipRegion(clip);
          context->setRasterOp(7);
          context->drawArc(box.x, box.y, box.w, box.h, start, extent);
          const auto plots =
              WalkedOutline(box.x, box.y, box.w, box.h, start, extent, clipped ? clip : whole);
          for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
              const auto found = plots.find({x, y});
              const bool odd = found != plots.end() && found->second % 2 == 1;
              ASSERT_EQ(image.pixel(x, y) != 0, odd)
                  << box.x << "," << box.y << " " << box.w << "x" << box.h << " " << start << " "
                  << extent << (clipped ? " clipped" : "") << " at " << x << "," << y;
            }
          }
        }
      }
    }
  }
}

// Two images of one format and the same starting bytes, each with a context set up alike: one
// is drawn through the path under test, the other through the plain one.
struct TwinImages {
  TwinImages(int format, int width, int height, const GrRegion* clip, const uint8_t pattern[8],
             int32_t rasterOp)
      : fast(grtest::kFormats[format], width, height),
        plain(grtest::kFormats[format], width, height) {
    fast.fillBytes(7);
    plain.fillBytes(7);
    fastContext = GrNewImageContext(fast.image);
    plainContext = GrNewImageContext(plain.image);
    for (GrContext* context : {fastContext.get(), plainContext.get()}) {
      if (clip) context->setClipRegion(*clip);
      context->setForeground(0x3060C0);
      context->setBackground(0xC03060);
      if (pattern) context->setPattern(pattern, 1, 2, 0);
      context->setRasterOp(rasterOp);
    }
  }
  bool same() const { return fast.bytes() == plain.bytes(); }

  OwnedImage fast;
  OwnedImage plain;
  std::unique_ptr<GrContextI> fastContext;
  std::unique_ptr<GrContextI> plainContext;
};

constexpr uint8_t kStipple[8] = {0x55, 0xAA, 0x0F, 0xF0, 0x33, 0xCC, 0x81, 0x7E};
constexpr int32_t kCopy = 4;

// Stippled rectangles, opaque and transparent, of every start phase and width up to past two
// pattern repeats, against plotting each pixel alone.
TEST(FastPaths, StippledFillsEqualPlottingEachPixel) {
  constexpr int kHeight = 12;
  for (const int format : {1, 3, 4, 5}) {
    for (const uint8_t transparent : {0, 1}) {
      for (int x1 = 0; x1 < 9; ++x1) {
        for (int width = 0; width <= 19; ++width) {
          TwinImages twins(format, 40, kHeight, nullptr, nullptr, kCopy);
          for (GrContext* context : {twins.fastContext.get(), twins.plainContext.get()})
            context->setPattern(kStipple, 3, 5, transparent);
          GrRegion area;
          area.setRect(x1, 1, x1 + width, kHeight - 1);
          twins.fastContext->fillRegion(area);
          for (int y = 1; y < kHeight - 1; ++y) {
            for (int x = x1; x < x1 + width; ++x) twins.plainContext->drawPoint(x, y);
          }
          ASSERT_TRUE(twins.same()) << grtest::kFormats[format].name << " transparent "
                                    << int(transparent) << " from " << x1 << " width " << width;
        }
      }
    }
  }
}

// Vertical lines, solid and stippled, through a clip of two parts, against plotting each pixel
// where the clip holds it.
TEST(FastPaths, VerticalLinesEqualPlottingEachPixel) {
  constexpr int kSide = 24;
  GrRegion clip;
  clip.setRect(2, 1, 20, 9);
  clip.uniteRect({5, 12, 22, 23});
  for (const int format : {1, 3, 4, 5}) {
    for (const uint8_t* pattern : {static_cast<const uint8_t*>(nullptr), kStipple}) {
      for (int x = 0; x < kSide; x += 3) {
        TwinImages twins(format, kSide, kSide, &clip, pattern, kCopy);
        twins.fastContext->drawLine(x, kSide + 2, x, -3);
        for (int y = 0; y < kSide; ++y) twins.plainContext->drawPoint(x, y);
        ASSERT_TRUE(twins.same()) << grtest::kFormats[format].name
                                  << (pattern ? " stippled" : " solid") << " column " << x;
      }
    }
  }
}

// A band of outlines (a pie's rim) drawn in one pass against drawArc called for each box in
// turn: the same bytes under a solid, a stippled and an inverting plot, clipped or not, in a
// packed and a planar layout.
TEST(FastPaths, ArcRowsEqualTheOutlinesDrawnOneByOne) {
  struct Box {
    int x, y, w, h;
  };
  const Box boxes[] = {{2, -3, 30, 17}, {5, 1, 13, 30}, {-6, -4, 30, 20}, {8, 8, 1, 1},
                       {4, 30, 20, 9}};
  const int extents[] = {23040, 11520, -11520, 3000, -700};
  GrRegion rect;
  rect.setRect(3, 5, 33, 24);
  GrRegion twoParts;
  twoParts.setRect(3, 2, 33, 14);
  twoParts.uniteRect({10, 20, 38, 39});
  const GrRegion* clips[] = {nullptr, &rect, &twoParts};
  struct Plot {
    const uint8_t* pattern;
    int32_t rasterOp;
  };
  const Plot plots[] = {{nullptr, kCopy}, {kStipple, kCopy}, {nullptr, 7}};
  for (const int format : {0, 5}) {
    for (const Plot& plot : plots) {
      for (const GrRegion* clip : clips) {
        for (const Box& box : boxes) {
          for (int start = -23040; start <= 23040; start += 7001) {
            for (int extent : extents) {
              for (const int rows : {2, 11}) {
                TwinImages twins(format, 40, 40, clip, plot.pattern, plot.rasterOp);
                GrDrawArcRows(*twins.fastContext, box.x, box.y, box.w, box.h, start, extent, rows);
                for (int k = 0; k < rows; ++k)
                  twins.plainContext->drawArc(box.x, box.y + k, box.w, box.h, start, extent);
                ASSERT_TRUE(twins.same())
                    << grtest::kFormats[format].name << " op " << plot.rasterOp
                    << (plot.pattern ? " stippled" : "") << " clip "
                    << (clip == nullptr ? 0 : clip == &rect ? 1 : 2) << " " << box.x << ","
                    << box.y << " " << box.w << "x" << box.h << " " << start << " " << extent
                    << " rows " << rows;
              }
            }
          }
        }
      }
    }
  }
}

// Wedge edges are placed once at their first row and then stepped: every row must land on the
// column that placing the edge at that row gives, for steep, flat, leftward and flat-row edges.
TEST(FastPaths, SteppedEdgeEqualsPlacingItOnEveryRow) {
  struct Line {
    int x1, y1, x2, y2;
  };
  const Line lines[] = {{0, 0, 7, 30},  {50, 3, 2, 9},   {5, 5, 5, 40},   {-9, -4, 60, -1},
                        {10, 2, 10, 2}, {3, 10, -40, 11}, {0, 0, 13, 13}, {100, -20, -7, 45}};
  for (const Line& line : lines) {
    const int first = line.y1 - 3;
    GrPolygon::Edge stepped;
    for (int row = first; row <= line.y2 + 3; ++row) {
      if (row <= line.y1) {
        stepped.start(line.x1, line.y1, line.x2, line.y2, row);
      } else {
        stepped.advance();
      }
      GrPolygon::Edge placed;
      placed.start(line.x1, line.y1, line.x2, line.y2, row);
      ASSERT_EQ(stepped.x, placed.x) << line.x1 << "," << line.y1 << " to " << line.x2 << ","
                                     << line.y2 << " row " << row;
    }
  }
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
