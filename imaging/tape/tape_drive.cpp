#include "imaging/tape/tape_drive.h"

#include <fcntl.h>

#include <cstring>
#include <string>
#include <string_view>

#include "core/system_root.h"
#include "imaging/tape/tape_device.h"

namespace backupmedia {

TapeDrive::TapeDrive(const RecorderInfo& record, bool write) {
  const std::string path = Processor::SystemPath(
      std::string_view(record.device.data(), strnlen(record.device.data(), record.device.size())));
  TapeDevice& device = CurrentTapeDevice();
  handle_ = device.Open(path.c_str(), write ? O_RDWR : O_RDONLY);
  if (handle_ < 0) {
    last_error = fe_cannot_open;
    return;
  }
  if (device.Operation(handle_, mtop{MTSETDRVBUFFER, int(kTapeDriverOptions)}) != 0) {
    last_error = fe_cannot_open;
    Close();
    return;
  }
  // The archive's data is compressed already; a drive that cannot switch compression off still
  // records it.
  device.Operation(handle_, mtop{MTCOMPRESSION, 0});
}

TapeDrive::~TapeDrive() { Close(); }

void TapeDrive::Close() {
  if (handle_ >= 0) CurrentTapeDevice().Close(handle_);
  handle_ = -1;
}

bool TapeDrive::Ready() {
  if (last_error != fe_none) return false;
  if (handle_ < 0) {
    last_error = fe_cannot_open;
    return false;
  }
  return true;
}

void TapeDrive::Operate(short operation, int count, int32_t failure) {
  if (!Ready()) return;
  if (CurrentTapeDevice().Operation(handle_, mtop{operation, count}) != 0) last_error = failure;
}

void TapeDrive::SetPartition(uint32_t partition) { Operate(MTSETPART, int(partition), fe_seek); }
void TapeDrive::Rewind() { Operate(MTREW, 0, fe_seek); }
void TapeDrive::SetBlockSize(uint32_t bytes) { Operate(MTSETBLK, int(bytes), fe_seek); }
void TapeDrive::SeekBlock(uint32_t block) { Operate(MTSEEK, int(block), fe_seek); }
void TapeDrive::SkipFileMarks(uint32_t count) { Operate(MTFSF, int(count), fe_end_of_data); }
void TapeDrive::SkipFileMarksBack(uint32_t count) { Operate(MTBSF, int(count), fe_end_of_data); }
void TapeDrive::SpaceToEnd() { Operate(MTEOM, 0, fe_seek); }
void TapeDrive::MakePartition(uint32_t size) { Operate(MTMKPART, int(size), fe_write); }
void TapeDrive::WriteFileMarks(uint32_t count) { Operate(MTWEOF, int(count), fe_disk_full); }

int64_t TapeDrive::TellBlock() {
  if (!Ready()) return -1;
  mtpos position{};
  if (CurrentTapeDevice().Position(handle_, position) != 0) {
    last_error = fe_seek;
    return -1;
  }
  return int64_t(uint32_t(position.mt_blkno));
}

uint32_t TapeDrive::ReadBlock(void* buffer, uint32_t length, bool& atFileMark) {
  atFileMark = false;
  if (!Ready()) return 0;
  const ssize_t got = CurrentTapeDevice().Read(handle_, buffer, length);
  if (got > 0) return uint32_t(got);
  if (got < 0) {
    last_error = fe_read;
    return 0;
  }
  mtget status{};
  if (CurrentTapeDevice().Status(handle_, status) != 0) {
    last_error = fe_read;
  } else if (uint32_t(status.mt_gstat) & kTapeEndStatus) {
    last_error = fe_end_of_data;
  } else {
    atFileMark = true;
  }
  return 0;
}

uint32_t TapeDrive::WriteBlock(const void* buffer, uint32_t length) {
  if (!Ready()) return 0;
  const ssize_t written = CurrentTapeDevice().Write(handle_, buffer, length);
  if (written < 0) {
    last_error = fe_write;
    return 0;
  }
  if (uint32_t(written) < length) last_error = fe_disk_full;
  return uint32_t(written);
}

}  // namespace backupmedia
