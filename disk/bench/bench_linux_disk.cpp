// Sequential 1 MiB reads and writes through the Linux disk on a loop device, beside dd moving the
// same bytes in the engine's open mode (iflag=direct; oflag=direct,sync). Needs root and losetup;
// without them every benchmark is skipped.

#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/device_guard.h"
#include "disk/linux_disk.h"

namespace {

constexpr uint64_t kImageBytes = uint64_t(256) << 20;
constexpr uint32_t kTransferBytes = 1 << 20;

std::string run(const std::string& command) {
  std::string out;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char line[256];
    while (std::fgets(line, sizeof line, pipe)) out += line;
    ::pclose(pipe);
  }
  while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
  return out;
}

// A loop device over a random image, both gone at exit.
class LoopImage {
 public:
  LoopImage() {
    if (::geteuid() != 0) return;
    // Beside the program, in the build tree.
    image_ =
        (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "bench_linux_disk.img")
            .string();
    std::vector<char> bytes(kTransferBytes);
    std::mt19937 random(7);
    for (char& byte : bytes) byte = char(random());
    FILE* file = std::fopen(image_.c_str(), "wb");
    if (!file) return;
    for (uint64_t at = 0; at < kImageBytes; at += kTransferBytes)
      std::fwrite(bytes.data(), 1, bytes.size(), file);
    // On the disk before the first timing, so no run pays for writing the image back.
    std::fflush(file);
    ::fsync(::fileno(file));
    std::fclose(file);
    device_ = run("losetup --find --show " + image_ + " 2>/dev/null");
    struct stat status;
    if (device_.empty() || ::stat(device_.c_str(), &status) != 0) {
      device_.clear();
      return;
    }
    Processor::AllowBlockDevice(status.st_rdev);
  }
  ~LoopImage() {
    if (!device_.empty()) run("losetup --detach " + device_);
    if (!image_.empty()) std::filesystem::remove(image_);
  }
  const std::string& device() const { return device_; }

 private:
  std::string image_;
  std::string device_;
};

LoopImage* loop = nullptr;

void report(benchmark::State& state) {
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kImageBytes));
}

void transfer_through_disk_u(benchmark::State& state, int32_t op) {
  if (loop->device().empty()) return state.SkipWithError("needs root and losetup");
  std::unique_ptr<disk_u> disk = make_linux_disk(loop->device());
  if (!disk) return state.SkipWithError("the loop device did not open");
  const uint32_t sectors = kTransferBytes / disk->sector_size;
  auto* buffer = static_cast<uint8_t*>(std::aligned_alloc(4096, kTransferBytes));
  for (uint32_t i = 0; i < kTransferBytes; ++i) buffer[i] = uint8_t(i * 13);
  for (auto _ : state) {
    for (uint32_t first = 0; first + sectors <= disk->last_sector + 1; first += sectors) {
      uint32_t done = 0;
      if (!disk->device_op(op, first, buffer, sectors, done)) {
        state.SkipWithError("a transfer failed");
        break;
      }
    }
  }
  std::free(buffer);
  report(state);
}

void DiskURead(benchmark::State& state) { transfer_through_disk_u(state, kSectorRead); }
void DiskUWrite(benchmark::State& state) { transfer_through_disk_u(state, kSectorWrite); }

void run_dd(benchmark::State& state, const std::string& arguments) {
  if (loop->device().empty()) return state.SkipWithError("needs root and losetup");
  const std::string command =
      "dd bs=1M count=" + std::to_string(kImageBytes >> 20) + " " + arguments + " status=none";
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) {
      state.SkipWithError("dd failed");
      break;
    }
  }
  report(state);
}

void DdRead(benchmark::State& state) {
  run_dd(state, "if=" + loop->device() + " of=/dev/null iflag=direct");
}
void DdWrite(benchmark::State& state) {
  run_dd(state, "if=/dev/zero of=" + loop->device() + " oflag=direct,sync");
}

BENCHMARK(DiskURead)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(DdRead)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(DiskUWrite)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(DdWrite)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  LoopImage image;
  loop = &image;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
