// FAT copy throughput: a 1 GiB FAT32 volume, 60 % full of files of mixed sizes in a few folders
// (mkfs.fat and mcopy, made once per run in a work directory beside this program), copied
// through CopyPartition into a fresh image file of the same size; beside it partclone.fat -b
// copies the same volume. Both read the source from the page cache and write into the page
// cache. Figures are MB/s of used data (used clusters times the cluster size); the summary sets
// them against each other (goal: at least as fast as partclone).

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "disk/simpledisk.h"
#include "fsproc/fat/fat_processor.h"
#include "fsproc/generic/partition_api.h"
#include "fsproc/generic/partition_parameters.h"
#include "imaging/bench/bench_support.h"

namespace {

constexpr uint32_t kSectorSize = 512;
constexpr uint64_t kVolumeBytes = uint64_t(1) << 30;
constexpr uint64_t kFilledBytes = kVolumeBytes * 6 / 10;

std::filesystem::path workDirectory = ".";

// An image file as a sector device, read and written with positioned I/O.
class ImageFileDisk : public simpledisk {
 public:
  explicit ImageFileDisk(const std::filesystem::path& path) : fd_(::open(path.c_str(), O_RDWR)) {
    sector_size = kSectorSize;
    const off_t size = fd_ < 0 ? 0 : ::lseek(fd_, 0, SEEK_END);
    last_sector = size > 0 ? uint32_t(size / kSectorSize - 1) : 0;
  }
  ~ImageFileDisk() override {
    if (fd_ >= 0) ::close(fd_);
  }
  bool IsOpen() const { return fd_ >= 0; }

  bool sector_op(int32_t op, uint32_t first, void* buffer, uint32_t count,
                 uint32_t& done) override {
    done = 0;
    if ((op != kSectorRead && op != kSectorWrite) ||
        uint64_t(first) + count > uint64_t(last_sector) + 1)
      return false;
    auto* bytes = static_cast<char*>(buffer);
    const size_t length = size_t(count) * kSectorSize;
    const off_t offset = off_t(first) * kSectorSize;
    for (size_t moved = 0; moved < length;) {
      char* const at = bytes + moved;
      const off_t position = offset + off_t(moved);
      const ssize_t step = op == kSectorRead ? ::pread(fd_, at, length - moved, position)
                                             : ::pwrite(fd_, at, length - moved, position);
      if (step <= 0) return false;
      moved += size_t(step);
    }
    done = count;
    return true;
  }

 private:
  int fd_;
};

bool Run(const std::string& command) { return std::system(command.c_str()) == 0; }

bool MakeEmptyImage(const std::filesystem::path& path) {
  std::filesystem::remove(path);
  return Run("truncate -s " + std::to_string(kVolumeBytes) + " " + bench::Quoted(path));
}

// Files of mixed sizes (many small, some medium, a few large) until kFilledBytes, spread over a
// few folders, with bytes that are neither zero nor repeating.
bool WriteSourceFiles(const std::filesystem::path& root) {
  static constexpr uint64_t kSizes[] = {3000,   12000,   40000,   150000,
                                        700000, 2500000, 9000000, 33000000};
  std::mt19937_64 random(2024);
  std::vector<uint8_t> bytes(33000000);
  for (size_t i = 0; i + 8 <= bytes.size(); i += 8) {
    const uint64_t word = random();
    std::memcpy(&bytes[i], &word, 8);
  }
  uint64_t written = 0;
  for (uint32_t index = 0; written < kFilledBytes; ++index) {
    const uint64_t size = std::min(kSizes[index % std::size(kSizes)], kFilledBytes - written);
    const std::filesystem::path folder = root / ("dir" + std::to_string(index % 5));
    std::filesystem::create_directories(folder);
    const size_t from = size_t(random() % (bytes.size() - size + 1));
    if (!bench::WriteFile(folder / ("file" + std::to_string(index) + ".bin"), &bytes[from],
                          size_t(size)))
      return false;
    written += size;
  }
  return true;
}

resizer::PartitionParameters WholeDisk(simpledisk& disk) {
  resizer::PartitionParameters record;
  resizer::InitPartitionParameters(record);
  record.disk = &disk;
  record.sectorSize = kSectorSize;
  record.startSector = 0;
  record.regionSectors = disk.last_sector + 1;
  return record;
}

double usedMegabytes = 0;

// The source volume, made on first use and removed at exit with its work directory.
struct SourceVolume {
  bench::WorkDirectory directory{workDirectory, "bench_fat_copy"};
  std::filesystem::path image;
  std::string failure;

  SourceVolume() {
    if (directory.path().empty()) {
      failure = "cannot make the work directory";
      return;
    }
    if (!Run("command -v mkfs.fat >/dev/null 2>&1 || test -x /usr/sbin/mkfs.fat") ||
        !Run("command -v mcopy >/dev/null 2>&1")) {
      failure = "mkfs.fat or mcopy is not installed";
      return;
    }
    // Absolute: mcopy runs from the folder of the files.
    image = std::filesystem::absolute(directory.path() / "source.img");
    const std::filesystem::path files = directory.path() / "files";
    if (!WriteSourceFiles(files)) {
      failure = "cannot write the source files";
      return;
    }
    const std::string quotedImage = bench::Quoted(image);
    if (!MakeEmptyImage(image) ||
        !Run("PATH=$PATH:/usr/sbin:/sbin mkfs.fat -F 32 " + quotedImage + " >/dev/null") ||
        !Run("cd " + bench::Quoted(files) + " && MTOOLS_SKIP_CHECK=1 mcopy -s -Q -i " +
             quotedImage + " dir0 dir1 dir2 dir3 dir4 ::")) {
      failure = "cannot make the FAT32 source volume";
      return;
    }
    std::filesystem::remove_all(files);
    MeasureUsedData();
  }

