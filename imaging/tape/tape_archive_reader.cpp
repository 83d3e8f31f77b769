#include "imaging/tape/tape_archive_reader.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace backupmedia {

TapeArchiveReaderPart::TapeArchiveReaderPart(std::unique_ptr<MultiFileArchiveCallBack> callback)
    : callback_(std::move(callback)) {
  try {
    Open();
  } catch (const std::bad_alloc&) {
    last_error = fe_no_memory;
  }
}

uint32_t TapeArchiveReaderPart::AppendGap() const {
  const uint64_t lastSize = volumeStarts_[volumeCount_] - volumeStarts_[volumeCount_ - 1];
  return uint32_t(uint64_t(appendBlock_) * blockSize_ - kTapeHeaderSize - lastSize);
}

// ---- Opening: the last tape of the set ----

void TapeArchiveReaderPart::Open() {
  if (last_error != fe_none) return;
  std::vector<uint8_t> probe(kTapeProbeSize);
  SetBlockSize(0);
  SetPartition(0);
  Rewind();
  bool atFileMark = false;
  const uint32_t got = ReadBlock(probe.data(), kTapeProbeSize, atFileMark);
  if (last_error == fe_read || last_error == fe_end_of_data || last_error == fe_seek)
    last_error = fe_not_found;
  if (last_error != fe_none) return;
  const TapeVolumeHeader header = DecodeTapeHeader(probe.data());
  if (!IsTapeBlockSize(got) || !IsTapeHeader(header) || header.volumeNumber == 0) {
    last_error = fe_corrupted;
    return;
  }
  blockSize_ = got;
  setId_ = header.setId;
  volumeCount_ = header.volumeNumber;
  mountedVolume_ = int64_t(volumeCount_) - 1;
  lastVolumeId_ = header.volumeId;
  // Sized in 64 bits and bounded before anything is allocated: the count comes from the tape.
  const uint64_t tableBytes = uint64_t(kTapeEntrySize) * volumeCount_;
  if (tableBytes > kMaxTableBytes) {
    last_error = fe_corrupted;
    return;
  }
  // Blocks that hold the table and the reversed header.
  const uint64_t rows = (blockSize_ + tableBytes + kTapeHeaderSize - 1) / blockSize_;
  std::vector<uint8_t> tail(std::max<uint64_t>(rows * blockSize_, kTapeProbeSize));
  cache_.resize(blockSize_);
  SetBlockSize(blockSize_);

  // Every file of the tape is looked at; the last whose tail ends the set wins.
  bool accepted = false;
  int64_t k = 0;
  while (last_error == fe_none) {
    SeekBlock(uint32_t(k));
    SkipFileMarks(1);
    bool atEnd = false;
    if (last_error == fe_end_of_data) {  // the data ends without a further mark
      last_error = fe_none;
      atEnd = true;
    }
    const int64_t previous = k;
    const int64_t told = TellBlock();
    if (last_error != fe_none) break;
    k = told + (atEnd ? 1 : 0);
    if (k <= previous) break;
    if (uint64_t(k - previous) > rows) {
      SeekBlock(uint32_t(k - int64_t(rows) - 1));
      const uint32_t wanted = uint32_t(rows * blockSize_);
      const uint32_t read = ReadBlock(tail.data(), wanted, atFileMark);
      const bool whole = last_error == fe_none && read == wanted;
      last_error = fe_none;
      if (whole && AcceptTail(tail, rows, k, atEnd)) accepted = true;
    }
    if (atEnd) break;
  }
  last_error = accepted ? fe_none : fe_no_volume_table;
}

