// Makes the font file "velmcode.vmf" at build time: hinted 1-bit glyphs rendered with FreeType
// from outline fonts, one glyph set per page of the covered code ranges.
//
// vmf_maker OUTPUT PIXELS ID:WEIGHT:MARKED:FONTFILE...  (fonts in the order they are written:
// the loader takes the last written as the newest)

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "graphics/vmf_format.h"

namespace {

// Latin-1, Latin Extended-A and B, IPA and the spacing modifier letters, Greek, Latin and Greek
// Extended, general punctuation and super- and subscripts, the currency signs, letterlike
// symbols, number forms and arrows (what the keyboard layouts type and compose), and the default
// character. A set holds at most 255 codes, so a whole page leaves one out: U+0100, which no
// text or layout uses, where U+01FF is composed, else the page's last code.
struct Range {
  uint32_t first;
  uint32_t last;
};
constexpr Range kRanges[] = {{0x20, 0xFF},     {0x101, 0x1FF},   {0x200, 0x2FE},
                             {0x370, 0x3FF},   {0x1E00, 0x1EFE}, {0x1F00, 0x1FFE},
                             {0x2000, 0x20BF}, {0x2100, 0x21FE}, {0xFFFD, 0xFFFD}};
constexpr uint32_t kDefaultCode = 0xFFFD;
constexpr char16_t kCredit[] = u"DejaVu glyphs (c) Bitstream, DejaVu authors";

struct FontArgument {
  uint8_t id = 0;
  uint16_t weight = 0;
  uint8_t marked = 0;
  std::string path;
};

template <class Record>
void append(std::vector<uint8_t>& out, const Record& record) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(&record);
  out.insert(out.end(), bytes, bytes + sizeof record);
}

// The glyph head and its bits, row after row as one stream from bit 0; empty when the font has
// no glyph for the code.
std::vector<uint8_t> renderGlyph(FT_Face face, uint32_t code) {
  const FT_UInt index = FT_Get_Char_Index(face, code);
  if (index == 0 && code != kDefaultCode) return {};
  if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO)) return {};
  const FT_GlyphSlot slot = face->glyph;
  if (slot->bitmap.pixel_mode != FT_PIXEL_MODE_MONO && slot->bitmap.rows != 0) return {};
  const uint32_t width = slot->bitmap.width;
  const uint32_t height = slot->bitmap.rows;
  const long advance = (slot->advance.x + 32) >> 6;
  if (width > 255 || height > 255 || advance <= 0 || advance > 255) return {};
  std::vector<uint8_t> out = {static_cast<uint8_t>(static_cast<int8_t>(slot->bitmap_left)),
                              static_cast<uint8_t>(static_cast<int8_t>(slot->bitmap_top)),
                              static_cast<uint8_t>(advance), static_cast<uint8_t>(height),
                              static_cast<uint8_t>(width)};
  std::vector<uint8_t> bits((width * height + 7) / 8, 0);
  for (uint32_t row = 0; row < height; ++row) {
    const uint8_t* source = slot->bitmap.buffer + static_cast<long>(row) * slot->bitmap.pitch;
    for (uint32_t column = 0; column < width; ++column) {
      if (!((source[column >> 3] >> (7 - (column & 7))) & 1)) continue;
      const uint32_t bit = row * width + column;
      bits[bit >> 3] = static_cast<uint8_t>(bits[bit >> 3] | (1u << (bit & 7)));
    }
  }
  out.insert(out.end(), bits.begin(), bits.end());
  return out;
}

std::vector<uint8_t> fontChunk(const FontArgument& font, FT_Face face) {
  _tagVMF_FONT_HEADER header{};
  header.chunk.size = sizeof header;
  header.chunk.type = VMF::kFontChunk;
  header.chunk.fontId = font.id;
  const long ascent = face->size->metrics.ascender >> 6;
  const long descent = -(face->size->metrics.descender >> 6);
  header.height = static_cast<uint8_t>(ascent + descent);
  header.ascent = static_cast<uint8_t>(ascent);
  header.marked = font.marked;
  header.weight = font.weight;
  header.defaultCode = kDefaultCode;
  header.glyphKind = VMF::kOneBitGlyphs;
  std::vector<uint8_t> out;
  append(out, header);
  return out;
}

