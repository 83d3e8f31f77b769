// A one-pass wipe of 1 GiB through the engine's wipe routine on a loop device, beside dd writing
// zeros onto the same device in the engine's open mode (bs=256K, oflag=direct,sync: the wipe's
// piece size). The sides run in alternation (side_by_side.h). Needs root and losetup; without
// them the benchmark is skipped.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "disk/bench/loop_image.h"
#include "disk/disk_wipe.h"
#include "disk/linux_disk.h"
#include "core/bench/side_by_side.h"

namespace {

constexpr uint64_t kImageBytes = uint64_t(1) << 30;
constexpr unsigned kRounds = 5;

using bench::LoopImage;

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
  LoopImage image("bench_wipe.img", kImageBytes, 0);
  loop = &image;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
