#pragma once
// The narrow door to the SCSI tape driver: opening a node and the few requests the tape files
// use. The Linux form calls the kernel; tests put a stand-in in force, so that every tape file
// runs without a drive.

#include <sys/mtio.h>
#include <sys/types.h>

#include <cstddef>

namespace backupmedia {

// The SCSI_IOCTL_SEND_COMMAND request number of the tape driver.
inline constexpr unsigned long kScsiSendCommand = 1;

class TapeDevice {
 public:
  virtual ~TapeDevice() = default;
  // Every call returns what the kernel call would: -1 with errno set on failure.
  virtual int Open(const char* path, int flags) = 0;
  virtual int Close(int handle) = 0;
  virtual int Operation(int handle, const mtop& operation) = 0;  // MTIOCTOP
  virtual int Status(int handle, mtget& status) = 0;             // MTIOCGET
  virtual int Position(int handle, mtpos& position) = 0;         // MTIOCPOS
  // SCSI_IOCTL_SEND_COMMAND: block holds the input and output lengths, the command and the
  // room for the answer, which replaces the command.
  virtual int SendScsiCommand(int handle, void* block) = 0;
  virtual ssize_t Read(int handle, void* buffer, size_t length) = 0;
  virtual ssize_t Write(int handle, const void* buffer, size_t length) = 0;
};

// The device in force: the kernel's unless a test replaced it.
TapeDevice& CurrentTapeDevice();
// Puts device in force (null: the kernel's again) and answers the one it replaced.
TapeDevice* ReplaceTapeDevice(TapeDevice* device);

}  // namespace backupmedia
