#include "imaging/fwriter/multi_file_archive_reader.h"

#include <algorithm>
#include <new>

#include "core/byte_order.h"
#include "files/control_request.h"
#include "imaging/fwriter/volume_format.h"

namespace backupmedia {

namespace {

// A read of the volume table is cut into pieces of this size.
constexpr uint32_t kTablePiece = 1 << 16;
// The first pass of a read serves at most this many volumes (one bit each in a 32-bit mask).
constexpr uint32_t kVolumesPerPass = 32;

bool IsNegative(uint64_t value) { return int64_t(value) < 0; }

}  // namespace

MultiFileArchiveReader::MultiFileArchiveReader(std::unique_ptr<i_dir> directory,
                                               const char16_t* name,
                                               std::unique_ptr<MultiFileArchiveCallBack> callback)
    : generator_(name), directory_(std::move(directory)), callback_(std::move(callback)) {
  try {
    Open();
  } catch (const std::bad_alloc&) {
    last_error = fe_no_memory;
  }
}

MultiFileArchiveReader::~MultiFileArchiveReader() = default;

void MultiFileArchiveReader::MoveError(file_object& from) {
  if (from.last_error == fe_none) return;
  if (last_error == fe_none) last_error = from.last_error;
  from.last_error = fe_none;
}

// ---- Opening ----

void MultiFileArchiveReader::Open() {
  if (!directory_ || !generator_.GetName(0)) {
    last_error = fe_no_memory;
    return;
  }
  bool openedByName = false;
  uint32_t number = 0;
  VolumeFile first = OpenFirstVolume(openedByName, number);
  if (!first) return;
  volumeFiles_[number - 1] = std::move(first);
  volumesOpen_ = true;
  if (setMagic_ == kBaseLastSetMagic)
    FindTableInBaseLastSet(number);
  else
    FindTableInNumberedSet(number, openedByName);
  if (last_error == fe_none) ReadTable();
}

// The file the caller named, or else volume 1 of a set named by it; its header gives the set.
MultiFileArchiveReader::VolumeFile MultiFileArchiveReader::OpenFirstVolume(bool& openedByName,
                                                                           uint32_t& number) {
  VolumeFile file = OpenFile(generator_.GetName(0));
  openedByName = file != nullptr;
  if (!file) {
    if (last_error != fe_not_found) return nullptr;
    last_error = fe_none;
    file = OpenFile(generator_.GetName(1));
    if (!file) {
      if (last_error == fe_not_found) last_error = fe_no_volume_table;
      return nullptr;
    }
  }
  number = ReadHeader(*file, setMagic_, setId_);
  if (number == 0) return nullptr;
  if (!openedByName && (setMagic_ != kNumberedSetMagic || number != 1)) {
    last_error = fe_no_volume_table;
    return nullptr;
  }
  return file;
}

// In this layout the last volume, named without a number, holds the table.
void MultiFileArchiveReader::FindTableInBaseLastSet(uint32_t number) {
  if (LocateTable(number - 1, lastDataSize_)) return;
  const int32_t found = last_error;
  last_error = fe_none;
  if (!generator_.StripNumber(number)) {
    last_error = found;
    return;
  }
  VolumeFile last = OpenFile(generator_.GetName(0));
  if (!last) {
    if (last_error == fe_not_found) last_error = fe_no_volume_table;
    return;
  }
  uint32_t magic = 0, id = 0;
  const uint32_t lastNumber = ReadHeader(*last, magic, id);
  if (lastNumber == 0) return;
  if (magic != setMagic_ || id != setId_ || lastNumber <= number) {
    last_error = fe_corrupted;
    return;
  }
  volumeFiles_[lastNumber - 1] = std::move(last);
  LocateTable(lastNumber - 1, lastDataSize_);
}

// The valid table is the one in the highest-numbered volume that has a trailer.
void MultiFileArchiveReader::FindTableInNumberedSet(uint32_t number, bool openedByName) {
  if (number > 1 && !generator_.StripNumber(number)) {
    last_error = fe_corrupted;  // the other volumes cannot be named
    return;
  }
  bool found = false;
  for (uint32_t index = number - 1; index + 1 < UINT32_MAX; ++index) {
    uint64_t size = 0;
    if (LocateTable(index, size)) {
      found = true;
      lastDataSize_ = size;
    }
    last_error = fe_none;  // a volume without a table ends no scan
    EnsureVolumeOpen(index + 1);
    if (last_error == fe_none) continue;
    last_error = fe_none;
    // A given name ending in 1 may be volume 1 of the set named without that digit.
    if (index == 0 && openedByName && generator_.StripNumber(1)) {
      EnsureVolumeOpen(1);
      if (last_error == fe_none) continue;
      last_error = fe_none;
    }
    break;
  }
  if (!found && !ScanBackwardsForTable(number)) {
    last_error = fe_no_volume_table;
    return;
  }
  volumeFiles_.erase(volumeFiles_.lower_bound(volumeCount_), volumeFiles_.end());
}

// An append that was cut short leaves volumes after the last one with a table. They follow it
// without a gap, so the scan ends at the first volume that is not there: the volume number comes
// from the file, and a made-up one near 2^32 would otherwise mean billions of futile opens.
bool MultiFileArchiveReader::ScanBackwardsForTable(uint32_t number) {
  for (uint32_t index = number - 1; index-- > 0;) {
    EnsureVolumeOpen(index);
    if (last_error != fe_none) return false;
    if (LocateTable(index, lastDataSize_)) return true;
    last_error = fe_none;
  }
  return false;
}

bool MultiFileArchiveReader::LocateTable(uint32_t index, uint64_t& dataSize) {
  EnsureVolumeOpen(index);
  if (last_error != fe_none) return false;
  ri_file& file = *volumeFiles_.at(index);
  const uint64_t trailerAt = file.seek_from_end(-int64_t(kVolumeTrailerSize));
  MoveError(file);
  if (last_error != fe_none) return false;
  const uint64_t tableAndHeader = kVolumeTableEntrySize * (uint64_t(index) + 1) + kVolumeHeaderSize;
  if (trailerAt < tableAndHeader || IsNegative(trailerAt)) {
    last_error = fe_corrupted;
    return false;
  }
  uint8_t trailer[kVolumeTrailerSize];
  uint32_t done = 0;
  file.read(trailer, kVolumeTrailerSize, done);
  MoveError(file);
  if (last_error != fe_none) return false;
  if (done < kVolumeTrailerSize) {
    last_error = fe_end_of_data;
    return false;
  }
  if (Processor::LoadLe<uint32_t>(trailer) != kVolumeTableTrailer) {
    last_error = fe_corrupted;
    return false;
  }
  volumeCount_ = index + 1;
  dataSize = trailerAt - tableAndHeader;
  return true;
}

void MultiFileArchiveReader::ReadTable() {
  if (auto entry = directory_->iterate_at(generator_.GetName(0));
      entry && entry->last_error == fe_none)
    fileTime_ = entry->get_write_time();
  directory_->last_error = fe_none;

  const uint32_t lastIndex = volumeCount_ - 1;
  ri_file& file = *volumeFiles_.at(lastIndex);
  file.seek(kVolumeHeaderSize + lastDataSize_);
  MoveError(file);
  if (last_error != fe_none) return;
  volumeStarts_.assign(size_t(volumeCount_) + 1, 0);
  std::vector<uint8_t> piece(
      std::min<uint64_t>(kTablePiece, kVolumeTableEntrySize * uint64_t(volumeCount_)));
  for (uint32_t entry = 0; entry < volumeCount_;) {
    const uint32_t count =
        std::min<uint32_t>(volumeCount_ - entry, kTablePiece / kVolumeTableEntrySize);
    const uint32_t bytes = count * kVolumeTableEntrySize;
    uint32_t done = 0;
    file.read(piece.data(), bytes, done);
    MoveError(file);
    if (last_error != fe_none) return;
    if (done < bytes) {
      last_error = fe_end_of_data;
      return;
    }
    for (uint32_t i = 0; i < count; ++i) {
      const uint8_t* size = &piece[size_t(i) * kVolumeTableEntrySize];
      volumeStarts_[size_t(entry) + i + 1] = Processor::LoadLe<uint64_t>(size);
    }
    entry += count;
  }
  if (volumeStarts_[volumeCount_] > lastDataSize_) {
    last_error = fe_corrupted;
    return;
  }
  for (uint32_t index = 1; index <= volumeCount_; ++index) {
    // Sizes that add up past 2^64 (or past the signed positions callers use) are no table.
    if (volumeStarts_[index] > uint64_t(INT64_MAX) - volumeStarts_[index - 1]) {
      last_error = fe_corrupted;
      return;
    }
    volumeStarts_[index] += volumeStarts_[index - 1];
  }
}

// ---- Volume files ----

MultiFileArchiveReader::VolumeFile MultiFileArchiveReader::OpenFile(const char16_t* name) {
  if (!name) {
    last_error = fe_no_memory;
    return nullptr;
  }
  std::unique_ptr<si_file> file = directory_->open_file(name, false);
  if (!file) {
    MoveError(*directory_);
    if (last_error == fe_none) last_error = fe_cannot_open;
    return nullptr;
  }
  VolumeFile random = file_cast<ri_file>(std::move(file));
  if (!random) last_error = fe_not_supported;
  return random;
}

uint32_t MultiFileArchiveReader::ReadHeader(ri_file& file, uint32_t& magic, uint32_t& setId) {
  VolumeHeader header;
  if (const int32_t error = ReadVolumeHeader(file, header); error != fe_none) {
    last_error = error;
    return 0;
  }
  magic = header.magic;
  setId = header.setId;
  return header.volumeNumber;
}

MultiFileArchiveReader::VolumeFile MultiFileArchiveReader::OpenMember(const char16_t* name,
                                                                      uint32_t number) {
  VolumeFile file = OpenFile(name);
  if (!file) return nullptr;
  uint32_t magic = 0, id = 0;
  const uint32_t found = ReadHeader(*file, magic, id);
  if (found == 0) return nullptr;
  if (magic != setMagic_ || id != setId_ || found != number) {
    last_error = fe_corrupted;
    return nullptr;
  }
  return file;
}

void MultiFileArchiveReader::EnsureVolumeOpen(uint32_t index) {
  if (last_error != fe_none || IsOpen(index)) return;
  const uint32_t number = index + 1;
  const bool namedByBase = setMagic_ == kBaseLastSetMagic && number == volumeCount_;
  VolumeFile file = OpenMember(generator_.GetName(namedByBase ? 0 : number), number);
  // A set written as one volume carries the base name.
  if (!file && setMagic_ == kNumberedSetMagic && number == 1) {
    last_error = fe_none;
    file = OpenMember(generator_.GetName(0), number);
  }
  if (!file) return;
  volumeFiles_[index] = std::move(file);
  volumesOpen_ = true;
}

void MultiFileArchiveReader::ReleaseVolumes() {
  volumeFiles_.clear();
  lastReadEnd_ = 0;
  volumesOpen_ = false;
}

// ---- Reading ----

uint32_t MultiFileArchiveReader::FindVolume(uint64_t position) const {
  const auto first = volumeStarts_.begin() + 1;
  return uint32_t(std::upper_bound(first, first + volumeCount_, position) - first);
}

uint32_t MultiFileArchiveReader::PartLength(uint32_t index, uint64_t at, uint64_t end) const {
  return uint32_t(std::min(end, volumeStarts_[size_t(index) + 1]) - at);
}

uint32_t MultiFileArchiveReader::ReadFromVolume(uint8_t* buffer, uint32_t index, uint64_t position,
                                                uint32_t length) {
  ri_file& file = *volumeFiles_.at(index);
  // lastReadEnd at a volume's first byte may belong to the previous volume's file.
  if (position != lastReadEnd_ || position == volumeStarts_[index]) {
    file.seek(kVolumeHeaderSize + (position - volumeStarts_[index]));
    MoveError(file);
    if (last_error != fe_none) return 0;
  }
  uint32_t done = 0;
  file.read(buffer, length, done);
  lastReadEnd_ = position + done;
  MoveError(file);
  if (last_error == fe_none && done < length) last_error = fe_corrupted;
  return done;
}

void MultiFileArchiveReader::read(void* buffer, uint32_t length, uint32_t& done) {
  done = 0;
  if (last_error != fe_none || length == 0 || IsNegative(position_)) return;
  const uint64_t total = TotalSize();
  if (position_ >= total) return;
  length = uint32_t(std::min<uint64_t>(length, total - position_));
  auto* bytes = static_cast<uint8_t*>(buffer);
  const uint64_t end = position_ + length;
  uint32_t index = FindVolume(position_);
  if (IsOpen(index) && end <= volumeStarts_[size_t(index) + 1]) {
    done = ReadFromVolume(bytes, index, position_, length);
    position_ += done;
    return;
  }
  uint32_t mask = 0;
  if (ReadOpenParts(bytes, end, done, index, mask))
    ReadRemainingParts(bytes, end, done, index, mask);
}

// Serves the parts that lie in open volumes. Parts from the first volume on count as delivered
// while every volume before them was open (first moves past them); a later part is read into
// its place and marked in mask, bit k for volume first + k. False on an error.
bool MultiFileArchiveReader::ReadOpenParts(uint8_t* buffer, uint64_t end, uint32_t& done,
                                           uint32_t& first, uint32_t& mask) {
  const uint64_t start = position_;
  bool inOrder = true;
  uint64_t at = position_;
  for (uint32_t index = first, walked = 0; at < end && walked < kVolumesPerPass;
       ++index, ++walked) {
    const uint32_t part = PartLength(index, at, end);
    if (part > 0 && IsOpen(index)) {
      const uint32_t got = ReadFromVolume(buffer + (at - start), index, at, part);
      if (inOrder) {
        done += got;
        position_ += got;
      }
      if (last_error != fe_none) return false;
      if (!inOrder) mask |= 1u << (index - first);
    } else if (part > 0) {
      inOrder = false;
    }
    if (inOrder) first = index + 1;
    at += part;
  }
  return true;
}

// Delivers the rest in order, opening (and, through the callback, asking for) each volume whose
// part the first pass did not read.
void MultiFileArchiveReader::ReadRemainingParts(uint8_t* buffer, uint64_t end, uint32_t& done,
                                                uint32_t first, uint32_t mask) {
  for (uint32_t index = first; position_ < end; ++index, mask >>= 1) {
    const uint32_t part = PartLength(index, position_, end);
    if (part == 0) continue;
    if (mask & 1) {
      done += part;
      position_ += part;
      continue;
    }
    if (!ObtainVolume(index)) return;
    const uint32_t got = ReadFromVolume(buffer + done, index, position_, part);
    done += got;
    position_ += got;
    if (last_error != fe_none) return;
  }
}

bool MultiFileArchiveReader::ObtainVolume(uint32_t index) {
  for (;;) {
    EnsureVolumeOpen(index);
    if (last_error == fe_none) return true;
    ReleaseVolumes();  // lets the user change a removable medium
    if (callback_) last_error = callback_->Ask(index + 1, last_error);
    if (last_error != fe_none) return false;
  }
}

LocalExtent MultiFileArchiveReader::FindLocalExtent(uint64_t position, uint32_t length) {
  if (last_error != fe_none || length == 0 || IsNegative(position)) return {};
  const uint64_t total = TotalSize();
  if (position >= total || length > total - position) return {};
  const uint32_t index = FindVolume(position);
  if (position + length > volumeStarts_[size_t(index) + 1]) return {};
  EnsureVolumeOpen(index);
  if (last_error != fe_none) {
    last_error = fe_none;
    return {};
  }
  auto* local = dynamic_cast<LocalExtentSource*>(volumeFiles_.at(index).get());
  if (!local) return {};
  return local->FindLocalExtent(kVolumeHeaderSize + (position - volumeStarts_[index]), length);
}

uint64_t MultiFileArchiveReader::seek(uint64_t position) { return position_ = position; }

uint64_t MultiFileArchiveReader::seek_relative(int64_t offset) {
  return position_ += uint64_t(offset);
}

uint64_t MultiFileArchiveReader::seek_from_end(int64_t offset) {
  return position_ = TotalSize() + uint64_t(offset);
}

// ---- Requests ----

void MultiFileArchiveReader::control(control_request* request) {
  switch (request->code) {
    case files::kPrld: {
      const auto& preload = *static_cast<prld_request*>(request);
      Preload(preload.offset, preload.length);
      return;
    }
    case files::kGftm:
      static_cast<gftm_request*>(request)->time = fileTime_;
      return;
    case files::kGvbn: {
      auto& run = *static_cast<gvbn_request*>(request);
      OpenRunAround(run.offset, run.length);
      return;
    }
    case files::kDmnt:
      if (last_error == fe_none && volumesOpen_) ReleaseVolumes();
      return;
    default:
      if (last_error == fe_none) last_error = fe_not_supported;
  }
}

// Volumes that are missing are not asked for here.
void MultiFileArchiveReader::Preload(uint64_t offset, uint64_t length) {
  if (last_error != fe_none || length == 0 || IsNegative(length)) return;
  const uint64_t total = TotalSize();
  if (IsNegative(offset) || offset > total || length > total - offset) {
    last_error = fe_end_of_data;
    return;
  }
  const uint32_t last = FindVolume(offset + length - 1);
  for (uint32_t index = FindVolume(offset); index <= last && last_error == fe_none; ++index)
    EnsureVolumeOpen(index);
}

void MultiFileArchiveReader::OpenRunAround(uint64_t& offset, uint64_t& length) {
  if (last_error != fe_none) return;
  if (IsNegative(position_) || position_ >= TotalSize()) {
    last_error = fe_end_of_data;
    return;
  }
  const uint32_t volume = FindVolume(position_);
  uint32_t first = volume;
  while (first > 0 && IsOpen(first - 1)) --first;
  uint32_t after = volume + 1;
  while (after < volumeCount_ && IsOpen(after)) ++after;
  offset = volumeStarts_[first];
  length = volumeStarts_[after] - offset;
}

// ---- Factory ----

std::unique_ptr<MultiFileArchiveReader> CreateMultiFileArchiveReader(
    i_dir& directory, const char16_t* name, std::unique_ptr<MultiFileArchiveCallBack> callback,
    int32_t& error) {
  error = fe_none;
  const char16_t* lastComponent = name;
  std::unique_ptr<i_dir> holder = directory.open_path(&lastComponent);
  if (!holder) {
    error = directory.last_error != fe_none ? directory.last_error : fe_cannot_open;
    directory.last_error = fe_none;
    return nullptr;
  }
  std::unique_ptr<MultiFileArchiveReader> reader(new (std::nothrow) MultiFileArchiveReader(
      std::move(holder), lastComponent, std::move(callback)));
  if (!reader) {
    error = fe_no_memory;
    return nullptr;
  }
  if (reader->last_error != fe_none) {
    error = reader->last_error;
    return nullptr;
  }
  return reader;
}

}  // namespace backupmedia
