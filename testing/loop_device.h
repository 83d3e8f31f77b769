#pragma once
// A loop device over an image file that the test made, allowed for writing by the device guard
// while it exists and detached afterwards. Needs root and losetup; tests skip without them.
//
// Loop numbers are shared with every other program on the machine: the attach is retried when
// another one takes the device first, the device is checked to be backed by this very image, and
// a writable device is made writable even when an earlier user left its read-only flag set.

#include <sys/types.h>

#include <string>

namespace vtest {

class LoopDevice {
 public:
  enum class Access { kReadWrite, kReadOnly };

  // sector_size other than 512 gives the device that logical sector size.
  explicit LoopDevice(const std::string& image_path, Access access = Access::kReadWrite,
                      unsigned sector_size = 512);
  ~LoopDevice();
  LoopDevice(const LoopDevice&) = delete;
  LoopDevice& operator=(const LoopDevice&) = delete;

  // Empty when the device could not be made; reason() says why.
  const std::string& path() const { return path_; }
  const std::string& reason() const { return reason_; }
  dev_t device() const { return device_; }

  // Whether this machine can make loop devices at all.
  static bool Available();

 private:
  // One losetup run; false with reason_ set when it failed or gave a device that is not ours.
  bool Attach(const std::string& image_path, Access access, unsigned sector_size);
  // Makes the device's read-only flag match the access asked for.
  bool SetAccess(Access access);
  void Detach();

  std::string path_;
  std::string reason_;
  dev_t device_ = 0;
};

}  // namespace vtest
