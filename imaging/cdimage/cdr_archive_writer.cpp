#include "imaging/cdimage/cdr_archive_writer.h"

#include <cstring>
#include <new>
#include <string_view>

#include "files/mount_manager.h"

namespace backupmedia {
namespace {

// A disc that leaves fewer sectors than this after its last session is full.
constexpr uint64_t kFullMargin = 300;
// Smaller capacities are no usable disc.
constexpr uint32_t kMinimumCapacity = 300;

// The builder as the open volume: the writer owns the volume object, the space owns the builder.
class BuilderVolume : public o_file {
 public:
  explicit BuilderVolume(CDImageBuilder& builder) : builder_(builder) {}
  void write(const void* buffer, uint32_t length, uint32_t& done) override {
    builder_.write(buffer, length, done);
    TakeError();
  }
  void flush() override {
    builder_.flush();
    TakeError();
  }

 private:
  void TakeError() {
    if (builder_.last_error && !last_error) last_error = builder_.last_error;
    builder_.last_error = fe_none;
  }
  CDImageBuilder& builder_;
};

}  // namespace

CDRArchiveWriter::CDRArchiveWriter(const RecorderInfo& recorder) : CDRWriter(recorder) {}

CDRArchiveWriter::~CDRArchiveWriter() {
  Finish();
  builder_.reset();
}

void CDRArchiveWriter::TakeBuilderError() {
  if (builder_ && builder_->last_error) {
    last_error = builder_->last_error;
    builder_->last_error = fe_none;
  }
}

void CDRArchiveWriter::Reject() {
  builder_.reset();
  last_error = fe_disk_full;
}

void CDRArchiveWriter::PrepareMedium() {
  state_ = 0;
  builder_.reset();
  try {
    builder_ = std::make_unique<CDImageBuilder>();
  } catch (const std::bad_alloc&) {
    last_error = fe_no_memory;
    return;
  }
  capacity_ = ReadCapacity();
  if (capacity_ < kMinimumCapacity) return Reject();
  uint32_t lastTrackStart = 0;
  uint32_t leadOut = 0;
  ReadToc(lastTrackStart, leadOut);
  if (leadOut == 0) {
    nextWritable_ = 0;
  } else if (!ImportLastSession(lastTrackStart, leadOut)) {
    return Reject();
  }
  last_error = fe_none;
  state_ = 1;
}

bool CDRArchiveWriter::ImportLastSession(uint32_t lastTrackStart, uint32_t leadOut) {
  if (uint64_t(leadOut) + kFullMargin > capacity_) return false;
  uint32_t lastSessionStart = 0;
  ReadMultiSession(lastSessionStart, nextWritable_);
  if (lastSessionStart != lastTrackStart || nextWritable_ <= lastSessionStart ||
      uint64_t(nextWritable_) + kFullMargin > capacity_)
    return false;
  position_ = uint64_t(lastSessionStart) * kCDSectorSize;
  builder_->ImportSession(this);
  return builder_->last_error == fe_none;
}

std::unique_ptr<o_file> CDRArchiveWriter::OpenVolume(const char16_t* name, uint64_t minimum,
                                                     uint64_t maximum) {
  if (state_ != 1) {
    last_error = fe_not_supported;
    return nullptr;
  }
  if (int64_t(minimum) < 0) minimum = 0;
  maximum = std::min(maximum, kCDMaxVolumeSize);
  if (maximum < minimum) {
    last_error = fe_cannot_create;
    return nullptr;
  }
  builder_->AddSpecialFile(name, uint32_t(minimum), uint32_t(maximum));
  TakeBuilderError();
  if (last_error) return nullptr;
  flags_.fifoLow.store(false);
  flags_.burnFreeOn.store(false);
  if (!StartBurn()) {
    last_error = fe_write;
    return nullptr;
  }
  state_ = 2;
  builder_->WriteSession(this, nextWritable_, capacity_);
  TakeBuilderError();
  if (last_error) {
    Finish();
    state_ = 1;
    return nullptr;
  }
  return std::make_unique<BuilderVolume>(*builder_);
}

bool CDRArchiveWriter::CloseVolume(std::unique_ptr<o_file> volume) {
  volume.reset();
  if (state_ != 1 && state_ != 2) return false;
  const bool ended = Finish();
  builder_->last_error = fe_none;
  state_ = 1;
  return ended;
}

void CDRArchiveWriter::FinishMedium() {
  if (state_ != 1) {
    last_error = fe_not_supported;
    return;
  }
  if (builder_->last_error || !builder_->modified()) return TakeBuilderError();
  uint32_t lastSessionStart = 0;
  uint32_t next = 0;
  ReadMultiSession(lastSessionStart, next);
  if (lastSessionStart != nextWritable_ || next <= lastSessionStart) {
    last_error = fe_disk_full;
    return;
  }
  if (!StartBurn()) {
    last_error = fe_write;
    return;
  }
  state_ = 2;
  last_error = fe_none;
  builder_->WriteSession(this, next, capacity_);
  TakeBuilderError();
  flush();
}

void CDRArchiveWriter::ReleaseMedium() {
  Finish();
  builder_.reset();
  state_ = 0;
  Eject();
}

void CDRArchiveWriter::DeleteVolume(const char16_t* name) {
  if (state_ != 1) {
    last_error = fe_not_supported;
    return;
  }
  builder_->DeleteFile(name);
  TakeBuilderError();
}

void CDRArchiveWriter::RenameVolume(const char16_t* oldName, const char16_t* newName) {
  if (state_ != 1) {
    last_error = fe_not_supported;
    return;
  }
  builder_->RenameFile(oldName, newName);
  TakeBuilderError();
}

uint32_t CDRArchiveWriter::PaddingWanted() {
  return flags_.fifoLow.exchange(false) ? kCDPaddingSize : 0;
}

uint32_t CDRArchiveWriter::VolumeBytesOwed(uint32_t bytesToCome) {
  return state_ == 2 ? builder_->GetRemainingSpace(bytesToCome) : 0;
}

bool CDRArchiveWriter::NothingPending() {
  return state_ == 1 && (builder_->last_error || !builder_->modified());
}

void CDRArchiveWriter::ReadAll() {
  // Whole lines go to the scanner; a carriage return ends a progress line too.
  size_t scanned = output_.size();
  auto scanUpTo = [&](size_t end) {
    if (end <= scanned) return;
    ScanBurnOutput(std::string_view(output_).substr(scanned, end - scanned), flags_);
    scanned = end;
  };
  while (ReadBlock() > 0) {
    const size_t lineEnd = output_.find_last_of("\r\n");
    if (lineEnd != std::string::npos) scanUpTo(lineEnd + 1);
  }
  scanUpTo(output_.size());
}

void CDRArchiveWriter::write(const void* buffer, uint32_t length, uint32_t& done) {
  done = 0;
  if (last_error || length == 0) return;
  if (state_ != 2) {
    last_error = fe_not_supported;
    return;
  }
  if (!WriteInput(buffer, length)) {
    last_error = fe_write;
    return;
  }
  done = length;
}

void CDRArchiveWriter::flush() {
  if (state_ == 1) return;
  if (state_ != 2) {
    last_error = fe_not_supported;
    return;
  }
  if (!Finish() && !last_error) last_error = fe_write;
  state_ = 1;
}

void CDRArchiveWriter::set_size(uint64_t) { last_error = fe_not_supported; }

void CDRArchiveWriter::read(void* buffer, uint32_t length, uint32_t& done) {
  done = 0;
  if (last_error) return;
  if (position_ % kCDSectorSize != 0) {
    last_error = fe_not_supported;
    return;
  }
  const uint32_t count = length / kCDSectorSize;
  if (count == 0) return;
  size_t dataStart = 0;
  const bool ran = ReadSectors(uint32_t(position_ / kCDSectorSize), count, dataStart);
  const size_t got = output_.size() - dataStart;
  const size_t wanted = size_t(count) * kCDSectorSize;
  if (ran && got == wanted) {
    memcpy(buffer, output_.data() + dataStart, wanted);
    done = uint32_t(wanted);
    position_ += wanted;
  } else {
    last_error = fe_read;
  }
  CutOutput(dataStart, got);
}

uint64_t CDRArchiveWriter::seek(uint64_t position) { return position_ = position; }

uint64_t CDRArchiveWriter::seek_relative(int64_t offset) { return position_ += uint64_t(offset); }

uint64_t CDRArchiveWriter::seek_from_end(int64_t offset) {
  return position_ = uint64_t(capacity_) * kCDSectorSize + uint64_t(offset);
}

std::unique_ptr<o_file> CreateCDArchiveWriter(const RecorderInfo& recorder, const char16_t* name,
                                              std::unique_ptr<MultiFileArchiveCallBack> callback) {
  try {
    auto writer =
        std::make_unique<MultiFileArchiveWriter>(std::make_unique<CDRArchiveWriter>(recorder), name,
                                                 std::move(callback), kCDVolumeBufferSize);
    if (writer->last_error) return nullptr;
    return writer;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

std::unique_ptr<MultiFileArchiveAppender> CreateCDArchiveAppender(
    const RecorderInfo& recorder, const char16_t* name,
    std::unique_ptr<MultiFileArchiveCallBack> readerCallback,
    std::unique_ptr<MultiFileArchiveCallBack> writerCallback, int32_t& error) {
  error = fe_none;
  MountManager* manager = MountManager::Instance();
  i_dir* computer = manager ? manager->GetRootDirectory() : nullptr;
  std::unique_ptr<i_dir> drive;
  if (computer && recorder.drivePath[0] != 0) {
    drive = computer->open_dir(recorder.drivePath.data());
    computer->last_error = fe_none;
  }
  if (!drive) {
    error = fe_cannot_open;
    return nullptr;
  }
  try {
    auto appender = std::make_unique<MultiFileArchiveAppender>(
        std::move(drive), std::make_unique<CDRArchiveWriter>(recorder), name,
        std::move(readerCallback), std::move(writerCallback), kCDVolumeBufferSize);
    if ((error = appender->last_error) != fe_none) return nullptr;
    return appender;
  } catch (const std::bad_alloc&) {
    error = fe_no_memory;
    return nullptr;
  }
}

}  // namespace backupmedia
