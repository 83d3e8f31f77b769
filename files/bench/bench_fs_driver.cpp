// 256 MiB written and read through a driver volume's FileReference (adapters, block cache,
// write-back) in 1 MiB pieces, beside dd bs=1M writing and reading an image file of the same size,
// the two in alternation.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/bench/side_by_side.h"
#include "files/fs_dir_reference.h"
#include "files/fs_probe.h"
#include "testing/toy_fs.h"

namespace {

constexpr uint32_t kSectorSize = 512;
constexpr uint64_t kFileBytes = 256ull << 20;
constexpr uint32_t kPiece = 1 << 20;
// The file, its table and room to spare.
constexpr uint32_t kVolumeSectors = uint32_t((kFileBytes + (8 << 20)) / kSectorSize);
const char kImage[] = "bench_fs_driver.img";

// The volume is the whole image file, read and written with pread and pwrite.
class ImageVolume : public volume_device {
 public:
  ImageVolume() : fd_(open(kImage, O_RDWR | O_CREAT, 0644)) {
    if (fd_ >= 0 && ftruncate(fd_, off_t(kVolumeSectors) * kSectorSize) != 0) {
      close(fd_);
      fd_ = -1;
    }
  }
  // Each benchmark leaves nothing behind.
  ~ImageVolume() override {
    if (fd_ >= 0) close(fd_);
    unlink(kImage);
  }
  bool ok() const { return fd_ >= 0; }

  bool transfer_sectors(int32_t op, uint32_t first, void* buffer, uint32_t count,
                        uint32_t& done) override {
    size_t bytes = size_t(count) * kSectorSize;
    off_t at = off_t(first) * kSectorSize;
    ssize_t moved =
        op == kVolumeWrite ? pwrite(fd_, buffer, bytes, at) : pread(fd_, buffer, bytes, at);
    done = moved == ssize_t(bytes) ? count : 0;
    return moved == ssize_t(bytes);
  }
  uint32_t volume_sector_size() override { return kSectorSize; }
  uint32_t volume_sector_count() override { return kVolumeSectors; }

 private:
  int fd_;
};

std::unique_ptr<FileSystemDriver::RootDirReference> Mount(ImageVolume& volume) {
  RegisterFileSystemProbe(0, vtest::ToyFileSystem::Probe);
  if (!vtest::ToyFileSystem::Format(volume, 0, kVolumeSectors, u"BENCH")) return nullptr;
  FileSystemDriver* driver = OpenFileSystemDriver(&volume, 0, kVolumeSectors, nullptr);
  return driver ? FileSystemDriver::MakeRoot(driver) : nullptr;
}

constexpr unsigned kRounds = 5;
// dd's own image of the same size: dd must not write under the mounted volume.
const char kDdImage[] = "bench_fs_driver.dd.img";

std::string Dd(const std::string& arguments) {
  return "dd bs=1M count=" + std::to_string(kFileBytes >> 20) + " " + arguments + " status=none";
}

// dd's image written through once (no holes to read) and cached, as the driver's is.
std::string MakeDdImage() {
  return bench::ShellStep(Dd(std::string("if=/dev/urandom of=") + kDdImage), "dd");
}

std::string WriteThroughDriver(FileSystemDriver::RootDirReference& root,
                               const std::vector<uint8_t>& piece) {
  auto file = root.create_file(u"DATA", false, nullptr);
  if (!file) return "cannot create the file";
  dynamic_cast<ro_file&>(*file).set_size(kFileBytes);
  for (uint64_t at = 0; at < kFileBytes; at += kPiece) {
    uint32_t done = 0;
    file->write(piece.data(), kPiece, done);
    if (done != kPiece) return "write failed";
  }
  file.reset();
  dmnt_request flush;
  root.control(&flush);
  return "";
}

std::string ReadThroughDriver(FileSystemDriver::RootDirReference& root,
                              std::vector<uint8_t>& piece) {
  auto file = root.open_file(u"DATA", true);
  if (!file) return "cannot open the file";
  for (uint64_t at = 0; at < kFileBytes; at += kPiece) {
    uint32_t done = 0;
    file->read(piece.data(), kPiece, done);
    if (done != kPiece) return "read failed";
  }
  return "";
}

// The adapters and dd over images of the same size, alternated (side_by_side.h).
void BesideDd(benchmark::State& state, bool write) {
  ImageVolume volume;
  auto root = volume.ok() ? Mount(volume) : nullptr;
  if (!root) return state.SkipWithError("cannot make the volume");
  std::vector<uint8_t> piece(kPiece, 0x6B);
  std::string failure = MakeDdImage();
  if (failure.empty() && !write) failure = WriteThroughDriver(*root, piece);
  if (!failure.empty()) {
    unlink(kDdImage);
    return state.SkipWithError(failure.c_str());
  }
  const std::string dd = write ? Dd(std::string("if=/dev/zero of=") + kDdImage + " conv=notrunc")
                               : Dd(std::string("if=") + kDdImage + " of=/dev/null");
  const bench::SideBySide result = bench::RunSideBySide(
      kRounds,
      {nullptr,
       [&] { return write ? WriteThroughDriver(*root, piece) : ReadThroughDriver(*root, piece); }},
      {nullptr, [&] { return bench::ShellStep(dd, "dd"); }});
  unlink(kDdImage);
  bench::ReportSideBySide(state,
                          {write ? "256 MiB file write" : "256 MiB file read", kFileBytes / 1e6,
                           "FileReference", "dd bs=1M"},
                          result);
}

void WriteBesideDd(benchmark::State& state) { BesideDd(state, true); }
BENCHMARK(WriteBesideDd)->Unit(benchmark::kMillisecond)->Iterations(1);

void ReadBesideDd(benchmark::State& state) { BesideDd(state, false); }
BENCHMARK(ReadBesideDd)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
