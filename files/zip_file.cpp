#include "files/zip_file.h"

#include <algorithm>
#include <new>

#include "files/file_in_zip.h"
#include "files/zip_iterator.h"
#include "files/zip_records.h"

using namespace zip_records;

namespace {

// The end record may be followed by a comment of up to 65535 bytes; the search covers the last
// 65535 bytes of the file in windows that overlap by the length of the signature.
constexpr uint64_t kSearchLimit = 65517;
constexpr uint32_t kWindowSize = 1024;
constexpr uint32_t kWindowStep = kWindowSize - 4;
constexpr uint8_t kEndSignatureBytes[4] = {0x50, 0x4B, 0x05, 0x06};

bool HasEndSignature(const uint8_t* at) { return std::equal(at, at + 4, kEndSignatureBytes); }

char16_t FoldNameUnit(char16_t unit) {
  if (unit >= u'a' && unit <= u'z') return char16_t(unit - u'a' + u'A');
  if (unit == u'\\') return u'/';
  return unit;
}

}  // namespace

bool NamesEqual(const char16_t* a, const char16_t* b) {
  for (;; ++a, ++b) {
    if (FoldNameUnit(*a) != FoldNameUnit(*b)) return false;
    if (*a == 0) return true;
  }
}

namespace zip_records {

bool ReadAt(ri_file& stream, uint64_t position, void* buffer, uint32_t length, uint32_t& done) {
  done = 0;
  stream.seek(position);
  auto* bytes = static_cast<uint8_t*>(buffer);
  while (stream.last_error == fe_none && done < length) {
    uint32_t count = 0;
    stream.read(bytes + done, length - done, count);
    if (count == 0) break;
    done += count;
  }
  if (stream.last_error == fe_none) return true;
  stream.last_error = fe_none;
  return false;
}

bool ReadExactAt(ri_file& stream, uint64_t position, void* buffer, uint32_t length) {
  uint32_t done = 0;
  return ReadAt(stream, position, buffer, length, done) && done == length;
}

}  // namespace zip_records

zip_file::zip_file(ri_file& archive) : archive_(archive) { last_error = ReadDirectory(); }

zip_file::zip_file(const zip_file& other)
    : file_object(other),
      si_dir(other),
      archive_(other.archive_),
      base_offset_(other.base_offset_),
      entry_count_(other.entry_count_),
      directory_size_(other.directory_size_) {
  if (!other.directory_) return;
  directory_.reset(new (std::nothrow) uint8_t[directory_size_]);
  if (directory_)
    std::copy_n(other.directory_.get(), directory_size_, directory_.get());
  else
    last_error = fe_no_memory;
}

zip_file::~zip_file() = default;

int32_t zip_file::ReadDirectory() {
  uint64_t end_position = 0;
  if (int32_t error = FindEndRecord(end_position)) return error;
  uint8_t bytes[kEndSize];
  if (!ReadExactAt(archive_, end_position, bytes, kEndSize)) return fe_read;
  const EndRecord end = EndRecord::Parse(bytes);
  if (end.this_disk != 0 || end.directory_disk != 0 || end.disk_entries == 0 ||
      end.total_entries != end.disk_entries ||
      end_position < uint64_t(end.directory_size) + end.directory_offset)
    return fe_corrupted;
  base_offset_ = end_position - end.directory_size - end.directory_offset;
  entry_count_ = end.total_entries;
  directory_size_ = end.directory_size;
  std::unique_ptr<uint8_t[]> copy(new (std::nothrow) uint8_t[directory_size_]);
  if (!copy) return fe_no_memory;
  if (!ReadExactAt(archive_, end_position - directory_size_, copy.get(), directory_size_))
    return fe_read;
  directory_ = std::move(copy);
  if (EntriesFitDirectory()) return fe_none;
  directory_.reset();
  return fe_corrupted;
}

