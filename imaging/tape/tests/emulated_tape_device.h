#pragma once
// The tape device the tests and the benchmark put in force: every node opens as the file-backed
// drive emulation.

#include <map>
#include <string>

#include "imaging/tape/tape_device.h"
#include "imaging/tape/tests/tape_emulation.h"

namespace vtest {

class EmulatedTapeDevice : public backupmedia::TapeDevice {
 public:
  int Open(const char* path, int) override {
    tapeemu::Drive* drive = tapeemu::OpenDrive(path);
    if (!drive) return -1;
    drives_[next_] = drive;
    return next_++;
  }
  int Close(int handle) override {
    const int result = tapeemu::CloseDrive(drives_.at(handle));
    drives_.erase(handle);
    return result;
  }
  int Operation(int handle, const mtop& operation) override {
    mtop copy = operation;
    return tapeemu::DriveIoctl(drives_.at(handle), MTIOCTOP, &copy);
  }
  int Status(int handle, mtget& status) override {
    return tapeemu::DriveIoctl(drives_.at(handle), MTIOCGET, &status);
  }
  int Position(int handle, mtpos& position) override {
    return tapeemu::DriveIoctl(drives_.at(handle), MTIOCPOS, &position);
  }
  int SendScsiCommand(int handle, void* block) override {
    return tapeemu::DriveIoctl(drives_.at(handle), backupmedia::kScsiSendCommand, block);
  }
  ssize_t Read(int handle, void* buffer, size_t length) override {
    return tapeemu::DriveRead(drives_.at(handle), buffer, length);
  }
  ssize_t Write(int handle, const void* buffer, size_t length) override {
    return tapeemu::DriveWrite(drives_.at(handle), buffer, length);
  }
  size_t OpenHandles() const { return drives_.size(); }

 private:
  std::map<int, tapeemu::Drive*> drives_;
  int next_ = 3;
};

}  // namespace vtest
