// drawText16 of 80-glyph lines, with the shipped font's 1-bit glyphs and with coverage glyphs
// made from them, at 16 and 32 bits per pixel; beside pixman_composite_glyphs laying a solid
// colour through the same A1 and A8 masks.

#include <benchmark/benchmark.h>
#include <pixman.h>

#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "graphics/font.h"
#include "graphics/image_context.h"
#include "graphics/vmf_container.h"

namespace {

constexpr char kLine[] =
    "Sauvegarde du disque 1 vers la partition cachee: 4 096 Mo copies, 37 s restantes";
static_assert(sizeof kLine - 1 == 80);
constexpr int kWidth = 640;
constexpr int kHeight = 480;

// The regular font's glyphs for the line's characters, as 1-bit streams or coverage bytes.
class BenchFont : public GrFontBase {
 public:
  explicit BenchFont(bool coverage) : coverage_(coverage) {
    std::ifstream in(VELMORA_FONT_FILE, std::ios::binary);
    bytes_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    fonts_.load(bytes_.data(), bytes_.size());
    const VMF_Font* font = fonts_.find(1);
    if (!font) return;
    height_ = font->header.height;
    ascent_ = font->header.ascent;
    loaded_ = 1;
    for (char c : std::string(kLine)) {
      const VMF_Glyph* glyph = font->lookup(uint8_t(c));
      if (!glyph || glyphs_.count(uint8_t(c))) continue;
      Entry& entry = glyphs_[uint8_t(c)];
      entry.glyph = {glyph->top,    glyph->left, glyph->advance,   glyph->width,
                     glyph->height, 0,           coverage ? 8 : 1, nullptr};
      const int cells = glyph->width * glyph->height;
      for (int i = 0; i < cells; ++i) {
        const bool set = (glyph->bits[i >> 3] >> (i & 7)) & 1;
        entry.cells.push_back(set ? 255 : 0);
      }
      if (coverage) {
        entry.bits = entry.cells;
      } else {
        entry.bits.assign(glyph->bits, glyph->bits + (cells + 7) / 8);
      }
      entry.bits.resize(entry.bits.size() + 3, 0);
      entry.glyph.bits = entry.bits.data();
      byCode_[uint8_t(c)] = &entry;
    }
  }
  int32_t textWidth8(const uint8_t*, uint32_t) override { return 0; }
  int32_t textWidth16(const uint16_t*, uint32_t) override { return 0; }
  bool getGlyph(uint32_t code, GrGlyph& glyph) override {
    if (code >= 128 || !byCode_[code]) return false;
    glyph = byCode_[code]->glyph;
    return true;
  }
  bool getKerning(int32_t&, uint32_t, uint32_t) override { return false; }

  struct Entry {
    GrGlyph glyph;
    std::vector<uint8_t> bits;
    // One byte a pixel, 0 or 255, for the pixman masks.
    std::vector<uint8_t> cells;
  };
  const std::map<uint32_t, Entry>& glyphs() const { return glyphs_; }

