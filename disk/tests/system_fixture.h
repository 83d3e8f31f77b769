#pragma once
// A fixture system root for the device tests: files under /proc, /sys and /dev written by the
// test, device links to loop devices the test made, and the engine's device state (maps, naming,
// raw binding, local computer) reset around each test.

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

#include "testing/temp_dir.h"

class da_computer;

namespace dtest {

class SystemFixture {
 public:
  // Sets the system root to a fresh directory.
  SystemFixture();
  // Releases the computers, empties the device maps and puts the root back to "/".
  ~SystemFixture();
  SystemFixture(const SystemFixture&) = delete;
  SystemFixture& operator=(const SystemFixture&) = delete;

  // The file at the system path, with its folders made.
  void Write(const std::string& system_path, const std::string& bytes);
  // A symbolic link at the system path to target (a host path).
  void Link(const std::string& system_path, const std::string& target);
  // A device node at the system path (S_IFBLK or S_IFCHR).
  void Node(const std::string& system_path, mode_t kind, dev_t device);
  void MakeDir(const std::string& system_path);
  std::string HostPath(const std::string& system_path) const;
  const std::string& root() const { return dir_.path(); }

 private:
  vtest::TempDir dir_;
};

// Resets the process-wide device state the tests touch.
void ResetDeviceState();

// One change record of a computer, as the tests compare it.
struct watched {
  uint32_t device;
  uint32_t volume;
  uint32_t start;
  uint32_t size;
  bool operator==(const watched&) const = default;
};

std::vector<watched> watches(const da_computer& computer);

}  // namespace dtest
