#include "core/device_guard.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <set>

namespace Processor {
namespace {

struct Policy {
  std::mutex lock;
  bool allow_all = false;
  std::set<dev_t> allowed;
};

Policy& GuardPolicy() {
  static Policy policy;
  return policy;
}

bool WantsWrite(int flags) { return (flags & O_ACCMODE) != O_RDONLY || (flags & O_TRUNC); }

bool Refused(const struct stat& st) {
  return S_ISBLK(st.st_mode) && !BlockDeviceWritable(st.st_rdev);
}

}  // namespace

bool BlockDeviceWritable(dev_t device) {
  Policy& policy = GuardPolicy();
  std::lock_guard guard(policy.lock);
  return policy.allow_all || policy.allowed.count(device) != 0;
}

void AllowBlockDevice(dev_t device) {
  Policy& policy = GuardPolicy();
  std::lock_guard guard(policy.lock);
  policy.allowed.insert(device);
}

void DisallowBlockDevice(dev_t device) {
  Policy& policy = GuardPolicy();
  std::lock_guard guard(policy.lock);
  policy.allowed.erase(device);
}

void AllowAllBlockDevices() {
  Policy& policy = GuardPolicy();
  std::lock_guard guard(policy.lock);
  policy.allow_all = true;
}

int GuardedOpen(const char* path, int flags, mode_t mode) {
  if (!WantsWrite(flags)) return ::open(path, flags, mode);
  // Refuse before opening, then check what was really opened: the path may have been swapped.
  struct stat before;
  if (::stat(path, &before) == 0 && Refused(before)) {
    errno = EACCES;
    return -1;
  }
  int fd = ::open(path, flags, mode);
  if (fd < 0) return fd;
  struct stat opened;
  if (::fstat(fd, &opened) == 0 && Refused(opened)) {
    ::close(fd);
    errno = EACCES;
    return -1;
  }
  return fd;
}

}  // namespace Processor