  // The used clusters as a full load counts them (a quick query may not know the free count).
  void MeasureUsedData() {
    ImageFileDisk disk(image);
    resizer::PartitionParameters record = WholeDisk(disk);
    record.fsType = resizer::kFsFat32;
    if (resizer::ErrorText failed = resizer::LoadPartitionParameters(record)) {
      failure = resizer::ErrorDescription(failed);
      return;
    }
    usedMegabytes =
        double(record.blockCount - record.freeBlocks) * record.blockSectors * kSectorSize / 1e6;
  }
};

const SourceVolume& Source() {
  static const SourceVolume source;
  return source;
}

// The source volume, or null once state is marked skipped because it could not be made.
const SourceVolume* SourceOrSkip(benchmark::State& state) {
  const SourceVolume& source = Source();
  if (source.failure.empty()) return &source;
  state.SkipWithError(source.failure.c_str());
  return nullptr;
}

// Makes the empty target image at path; false once state is marked skipped.
bool EmptyTargetOrSkip(benchmark::State& state, const std::filesystem::path& path) {
  if (MakeEmptyImage(path)) return true;
  state.SkipWithError("cannot make the target image");
  return false;
}

double copyMegabytesPerSecond = 0;
double partcloneMegabytesPerSecond = 0;

void Report(benchmark::State& state, double seconds, double& figure) {
  const double megabytes = double(state.iterations()) * usedMegabytes;
  state.SetBytesProcessed(int64_t(megabytes * 1e6));
  state.counters["MB/s"] = benchmark::Counter(megabytes, benchmark::Counter::kIsRate);
  state.counters["used MB"] = usedMegabytes;
  if (seconds > 0) figure = megabytes / seconds;
}

void FatCopy(benchmark::State& state) {
  const SourceVolume* shared = SourceOrSkip(state);
  if (!shared) return;
  const SourceVolume& source = *shared;
  const std::filesystem::path targetImage = source.directory.path() / "copy.img";
  double seconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (!EmptyTargetOrSkip(state, targetImage)) break;
    ImageFileDisk sourceDisk(source.image);
    ImageFileDisk targetDisk(targetImage);
    resizer::PartitionParameters from = WholeDisk(sourceDisk);
    from.fsType = resizer::kFsFat32;
    if (resizer::ErrorText failed = resizer::GetPartitionParameters(from)) {
      state.SkipWithError(resizer::ErrorDescription(failed));
      break;
    }
    resizer::PartitionParameters to = WholeDisk(targetDisk);
    resizer::FormatParameters format;
    resizer::InitFormatParameters(format);
    format.fsType = resizer::kFsFat32;
    uint8_t changed = 0;
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    if (resizer::ErrorText failed = resizer::CopyPartition(to, from, format, &changed)) {
      state.SkipWithError(resizer::ErrorDescription(failed));
      break;
    }
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  // A fast copy only counts when it is a sound volume.
  const std::string check =
      "PATH=$PATH:/usr/sbin:/sbin fsck.fat -n " + bench::Quoted(targetImage) + " >/dev/null";
  if (seconds > 0 && !Run(check)) {
    state.SkipWithError("fsck.fat finds errors in the copy");
    return;
  }
  Report(state, seconds, copyMegabytesPerSecond);
}
BENCHMARK(FatCopy)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void PartcloneCopy(benchmark::State& state) {
  if (!Run("command -v partclone.fat >/dev/null 2>&1 || test -x /usr/sbin/partclone.fat")) {
    state.SkipWithError("partclone.fat is not installed");
    return;
  }
  const SourceVolume* shared = SourceOrSkip(state);
  if (!shared) return;
  const SourceVolume& source = *shared;
  const std::filesystem::path targetImage = source.directory.path() / "partclone.img";
  const std::string command = "PATH=$PATH:/usr/sbin:/sbin partclone.fat -q -b -s " +
                              bench::Quoted(source.image) + " -O " + bench::Quoted(targetImage) +
                              " -L " + bench::Quoted(source.directory.path() / "partclone.log") +
                              " >/dev/null 2>&1";
  double seconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (!EmptyTargetOrSkip(state, targetImage)) break;
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    if (!Run(command)) {
      state.SkipWithError("partclone.fat failed");
      break;
    }
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  Report(state, seconds, partcloneMegabytesPerSecond);
}
BENCHMARK(PartcloneCopy)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void Summary() {
  if (copyMegabytesPerSecond <= 0 || partcloneMegabytesPerSecond <= 0) return;
  std::printf(
      "\nFAT32 copy of %.0f MB used data: CopyPartition %.0f MB/s, partclone.fat -b %.0f "
      "MB/s, ratio %.2f (goal: at least 1.00)\n",
      usedMegabytes, copyMegabytesPerSecond, partcloneMegabytesPerSecond,
      copyMegabytesPerSecond / partcloneMegabytesPerSecond);
}

}  // namespace

int main(int argc, char** argv) {
  resizer::RegisterFATProcessors();
  return bench::RunBenchmarks(argc, argv, workDirectory, Summary);
}
