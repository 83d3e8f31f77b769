// Sequential 1 MiB reads and writes through the Linux disk on a loop device, beside dd moving the
// same bytes in the engine's open mode (iflag=direct; oflag=direct,sync), the two in alternation.
// Needs root and losetup; without them every benchmark is skipped.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "core/bench/side_by_side.h"
#include "disk/bench/loop_image.h"
#include "disk/linux_disk.h"

namespace {

constexpr uint64_t kImageBytes = uint64_t(256) << 20;
constexpr uint32_t kTransferBytes = 1 << 20;

using bench::LoopImage;

LoopImage* loop = nullptr;

constexpr unsigned kRounds = 5;

// One pass over the loop device in transfers of kTransferBytes through the Linux disk.
std::string TransferThroughDiskU(int32_t op) {
  std::unique_ptr<disk_u> disk = make_linux_disk(loop->device());
  if (!disk) return "the loop device did not open";
  const uint32_t sectors = kTransferBytes / disk->sector_size;
  auto* buffer = static_cast<uint8_t*>(std::aligned_alloc(4096, kTransferBytes));
  for (uint32_t i = 0; i < kTransferBytes; ++i) buffer[i] = uint8_t(i * 13);
  std::string failure;
  for (uint32_t first = 0; first + sectors <= disk->last_sector + 1; first += sectors) {
    uint32_t done = 0;
    if (!disk->device_op(op, first, buffer, sectors, done)) {
      failure = "a transfer failed";
      break;
    }
  }
  std::free(buffer);
  return failure;
}

// The Linux disk and dd in the same open mode, alternated (side_by_side.h).
void BesideDd(benchmark::State& state, int32_t op, const std::string& ddArguments,
              const char* what) {
  if (loop->device().empty()) return state.SkipWithError("needs root and losetup");
  const std::string dd = "dd bs=1M count=" + std::to_string(kImageBytes >> 20) + " " +
                         ddArguments + " status=none";
  const bench::SideBySide result =
      bench::RunSideBySide(kRounds, {nullptr, [&] { return TransferThroughDiskU(op); }},
                           {nullptr, [&] { return bench::ShellStep(dd, "dd"); }});
  bench::ReportSideBySide(state, {what, kImageBytes / 1e6, "Linux disk", "dd bs=1M"}, result);
}

void ReadBesideDd(benchmark::State& state) {
  BesideDd(state, kSectorRead, "if=" + loop->device() + " of=/dev/null iflag=direct",
           "loop device read, direct");
}
void WriteBesideDd(benchmark::State& state) {
  BesideDd(state, kSectorWrite, "if=/dev/zero of=" + loop->device() + " oflag=direct,sync",
           "loop device write, direct and synchronous");
}

BENCHMARK(ReadBesideDd)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(WriteBesideDd)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  LoopImage image("bench_linux_disk.img", kImageBytes, 7);
  loop = &image;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
