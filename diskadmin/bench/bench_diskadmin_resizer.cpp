// One drag step of the partition resizer against the two bare engine commands it sends, on the
// real engine: a disk in memory with a FAT16 primary and free space after it, and a pending
// create in that free space. A step is the left grip moved by one mouse motion through the input
// queue: the start (76) and the size (93) with the engine's recompute after each, the bar read
// back, and the bar repainted. The reference sends the same two commands alone. Target: a step
// within 3 times the two commands.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <cstring>
#include <memory>
#include <vector>

#include "core/scoped_mutex.h"
#include "disk/da_computer.h"
#include "disk/da_engine.h"
#include "disk/da_ids.h"
#include "disk/da_journal.h"
#include "disk/disk_geometry.h"
#include "disk/disk_trees.h"
#include "disk/plain_disk.h"
#include "disk/sector_buffer.h"
#include "diskadmin/bench/headless_da_app.h"
#include "diskadmin/da_app.h"
#include "diskadmin/da_resizer.h"
#include "fsproc/generic/processor_groups.h"
#include "graphics/event_wait.h"
#include "graphics/input_event.h"
#include "graphics/window.h"
#include "toolkit/windows/shell.h"

namespace {

constexpr uint32_t kSectors = 1 << 20;
constexpr uint32_t kSectorBytes = 512;
constexpr uint32_t kTrack = 63;
constexpr uint32_t kHighestHead = 15;
constexpr uint32_t kPrimaryStart = 63;
constexpr uint32_t kPrimarySectors = 200000;
// The pending partition in the free space after the primary; the drag moves its start by about
// as many sectors as one pixel of the bar holds, back and forth.
constexpr uint32_t kFreeStart = 201600;
constexpr uint32_t kPendingSize = 400000;
constexpr int32_t kBarWidth = 500;
constexpr int32_t kDragPixels = 6;

// A disk in memory of which only sector 0, the partition table, holds anything: other sectors
// read as zeros and writes to them are dropped.
class MemoryDisk : public plain_disk {
 public:
  MemoryDisk() : table(kSectorBytes) {
    set_sector_size(*this, kSectorBytes);
    last_sector = kSectors - 1;
    set_geometry(*this, kTrack, kHighestHead);
    has_table = 1;
    writeTable();
  }
  bool device_op(int32_t op, uint32_t first, void* buffer, uint32_t count,
                 uint32_t& done) override {
    ScopedMutex hold(request_lock);
    if (op == kSectorRereadTable) return true;
    if ((op != kSectorRead && op != kSectorWrite) || buffer == nullptr) return false;
    if (uint64_t(first) + count > kSectors) return false;
    auto* bytes = static_cast<uint8_t*>(buffer);
    if (op == kSectorRead) {
      std::memset(bytes, 0, size_t(count) * kSectorBytes);
      if (first == 0 && count > 0) std::memcpy(bytes, table.data(), kSectorBytes);
    } else if (first == 0 && count > 0) {
      std::memcpy(table.data(), bytes, kSectorBytes);
    }
    done = count;
    return true;
  }

 private:
  static void putWord(uint8_t* at, uint32_t value) {
    for (int i = 0; i < 4; ++i) at[i] = uint8_t(value >> (8 * i));
  }
  // One FAT16 primary at a track, the rest free; CHS fields saturated as for LBA.
  void writeTable() {
    uint8_t* entry = table.data() + 446;
    std::memset(entry, 0xFE, 8);
    entry[0] = 0;
    entry[4] = 0x06;
    putWord(entry + 8, kPrimaryStart);
    putWord(entry + 12, kPrimarySectors);
    table[510] = 0x55;
    table[511] = 0xAA;
  }

  std::vector<uint8_t> table;
};

// The engine over one computer of the memory disk, with the pending create.
struct RealEngine {
  RealEngine() {
    RegisterFSProcessors();
    da_init(kInitNoLocalComputer | kInitNoSpeedTests);
    auto* computer = new plain_computer;
    computer->register_computer();
    disk = new MemoryDisk;
    computer->append_disk(disk);
    refresh_computer(computer);
    make_saved_copy(*disk);
    da_refresh();
    da_command(da_cmd::kSelectComputer, computer->handle);
    da_command(da_cmd::kSelectDisk, disk->handle);
    da_command(da_cmd::kBeginCreate, 0);
    da_command(da_cmd::kTargetDisk, disk->handle);
    da_command(da_cmd::kRequestedStart, kFreeStart);
    da_command(da_cmd::kRequestedSize, kPendingSize);
    da_command(da_cmd::kWantPrimary, 1);
    da_command(da_cmd::kFsType, 8);
  }
  bool placed() const { return da_query(da_qry::kPlaced) != 0; }

  MemoryDisk* disk = nullptr;
};

RealEngine& engine() {
  static RealEngine* made = new RealEngine;
  return *made;
}

// The resizer in a shown shell, read from the engine, with the left grip held.
struct Resizer {
  Resizer() {
    engine();
    app = &HeadlessBenchDaApplication(grtest::kHeadless32);
    shell = new FXShell(app, 0, 0, 0, kBarWidth + 20, 100);
    bar = new FXVDaResizer(shell, nullptr, 0, 0x700C00, 10, 10, kBarWidth, 60);
    shell->create();
    shell->layout();
    shell->show();
    bar->show();
    bar->layout();
    bar->updateFromTarget(FXVDaResizer::UpdateItem | FXVDaResizer::UpdateBar);
    settle();
    gripX = bar->getSegmentX() - 3;
    pointer(GrEventMotion, gripX);
    pointer(GrEventLeftPress, gripX);
  }
  void settle() {
    app->forceRefresh();
    app->runWhileEventsFor(nullptr);
  }
  // A mouse event at x of the bar, dispatched, and the exposed bar repainted.
  void pointer(int code, int32_t x) {
    int16_t screenX = int16_t(x);
    int16_t screenY = 30;
    bar->translateToScreen(screenX, screenY);
    GrInputEvent record;
    record.code = code;
    record.x = screenX;
    record.y = screenY;
    record.window = GrWindowAt(screenX, screenY, false);
    GrPostInputEvent(record);
    while (GrEventPending()) app->runOneEvent();
    app->runWhileEventsFor(nullptr);
  }

