// Sequential 1 MiB reads and writes through the Linux disk on a loop device, beside dd moving the
// same bytes in the engine's open mode (iflag=direct; oflag=direct,sync). Needs root and losetup;
// without them every benchmark is skipped.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "disk/bench/loop_image.h"
#include "disk/linux_disk.h"

namespace {

constexpr uint64_t kImageBytes = uint64_t(256) << 20;
constexpr uint32_t kTransferBytes = 1 << 20;

using bench::LoopImage;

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
  LoopImage image("bench_linux_disk.img", kImageBytes, 7);
  loop = &image;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
