#include "app/bench/large_folder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace appbench {

LargeFolder::LargeFolder(int entries) {
  std::string base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
  std::string pattern = base + "/velmora-bench-XXXXXX";
  path = ::mkdtemp(pattern.data()) != nullptr ? pattern : "";
  for (int index = 0; index < entries && !path.empty(); ++index) {
    char name[32];
    std::snprintf(name, sizeof name, "/f%05d.dat", int((int64_t(index) * 7919) % entries));
    int fd = ::open((path + name).c_str(), O_CREAT | O_WRONLY, 0644);
    if (fd >= 0) ::close(fd);
  }
}

LargeFolder::~LargeFolder() {
  std::error_code ignored;
  if (!path.empty()) std::filesystem::remove_all(path, ignored);
}

}  // namespace appbench
