#include "files/working_directory.h"

#include <unistd.h>

namespace {

constexpr size_t kPathCapacity = 4096;

std::string CurrentPath() {
  char buffer[kPathCapacity];
  if (!::getcwd(buffer, sizeof buffer)) return "/";
  return buffer;
}

}  // namespace

posix_dir& GetWorkingDirectory() {
  // Never destroyed: users may reach it while the process exits.
  static posix_dir* directory = new posix_dir(CurrentPath());
  return *directory;
}
