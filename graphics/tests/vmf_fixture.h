#pragma once
// Builds small font files for the tests, field by field.

#include <cstdint>
#include <cstring>
#include <vector>

#include "graphics/vmf_format.h"

namespace grtest {

struct FixtureGlyph {
  uint32_t code;
  int8_t left;
  int8_t top;
  uint8_t advance;
  uint8_t height;
  uint8_t width;
  std::vector<uint8_t> bits;
};

class VmfBuilder {
 public:
  VmfBuilder& font(uint8_t id, uint16_t weight, uint8_t marked, uint8_t height = 10,
                   uint8_t ascent = 8, uint32_t defaultCode = '?') {
    _tagVMF_FONT_HEADER header{};
    header.chunk.size = sizeof header;
    header.chunk.type = VMF::kFontChunk;
    header.chunk.fontId = id;
    header.height = height;
    header.ascent = ascent;
    header.marked = marked;
    header.weight = weight;
    header.defaultCode = defaultCode;
    header.glyphKind = VMF::kOneBitGlyphs;
    add(reinterpret_cast<const uint8_t*>(&header), sizeof header);
    return *this;
  }
  // A set of `count` codes from `first`; codes without a glyph in the list get 0xFFFF.
  VmfBuilder& set(uint8_t fontId, uint32_t first, uint8_t count,
                  const std::vector<FixtureGlyph>& glyphs) {
    std::vector<uint8_t> offsets(2 * size_t{count}, 0xFF);
    std::vector<uint8_t> data;
    for (const FixtureGlyph& glyph : glyphs) {
      const size_t slot = glyph.code - first;
      offsets[2 * slot] = static_cast<uint8_t>(data.size());
      offsets[2 * slot + 1] = static_cast<uint8_t>(data.size() >> 8);
      data.insert(data.end(), {static_cast<uint8_t>(glyph.left), static_cast<uint8_t>(glyph.top),
                               glyph.advance, glyph.height, glyph.width});
      data.insert(data.end(), glyph.bits.begin(), glyph.bits.end());
    }
    _tagVMF_SET_HEADER head{};
    head.chunk.size = static_cast<uint32_t>(sizeof head + offsets.size() + data.size());
    head.chunk.type = VMF::kSetChunk;
    head.chunk.fontId = fontId;
    head.page = static_cast<uint8_t>(first >> 8);
    head.firstCode = first;
    head.count = count;
    std::vector<uint8_t> chunk(reinterpret_cast<const uint8_t*>(&head),
                               reinterpret_cast<const uint8_t*>(&head) + sizeof head);
    chunk.insert(chunk.end(), offsets.begin(), offsets.end());
    chunk.insert(chunk.end(), data.begin(), data.end());
    add(chunk.data(), chunk.size());
    return *this;
  }
  // A chunk of a type the loader skips.
  VmfBuilder& other(uint8_t type, uint32_t size) {
    std::vector<uint8_t> chunk(size, 0);
    Processor::StoreLe<uint32_t>(chunk.data(), size);
    chunk[4] = type;
    add(chunk.data(), chunk.size());
    return *this;
  }

  std::vector<uint8_t> bytes() const {
    const _tagVMF_HEADER header =
        VMF::fileHeader(count_, static_cast<uint32_t>(chunks_.size()), nullptr);
    std::vector<uint8_t> out(reinterpret_cast<const uint8_t*>(&header),
                             reinterpret_cast<const uint8_t*>(&header) + sizeof header);
    out.insert(out.end(), chunks_.begin(), chunks_.end());
    return out;
  }

 private:
  void add(const uint8_t* bytes, size_t length) {
    chunks_.insert(chunks_.end(), bytes, bytes + length);
    ++count_;
  }

  std::vector<uint8_t> chunks_;
  uint32_t count_ = 0;
};

// A regular font with id 1 (glyphs 'A', 'B' with advance 0, '?' the default) and nothing else.
inline std::vector<uint8_t> SmallRegularFont() {
  return VmfBuilder()
      .font(1, 400, 0)
      .set(1, 0x3F, 4,
           {{'?', 0, 7, 6, 7, 5, std::vector<uint8_t>(5, 0x5A)},
            {'A', 1, 8, 7, 8, 5, std::vector<uint8_t>(5, 0xA5)},
            {'B', 0, 8, 0, 8, 5, std::vector<uint8_t>(5, 0xFF)}})
      .set(1, 0x100, 2, {{0x101, 0, 3, 4, 3, 3, {0x1F, 0x01}}})
      .bytes();
}

}  // namespace grtest
