#include "files/file_in_zip.h"

#include <algorithm>
#include <new>

#include "files/zip_file.h"
#include "files/zip_records.h"

using namespace zip_records;

namespace {

constexpr uint32_t kInputBufferSize = 32768;
constexpr int kRawDeflateWindowBits = -15;
// Deflate gives at most 1032 bytes for each byte of its stream (a 258-byte match in two bits).
constexpr uint64_t kMaxDeflateRatio = 1032;

// Whether the member's data can give the size it claims: a claim it cannot give is damage, and
// taking it would let a few bytes of archive ask a reader for any amount of memory.
bool SizeFitsData(const CentralEntry& entry) {
  if (entry.method == kStored) return entry.unpacked_size == entry.packed_size;
  return entry.unpacked_size <= uint64_t(entry.packed_size) * kMaxDeflateRatio;
}

}  // namespace

file_in_zip::file_in_zip(zip_file& zip, const uint8_t* entry) : zip_(zip), entry_(entry) {
  last_error = Open();
}

file_in_zip::~file_in_zip() {
  if (inflating_) inflateEnd(&inflater_);
}

int32_t file_in_zip::Open() {
  const CentralEntry entry = CentralEntry::Parse(entry_);
  header_position_ = zip_.archive_offset() + entry.local_offset;
  size_ = entry.unpacked_size;
  if (entry.method != kStored && entry.method != kDeflated) return fe_not_supported;
  if (!SizeFitsData(entry)) return fe_corrupted;
  uint8_t bytes[kLocalSize];
  if (!ReadExactAt(zip_.archive(), header_position_, bytes, kLocalSize)) return fe_read;
  const LocalHeader local = LocalHeader::Parse(bytes);
  const bool sizes_follow = (local.flags & kSizesInDescriptor) != 0;
  if (local.signature != kLocalSignature || local.method != entry.method ||
      (!sizes_follow && (local.crc != entry.crc || local.packed_size != entry.packed_size ||
                         local.unpacked_size != entry.unpacked_size)))
    return fe_corrupted;
  read_position_ = header_position_ + kLocalSize + local.name_length + local.extra_length;
  if (entry.method == kDeflated)
    if (int32_t error = StartInflating()) return error;
  crc_ = 0;
  packed_left_ = entry.packed_size;
  unpacked_left_ = entry.unpacked_size;
  return fe_none;
}

int32_t file_in_zip::StartInflating() {
  input_buffer_.reset(new (std::nothrow) uint8_t[kInputBufferSize]);
  if (!input_buffer_) return fe_no_memory;
  if (inflateInit2(&inflater_, kRawDeflateWindowBits) != Z_OK) return fe_no_memory;
  inflating_ = true;
  return fe_none;
}

void file_in_zip::read(void* buffer, uint32_t length, uint32_t& done) {
  done = 0;
  if (length == 0 || last_error != fe_none) return;
  if (unpacked_left_ == 0) {
    if (crc_ != CentralEntry::Parse(entry_).crc) last_error = fe_corrupted;
    return;
  }
  const uint32_t wanted = std::min(length, unpacked_left_);
  auto* bytes = static_cast<uint8_t*>(buffer);
  done = inflating_ ? ReadDeflated(bytes, wanted) : ReadStored(bytes, wanted);
  unpacked_left_ -= done;
  if (done > 0)
    crc_ = uint32_t(crc32(crc_, bytes, done));
  else if (last_error == fe_none)
    last_error = fe_corrupted;  // the member ends before its stated size, or is damaged
}

uint32_t file_in_zip::ReadStored(uint8_t* buffer, uint32_t length) {
  uint32_t count = 0;
  if (!ReadAt(zip_.archive(), read_position_, buffer, std::min(length, packed_left_), count)) {
    last_error = fe_read;
    return 0;
  }
  read_position_ += count;
  packed_left_ -= count;
  return count;
}

uint32_t file_in_zip::ReadDeflated(uint8_t* buffer, uint32_t length) {
  inflater_.next_out = buffer;
  inflater_.avail_out = length;
  for (;;) {
    if (inflater_.avail_in == 0 && packed_left_ != 0 && !RefillInput()) last_error = fe_read;
    const int result = inflate(&inflater_, Z_SYNC_FLUSH);
    if (result != Z_OK || inflater_.avail_out == 0 || last_error != fe_none) break;
  }
  return length - inflater_.avail_out;
}

bool file_in_zip::RefillInput() {
  uint32_t count = 0;
  if (!ReadAt(zip_.archive(), read_position_, input_buffer_.get(),
              std::min(packed_left_, kInputBufferSize), count))
    return false;
  read_position_ += count;
  packed_left_ -= count;
  inflater_.next_in = input_buffer_.get();
  inflater_.avail_in = count;
  return true;
}

uint64_t file_in_zip::rewind() {
  if (last_error == fe_none) last_error = fe_not_supported;
  return 0;
}