  FXVDaApp* app = nullptr;
  FXShell* shell = nullptr;
  FXVDaResizer* bar = nullptr;
  int32_t gripX = 0;
  // The grip stands out of its first place.
  bool out = false;
};

Resizer& resizer() {
  static Resizer* made = new Resizer;
  return *made;
}

// One motion of the held left grip, out and back in turn; true when the segment moved.
bool dragStep(Resizer& shown) {
  const uint32_t before = shown.bar->getStart();
  shown.out = !shown.out;
  shown.pointer(GrEventMotion, shown.gripX + (shown.out ? kDragPixels : 0));
  return shown.bar->getStart() != before;
}

// The two commands of a step alone, moving the start as far as the drag does.
struct BareCommands {
  BareCommands() {
    const FXVDaResizer& bar = *resizer().bar;
    step = uint32_t(uint64_t(kDragPixels) * bar.getTotal() / uint32_t(bar.getPixelRange()));
  }
  void operator()(bool out) const {
    const uint32_t start = kFreeStart + (out ? step : 0);
    da_command(da_cmd::kRequestedStart, start);
    da_command(da_cmd::kRequestedSize, kFreeStart + kPendingSize - start);
    benchmark::DoNotOptimize(da_query(da_qry::kPlaced));
  }
  uint32_t step = 0;
};

void BM_ResizerDragStep(benchmark::State& state) {
  Resizer& shown = resizer();
  if (!engine().placed()) return state.SkipWithError("the pending create was not placed");
  int64_t moved = 0;
  for (auto _ : state) moved += dragStep(shown);
  state.counters["moved"] = double(moved) / double(state.iterations());
}
BENCHMARK(BM_ResizerDragStep)->Unit(benchmark::kMicrosecond);

void BM_BareStartAndSize(benchmark::State& state) {
  const BareCommands commands;
  if (!engine().placed()) return state.SkipWithError("the pending create was not placed");
  bool out = false;
  for (auto _ : state) commands(out = !out);
}
BENCHMARK(BM_BareStartAndSize)->Unit(benchmark::kMicrosecond);

// Blocks of drag steps and of bare command pairs in alternation, so that both meet the same
// load; each block is timed by the wall clock and by this thread's CPU clock, which a machine
// busy with other work disturbs less. The ratio of the medians is the step's cost in bare pairs.
struct BlockTimes {
  std::vector<double> wall;
  std::vector<double> cpu;
  void add(double wallMicros, double cpuMicros) {
    wall.push_back(wallMicros);
    cpu.push_back(cpuMicros);
  }
  static double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
  }
};

double threadCpuMicros() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return double(now.tv_sec) * 1e6 + double(now.tv_nsec) / 1e3;
}

// Runs the block and adds its time per step.
template <class Block>
void timeBlock(int steps, BlockTimes& times, Block block) {
  const auto wallStart = std::chrono::steady_clock::now();
  const double cpuStart = threadCpuMicros();
  block();
  const double cpu = threadCpuMicros() - cpuStart;
  const std::chrono::duration<double, std::micro> wall = std::chrono::steady_clock::now() - wallStart;
  times.add(wall.count() / steps, cpu / steps);
}

void BM_DragStepBesideBareCommands(benchmark::State& state) {
  constexpr int kRounds = 41;
  constexpr int kStepsPerBlock = 200;
  Resizer& shown = resizer();
  const BareCommands commands;
  if (!engine().placed()) return state.SkipWithError("the pending create was not placed");
  BlockTimes steps, bare;
  int moved = 0;
  for (auto _ : state) {
    for (int round = 0; round < kRounds; ++round) {
      timeBlock(kStepsPerBlock, steps, [&] {
        for (int i = 0; i < kStepsPerBlock; ++i) moved += dragStep(shown);
      });
      timeBlock(kStepsPerBlock, bare, [&] {
        for (int i = 0; i < kStepsPerBlock; ++i) commands(i % 2 == 0);
      });
    }
  }
  if (moved != kRounds * kStepsPerBlock) return state.SkipWithError("a drag step did not move");
  const double stepWall = BlockTimes::median(steps.wall);
  const double bareWall = BlockTimes::median(bare.wall);
  const double stepCpu = BlockTimes::median(steps.cpu);
  const double bareCpu = BlockTimes::median(bare.cpu);
  const double wallRatio = bareWall > 0 ? stepWall / bareWall : 0;
  const double cpuRatio = bareCpu > 0 ? stepCpu / bareCpu : 0;
  state.counters["step us"] = stepWall;
  state.counters["bare us"] = bareWall;
  state.counters["ratio"] = wallRatio;
  state.counters["CPU ratio"] = cpuRatio;
  double load[3] = {};
  getloadavg(load, 3);
  std::printf(
      "\nresizer drag step %.1f us, the two bare commands %.1f us (medians of %d blocks of %d): "
      "ratio %.2f by the wall clock, %.2f by the thread's CPU clock (%.1f and %.1f us); target: "
      "at most 3; load %.1f\n",
      stepWall, bareWall, kRounds, kStepsPerBlock, wallRatio, cpuRatio, stepCpu, bareCpu,
      load[0]);
}
BENCHMARK(BM_DragStepBesideBareCommands)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
