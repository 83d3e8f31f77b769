#pragma once
// An allocation bitmap kept in the value of one attribute of one file (bit n is bit n % 8 of byte
// n / 8; 1 = in use): the cluster allocator, the MFT record allocator and the index-block
// allocators. A hint makes each search continue where the previous one stopped; the free count
// is counted once and then kept up to date.

#include <cstdint>
#include <string_view>
#include <vector>

#include "fsdrivers/ntfs/ntfs_holders.h"

namespace ntfs {

// A run of bits taken by an allocation.
struct BitRun {
  uint64_t first = 0;
  uint32_t length = 0;
};
using BitRuns = std::vector<BitRun>;

class Bitmap {
 public:
  // Bitmaps are read and written in windows of at most this many bytes.
  static constexpr uint32_t kWindowBytes = 2048;

  // Over the attribute of a record held (not owned) by the caller; 13 when it has none.
  Bitmap(NTFSDriver& volume, BaseFileRecord* record, uint32_t type, std::u16string_view name);
  // Over the attribute of the record, opened and owned; 13 when it has none.
  Bitmap(NTFSDriver& volume, uint64_t record_number, uint32_t type, std::u16string_view name);
  virtual ~Bitmap() = default;
  Bitmap(const Bitmap&) = delete;
  Bitmap& operator=(const Bitmap&) = delete;

  virtual void Free(uint64_t first, uint64_t count);
  // Bits that a search must never take.
  virtual bool IsReserved(uint64_t bit);

  // Up to count clear bits, set, in ascending runs; allocated is how many were taken. With grow
  // the value is lengthened by 8 zero bytes at a time until count bits are taken.
  BitRuns Allocate(uint64_t count, uint64_t& allocated, bool grow);
  void Free(const BitRuns& runs);
  uint64_t CountFree();

  // The search hint as a bit number.
  uint64_t HintBit() const { return hint_; }

 protected:
  RecordHolder record_;
  AttributeHolder attribute_;

 private:
  // Scans bits [from, end) for clear bits until count are taken; the hint ends after the last
  // bit examined.
  void Scan(uint64_t from, uint64_t end, uint64_t count, BitRuns& runs, uint64_t& taken);
  void SetHint(uint64_t bit);
  void Take(uint64_t bit, BitRuns& runs);
  uint64_t BitCount();

  // The search hint as one bit number: its window is the byte offset rounded down to
  // kWindowBytes, the byte and bit index within it follow.
  uint64_t hint_ = 0;
  uint64_t free_count_ = 0;
};

}  // namespace ntfs
