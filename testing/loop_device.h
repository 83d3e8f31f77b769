#pragma once
// A loop device over an image file that the test made, allowed for writing by the device guard
// while it exists and detached afterwards. Needs root and losetup; tests skip without them.

#include <sys/types.h>

#include <string>

namespace vtest {

class LoopDevice {
 public:
  explicit LoopDevice(const std::string& image_path);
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
  std::string path_;
  std::string reason_;
  dev_t device_ = 0;
};

}  // namespace vtest