bool TapeArchiveReaderPart::AcceptTail(const std::vector<uint8_t>& tail, uint64_t rows, int64_t end,
                                       bool atEnd) {
  const uint64_t length = rows * blockSize_;
  const TapeVolumeHeader header = DecodeReversedTapeHeader(&tail[length - kTapeHeaderSize]);
  if (!IsTapeHeader(header) || header.setId != setId_ || header.volumeNumber != volumeCount_ ||
      header.volumeId != lastVolumeId_)
    return false;
  const uint8_t* table = &tail[length - kTapeHeaderSize - uint64_t(kTapeEntrySize) * volumeCount_];
  std::vector<uint64_t> starts(volumeCount_ + 1);
  std::vector<uint32_t> ids(volumeCount_);
  for (uint32_t i = 0; i < volumeCount_; ++i) {
    const TapeVolumeEntry entry = DecodeTapeEntry(table + uint64_t(kTapeEntrySize) * i);
    if (entry.size / blockSize_ >= (uint64_t(1) << 32)) return false;
    ids[i] = entry.volumeId;
    starts[i + 1] = starts[i] + entry.size;  // below 2^48 per entry, 2^69 would need 2^21 entries
    if (starts[i + 1] < starts[i]) return false;
  }
  const uint64_t lastSize = starts[volumeCount_] - starts[volumeCount_ - 1];
  if (ids[volumeCount_ - 1] != lastVolumeId_) return false;
  const uint64_t used = uint64_t(kTapeEntrySize) * volumeCount_ + lastSize + 2 * kTapeHeaderSize;
  if ((used + blockSize_ - 1) / blockSize_ != uint64_t(end - 1)) return false;
  volumeStarts_ = std::move(starts);
  volumeIds_ = std::move(ids);
  std::memcpy(cache_.data(), tail.data(), blockSize_);
  cachedBlock_ = end - int64_t(rows) - 1;
  appendBlock_ = uint32_t(atEnd ? end - 1 : end);
  return true;
}

// ---- Tapes ----

void TapeArchiveReaderPart::MountVolume(uint32_t index) {
  if (last_error != fe_none || mountedVolume_ == int64_t(index)) return;
  mountedVolume_ = nextBlock_ = cachedBlock_ = -1;
  SetBlockSize(0);
  SetPartition(0);
  Rewind();
  bool atFileMark = false;
  const uint32_t got = ReadBlock(cache_.data(), blockSize_, atFileMark);
  if (last_error == fe_read || last_error == fe_end_of_data || last_error == fe_seek)
    last_error = fe_not_found;
  if (last_error != fe_none) return;
  const TapeVolumeHeader header = DecodeTapeHeader(cache_.data());
  if (got != blockSize_ || !IsTapeHeader(header) || header.setId != setId_ ||
      header.volumeNumber != index + 1 || header.volumeId != volumeIds_[index]) {
    last_error = fe_not_found;
    return;
  }
  SetBlockSize(blockSize_);
  if (last_error != fe_none) return;
  cachedBlock_ = 0;
  mountedVolume_ = index;
  nextBlock_ = atFileMark ? -1 : 1;
}

bool TapeArchiveReaderPart::ObtainVolume(uint32_t index) {
  if (mountedVolume_ == int64_t(index)) return true;
  if (!callback_) {
    MountVolume(index);
    return last_error == fe_none;
  }
  for (;;) {
    const int answer = callback_->Ask(index + 1, last_error);
    if (answer != 0) {
      last_error = answer;
      return false;
    }
    last_error = fe_none;
    MountVolume(index);
    if (mountedVolume_ == int64_t(index)) return true;
  }
}

// ---- Reading ----

uint32_t TapeArchiveReaderPart::FindVolume(uint64_t position) const {
  return uint32_t(std::upper_bound(volumeStarts_.begin() + 1, volumeStarts_.end(), position) -
                  (volumeStarts_.begin() + 1));
}

uint32_t TapeArchiveReaderPart::ReadSpan(uint8_t* buffer, uint64_t position, uint32_t length) {
  const uint64_t from = position - volumeStarts_[mountedVolume_] + kTapeHeaderSize;
  const uint64_t to = from + length;
  const int64_t first = int64_t(from / blockSize_);
  const int64_t last = int64_t((to - 1) / blockSize_);
  uint64_t end = to;
  uint32_t cachedPart = 0;
  if (cachedBlock_ == last && last != first) {
    end = uint64_t(last) * blockSize_;
    cachedPart = uint32_t(to - end);
    std::memcpy(buffer + (end - from), cache_.data(), cachedPart);
  }
  const uint32_t got = ReadThrough(buffer, from, end);
  return got == end - from ? got + cachedPart : got;
}

