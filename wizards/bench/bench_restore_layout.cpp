// The whole-disk restore's proportional layout on the real engine: a disk of 24 FAT16 partitions
// (three primaries and 21 logicals, made by sfdisk and mkfs.fat) laid out onto a disk twice its
// size, against the same number of bare trial round trips as the layout issued restore commands
// (a journal mark, a restore command onto the target, query 223 and an undo step), alternated
// round by round in one process. Both only edit the engine's model; every round ends with the
// journal taken back to its head. Goal: the layout's median at most 1.3 times the trials'.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "core/bench/side_by_side.h"
#include "core/message_catalogue.h"
#include "disk/da_computer.h"
#include "disk/da_engine.h"
#include "disk/da_ids.h"
#include "disk/da_journal.h"
#include "disk/disk_geometry.h"
#include "disk/disk_trees.h"
#include "disk/fs_record.h"
#include "disk/holder.h"
#include "disk/plain_disk.h"
#include "disk/sector_buffer.h"
#include "fsproc/generic/processor_groups.h"
#include "operations/engine_seam.h"
#include "wizards/restore/whole_disk_layout.h"

namespace {

namespace fs = std::filesystem;

constexpr int kPartitions = 24;
constexpr uint32_t kPartitionSectors = 8192;
constexpr uint32_t kSourceSectors = 2048 + kPartitions * (kPartitionSectors + 2048);
constexpr unsigned kRounds = 11;
constexpr double kGoal = 1.3;

// A disk over an image file, read and written with positioned I/O.
class ImageDisk : public plain_disk {
 public:
  explicit ImageDisk(const std::string& path) : fd_(::open(path.c_str(), O_RDWR)) {
    set_sector_size(*this, 512);
    const off_t bytes = fd_ < 0 ? 0 : ::lseek(fd_, 0, SEEK_END);
    last_sector = uint32_t(bytes / 512 - 1);
    set_geometry(*this, 63, 15);
    has_table = 1;
  }
  ~ImageDisk() override {
    if (fd_ >= 0) ::close(fd_);
  }
  bool device_op(int32_t op, uint32_t first, void* buffer, uint32_t count,
                 uint32_t& done) override {
    if (op == kSectorRereadTable) return true;
    const off_t at = off_t(first) * 512;
    const size_t bytes = size_t(count) * 512;
    const ssize_t moved = op == kSectorRead    ? ::pread(fd_, buffer, bytes, at)
                          : op == kSectorWrite ? ::pwrite(fd_, buffer, bytes, at)
                                               : -1;
    done = moved == ssize_t(bytes) ? count : 0;
    return done == count;
  }

 private:
  int fd_;
};

std::string Output(const std::string& command) {
  std::string out;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char line[512];
    while (std::fgets(line, sizeof line, pipe)) out += line;
    ::pclose(pipe);
  }
  return out;
}

