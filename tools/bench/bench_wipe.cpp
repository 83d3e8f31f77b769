// A one-pass wipe of 1 GiB through the engine's wipe routine on a loop device, beside dd writing
// zeros onto the same device in the engine's open mode (bs=256K, oflag=direct,sync: the wipe's
// piece size). The sides run in alternation (side_by_side.h). Needs root and losetup; without
// them the benchmark is skipped.

#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "core/device_guard.h"
#include "disk/disk_wipe.h"
#include "disk/linux_disk.h"
#include "imaging/bench/side_by_side.h"

namespace {

constexpr uint64_t kImageBytes = uint64_t(1) << 30;
constexpr unsigned kRounds = 5;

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

// A loop device over an image beside this program, both gone at exit.
class LoopImage {
 public:
  LoopImage() {
    if (::geteuid() != 0) return;
    image_ =
        (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "bench_wipe.img").string();
    std::filesystem::remove(image_);
    if (FILE* file = std::fopen(image_.c_str(), "wb")) std::fclose(file);
    std::filesystem::resize_file(image_, kImageBytes);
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

void WipeBesideDd(benchmark::State& state) {
  if (loop->device().empty()) {
    for (auto _ : state) {
    }
    return state.SkipWithError("needs root and losetup");
  }
  std::unique_ptr<disk_u> disk = make_linux_disk(loop->device());
  if (!disk) {
    for (auto _ : state) {
    }
    return state.SkipWithError("the loop device did not open");
  }
  bench::TimedOperation ours{{}, [&] {
                               bool wiped =
                                   wipe_sectors(disk.get(), 0, uint64_t(disk->last_sector) + 1, 1);
                               return wiped ? std::string() : std::string("the wipe failed");
                             }};
  const std::string dd = "dd if=/dev/zero of=" + loop->device() +
                         " bs=256K count=" + std::to_string(kImageBytes / (256 << 10)) +
                         " oflag=direct,sync status=none";
  bench::TimedOperation tool{{}, [&] { return bench::ShellStep(dd, "dd"); }};
  bench::SideBySide result = bench::RunSideBySide(kRounds, ours, tool);
  bench::ReportSideBySide(
      state, {"1-pass wipe of a loop device", double(kImageBytes) / 1e6, "wipe", "dd", 0.9},
      result);
}

BENCHMARK(WipeBesideDd)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  LoopImage image;
  loop = &image;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
