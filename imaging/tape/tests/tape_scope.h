#pragma once
// A system root with one tape drive node holding a blank tape, the drive emulation in force for
// the scope, and the kernel's device and "/" restored afterwards.

#include <sys/stat.h>

#include <string>

#include "core/system_root.h"
#include "imaging/cdlist/recorder_info.h"
#include "imaging/tape/tests/emulated_tape_device.h"
#include "testing/temp_dir.h"

namespace vtest {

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
