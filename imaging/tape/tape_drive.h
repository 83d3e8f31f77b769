#pragma once
// One open tape drive as a file object, with the tape operations the tape archives are built on.
// Every failure is left in last_error, and every operation does nothing while one is pending.
// Block positions are the drive's logical addresses, in which a file mark takes one position.

#include <cstdint>

#include "files/file_object.h"
#include "imaging/cdlist/recorder_info.h"

namespace backupmedia {

// The driver options every drive is set to: SCSI-2 logical addresses, partitions and a fast
// space to the end of data on, every other boolean option off.
inline constexpr uint32_t kTapeDriverOptions = 0x10000c20;
// MTIOCGET general status bits that end the recorded data: GMT_EOD | GMT_EOT.
inline constexpr uint32_t kTapeEndStatus = 0x28000000;

class TapeDrive : public virtual file_object {
 public:
  // Opens the record's device path (under the system root) for reading and writing when write
  // is set, else for reading; 7 when it cannot be opened or set up.
  TapeDrive(const RecorderInfo& record, bool write);
  ~TapeDrive() override;
  TapeDrive(const TapeDrive&) = delete;
  TapeDrive& operator=(const TapeDrive&) = delete;

  void SetPartition(uint32_t partition);
  void Rewind();
  // 0 selects variable blocks.
  void SetBlockSize(uint32_t bytes);
  void SeekBlock(uint32_t block);
  void SkipFileMarks(uint32_t count);
  void SkipFileMarksBack(uint32_t count);
  void SpaceToEnd();
  void MakePartition(uint32_t size);
  void WriteFileMarks(uint32_t count);
  // The current logical block address, or -1.
  int64_t TellBlock();
  // One read of the device. 0 bytes at a file mark sets atFileMark; at the end of the recorded
  // data it leaves 2.
  uint32_t ReadBlock(void* buffer, uint32_t length, bool& atFileMark);
  // One write of the device; fewer bytes than asked leave 4 (the end of the medium).
  uint32_t WriteBlock(const void* buffer, uint32_t length);

 protected:
  // A closed drive, for the classes built on this virtual base: the most derived class opens it.
  TapeDrive() = default;

 private:
  bool Ready();
  void Operate(short operation, int count, int32_t failure);
  void Close();

  int handle_ = -1;
};

}  // namespace backupmedia
