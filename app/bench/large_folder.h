#pragma once
// A folder of many empty files for the benchmarks, made once per process and removed at exit; on
// /dev/shm (tmpfs) when it is there. Names come in an order unlike the sorted one.

#include <string>

namespace appbench {

struct LargeFolder {
  explicit LargeFolder(int entries);
  ~LargeFolder();
  LargeFolder(const LargeFolder&) = delete;
  LargeFolder& operator=(const LargeFolder&) = delete;

  std::string path;  // empty when the folder could not be made
};

}  // namespace appbench
