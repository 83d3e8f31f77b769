#include "testing/loop_device.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <linux/loop.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "core/device_guard.h"
#include "testing/checker.h"
#include "testing/machine_needs.h"

namespace vtest {
namespace {

constexpr int kAttachAttempts = 5;

// Whether the loop device at path is backed by the file with this device and inode (the name in
// LOOP_GET_STATUS64 is cut at 64 bytes, so it cannot tell).
bool BackedBy(const std::string& path, const struct stat& image) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  loop_info64 info{};
  bool ours = ::ioctl(fd, LOOP_GET_STATUS64, &info) == 0 && info.lo_device == image.st_dev &&
              info.lo_inode == image.st_ino;
  ::close(fd);
  return ours;
}

}  // namespace

bool LoopDevice::Available() {
  if (::geteuid() == 0 && RunChecker({"losetup", "--version"}).exit_code == 0) return true;
  MachineLacks("loop devices (root and losetup)");
  return false;
}

LoopDevice::LoopDevice(const std::string& image_path, Access access, unsigned sector_size) {
  if (!Available()) {
    reason_ = "loop devices need root and losetup";
    return;
  }
  for (int attempt = 0; attempt < kAttachAttempts && path_.empty(); ++attempt)
    Attach(image_path, access, sector_size);
  if (path_.empty()) {
    MachineLacks("a loop device it can attach: " + reason_);
    return;
  }
  if (!SetAccess(access)) {
    Detach();
    return;
  }
  Processor::AllowBlockDevice(device_);
}

LoopDevice::~LoopDevice() {
  if (path_.empty()) return;
  Processor::DisallowBlockDevice(device_);
  Detach();
}

bool LoopDevice::Attach(const std::string& image_path, Access access, unsigned sector_size) {
  struct stat image;
  if (::stat(image_path.c_str(), &image) != 0) {
    reason_ = "no image file " + image_path;
    return false;
  }
  std::vector<std::string> command = {"losetup", "--find", "--show"};
  if (access == Access::kReadOnly) command.push_back("--read-only");
  if (sector_size != 512) {
    command.push_back("--sector-size");
    command.push_back(std::to_string(sector_size));
  }
  command.push_back(image_path);
  CheckerResult made = RunChecker(command);
  if (made.exit_code != 0) {
    reason_ = "losetup failed: " + made.err;
    return false;
  }
  std::string path = made.out.substr(0, made.out.find('\n'));
  struct stat st;
  if (::stat(path.c_str(), &st) != 0 || !S_ISBLK(st.st_mode)) {
    reason_ = "losetup gave no block device: " + path;
    return false;
  }
  // Another program may have attached its own file to the number losetup reported.
  if (!BackedBy(path, image)) {
    reason_ = path + " is not backed by " + image_path + " (taken by another program)";
    return false;
  }
  path_ = path;
  device_ = st.st_rdev;
  return true;
}

bool LoopDevice::SetAccess(Access access) {
  int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    reason_ = "cannot open " + path_;
    return false;
  }
  const int wanted = access == Access::kReadOnly ? 1 : 0;
  int read_only = -1;
  if (::ioctl(fd, BLKROGET, &read_only) == 0 && read_only != wanted) ::ioctl(fd, BLKROSET, &wanted);
  bool set = ::ioctl(fd, BLKROGET, &read_only) == 0 && read_only == wanted;
  ::close(fd);
  if (!set)
    reason_ = path_ + (wanted ? " stays writable" : " stays read-only (its read-only flag is set)");
  return set;
}

void LoopDevice::Detach() {
  RunChecker({"losetup", "--detach", path_});
  path_.clear();
}

}  // namespace vtest