bool Run(const std::string& command) {
  return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

// The source image: three FAT16 primaries and an extended partition with 21 FAT16 logicals.
bool MakeSource(const std::string& image) {
  std::ostringstream script;
  script << "label: dos\n";
  uint32_t start = 2048;
  for (int i = 0; i < 3; ++i, start += kPartitionSectors + 2048)
    script << "start=" << start << ", size=" << kPartitionSectors << ", type=6\n";
  script << "start=" << start << ", type=5\n";
  for (int i = 3; i < kPartitions; ++i) script << "size=" << kPartitionSectors << ", type=6\n";
  const std::string scriptFile = image + ".sfdisk";
  if (FILE* out = std::fopen(scriptFile.c_str(), "w")) {
    std::fputs(script.str().c_str(), out);
    std::fclose(out);
  }
  if (!Run("truncate -s " + std::to_string(uint64_t(kSourceSectors) * 512) + " " + image) ||
      !Run("sfdisk --no-reread --no-tell-kernel " + image + " < " + scriptFile))
    return false;
  std::istringstream dump(Output("sfdisk -d " + image));
  int formatted = 0;
  for (std::string line; std::getline(dump, line);) {
    unsigned long first = 0, size = 0;
    const size_t at = line.find("start=");
    if (at == std::string::npos || line.find("type=6") == std::string::npos) continue;
    if (std::sscanf(line.c_str() + at, "start= %lu, size= %lu", &first, &size) != 2) continue;
    if (!Run("mkfs.fat -F 16 -s 1 -n PART" + std::to_string(formatted) + " --offset " +
             std::to_string(first) + " " + image + " " + std::to_string(size / 2)))
      return false;
    ++formatted;
  }
  return formatted == kPartitions;
}

stddisk* Attach(da_computer* computer, const std::string& image) {
  auto* disk = new ImageDisk(image);
  computer->append_disk(disk);
  refresh_computer(computer);
  make_saved_copy(*disk);
  da_refresh();
  return disk;
}

// The real engine, counting the restore commands it was sent.
class CountingEngine : public DaProcessor::EngineSeam {
 public:
  CountingEngine() : real(DaProcessor::Engine()) { DaProcessor::SetEngine(this); }
  ~CountingEngine() override { DaProcessor::SetEngine(nullptr); }
  int Command(int code, intptr_t value) override {
    restores += code == da_cmd::kBeginCopy;
    return real.Command(code, value);
  }
  intptr_t Query(int id) override { return real.Query(id); }
  void CommitJournal() override { real.CommitJournal(); }
  DaProcessor::EngineHooks GetHooks() override { return real.GetHooks(); }
  void SetHooks(const DaProcessor::EngineHooks& hooks) override { real.SetHooks(hooks); }
  int DiskNumber(int disk) override { return real.DiskNumber(disk); }
  int InitFlags() override { return real.InitFlags(); }
  void UndoToMark() override { real.UndoToMark(); }
  uint32_t DiskSectorSize(int disk) override { return real.DiskSectorSize(disk); }

  DaProcessor::EngineSeam& real;
  int restores = 0;
};

struct Ground {
  fs::path folder;
  stddisk* source = nullptr;
  stddisk* target = nullptr;
  std::vector<int32_t> partitions;
  std::string failure;
};

Ground& ground() {
  static Ground made = [] {
    Ground g;
    g.folder = fs::temp_directory_path() / ("velmora-restore-layout-" + std::to_string(::getpid()));
    fs::create_directories(g.folder);
    const std::string source = (g.folder / "source.img").string();
    const std::string target = (g.folder / "target.img").string();
    if (!MakeSource(source) ||
        !Run("truncate -s " + std::to_string(uint64_t(kSourceSectors) * 2 * 512) + " " + target) ||
        !Run("echo 'label: dos' | sfdisk --no-reread --no-tell-kernel " + target)) {
      g.failure = "sfdisk or mkfs.fat failed";
      return g;
    }
    RegisterFSProcessors();
    da_init(kInitNoLocalComputer | kInitScanWithoutLocks | kInitNoSpeedTests);
    auto* computer = new plain_computer;
    computer->register_computer();
    g.source = Attach(computer, source);
    g.target = Attach(computer, target);
    for (holder* node = g.source->partitions.first; node; node = node->next) {
      if (!node->is_partition()) continue;
      get_or_create_fs_record(node, nullptr, 1);
      g.partitions.push_back(node->get_handle());
    }
    da_register_view_options();
    if (g.partitions.size() != size_t(kPartitions))
      g.failure = "the source shows " + std::to_string(g.partitions.size()) + " partitions";
    return g;
  }();
  return made;
}

void TakeAllBack() {
  da_command(da_cmd::kJournalOff, 0);
  da_set_undo_position(false, true, 0);
  da_command(da_cmd::kJournalOff, 1);
}

std::string LayOut(int* restores) {
  Ground& g = ground();
  CountingEngine counting;
  da_command(da_cmd::kJournalOff, 0);
  da_command(da_cmd::kStepMark, restorelayout::restoreJournalMark());
  restorelayout::WholeDiskLayout layout;
  const bool built = layout.buildDiskCopy(g.source->handle, g.target->handle, true);
  da_command(da_cmd::kJournalOff, 1);
  if (restores != nullptr) *restores = counting.restores;
  TakeAllBack();
  return built ? "" : "the layout failed with status " + std::to_string(layout.lastStatus().status);
}

std::string BareTrials(int count) {
  Ground& g = ground();
  DaProcessor::EngineSeam& engine = DaProcessor::Engine();
  da_command(da_cmd::kJournalOff, 0);
  int placed = 0;
  for (int i = 0; i < count; ++i) {
    engine.Command(da_cmd::kStepMark, restorelayout::restoreJournalMark());
    engine.Command(da_cmd::kSelectPartitionByHandle, g.partitions[size_t(i) % g.partitions.size()]);
    engine.Command(da_cmd::kBeginCopy, 0);
    engine.Command(da_cmd::kTargetDisk, g.target->handle);
    placed += engine.Query(da_qry::kPlaced) != 0;
    engine.UndoToMark();
  }
  da_command(da_cmd::kFinishPending, 0);
  da_command(da_cmd::kJournalOff, 1);
  TakeAllBack();
  return placed == count ? "" : "a bare trial was refused";
}

void BM_RestoreLayout(benchmark::State& state) {
  Ground& g = ground();
  if (!g.failure.empty()) {
    state.SkipWithError(g.failure.c_str());
    return;
  }
  int restores = 0;
  const std::string first = LayOut(&restores);
  if (!first.empty()) {
    state.SkipWithError(first.c_str());
    return;
  }
  const bench::SideBySide result = bench::RunSideBySide(
      kRounds, {nullptr, [] { return LayOut(nullptr); }, false},
      {nullptr, [restores] { return BareTrials(restores); }, false});
  for (auto _ : state) {
  }
  if (!result.failure.empty()) {
    state.SkipWithError(result.failure.c_str());
    return;
  }
  const double ratio =
      result.tool.medianSeconds > 0 ? result.ours.medianSeconds / result.tool.medianSeconds : 0;
  state.counters["layout ms"] = result.ours.medianSeconds * 1000;
  state.counters["trials ms"] = result.tool.medianSeconds * 1000;
  state.counters["ratio"] = ratio;
  double load[3] = {};
  getloadavg(load, 3);
  std::printf(
      "\nLayout of %d partitions onto a disk twice the size, %d restore commands: layout %.1f ms "
      "best, %.1f median; as many bare trials %.1f ms best, %.1f median; ratio of medians %.2f "
      "(goal: at most %.2f); load %.1f at the start, %.1f at the end\n",
      kPartitions, restores, result.ours.minSeconds * 1000, result.ours.medianSeconds * 1000,
      result.tool.minSeconds * 1000, result.tool.medianSeconds * 1000, ratio, kGoal,
      result.loadAtStart, load[0]);
}
BENCHMARK(BM_RestoreLayout)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  LoadMessageCatalogFile(VELMORA_MESSAGE_CATALOGUE);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (ground().source != nullptr) da_shutdown();
  std::error_code ignored;
  fs::remove_all(ground().folder, ignored);
  return 0;
}
