#include "fsdrivers/ntfs/ntfs_bitmap.h"

#include <algorithm>
#include <bit>

#include "files/file_error.h"
#include "fsdrivers/ntfs/ntfs_attr.h"
#include "fsdrivers/ntfs/ntfs_base_file_record.h"
#include "fsdrivers/ntfs/ntfs_driver.h"
#include "fsdrivers/ntfs/ntfs_mft.h"

namespace ntfs {

namespace {

// The bytes a bitmap grows by when a full one must give more bits.
constexpr uint32_t kGrowBytes = 8;

}  // namespace

Bitmap::Bitmap(NTFSDriver& volume, BaseFileRecord* record, uint32_t type, std::u16string_view name)
    : record_(volume, record, false) {
  attribute_.Assign(record->OpenAttribute(type, 0, name), record);
  if (!attribute_) throw fe_corrupted;
}

Bitmap::Bitmap(NTFSDriver& volume, uint64_t record_number, uint32_t type, std::u16string_view name)
    : record_(volume, volume.file_records->Open(record_number), true) {
  attribute_.Assign(record_->OpenAttribute(type, 0, name), record_.get());
  if (!attribute_) throw fe_corrupted;
}

bool Bitmap::IsReserved(uint64_t) { return false; }

uint64_t Bitmap::BitCount() { return attribute_->GetSize() * 8; }

void Bitmap::SetHint(uint64_t bit) { hint_ = bit; }

void Bitmap::Take(uint64_t bit, BitRuns& runs) {
  if (!runs.empty() && runs.back().first + runs.back().length == bit) {
    ++runs.back().length;
  } else {
    runs.push_back({bit, 1});
  }
}

void Bitmap::Scan(uint64_t from, uint64_t end, uint64_t count, BitRuns& runs, uint64_t& taken) {
  uint8_t window[kWindowBytes];
  uint64_t bit = from;
  while (bit < end && taken < count) {
    const uint64_t window_start = bit / 8 / kWindowBytes * kWindowBytes;
    const auto window_bytes =
        static_cast<uint32_t>(std::min<uint64_t>(kWindowBytes, (end + 7) / 8 - window_start));
    if (attribute_->Read(window_start, window_bytes, window) != window_bytes) throw fe_read;
    const uint64_t window_end = std::min(end, (window_start + window_bytes) * 8);
    uint64_t set_here = 0;
    for (; bit < window_end && taken < count; ++bit) {
      uint8_t& byte = window[bit / 8 - window_start];
      if (byte == 0xFF && bit % 8 == 0 && bit + 8 <= window_end) {
        bit += 7;
        continue;
      }
      const auto mask = static_cast<uint8_t>(1u << (bit % 8));
      if ((byte & mask) != 0 || IsReserved(bit)) continue;
      byte |= mask;
      Take(bit, runs);
      ++taken;
      ++set_here;
    }
    if (set_here != 0) {
      if (attribute_->Write(window_start, window_bytes, window) != window_bytes) throw fe_write;
      if (free_count_ != 0) free_count_ -= std::min(free_count_, set_here);
    }
  }
  SetHint(bit);
}

BitRuns Bitmap::Allocate(uint64_t count, uint64_t& allocated, bool grow) {
  BitRuns runs;
  uint64_t taken = 0;
  uint64_t bits = BitCount();
  if (hint_ >= bits) SetHint(0);
  Scan(hint_, bits, count, runs, taken);
  while (taken < count && grow) {
    const uint64_t size = attribute_->GetSize();
    if (attribute_->Write(size, kGrowBytes, nullptr) != kGrowBytes) throw fe_disk_full;
    if (free_count_ != 0) free_count_ += kGrowBytes * 8;
    bits = BitCount();
    Scan(size * 8, bits, count, runs, taken);
  }
  allocated = taken;
  return runs;
}

void Bitmap::Free(uint64_t first, uint64_t count) {
  if (count == 0) return;
  if (first < hint_) SetHint(first);
  const uint64_t end = first + count;
  uint8_t window[kWindowBytes];
  uint64_t cleared = 0;
  for (uint64_t bit = first; bit < end;) {
    const uint64_t start = bit / 8;
    const auto bytes =
        static_cast<uint32_t>(std::min<uint64_t>(kWindowBytes, (end + 7) / 8 - start));
    if (attribute_->Read(start, bytes, window) != bytes) throw fe_read;
    const uint64_t window_end = std::min(end, (start + bytes) * 8);
    for (; bit < window_end; ++bit) {
      uint8_t& byte = window[bit / 8 - start];
      const auto mask = static_cast<uint8_t>(1u << (bit % 8));
      if (byte & mask) ++cleared;
      byte = static_cast<uint8_t>(byte & ~mask);
    }
    if (attribute_->Write(start, bytes, window) != bytes) throw fe_write;
  }
  // Bits are cleared without being tested; the count grows by those that were set.
  if (free_count_ != 0) free_count_ += cleared;
}

void Bitmap::Free(const BitRuns& runs) {
  for (const BitRun& run : runs) Free(run.first, run.length);
}

uint64_t Bitmap::CountFree() {
  if (free_count_ != 0) return free_count_;
  const uint64_t bits = BitCount();
  if (hint_ >= bits) SetHint(0);
  const bool move_hint = hint_ == 0;
  uint8_t window[kWindowBytes];
  uint64_t first_clear = bits;
  // Bits below the hint are in use by the hint's promise.
  const auto below_hint = static_cast<uint8_t>((1u << (hint_ % 8)) - 1);
  for (uint64_t start = hint_ / 8; start * 8 < bits; start += kWindowBytes) {
    const auto window_bytes =
        static_cast<uint32_t>(std::min<uint64_t>(kWindowBytes, bits / 8 - start));
    if (attribute_->Read(start, window_bytes, window) != window_bytes) throw fe_read;
    for (uint32_t i = 0; i < window_bytes; ++i) {
      uint8_t byte = window[i];
      if (start + i == hint_ / 8) byte |= below_hint;
      const auto clear = static_cast<uint8_t>(~byte);
      if (clear != 0 && first_clear == bits) {
        first_clear = (start + i) * 8 + static_cast<uint64_t>(std::countr_zero(clear));
      }
      free_count_ += static_cast<uint64_t>(std::popcount(clear));
    }
  }
  if (move_hint && first_clear != bits) SetHint(first_clear);
  return free_count_;
}

}  // namespace ntfs
