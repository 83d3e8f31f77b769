#include "testing/loop_device.h"

#include <sys/stat.h>
#include <unistd.h>

#include "core/device_guard.h"
#include "testing/checker.h"

namespace vtest {

bool LoopDevice::Available() {
  return ::geteuid() == 0 && RunChecker({"losetup", "--version"}).exit_code == 0;
}

LoopDevice::LoopDevice(const std::string& image_path) {
  if (!Available()) {
    reason_ = "loop devices need root and losetup";
    return;
  }
  CheckerResult made = RunChecker({"losetup", "--find", "--show", image_path});
  if (made.exit_code != 0) {
    reason_ = "losetup failed: " + made.err;
    return;
  }
  std::string path = made.out.substr(0, made.out.find('\n'));
  struct stat st;
  if (::stat(path.c_str(), &st) != 0 || !S_ISBLK(st.st_mode)) {
    RunChecker({"losetup", "--detach", path});
    reason_ = "losetup gave no block device: " + path;
    return;
  }
  path_ = path;
  device_ = st.st_rdev;
  Processor::AllowBlockDevice(device_);
}

LoopDevice::~LoopDevice() {
  if (path_.empty()) return;
  Processor::DisallowBlockDevice(device_);
  RunChecker({"losetup", "--detach", path_});
}

}  // namespace vtest
