// The clone's scaled layout of a 40-partition source (three FAT16 primaries and 37 FAT16 logical
// partitions) onto a disk twice its size, on the real engine, beside the same number of bare trial
// round trips: the engine commands of the same copies with the sizes the layout chose (the
// collection's 40 begun with journaling off, one trial's 40 placed behind mark 259, each answered
// by query 223) and the undo back to mark 259. Each of the layout's iterations is taken out of the
// journal again outside the timing. Compare the CPU medians (goal: the layout at
// most 1.3 times the round trips); the round trips run twice, with the undo timed (/1) and
// without it (/0), the stricter comparison.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/message_catalogue.h"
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
#include "fsproc/generic/processor_groups.h"
#include "imaging/bench/bench_support.h"
#include "toolkit/windows/root_window.h"
#include "wizards/clone/clone_layout.h"
#include "wizards/mover/mover_wizard.h"
#include "wizards/mover/resize_partition_info.h"

namespace {

namespace fs = std::filesystem;

fs::path workDirectory = ".";

constexpr uint32_t kSectorBytes = 512;
constexpr uint32_t kTrack = 63;
constexpr uint32_t kHighestHead = 15;
// Every partition has a slot of 16 cylinders: its first track is left to a table.
constexpr uint32_t kSlot = 16 * 16 * kTrack;
constexpr int kPrimaries = 3;
constexpr int kLogicals = 37;
constexpr int kPartitions = kPrimaries + kLogicals;
constexpr uint32_t kSourceSectors = kPartitions * kSlot;
constexpr uint32_t kTargetSectors = 2 * kSourceSectors;

// An image file as a disk with a table; writes are refused, as nothing here is committed.
class ImageDisk : public plain_disk {
 public:
  explicit ImageDisk(const fs::path& path) : fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
    set_sector_size(*this, kSectorBytes);
    const off_t size = fd < 0 ? 0 : ::lseek(fd, 0, SEEK_END);
    last_sector = size > 0 ? uint32_t(size / kSectorBytes - 1) : 0;
    set_geometry(*this, kTrack, kHighestHead);
    has_table = 1;
  }
  ~ImageDisk() override {
    if (fd >= 0) ::close(fd);
  }
  bool device_op(int32_t op, uint32_t first, void* buffer, uint32_t count,
                 uint32_t& done) override {
    ScopedMutex hold(request_lock);
    done = 0;
    if (op == kSectorRereadTable) return true;
    if (op != kSectorRead || buffer == nullptr || uint64_t(first) + count > uint64_t(last_sector) + 1)
      return false;
    const size_t length = size_t(count) * kSectorBytes;
    auto* bytes = static_cast<char*>(buffer);
    for (size_t moved = 0; moved < length;) {
      const ssize_t step = ::pread(fd, bytes + moved, length - moved,
                                   off_t(first) * kSectorBytes + off_t(moved));
      if (step <= 0) return false;
      moved += size_t(step);
    }
    done = count;
    return true;
  }
  bool isOpen() const { return fd >= 0; }

 private:
  int fd;
};

