#pragma once
// Plays the drive requests that loop devices lack, in place of the kernel's: media changes, the
// floppy drive's state and geometry, the door, the disc options, and mount and umount, whose
// table is kept as /proc/mounts under the system root. Other ioctls reach the kernel. One at a
// time; it installs itself for its lifetime.

#include <linux/fd.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace mtest {

class FakeDrives {
 public:
  struct MountCall {
    std::string source;
    std::string target;
    std::string type;
    unsigned long flags;
    std::string data;
  };

  FakeDrives();
  ~FakeDrives();
  FakeDrives(const FakeDrives&) = delete;
  FakeDrives& operator=(const FakeDrives&) = delete;

  // The /proc/mounts lines, as the table stands.
  std::vector<std::string> Table() const;

  // The next media-change queries answer "changed", one per query.
  int pending_changes = 0;
  // Types that mount refuses (ENODEV), as a kernel without them does.
  std::set<std::string> refused_types{"udf"};
  // umount fails with EBUSY.
  bool busy = false;
  // Puts the disc's files on the mount point of a mount that succeeds.
  std::function<void(const MountCall&)> on_mount;

  floppy_struct floppy{};  // the drive's parameters
  int geometry_sets = 0;
  int door_unlocks = 0;
  int media_queries = 0;
  long cleared_options = 0;
  std::vector<MountCall> mounts;
  std::vector<std::string> unmounts;

 private:
  static int Ioctl(int fd, unsigned long request, void* argument);
  static int Mount(const char* source, const char* target, const char* type, unsigned long flags,
                   const void* data);
  static int Umount(const char* target);
  bool TakeChange();
  void WriteTable(const std::vector<std::string>& lines) const;
};

}  // namespace mtest