int32_t zip_file::FindEndRecord(uint64_t& position) {
  const uint64_t size = archive_.get_size();
  if (archive_.last_error != fe_none) {
    archive_.last_error = fe_none;
    return fe_read;
  }
  if (size <= 23) return fe_corrupted;
  const uint64_t lowest = size - 18 - std::min(size - 19, kSearchLimit);
  uint8_t window[kWindowSize];
  for (uint64_t window_end = size - 18;; window_end -= kWindowStep) {
    const uint64_t window_start = window_end - std::min<uint64_t>(kWindowSize, window_end - lowest);
    const uint32_t length = uint32_t(window_end - window_start);
    if (!ReadExactAt(archive_, window_start, window, length)) return fe_read;
    for (uint32_t at = length - 4;; --at) {
      if (HasEndSignature(window + at)) {
        position = window_start + at;
        return fe_none;
      }
      if (at == 0) break;
    }
    if (window_start == lowest) return fe_corrupted;
  }
}

// Every entry, with its name, extra field and comment, must lie inside the directory copy, so
// walking it by the lengths it states never leaves the copy.
bool zip_file::EntriesFitDirectory() const {
  uint64_t offset = 0;
  for (uint32_t entry = 0; entry < entry_count_; ++entry) {
    if (offset + kCentralSize > directory_size_) return false;
    offset += CentralEntry::Parse(directory_.get() + offset).TotalSize();
    if (offset > directory_size_) return false;
  }
  return true;
}

bool zip_file::OwnsEntry(const uint8_t* entry) const {
  const uint8_t* first = directory_.get();
  return first && entry >= first && entry < first + directory_size_;
}

std::unique_ptr<si_file> zip_file::open_file(const char16_t* name, bool share) {
  std::unique_ptr<i_dir::iterator> at = iterate_at(name);
  if (!at) return nullptr;
  return open_file_at(*at, share);
}

std::unique_ptr<si_file> zip_file::open_file_at(i_dir::iterator& at, bool) {
  auto* entry = dynamic_cast<zip_iterator*>(&at);
  if (at.last_error != fe_none || !entry || !OwnsEntry(entry->entry())) {
    last_error = fe_cannot_open;
    return nullptr;
  }
  std::unique_ptr<file_in_zip> member(new (std::nothrow) file_in_zip(*this, entry->entry()));
  last_error = member ? fe_none : fe_no_memory;
  return member;
}

std::unique_ptr<si_file> zip_file::open_file_by_id(const file_identifier&, bool) {
  last_error = fe_not_supported;
  return nullptr;
}

std::unique_ptr<i_dir> zip_file::open_dir(const char16_t* name) {
  if (name && name[0] == u'.' && name[1] == 0) return open_path(&name);
  last_error = fe_not_supported;
  return nullptr;
}

std::unique_ptr<i_dir> zip_file::open_dir_at(i_dir::iterator&) {
  last_error = fe_not_supported;
  return nullptr;
}

std::unique_ptr<i_dir> zip_file::open_dir_by_id(const file_identifier&) {
  last_error = fe_not_supported;
  return nullptr;
}

std::unique_ptr<i_dir> zip_file::open_path(const char16_t**) {
  std::unique_ptr<zip_file> copy(new (std::nothrow) zip_file(*this));
  if (!copy) last_error = fe_no_memory;
  return copy;
}

std::unique_ptr<i_dir::iterator> zip_file::iterate() {
  if (!directory_) {
    last_error = fe_corrupted;
    return nullptr;
  }
  std::unique_ptr<zip_iterator> at(new (std::nothrow) zip_iterator(directory_.get(), entry_count_));
  last_error = at ? fe_none : fe_no_memory;
  return at;
}

std::unique_ptr<i_dir::iterator> zip_file::iterate_at(const char16_t* name) {
  std::unique_ptr<i_dir::iterator> at = iterate();
  if (!at) return nullptr;
  while (!NamesEqual(at->get_name(), name)) {
    at->next();
    if (at->last_error != fe_none) {
      last_error = at->last_error;
      return nullptr;
    }
  }
  return at;
}

std::unique_ptr<i_dir::iterator> zip_file::iterate_at_id(const file_identifier&) {
  last_error = fe_not_supported;
  return nullptr;
}

std::unique_ptr<i_dir::iterator> zip_file::self_iterator() {
  last_error = fe_not_supported;
  return nullptr;
}

int32_t zip_file::compare_dir(i_dir& other) { return &other == this ? 0 : 2; }

int32_t zip_file::compare_ids(const file_identifier&, const file_identifier&) { return 0; }
