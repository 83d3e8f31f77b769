// Compression units decoded from hand-made LZNT1 chunks: stored and compressed chunks, the
// back-reference split that widens the offset after 16, 32 and 64 bytes, and damaged chunks.
#include "fsdrivers/ntfs/ntfs_lznt1_unit.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "files/file_error.h"

namespace VELMORA_TEST_FILE {

namespace {

using Bytes = std::vector<uint8_t>;
constexpr size_t kChunk = 4096;

// A compressed chunk body built from items: a literal byte, or a back-reference.
class ChunkBuilder {
 public:
  ChunkBuilder& Literals(const std::string& text) {
    for (char c : text) Item(false, {static_cast<uint8_t>(c)}, 1);
    return *this;
  }
  // The offset/length split of the token follows the bytes produced so far.
  ChunkBuilder& Reference(uint32_t offset, uint32_t length) {
    uint32_t b = 0;
    for (uint32_t p = produced_ - 1; produced_ > 0 && p > 15; p >>= 1) ++b;
    const auto token = static_cast<uint16_t>((offset - 1) << (12 - b) | (length - 3));
    Item(true, {static_cast<uint8_t>(token), static_cast<uint8_t>(token >> 8)}, length);
    return *this;
  }
  Bytes Chunk() const {
    const auto header = static_cast<uint16_t>(0xB000 | (body_.size() - 1));
    Bytes out{static_cast<uint8_t>(header), static_cast<uint8_t>(header >> 8)};
    out.insert(out.end(), body_.begin(), body_.end());
    return out;
  }

 private:
  void Item(bool reference, const Bytes& bytes, uint32_t produces) {
    if (items_ % 8 == 0) {
      flags_at_ = body_.size();
      body_.push_back(0);
    }
    if (reference) body_[flags_at_] |= static_cast<uint8_t>(1u << (items_ % 8));
    body_.insert(body_.end(), bytes.begin(), bytes.end());
    ++items_;
    produced_ += produces;
  }

  Bytes body_;
  size_t flags_at_ = 0;
  uint32_t items_ = 0;
  uint32_t produced_ = 0;
};

Bytes Unit(const Bytes& stored, size_t unit_bytes = 4 * kChunk) {
  Bytes unit(unit_bytes, 0xEE);
  ntfs::DecompressUnit(stored.data(), stored.size(), unit.data(), unit.size());
  return unit;
}

std::string Text(const Bytes& unit, size_t from, size_t length) {
  return std::string(unit.begin() + from, unit.begin() + from + length);
}

TEST(NtfsLznt1, StoredAndCompressedChunksFillTheUnitInTurn) {
  Bytes stored{0xFF, 0x3F};  // a stored chunk: low 12 bits 0xFFF outside 0xB000..0xBFFF
  for (size_t i = 0; i < kChunk; ++i) stored.push_back(static_cast<uint8_t>(i * 7));
  const Bytes compressed = ChunkBuilder().Literals("abc").Reference(3, 6).Chunk();
  stored.insert(stored.end(), compressed.begin(), compressed.end());
  stored.insert(stored.end(), {0x00, 0x00, 0x55, 0x55});  // the 0 header ends the unit
  const Bytes unit = Unit(stored);
  for (size_t i = 0; i < kChunk; ++i) ASSERT_EQ(unit[i], static_cast<uint8_t>(i * 7)) << i;
  EXPECT_EQ(Text(unit, kChunk, 10), std::string("abcabcabc") + '\0');
  // A short chunk leaves the rest of its 4096 bytes 0, and so is what no chunk reached.
  EXPECT_EQ(Bytes(unit.begin() + kChunk + 9, unit.end()), Bytes(3 * kChunk - 9, 0));
}

TEST(NtfsLznt1, BackReferencesWidenTheirOffsetAsTheChunkGrows) {
  const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+-";
  for (uint32_t produced : {16u, 17u, 32u, 33u, 64u, 65u, 128u}) {
    std::string literals;
    while (literals.size() < produced) literals += alphabet;
    literals.resize(produced);
    const Bytes chunk = ChunkBuilder().Literals(literals).Reference(produced, 5).Chunk();
    const Bytes unit = Unit(chunk);
    EXPECT_EQ(Text(unit, 0, produced), literals) << produced;
    EXPECT_EQ(Text(unit, produced, 5), literals.substr(0, 5)) << produced;
  }
  // By hand: after 17 bytes the token 0x8000 is offset 17, length 3 (below 17 it would be
  // offset 9).
  const Bytes seventeen{0x15, 0xB0, 0x00, 'A', 'B', 'C', 'D', 'E', 'F',  'G', 'H',  0x00,
                        'I',  'J',  'K',  'L', 'M', 'N', 'O', 'P', 0x02, 'Q', 0x00, 0x80};
  EXPECT_EQ(Text(Unit(seventeen), 0, 20), "ABCDEFGHIJKLMNOPQABC");
}

TEST(NtfsLznt1, DamagedChunksAreCorrupt) {
  struct Case {
    const char* what;
    Bytes stored;
  };
  Bytes first_reference = ChunkBuilder().Reference(1, 3).Chunk();
  Bytes beyond_data = ChunkBuilder().Literals("ab").Chunk();
  beyond_data[0] += 4;  // claims more bytes than are stored
  const Case cases[] = {
      {"a back-reference first", first_reference},
      {"a header neither compressed nor stored", {0x05, 0x00, 1, 2, 3, 4, 5, 6}},
      {"a chunk past the stored bytes", beyond_data},
      {"a stored chunk cut short", {0xFF, 0x3F, 1, 2, 3}},
  };
  for (const Case& c : cases) {
    try {
      Unit(c.stored);
      ADD_FAILURE() << c.what;
    } catch (file_error e) {
      EXPECT_EQ(e, fe_corrupted) << c.what;
    }
  }
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
