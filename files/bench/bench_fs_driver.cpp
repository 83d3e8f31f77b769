// 256 MiB written and read through a driver volume's FileReference (adapters, block cache,
// write-back) in 1 MiB pieces, beside dd bs=1M writing and reading the same image file.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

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

void BM_FileReferenceWrite(benchmark::State& state) {
  ImageVolume volume;
  auto root = volume.ok() ? Mount(volume) : nullptr;
  if (!root) return state.SkipWithError("cannot make the volume");
  std::vector<uint8_t> piece(kPiece, 0x6B);
  for (auto _ : state) {
    auto file = root->create_file(u"DATA", false, nullptr);
    dynamic_cast<ro_file&>(*file).set_size(kFileBytes);
    for (uint64_t at = 0; at < kFileBytes; at += kPiece) {
      uint32_t done = 0;
      file->write(piece.data(), kPiece, done);
      if (done != kPiece) return state.SkipWithError("write failed");
    }
    file.reset();
    dmnt_request flush;
    root->control(&flush);
  }
  state.SetBytesProcessed(int64_t(state.iterations() * kFileBytes));
}
BENCHMARK(BM_FileReferenceWrite)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FileReferenceRead(benchmark::State& state) {
  ImageVolume volume;
  auto root = volume.ok() ? Mount(volume) : nullptr;
  if (!root) return state.SkipWithError("cannot make the volume");
  std::vector<uint8_t> piece(kPiece, 0x6B);
  {
    auto file = root->create_file(u"DATA", false, nullptr);
    dynamic_cast<ro_file&>(*file).set_size(kFileBytes);
    uint32_t done = 0;
    for (uint64_t at = 0; at < kFileBytes; at += kPiece) file->write(piece.data(), kPiece, done);
  }
  for (auto _ : state) {
    auto file = root->open_file(u"DATA", true);
    for (uint64_t at = 0; at < kFileBytes; at += kPiece) {
      uint32_t done = 0;
      file->read(piece.data(), kPiece, done);
      if (done != kPiece) return state.SkipWithError("read failed");
    }
  }
  state.SetBytesProcessed(int64_t(state.iterations() * kFileBytes));
}
BENCHMARK(BM_FileReferenceRead)->Unit(benchmark::kMillisecond)->UseRealTime();

const std::string kDdWrite =
    std::string("dd if=/dev/urandom of=") + kImage + " bs=1M count=256 conv=notrunc status=none";

void RunDd(benchmark::State& state, const std::string& command) {
  ImageVolume image;
  // Untimed: the image is written through (no holes to read) and cached, as for the driver's runs.
  if (std::system(kDdWrite.c_str()) != 0 || std::system(command.c_str()) != 0) {
    return state.SkipWithError("dd failed");
  }
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) return state.SkipWithError("dd failed");
  }
  state.SetBytesProcessed(int64_t(state.iterations() * kFileBytes));
}

void BM_DdWrite(benchmark::State& state) {
  RunDd(state,
        std::string("dd if=/dev/zero of=") + kImage + " bs=1M count=256 conv=notrunc status=none");
}
BENCHMARK(BM_DdWrite)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DdRead(benchmark::State& state) {
  RunDd(state, std::string("dd if=") + kImage + " of=/dev/null bs=1M count=256 status=none");
}
BENCHMARK(BM_DdRead)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
