#include "imaging/fwriter/multi_file_archive_writer.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "core/byte_order.h"
#include "core/random_bytes.h"
#include "core/scoped_mutex.h"
#include "files/control_request.h"
#include "imaging/fwriter/multi_file_archive_reader.h"

namespace backupmedia {

namespace {

uint64_t RoundUp(uint64_t value, uint32_t block) {
  return (value + block - 1) & ~uint64_t(block - 1);
}

}  // namespace

MultiFileArchiveWriter::MultiFileArchiveWriter(std::unique_ptr<ExtendedFileSpace> space,
                                               const char16_t* name,
                                               std::unique_ptr<MultiFileArchiveCallBack> callback,
                                               uint32_t bufferSize)
    : generator_(name), space_(std::move(space)), callback_(std::move(callback)) {
  if (!space_) {
    last_error = fe_no_memory;
    return;
  }
  blockSize_ = std::max(1u, space_->BlockSize());
  bufferSize_ = std::max(blockSize_, RoundDownToBlock(bufferSize));
  // Room to align the start to a block, and for a header in front of a full buffer.
  storage_.reset(new (std::nothrow)
                     uint8_t[size_t(blockSize_) + bufferSize_ + kVolumeHeaderSize - 1]);
  if (!storage_) {
    last_error = fe_no_memory;
    return;
  }
  const auto address = reinterpret_cast<uintptr_t>(storage_.get());
  buffer_ = storage_.get() + (RoundUp(address, blockSize_) - address);

  header_.magic = kNumberedSetMagic;
  Processor::ReadRandomBytes(&header_.setId, sizeof header_.setId);
  header_.volumeNumber = 1;
  PutHeader();
  fill_ = kVolumeHeaderSize;
  if (!generator_.GetName(0)) last_error = fe_no_memory;
}

// Leaves no volume of its own behind unless the archive was finished.
MultiFileArchiveWriter::~MultiFileArchiveWriter() {
  if (!space_) return;
  if (volume_) {
    space_->CloseVolume(std::move(volume_));
    space_->DeleteVolume(generator_.GetName(volumeCount_ + 1));
    space_->last_error = fe_none;
  }
  for (uint32_t number = volumeCount_; number > keptVolumes_; --number) {
    space_->DeleteVolume(generator_.GetName(number));
    if (space_->last_error != fe_none) break;
  }
  if (mediumInUse_) space_->ReleaseMedium();
}

void MultiFileArchiveWriter::MoveError(file_object& from) {
  if (from.last_error == fe_none) return;
  if (last_error == fe_none) last_error = from.last_error;
  from.last_error = fe_none;
}

void MultiFileArchiveWriter::PutHeader() {
  EncodeVolumeHeader(header_, std::span<uint8_t, kVolumeHeaderSize>(buffer_, kVolumeHeaderSize));
}

void MultiFileArchiveWriter::write(const void* buffer, uint32_t length, uint32_t& done) {
  done = 0;
  if (last_error != fe_none) return;
  if (Finished()) {
    last_error = fe_not_supported;
    return;
  }
  const auto* bytes = static_cast<const uint8_t*>(buffer);
  int32_t reason = fe_none;
  for (;;) {
    if (fill_ < bufferSize_) {
      const uint32_t piece = std::min(bufferSize_ - fill_, length - done);
      if (piece > 0) std::memcpy(buffer_ + fill_, bytes + done, piece);
      fill_ += piece;
      done += piece;
      if (fill_ < bufferSize_) return;  // all taken
    }
    if (!NextVolume(false, reason)) return;
    reason = last_error;
    last_error = fe_none;
  }
}

// ---- Volumes ----

bool MultiFileArchiveWriter::NextVolume(bool closing, int32_t reason) {
  if (!volume_) {
    const Start start = StartVolume(reason);
    if (start != Start::kOpened) return start == Start::kRetry;
  }
  const uint64_t before = bytesInVolume_;
  const uint32_t offered = RoundDownToBlock(fill_);
  uint32_t taken = 0;
  if (offered > 0) {
    ScopedMutex hold(lock_);
    volume_->write(buffer_, offered, taken);
  }
  taken = std::min(taken, offered);
  MoveError(*volume_);
  if (last_error == fe_none && taken < offered) {
    if (before > 0 || taken >= minVolumeSize_)
      closing = true;  // the medium is full
    else
      last_error = fe_disk_full;
  }
  if (last_error == fe_none && closing) {
    volume_->flush();
    MoveError(*volume_);
  }
  if (last_error != fe_none && before == 0) {
    // Nothing of the archive is lost with it: the bytes stay buffered for the next attempt.
    space_->CloseVolume(std::move(volume_));
    space_->DeleteVolume(generator_.GetName(volumeCount_ + 1));
    space_->last_error = fe_none;
    return true;
  }
  bytesInVolume_ += taken;
  std::memmove(buffer_, buffer_ + taken, fill_ - taken);
  fill_ -= taken;
  if (last_error != fe_none) return false;
  if (closing) CloseVolume();
  return true;
}

MultiFileArchiveWriter::Start MultiFileArchiveWriter::StartVolume(int32_t reason) {
  const bool wasFull = lastVolumeFull_;
  lastVolumeFull_ = false;
  // A volume after a full one follows on the same medium without asking.
  if (!wasFull) {
    space_->ReleaseMedium();
    mediumInUse_ = false;
    last_error = reason;
    if (callback_) last_error = callback_->Ask(volumeCount_ + 1, last_error);
    if (last_error != fe_none) return Start::kStop;
  }
  mediumInUse_ = true;
  space_->PrepareMedium();
  MoveError(*space_);
  if (last_error != fe_none) return Start::kRetry;
  if (keptVolumes_ == 0 && !wasFull) {
    // A stale single-volume archive of the same name would be taken for this one.
    space_->DeleteVolume(generator_.GetName(0));
    MoveError(*space_);
    if (last_error == fe_not_found) last_error = fe_none;
    if (last_error == fe_cannot_delete) last_error = fe_cannot_create;
    if (last_error != fe_none) return Start::kRetry;
  }
  volume_ =
      space_->OpenVolume(generator_.GetName(volumeCount_ + 1), minVolumeSize_, maxVolumeSize_);
  if (volume_) return Start::kOpened;
  MoveError(*space_);
  if (last_error == fe_none) last_error = fe_cannot_create;
  return Start::kRetry;
}

// The buffered bytes that did not fit go to the next volume, behind its header.
void MultiFileArchiveWriter::CloseVolume() {
  lastVolumeFull_ = space_->CloseVolume(std::move(volume_));
  volumeSizes_.push_back(bytesInVolume_ - kVolumeHeaderSize);
  ++volumeCount_;
  bytesInVolume_ = 0;
  std::memmove(buffer_ + kVolumeHeaderSize, buffer_, fill_);
  header_.volumeNumber = volumeCount_ + 1;
  PutHeader();
  fill_ += kVolumeHeaderSize;
}

bool MultiFileArchiveWriter::BufferBytes(const void* data, uint32_t length, int32_t reason,
                                         bool& go) {
  if (last_error != fe_none) return false;
  const auto* bytes = static_cast<const uint8_t*>(data);
  do {
    const uint32_t piece = fill_ < bufferSize_ ? std::min(bufferSize_ - fill_, length) : 0;
    if (bytes && piece > 0) {
      std::memcpy(buffer_ + fill_, bytes, piece);
      bytes += piece;
    } else if (!bytes) {
      std::memset(buffer_ + fill_, 0, piece);
    }
    fill_ += piece;
    length -= piece;
    if (fill_ < bufferSize_) return true;
    go = NextVolume(false, reason);
  } while (last_error == fe_none && volume_);
  return false;
}

// ---- Finishing ----

void MultiFileArchiveWriter::Finish() {
  if (last_error != fe_none || Finished()) return;
  bool ok = false;
  do {
    const int32_t reason = last_error;
    last_error = fe_none;
    if (!WriteTail(reason, ok)) return;
  } while (!ok);
  if (volumeCount_ == 1 && !space_->NothingPending()) RenameSingleVolume();
  if (last_error == fe_none) {
    space_->FinishMedium();
    MoveError(*space_);
  }
  if (last_error == fe_none) keptVolumes_ = volumeCount_;
}

// The tail is the padding that makes the last volume a whole number of blocks, the data size of
// every volume and the trailer. When a volume fills up on the way, the pass ends: the closed
// volume's recorded size is set to the archive data it holds, and the next pass starts over
// with the data left for the next volume.
bool MultiFileArchiveWriter::WriteTail(int32_t reason, bool& ok) {
  const uint32_t startCount = volumeCount_;
  uint64_t lastData = bytesInVolume_ + fill_ - kVolumeHeaderSize;
  // One entry per volume, this one included.
  const size_t tableSize = kVolumeTableEntrySize * (size_t(volumeCount_) + 1) + kVolumeTrailerSize;
  const uint64_t tableEnd = bytesInVolume_ + fill_ + tableSize;
  maxVolumeSize_ = RoundUp(tableEnd, blockSize_);
  if (volume_) maxVolumeSize_ += space_->VolumeBytesOwed(uint32_t(maxVolumeSize_ - bytesInVolume_));
  // A last volume with little data is made with exactly its size.
  minVolumeSize_ =
      bytesInVolume_ + fill_ >= kMinVolumeSize ? kMinVolumeSize : uint32_t(maxVolumeSize_);

  std::vector<uint8_t> table(tableSize);
  for (uint32_t i = 0; i < volumeCount_; ++i)
    Processor::StoreLe<uint64_t>(&table[size_t(i) * kVolumeTableEntrySize], volumeSizes_[i]);
  Processor::StoreLe<uint64_t>(&table[size_t(volumeCount_) * kVolumeTableEntrySize], lastData);
  Processor::StoreLe<uint32_t>(&table[tableSize - kVolumeTrailerSize], kVolumeTableTrailer);

  bool go = true;
  ok = false;
  if (BufferBytes(nullptr, uint32_t(maxVolumeSize_ - tableEnd), reason, go) &&
      BufferBytes(table.data(), uint32_t(table.size()), reason, go)) {
    go = NextVolume(true, reason);
    ok = last_error == fe_none && fill_ <= kVolumeHeaderSize;
  }
  if (!go) return false;
  if (volumeCount_ != startCount) {
    uint64_t& recorded = volumeSizes_[startCount];
    if (recorded <= lastData) {
      lastData -= recorded;  // that volume holds archive data only
    } else {
      recorded = lastData;  // it holds all the data and a tail no reader uses
      lastData = 0;
    }
  }
  fill_ = uint32_t(lastData + kVolumeHeaderSize);  // tail bytes in the buffer are dropped
  return true;
}

void MultiFileArchiveWriter::RenameSingleVolume() {
  ArchiveNameGenerator base(generator_);
  const char16_t* baseName = base.GetName(0);
  if (!baseName) {
    last_error = fe_no_memory;
    return;
  }
  space_->RenameVolume(generator_.GetName(1), baseName);
  MoveError(*space_);
  if (last_error == fe_disk_full) last_error = fe_none;
}

// ---- Requests ----

void MultiFileArchiveWriter::control(control_request* request) {
  switch (request->code) {
    case files::kWpad:
      Pad(*static_cast<wpad_request*>(request));
      return;
    case files::kSwlk:
      lock_ = static_cast<swlk_request*>(request)->lock;
      return;
    default:
      if (last_error != fe_none) return;
      space_->control(request);
      MoveError(*space_);
  }
}

// Adds the zeros the medium wants in whole blocks; what is still buffered at the end is taken
// back, so the count is the padding that reached the medium.
void MultiFileArchiveWriter::Pad(wpad_request& request) {
  request.count = 0;
  if (last_error != fe_none) return;
  if (!space_->CanPad()) {
    last_error = fe_not_supported;
    return;
  }
  if (Finished() || !volume_) return;
  uint32_t wanted = space_->PaddingWanted();
  while (wanted > 0) {
    const uint32_t room = fill_ < bufferSize_ ? bufferSize_ - fill_ : 0;
    const uint32_t upTo = RoundDownToBlock(fill_ + std::min(room, wanted));
    if (upTo <= fill_) break;
    const uint32_t zeros = upTo - fill_;
    std::memset(buffer_ + fill_, 0, zeros);
    fill_ = upTo;
    request.count += zeros;
    wanted -= zeros;
    NextVolume(false, fe_none);
    if (last_error != fe_none || !volume_) break;
  }
  const uint32_t buffered = bytesInVolume_ == 0 ? fill_ - kVolumeHeaderSize : fill_;
  const uint32_t takenBack = std::min(request.count, buffered);
  fill_ -= takenBack;
  request.count -= takenBack;
}

void MultiFileArchiveWriter::ContinueAfter(const MultiFileArchiveReader& reader) {
  if (last_error != fe_none) return;
  if (reader.SetMagic() == kBaseLastSetMagic) {
    last_error = fe_not_supported;
    return;
  }
  generator_ = reader.Generator();
  if (!generator_.GetName(0)) {
    last_error = fe_no_memory;
    return;
  }
  const uint32_t count = reader.VolumeCount();
  volumeCount_ = keptVolumes_ = count;
  header_.setId = reader.SetId();
  header_.volumeNumber = count + 1;
  PutHeader();
  volumeSizes_.clear();
  for (uint32_t i = 0; i < count; ++i)
    volumeSizes_.push_back(reader.VolumeStart(i + 1) - reader.VolumeStart(i));
}

// ---- Factory ----

std::unique_ptr<o_file> CreateMultiFileArchiveWriter(
    o_dir& directory, const char16_t* name, std::unique_ptr<MultiFileArchiveCallBack> callback,
    uint64_t limit) {
  const char16_t* lastComponent = name;
  std::unique_ptr<o_dir> holder = directory.open_path_writable(&lastComponent);
  if (!holder) return nullptr;
  std::unique_ptr<ExtendedFileSpace> space = CreateFileSpace(std::move(holder), limit);
  if (!space) return nullptr;
  std::unique_ptr<MultiFileArchiveWriter> writer(new (std::nothrow) MultiFileArchiveWriter(
      std::move(space), lastComponent, std::move(callback), kFileVolumeBufferSize));
  if (!writer || writer->last_error != fe_none) return nullptr;
  return writer;
}

}  // namespace backupmedia