bool run(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

uint32_t slotStart(int partition) { return uint32_t(partition) * kSlot + kTrack; }

// The source image: the table by sfdisk, each partition formatted by mkfs.fat.
std::string makeSource(const fs::path& image) {
  std::string script = "label: dos\n";
  for (int at = 0; at < kPrimaries; ++at)
    script += "start=" + std::to_string(slotStart(at)) + ", size=" + std::to_string(kSlot - kTrack) +
              ", type=6\n";
  script += "start=" + std::to_string(kPrimaries * kSlot) +
            ", size=" + std::to_string(kLogicals * kSlot) + ", type=5\n";
  for (int at = kPrimaries; at < kPartitions; ++at)
    script += "start=" + std::to_string(slotStart(at)) + ", size=" + std::to_string(kSlot - kTrack) +
              ", type=6\n";
  const fs::path scriptFile = image.string() + ".sfdisk";
  if (!bench::WriteFile(scriptFile, reinterpret_cast<const uint8_t*>(script.data()), script.size()))
    return "cannot write the table script";
  if (!run("truncate -s " + std::to_string(uint64_t(kSourceSectors) * kSectorBytes) + " " +
           bench::Quoted(image)))
    return "cannot make the source image";
  if (!run("sfdisk --no-reread --no-tell-kernel " + bench::Quoted(image) + " < " +
           bench::Quoted(scriptFile)))
    return "sfdisk refused the table";
  for (int at = 0; at < kPartitions; ++at)
    if (!run("mkfs.fat -F 16 -s 1 --offset=" + std::to_string(slotStart(at)) + " " +
             bench::Quoted(image) + " " + std::to_string((kSlot - kTrack) / 2)))
      return "mkfs.fat failed";
  return "";
}

class BenchMover : public FXVMoverWizard {
 public:
  explicit BenchMover(FXApp* application)
      : FXVMoverWizard(application->getRootWindow(), FXUnicodeString(), nullptr, nullptr, nullptr) {}
};

// The engine over the source and a blank target, the application and a mover wizard with its
// layout; made once.
struct Setup {
  bench::WorkDirectory directory{workDirectory, "bench_clone_layout"};
  std::string failure;
  ImageDisk* source = nullptr;
  ImageDisk* target = nullptr;
  std::unique_ptr<BenchMover> wizard;
  std::unique_ptr<FXVCloneLayout> layout;

  Setup() {
    if (directory.path().empty()) {
      failure = "cannot make the work directory";
      return;
    }
    const fs::path sourceImage = fs::absolute(directory.path() / "source.img");
    const fs::path targetImage = fs::absolute(directory.path() / "target.img");
    failure = makeSource(sourceImage);
    if (failure.empty() && !run("truncate -s " + std::to_string(uint64_t(kTargetSectors) * kSectorBytes) +
                                " " + bench::Quoted(targetImage)))
      failure = "cannot make the target image";
    if (!failure.empty()) return;
    RegisterFSProcessors();
    da_init(kInitNoLocalComputer | kInitNoSpeedTests);
    auto* computer = new plain_computer;
    computer->register_computer();
    source = new ImageDisk(sourceImage);
    target = new ImageDisk(targetImage);
    for (ImageDisk* disk : {source, target}) {
      computer->append_disk(disk);
      refresh_computer(computer);
      make_saved_copy(*disk);
    }
    da_refresh();
    da_command(da_cmd::kSelectComputer, computer->handle);
    FXVDaApp& app = HeadlessBenchDaApplication();
    wizard = std::make_unique<BenchMover>(&app);
    layout = std::make_unique<FXVCloneLayout>(*wizard);
    layout->setDisks(source->handle, target->handle);
  }
};

Setup* setupOrSkip(benchmark::State& state) {
  static Setup* setup = new Setup;
  if (!setup->failure.empty()) {
    state.SkipWithError(setup->failure.c_str());
    return nullptr;
  }
  return setup;
}

void ScaledCloneLayout(benchmark::State& state) {
  Setup* setup = setupOrSkip(state);
  if (setup == nullptr) return;
  for (auto _ : state) {
    state.PauseTiming();
    setup->wizard->setJournalMark(FXVMoverWizard::MarkLayout);
    state.ResumeTiming();
    FXVCloneLayoutStatus status;
    const bool laidOut = setup->layout->computeLayout(true, status);
    state.PauseTiming();
    FXVMoverWizard::undoJournalToMark(FXVMoverWizard::MarkLayout);
    if (!laidOut || status.status != FXVCloneLayoutStatus::Success ||
        setup->wizard->recordCount != kPartitions) {
      state.SkipWithError("the layout failed");
      return;
    }
    state.ResumeTiming();
  }
}
BENCHMARK(ScaledCloneLayout)->Unit(benchmark::kMillisecond);

// The bare round trips: the engine commands the layout sends for the same copies, with the
// sizes it chose, and nothing of its own: the collection's 40 copies begun with journaling off and
// answered by query 223, then one trial's 40 behind mark 259, each placed and answered by query
// 223, and the undo back to the mark.
void BareTrialRoundTrips(benchmark::State& state) {
  Setup* setup = setupOrSkip(state);
  if (setup == nullptr) return;
  // The sizes of a layout run, then the journal as it was.
  setup->wizard->setJournalMark(FXVMoverWizard::MarkLayout);
  FXVCloneLayoutStatus status;
  const bool laidOut = setup->layout->computeLayout(true, status);
  FXVMoverWizard::undoJournalToMark(FXVMoverWizard::MarkLayout);
  if (!laidOut || status.status != FXVCloneLayoutStatus::Success) {
    state.SkipWithError("the layout failed");
    return;
  }
  struct Copy {
    intptr_t partition;
    uint32_t size;
  };
  std::vector<Copy> copies;
  for (const auto& record : setup->wizard->records)
    copies.push_back({record->sourceRef, record->sizeSectors});
  const intptr_t target = setup->target->handle;
  // 1: the undo is part of the round trip; 0: it is taken outside the timing, as the layout's
  // own roll-back is, which leaves the engine's placement work alone on both sides.
  const bool undoTimed = state.range(0) != 0;
  auto begin = [target](intptr_t partition) {
    da_command(da_cmd::kSelectPartitionByHandle, partition);
    da_command(da_cmd::kBeginCopy, 0);
    da_command(da_cmd::kTargetDisk, target);
  };
  for (auto _ : state) {
    intptr_t placed = 0;
    for (const Copy& copy : copies) {
      begin(copy.partition);
      placed += da_query(da_qry::kPlaced);
      da_command(da_cmd::kFinishPending, 0);
    }
    da_command(da_cmd::kJournalOff, 0);
    setup->wizard->setJournalMark(FXVMoverWizard::MarkLayoutTrial);
    uint64_t start = 0;
    for (const Copy& copy : copies) {
      begin(copy.partition);
      da_command(da_cmd::kCopyAttributes, 1);
      da_command(da_cmd::kRequestedStart, intptr_t(start));
      da_command(da_cmd::kRequestedSize, &copy == &copies.back() ? 0 : copy.size);
      placed += da_query(da_qry::kPlaced);
      start = uint32_t(da_query(da_qry::kStart)) + uint64_t(uint32_t(da_query(da_qry::kSize)));
      da_command(da_cmd::kSetUserValue, copy.partition);
    }
    da_command(da_cmd::kFinishPending, 0);
    if (!undoTimed) state.PauseTiming();
    FXVMoverWizard::undoJournalToMark(FXVMoverWizard::MarkLayoutTrial);
    da_command(da_cmd::kJournalOff, 1);
    if (!undoTimed) state.ResumeTiming();
    if (placed != 2 * kPartitions) {
      state.SkipWithError("a copy was refused");
      return;
    }
  }
}
BENCHMARK(BareTrialRoundTrips)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  LoadMessageCatalogFile(VELMORA_MESSAGE_CATALOGUE);
  return bench::RunBenchmarks(argc, argv, workDirectory);
}