 private:
  bool coverage_;
  std::vector<uint8_t> bytes_;
  VMF_Container fonts_;
  std::map<uint32_t, Entry> glyphs_;
  // Looked up by code, as a font's page is.
  const Entry* byCode_[128] = {};
};

struct Surface {
  explicit Surface(int bitsPerPixel) : words(size_t(kWidth) * kHeight * (bitsPerPixel / 8) / 4) {
    image.depth = bitsPerPixel == 32 ? 24 : 16;
    image.bytesPerPixel = bitsPerPixel / 8;
    image.wrap(kWidth, kHeight, reinterpret_cast<uint8_t*>(words.data()), nullptr, 0);
  }
  std::vector<uint32_t> words;
  GrImage image;
};

void BM_DrawText16(benchmark::State& state) {
  const bool coverage = state.range(1) != 0;
  Surface surface(int(state.range(0)));
  BenchFont font(coverage);
  auto context = GrNewImageContext(surface.image);
  context->setForeground(0x204080);
  const std::u16string line(std::begin(kLine), std::end(kLine) - 1);
  int row = 0;
  for (auto _ : state) {
    context->drawText16(4, 12 + (row++ % 30) * 15, reinterpret_cast<const uint16_t*>(line.data()),
                        uint32_t(line.size()), &font, 1);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(line.size()));
}
BENCHMARK(BM_DrawText16)->ArgsProduct({{16, 32}, {0, 1}})->ArgNames({"bpp", "coverage"});

void BM_PixmanCompositeGlyphs(benchmark::State& state) {
  const bool coverage = state.range(1) != 0;
  const int bpp = int(state.range(0));
  Surface surface(bpp);
  BenchFont font(coverage);
  const pixman_format_code_t maskFormat = coverage ? PIXMAN_a8 : PIXMAN_a1;
  pixman_image_t* destination =
      pixman_image_create_bits(bpp == 32 ? PIXMAN_x8r8g8b8 : PIXMAN_r5g6b5, kWidth, kHeight,
                               surface.words.data(), kWidth * bpp / 8);
  const pixman_color_t colour = {0x8080, 0x4040, 0x2020, 0xFFFF};
  pixman_image_t* solid = pixman_image_create_solid_fill(&colour);
  pixman_glyph_cache_t* cache = pixman_glyph_cache_create();
  pixman_glyph_cache_freeze(cache);
  for (const auto& [code, entry] : font.glyphs()) {
    const int width = std::max(entry.glyph.width, 1);
    const int height = std::max(entry.glyph.height, 1);
    pixman_image_t* mask = pixman_image_create_bits(maskFormat, width, height, nullptr, 0);
    auto* bits = reinterpret_cast<uint8_t*>(pixman_image_get_data(mask));
    const int stride = pixman_image_get_stride(mask);
    for (int y = 0; y < entry.glyph.height; ++y) {
      for (int x = 0; x < entry.glyph.width; ++x) {
        const uint8_t cell = entry.cells[size_t(y) * entry.glyph.width + x];
        if (coverage) {
          bits[y * stride + x] = cell;
        } else if (cell) {
          bits[y * stride + (x >> 3)] |= uint8_t(1u << (x & 7));
        }
      }
    }
    pixman_glyph_cache_insert(cache, reinterpret_cast<void*>(uintptr_t(code)), nullptr,
                              -entry.glyph.left, entry.glyph.top, mask);
    pixman_image_unref(mask);
  }
  pixman_glyph_cache_thaw(cache);
  // One glyph run per row of the benchmark, placed like the text, and the box it covers.
  std::vector<std::vector<pixman_glyph_t>> rows(30);
  std::vector<pixman_box32_t> boxes(rows.size());
  for (size_t r = 0; r < rows.size(); ++r) {
    int pen = 4;
    for (char c : std::string(kLine)) {
      const auto found = font.glyphs().find(uint8_t(c));
      if (found == font.glyphs().end()) continue;
      const void* glyph =
          pixman_glyph_cache_lookup(cache, reinterpret_cast<void*>(uintptr_t(uint8_t(c))), nullptr);
      rows[r].push_back({pen, 12 + int(r) * 15, glyph});
      pen += found->second.glyph.advance;
    }
    pixman_glyph_get_extents(cache, int(rows[r].size()), rows[r].data(), &boxes[r]);
  }
  size_t row = 0;
  for (auto _ : state) {
    const std::vector<pixman_glyph_t>& glyphs = rows[row];
    const pixman_box32_t& box = boxes[row];
    row = (row + 1) % rows.size();
    pixman_composite_glyphs(PIXMAN_OP_OVER, solid, destination, maskFormat, box.x1, box.y1, box.x1,
                            box.y1, box.x1, box.y1, box.x2 - box.x1, box.y2 - box.y1, cache,
                            int(glyphs.size()), glyphs.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * 80);
  pixman_glyph_cache_destroy(cache);
  pixman_image_unref(solid);
  pixman_image_unref(destination);
}
BENCHMARK(BM_PixmanCompositeGlyphs)->ArgsProduct({{16, 32}, {0, 1}})->ArgNames({"bpp", "coverage"});

}  // namespace

BENCHMARK_MAIN();
