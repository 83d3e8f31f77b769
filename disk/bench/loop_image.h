#pragma once
// The benchmarks' loop device: an image file beside the benchmark program, attached with losetup
// and allowed for writing by the device guard; detached and removed at exit. Without root or
// losetup the device is empty and the benchmarks skip.

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "core/device_guard.h"

namespace bench {

inline std::string RunCommand(const std::string& command) {
  std::string out;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char line[256];
    while (std::fgets(line, sizeof line, pipe)) out += line;
    ::pclose(pipe);
  }
  while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
  return out;
}

class LoopImage {
 public:
  // random_seed 0 leaves the image sparse (zeros); otherwise it is filled with seeded bytes and
  // flushed, so that no timed run pays for writing it back.
  LoopImage(const std::string& name, uint64_t bytes, uint32_t random_seed) {
    if (::geteuid() != 0) return;
    image_ = (std::filesystem::read_symlink("/proc/self/exe").parent_path() / name).string();
    if (!WriteImage(bytes, random_seed)) return;
    device_ = RunCommand("losetup --find --show " + image_ + " 2>/dev/null");
    struct stat status;
    if (device_.empty() || ::stat(device_.c_str(), &status) != 0) {
      device_.clear();
      return;
    }
    Processor::AllowBlockDevice(status.st_rdev);
  }
  ~LoopImage() {
    if (!device_.empty()) RunCommand("losetup --detach " + device_);
    if (!image_.empty()) std::filesystem::remove(image_);
  }
  LoopImage(const LoopImage&) = delete;
  LoopImage& operator=(const LoopImage&) = delete;

  const std::string& device() const { return device_; }

 private:
  bool WriteImage(uint64_t bytes, uint32_t random_seed) {
    FILE* file = std::fopen(image_.c_str(), "wb");
    if (!file) return false;
    if (random_seed != 0) {
      std::vector<char> piece(1 << 20);
      std::mt19937 random(random_seed);
      for (char& byte : piece) byte = char(random());
      for (uint64_t at = 0; at < bytes; at += piece.size())
        std::fwrite(piece.data(), 1, piece.size(), file);
      std::fflush(file);
      ::fsync(::fileno(file));
    }
    std::fclose(file);
    std::filesystem::resize_file(image_, bytes);
    return true;
  }

  std::string image_;
  std::string device_;
};

}  // namespace bench