uint32_t TapeArchiveReaderPart::ReadThrough(uint8_t* buffer, uint64_t from, uint64_t to) {
  uint64_t at = from;
  while (at < to && last_error == fe_none) {
    const int64_t block = int64_t(at / blockSize_);
    const uint32_t inBlock = uint32_t(at % blockSize_);
    if (block == cachedBlock_) {
      const uint32_t piece = uint32_t(std::min<uint64_t>(blockSize_ - inBlock, to - at));
      std::memcpy(buffer + (at - from), cache_.data() + inBlock, piece);
      at += piece;
      continue;
    }
    if (nextBlock_ != block) {
      SeekBlock(uint32_t(block));
      if (last_error != fe_none) break;
      nextBlock_ = block;
    }
    bool atFileMark = false;
    if (inBlock == 0 && to - at >= blockSize_) {
      const uint32_t wanted = uint32_t((to - at) / blockSize_ * blockSize_);
      const uint32_t got = ReadBlock(buffer + (at - from), wanted, atFileMark);
      at += got;
      nextBlock_ = block + got / blockSize_;
      if (last_error == fe_none && got != wanted) last_error = fe_corrupted;
      if (last_error != fe_none || atFileMark) nextBlock_ = -1;
      continue;
    }
    const uint32_t got = ReadBlock(cache_.data(), blockSize_, atFileMark);
    if (got != blockSize_) {
      if (last_error == fe_none) last_error = fe_corrupted;
      nextBlock_ = cachedBlock_ = -1;
      break;
    }
    cachedBlock_ = block;
    nextBlock_ = block + 1;
  }
  return uint32_t(at - from);
}

void TapeArchiveReaderPart::Read(void* buffer, uint32_t length, uint32_t& done) {
  done = 0;
  if (last_error != fe_none || length == 0 || int64_t(position_) < 0) return;
  const uint64_t total = Total();
  if (position_ >= total) return;
  length = uint32_t(std::min<uint64_t>(length, total - position_));
  auto* bytes = static_cast<uint8_t*>(buffer);
  const uint64_t end = position_ + length;
  const uint32_t first = FindVolume(position_);
  const uint32_t last = FindVolume(end - 1);
  auto part = [&](uint32_t v) {
    return std::pair(std::max(position_, volumeStarts_[v]), std::min(end, volumeStarts_[v + 1]));
  };
  // The tape in the drive serves its part before any other tape is asked for.
  int64_t readFirst = -1;
  if (mountedVolume_ > int64_t(first) && mountedVolume_ <= int64_t(last)) {
    const auto [from, to] = part(uint32_t(mountedVolume_));
    ReadSpan(bytes + (from - position_), from, uint32_t(to - from));
    if (last_error != fe_none) return;
    readFirst = mountedVolume_;
  }
  for (uint32_t v = first; v <= last; ++v) {
    const auto [from, to] = part(v);
    if (from >= to) continue;
    if (int64_t(v) != readFirst) {
      if (!ObtainVolume(v)) break;
      done += ReadSpan(bytes + (from - position_), from, uint32_t(to - from));
      if (last_error != fe_none) break;
    } else {
      done += uint32_t(to - from);
    }
  }
  position_ += done;
}

// ---- The reader ----

TapeArchiveReader::TapeArchiveReader(const RecorderInfo& record,
                                     std::unique_ptr<MultiFileArchiveCallBack> callback)
    : TapeDrive(record, false), TapeArchiveReaderPart(std::move(callback)) {}

void TapeArchiveReader::read(void* buffer, uint32_t length, uint32_t& done) {
  Read(buffer, length, done);
}

void TapeArchiveReader::control(control_request*) {
  if (last_error == fe_none) last_error = fe_not_supported;
}

std::unique_ptr<TapeArchiveReader> CreateTapeArchiveReader(
    const RecorderInfo& record, std::unique_ptr<MultiFileArchiveCallBack> callback,
    int32_t& error) {
  std::unique_ptr<TapeArchiveReader> reader(new (std::nothrow)
                                                TapeArchiveReader(record, std::move(callback)));
  if (!reader) {
    error = fe_no_memory;
    return nullptr;
  }
  error = reader->last_error;
  if (error != fe_none) reader.reset();
  return reader;
}

}  // namespace backupmedia
