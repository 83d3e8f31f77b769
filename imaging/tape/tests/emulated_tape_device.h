#pragma once
// The tape device the tests put in force: every node opens as the file-backed drive emulation,
// under the system root the tests set. TapeScope makes a root with a drive node, puts the
// emulation in force and restores the kernel's device and "/" afterwards.

#include <sys/stat.h>

#include <map>
#include <string>

#include "core/system_root.h"
#include "imaging/cdlist/recorder_info.h"
#include "imaging/tape/tape_device.h"
#include "imaging/tape/tests/tape_emulation.h"
#include "testing/temp_dir.h"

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

class TapeScope {
 public:
  // A root with one drive, "/dev/tapes/<drive>/mtn", holding a blank tape.
  explicit TapeScope(const tapeemu::TapeSettings& settings = {}, const std::string& drive = "d0")
      : drive_(drive) {
    Processor::SetSystemRoot(root_.path());
    previous_ = backupmedia::ReplaceTapeDevice(&device_);
    MakeDirectory("/dev");
    MakeDirectory("/dev/tapes");
    MakeDirectory("/dev/tapes/" + drive);
    tapeemu::CreateBlankTape(Node(), settings);
  }
  ~TapeScope() {
    backupmedia::ReplaceTapeDevice(previous_);
    Processor::SetSystemRoot("/");
  }
  TapeScope(const TapeScope&) = delete;
  TapeScope& operator=(const TapeScope&) = delete;

  // The node's path as the program names it, and where the file is.
  std::string SystemNode() const { return "/dev/tapes/" + drive_ + "/mtn"; }
  std::string Node() const { return root_.path() + SystemNode(); }
  std::string Path(const std::string& name) const { return root_ / name; }
  void MakeDirectory(const std::string& systemPath) const {
    ::mkdir((root_.path() + systemPath).c_str(), 0755);
  }
  // The record of the drive, as the tape list makes it.
  backupmedia::RecorderInfo Record() const {
    backupmedia::RecorderInfo record{};
    record.kind = backupmedia::kTapeDrive;
    SystemNode().copy(record.device.data(), record.device.size() - 1);
    return record;
  }
  EmulatedTapeDevice& Device() { return device_; }

 private:
  TempDir root_;
  std::string drive_;
  EmulatedTapeDevice device_;
  backupmedia::TapeDevice* previous_ = nullptr;
};

}  // namespace vtest