// One set for the codes first..last of one page.
std::vector<uint8_t> setChunk(uint8_t fontId, FT_Face face, uint32_t first, uint32_t last) {
  const uint32_t count = last - first + 1;
  std::vector<uint8_t> offsets;
  std::vector<uint8_t> data;
  for (uint32_t code = first; code <= last; ++code) {
    const std::vector<uint8_t> glyph = renderGlyph(face, code);
    uint16_t offset = VMF::kNoGlyph;
    if (!glyph.empty()) {
      if (data.size() >= VMF::kNoGlyph) {
        std::fprintf(stderr, "vmf_maker: glyph data of page %X too large\n", first >> 8);
        std::exit(1);
      }
      offset = static_cast<uint16_t>(data.size());
      data.insert(data.end(), glyph.begin(), glyph.end());
    }
    offsets.push_back(static_cast<uint8_t>(offset));
    offsets.push_back(static_cast<uint8_t>(offset >> 8));
  }
  _tagVMF_SET_HEADER head{};
  head.chunk.size = static_cast<uint32_t>(sizeof head + offsets.size() + data.size());
  head.chunk.type = VMF::kSetChunk;
  head.chunk.fontId = fontId;
  head.page = static_cast<uint8_t>(first >> 8);
  head.firstCode = first;
  head.count = static_cast<uint8_t>(count);
  std::vector<uint8_t> out;
  append(out, head);
  out.insert(out.end(), offsets.begin(), offsets.end());
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

bool parseFontArgument(const char* text, FontArgument& font) {
  unsigned id = 0, weight = 0, marked = 0;
  int used = 0;
  if (std::sscanf(text, "%u:%u:%u:%n", &id, &weight, &marked, &used) != 3 || used == 0)
    return false;
  if (id == 0 || id > 255 || weight > 65535 || marked > 1) return false;
  font = {static_cast<uint8_t>(id), static_cast<uint16_t>(weight), static_cast<uint8_t>(marked),
          text + used};
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: vmf_maker OUTPUT PIXELS ID:WEIGHT:MARKED:FONTFILE...\n");
    return 2;
  }
  const int pixels = std::atoi(argv[2]);
  FT_Library library;
  if (FT_Init_FreeType(&library)) return 1;
  std::vector<uint8_t> chunks;
  uint32_t chunkCount = 0;
  for (int i = 3; i < argc; ++i) {
    FontArgument font;
    FT_Face face;
    if (!parseFontArgument(argv[i], font)) {
      std::fprintf(stderr, "vmf_maker: bad font '%s'\n", argv[i]);
      return 2;
    }
    if (FT_New_Face(library, font.path.c_str(), 0, &face) || FT_Set_Pixel_Sizes(face, 0, pixels)) {
      std::fprintf(stderr, "vmf_maker: cannot open %s\n", font.path.c_str());
      return 1;
    }
    const std::vector<uint8_t> fontBytes = fontChunk(font, face);
    chunks.insert(chunks.end(), fontBytes.begin(), fontBytes.end());
    ++chunkCount;
    for (const Range& range : kRanges) {
      for (uint32_t first = range.first; first <= range.last; first = (first | 0xFF) + 1) {
        // One set a page, of at most 255 codes.
        const uint32_t last = std::min({range.last, first | 0xFF, first + 254});
        const std::vector<uint8_t> set = setChunk(font.id, face, first, last);
        chunks.insert(chunks.end(), set.begin(), set.end());
        ++chunkCount;
      }
    }
    FT_Done_Face(face);
  }
  FT_Done_FreeType(library);

  const _tagVMF_HEADER header =
      VMF::fileHeader(chunkCount, static_cast<uint32_t>(chunks.size()), kCredit);
  std::vector<uint8_t> file;
  append(file, header);
  file.insert(file.end(), chunks.begin(), chunks.end());
  FILE* out = std::fopen(argv[1], "wb");
  if (!out || std::fwrite(file.data(), 1, file.size(), out) != file.size() || std::fclose(out)) {
    std::fprintf(stderr, "vmf_maker: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
