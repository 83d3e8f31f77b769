#include "imaging/tape/tape_archive_writer.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <optional>

#include "imaging/tape/tape_archive_reader.h"
#include "imaging/tape/tape_random.h"

namespace backupmedia {

TapeArchiveWriterPart::TapeArchiveWriterPart(std::unique_ptr<MultiFileArchiveCallBack> callback)
    : callback_(std::move(callback)) {
  ring_.reset(new (std::nothrow) uint8_t[kRingSize]);
  if (!ring_ && last_error == fe_none) last_error = fe_no_memory;
  header_.setId = {RandomTapeWord(), RandomTapeWord()};
  header_.volumeId = RandomTapeWord();
  header_.volumeNumber = 1;
}

void TapeArchiveWriterPart::ContinueAfter(const TapeArchiveReaderPart& reader) {
  const uint32_t count = reader.VolumeCount();
  blockSize_ = reader.BlockSize();
  header_.setId = reader.SetId();
  header_.volumeNumber = count;
  header_.volumeId = reader.VolumeId(count - 1);
  volumeTable_.clear();
  for (uint32_t i = 0; i + 1 < count; ++i)
    volumeTable_.push_back({reader.VolumeId(i), reader.VolumeStart(i + 1) - reader.VolumeStart(i)});
  seekBlock_ = reader.AppendBlock();
  volumeBytes_ = uint64_t(reader.AppendBlock()) * blockSize_ - kTapeHeaderSize;
}

// ---- The ring ----

void TapeArchiveWriterPart::Append(const uint8_t* bytes, uint32_t length) {
  while (length > 0) {
    const uint32_t at = (ringStart_ + fill_) % kRingSize;
    const uint32_t piece = std::min(length, kRingSize - at);
    std::memcpy(ring_.get() + at, bytes, piece);
    fill_ += piece;
    bytes += piece;
    length -= piece;
  }
}

void TapeArchiveWriterPart::CopyOut(uint32_t offset, uint32_t length, uint8_t* to) const {
  const uint32_t at = (ringStart_ + offset) % kRingSize;
  const uint32_t first = std::min(length, kRingSize - at);
  std::memcpy(to, ring_.get() + at, first);
  std::memcpy(to + first, ring_.get(), length - first);
}

void TapeArchiveWriterPart::Drop(uint32_t length) {
  ringStart_ = (ringStart_ + length) % kRingSize;
  fill_ -= length;
}

// ---- Writing ----

void TapeArchiveWriterPart::Write(const void* buffer, uint32_t length, uint32_t& done) {
  done = 0;
  if (last_error != fe_none) return;
  if (finished_) {
    last_error = fe_not_supported;
    return;
  }
  const auto* bytes = static_cast<const uint8_t*>(buffer);
  int32_t reason = fe_none;
  for (;;) {
    const uint32_t piece = std::min(length - done, kRingSize - fill_);
    Append(bytes + done, piece);
    done += piece;
    if (done == length && fill_ < kRingSize) return;
    Flush(reason);
    if (aborted_) return;
    reason = last_error;
    last_error = fe_none;
  }
}

void TapeArchiveWriterPart::Flush(int32_t reason) {
  const uint32_t need = volumeBytes_ == 0 ? blockSize_ - kTapeHeaderSize : blockSize_;
  if (fill_ < need) return;
  uint32_t written = 0;
  if (volumeBytes_ == 0) {
    last_error = reason;
    if (callback_) last_error = callback_->Ask(header_.volumeNumber, last_error);
    // Without anyone to ask, a tape that failed cannot be changed: asking again would never end.
    if (last_error != fe_none) {
      aborted_ = true;
      return;
    }
    CheckTape();
    if (last_error != fe_none) return;
    SetBlockSize(blockSize_);
    SetPartition(0);
    Rewind();
    if (last_error != fe_none) return;
    written = WriteFirstBlock();
  } else {
    if (seekBlock_ != 0) {
      SeekBlock(seekBlock_);
      if (last_error != fe_none) return;
      seekBlock_ = 0;
    }
    written = WriteWholeBlocks();
  }
  if (last_error == fe_none && written == 0) last_error = fe_write;
  if (last_error != fe_none && last_error != fe_disk_full) {
    // Inside a tape a failure cannot be retried; on a tape's first block it becomes the reason
    // of the next question.
    if (volumeBytes_ != 0) aborted_ = true;
    return;
  }
  volumeBytes_ += written;
  Drop(written);
  if (last_error == fe_disk_full) CloseVolume();
}

uint32_t TapeArchiveWriterPart::WriteFirstBlock() {
  std::vector<uint8_t> block(blockSize_);
  EncodeTapeHeader(header_, block.data());
  CopyOut(0, blockSize_ - kTapeHeaderSize, block.data() + kTapeHeaderSize);
  const uint32_t written = WriteBlock(block.data(), blockSize_);
  return written > kTapeHeaderSize ? written - kTapeHeaderSize : 0;
}

uint32_t TapeArchiveWriterPart::WriteWholeBlocks() {
  const uint32_t contiguous = std::min(fill_, kRingSize - ringStart_) / blockSize_ * blockSize_;
  if (contiguous > 0) return WriteBlock(ring_.get() + ringStart_, contiguous);
  // The next block wraps around the ring's end.
  std::vector<uint8_t> block(blockSize_);
  CopyOut(0, blockSize_, block.data());
  return WriteBlock(block.data(), blockSize_);
}

void TapeArchiveWriterPart::CloseVolume() {
  volumeTable_.push_back({header_.volumeId, volumeBytes_});
  ++header_.volumeNumber;
  volumeBytes_ = 0;
  header_.volumeId = RandomTapeWord();
  last_error = fe_none;
}

// ---- Checking the tape in the drive ----

void TapeArchiveWriterPart::CheckTape() {
  std::vector<uint8_t> probe;
  try {
    probe.resize(kTapeProbeSize);
  } catch (const std::bad_alloc&) {
    last_error = fe_no_memory;
    return;
  }
  // What the tape gave last round, once the user let it be written over: an unreadable tape
  // counts as one empty block of its own.
  std::optional<std::pair<bool, std::vector<uint8_t>>> remembered;
  for (;;) {
    SetBlockSize(0);
    SetPartition(0);
    Rewind();
    bool atFileMark = false;
    const uint32_t got = ReadBlock(probe.data(), kTapeProbeSize, atFileMark);
    if (last_error == fe_end_of_data) {  // blank
      last_error = fe_none;
      return;
    }
    const bool unreadable = last_error == fe_read || last_error == fe_seek;
    if (last_error != fe_none && !unreadable) return;
    last_error = fe_none;
    std::vector<uint8_t> block(probe.begin(), probe.begin() + (unreadable ? 0 : got));
    if (remembered && remembered->first == unreadable && remembered->second == block) return;
    const int32_t reason = unreadable ? int32_t(fe_corrupted) : JudgeTape(block);
    if (reason < 0) return;
    if (!callback_) return;
    const int answer = callback_->Ask(header_.volumeNumber, reason);
    if (answer == fe_not_ready) continue;
    if (answer == 0) {
      remembered.emplace(unreadable, std::move(block));
      continue;
    }
    aborted_ = true;
    last_error = answer;
    return;
  }
}

int32_t TapeArchiveWriterPart::JudgeTape(const std::vector<uint8_t>& block) {
  if (!IsTapeBlockSize(block.size())) return fe_corrupted;
  const TapeVolumeHeader found = DecodeTapeHeader(block.data());
  if (found.magic != kTapeVolumeMagic) return fe_corrupted;
  const uint32_t number = found.volumeNumber;
  if (found.length != kTapeHeaderSize || found.setId != header_.setId || number == 0 ||
      number >= header_.volumeNumber ||
      (number - 1 < volumeTable_.size() && volumeTable_[number - 1].volumeId != found.volumeId))
    return fe_exists;
  last_error = fe_disk_full;
  return -1;
}

// ---- Finishing ----

bool TapeArchiveWriterPart::BufferTail(const uint8_t* bytes, uint32_t length, int32_t reason) {
  const uint32_t volume = header_.volumeNumber;
  while (length > 0) {
    const uint32_t piece = std::min(length, kRingSize - fill_);
    Append(bytes, piece);
    bytes += piece;
    length -= piece;
    if (fill_ == kRingSize) {
      Flush(reason);
      if (last_error != fe_none || aborted_ || header_.volumeNumber != volume) return false;
    }
  }
  return true;
}

void TapeArchiveWriterPart::Finish() {
  if (last_error != fe_none || finished_) return;
  finished_ = true;
  for (;;) {
    const int32_t reason = last_error;
    last_error = fe_none;
    const uint32_t volume = header_.volumeNumber;
    TapeVolumeEntry last{header_.volumeId, volumeBytes_ + fill_};
    const std::vector<uint8_t> padding(TapePaddingLength(blockSize_, volume, last.size));
    bool buffered = BufferTail(padding.data(), uint32_t(padding.size()), reason);
    uint8_t bytes[kTapeHeaderSize];
    for (uint32_t i = 0; buffered && i + 1 < volume; ++i) {
      EncodeTapeEntry(volumeTable_[i], bytes);
      buffered = BufferTail(bytes, kTapeEntrySize, reason);
    }
    if (buffered) {
      EncodeTapeEntry(last, bytes);
      buffered = BufferTail(bytes, kTapeEntrySize, reason);
    }
    if (buffered) {
      EncodeReversedTapeHeader(header_, bytes);
      buffered = BufferTail(bytes, kTapeHeaderSize, reason);
    }
    while (buffered && fill_ > 0) {
      const uint32_t before = fill_;
      Flush(reason);
      if (last_error != fe_none || aborted_ || header_.volumeNumber != volume) break;
      if (fill_ == before) {  // the tail ends a block, so every flush writes
        last_error = fe_write;
        aborted_ = true;
      }
    }
    if (aborted_) return;
    const bool complete = fill_ == 0 && last_error == fe_none && header_.volumeNumber == volume;
    if (complete) break;
    if (header_.volumeNumber != volume) {
      TapeVolumeEntry& closed = volumeTable_[volume - 1];
      if (closed.size <= last.size) {
        last.size -= closed.size;
      } else {
        closed.size = last.size;
        last.size = 0;
      }
    } else {
      // Unchanged tape: the data still waiting is what preceded the tail.
      last.size -= volumeBytes_;
    }
    fill_ = uint32_t(last.size);
  }
  WriteFileMarks(1);
  if (last_error == fe_disk_full) last_error = fe_none;
  Rewind();
}

// ---- The writer ----

TapeArchiveWriter::TapeArchiveWriter(const RecorderInfo& record,
                                     std::unique_ptr<MultiFileArchiveCallBack> callback)
    : TapeDrive(record, true), TapeArchiveWriterPart(std::move(callback)) {}

void TapeArchiveWriter::write(const void* buffer, uint32_t length, uint32_t& done) {
  Write(buffer, length, done);
}

void TapeArchiveWriter::flush() { Finish(); }

void TapeArchiveWriter::control(control_request*) {
  if (last_error == fe_none) last_error = fe_not_supported;
}

std::unique_ptr<TapeArchiveWriter> CreateTapeArchiveWriter(
    const RecorderInfo& record, std::unique_ptr<MultiFileArchiveCallBack> callback) {
  std::unique_ptr<TapeArchiveWriter> writer(new (std::nothrow)
                                                TapeArchiveWriter(record, std::move(callback)));
  if (writer && writer->last_error != fe_none) writer.reset();
  return writer;
}

}  // namespace backupmedia
