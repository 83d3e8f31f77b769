#pragma once
// The fonts of a "velmcode.vmf" file in memory. One container serves every VMF font object of
// the process; glyphs point into it as long as it lives. The loader trusts nothing in the file:
// any size, count or offset that leads outside its data leaves the container empty.

#include <array>
#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <vector>

#include "graphics/vmf_format.h"

class si_file;

struct VMF_Glyph {
  int32_t left = 0;
  int32_t top = 0;
  int32_t advance = 0;
  int32_t width = 0;
  int32_t height = 0;
  const uint8_t* bits = nullptr;
};

// One page of a font: codes first code .. first code + count - 1.
struct VMF_Set {
  uint32_t page = 0;
  uint32_t firstCode = 0;
  uint32_t count = 0;
  std::vector<std::unique_ptr<VMF_Glyph>> glyphs;
  // The glyph data, with three spare bytes so that bits may be read as 32-bit words.
  std::vector<uint8_t> data;
};

struct VMF_Font {
  _tagVMF_FONT_HEADER header{};
  std::array<std::unique_ptr<VMF_Set>, 256> sets;
  std::vector<std::unique_ptr<VMF_Set>> replacedSets;
  const VMF_Glyph* defaultGlyph = nullptr;

  uint8_t id() const { return header.chunk.fontId; }
  // The code's glyph, else the default glyph (also for a glyph that does not advance), else none.
  const VMF_Glyph* lookup(uint32_t code) const;
  const VMF_Glyph* ownGlyph(uint32_t code) const;
};

// Walks the chunks of a font file and hands each to processChunk.
class VMF_ChunkProcessor {
 public:
  virtual ~VMF_ChunkProcessor() = default;

 protected:
  // chunks: the bytes after the header. False on the first chunk that breaks the file's rules.
  bool processChunks(const uint8_t* chunks, size_t length, uint32_t count, uint32_t total);
  // chunk: the whole chunk, its head included.
  virtual bool processChunk(uint8_t type, uint8_t fontId, const uint8_t* chunk, size_t size) = 0;
};

class VMF_Container : public VMF_ChunkProcessor {
 public:
  // Reads a whole file; false (and empty) when it is missing or breaks the format.
  bool load(si_file* file);
  // The same over a file's bytes.
  bool load(const uint8_t* bytes, size_t length);
  void clear();

  // Newest first.
  const std::list<std::unique_ptr<VMF_Font>>& fonts() const { return fonts_; }
  const VMF_Font* find(uint8_t id) const;
  const _tagVMF_HEADER& header() const { return header_; }

 protected:
  bool processChunk(uint8_t type, uint8_t fontId, const uint8_t* chunk, size_t size) override;

 private:
  bool addFont(const uint8_t* chunk, size_t size);
  bool addSet(uint8_t fontId, const uint8_t* chunk, size_t size);
  VMF_Font* findFont(uint8_t id);

  _tagVMF_HEADER header_{};
  std::list<std::unique_ptr<VMF_Font>> fonts_;
};
