#include "mounting/tests/drive_images.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "core/byte_order.h"
#include "disk/tests/disk_fixture.h"
#include "files/dir_object.h"
#include "files/fs_dir_reference.h"
#include "files/fs_probe.h"
#include "testing/checker.h"
#include "testing/dir_text.h"
#include "testing/disk_volume.h"
#include "testing/file_disk.h"
#include "testing/toy_fs.h"

namespace mtest {
namespace {

using Processor::StoreLe;

constexpr char kFloppyOem[] = "VTOYBOOT";

FileSystemDriver* FloppyProbe(volume_device* volume, uint32_t first, uint32_t count,
                              const uint8_t* boot) {
  if (!boot || std::memcmp(boot + 3, kFloppyOem, 8) != 0) return nullptr;
  std::vector<uint8_t> superblock(volume->volume_sector_size());
  uint32_t done = 0;
  if (!volume->transfer_sectors(kVolumeRead, first + 1, superblock.data(), 1, done)) {
    return nullptr;
  }
  return vtest::ToyFileSystem::Probe(volume, first + 1, count - 1, superblock.data());
}

}  // namespace

DriveImage::DriveImage(dtest::SystemFixture& system, const std::string& node, uint32_t sectors,
                       uint32_t sector_size)
    : sectors_(sectors), sector_size_(sector_size) {
  if (!vtest::LoopDevice::Available()) {
    reason_ = "no loop devices";
    return;
  }
  image_ = dtest::MakeImage(dir_, "drive.img", sectors * (sector_size / 512));
  auto loop = std::make_unique<vtest::LoopDevice>(image_, vtest::LoopDevice::Access::kReadWrite,
                                                  sector_size);
  if (loop->path().empty()) {
    reason_ = loop->reason();
    return;
  }
  std::filesystem::remove(system.HostPath(node));
  system.Node(node, S_IFBLK, loop->device());
  loop_ = std::move(loop);
}

DriveImage::~DriveImage() = default;

void DriveImage::Partition(const std::string& script) {
  vtest::CheckerResult result =
      vtest::RunChecker({"sfdisk", "--no-reread", "--no-tell-kernel", loop_->path()}, script);
  ASSERT_EQ(result.exit_code, 0) << result.out << result.err;
}

void DriveImage::FormatToy(uint32_t first, uint32_t count, const std::u16string& label) {
  // Through the loop device, so the handler's reads of it see the writes.
  std::unique_ptr<vtest::FileDisk> disk = vtest::FileDisk::OpenImage(loop_->path(), sector_size_);
  ASSERT_TRUE(disk);
  vtest::DiskVolume volume(*disk, first, count);
  ASSERT_TRUE(vtest::ToyFileSystem::Format(volume, 0, count, label));
}

uint32_t DriveImage::Format(Layout layout, const std::u16string& label) {
  const uint32_t size = 4096;
  switch (layout) {
    case Layout::kWholeDevice:
      FormatToy(0, sectors_, label);
      return 0;
    case Layout::kPrimary:
      Partition("label: dos\nstart=2048, size=4096, type=6\n");
      FormatToy(2048, size, label);
      return 2048;
    case Layout::kLogical:
      // The logical partition starts 2048 sectors into the extended one.
      Partition("label: dos\nstart=2048, size=8192, type=5\nstart=4096, size=4096, type=6\n");
      FormatToy(4096, size, label);
      return 4096;
    case Layout::kNone:
      Partition("label: dos\nstart=2048, size=4096, type=83\n");
      return 0;
  }
  return 0;
}

std::string DriveImage::ReadBack(uint32_t first, uint32_t count, const char16_t* name) {
  std::unique_ptr<vtest::FileDisk> disk = vtest::FileDisk::OpenImage(loop_->path(), sector_size_);
  if (!disk) return "<no device>";
  vtest::DiskVolume volume(*disk, first, count);
  FileSystemDriver* driver = OpenFileSystemDriver(&volume, 0, count, nullptr);
  if (!driver) return "<no file system>";
  std::unique_ptr<FileSystemDriver::RootDirReference> root = FileSystemDriver::MakeRoot(driver);
  return vtest::ReadText(*root, name);
}

void DriveImage::FormatFloppy(const FloppyGeometry& geometry, const std::u16string& label) {
  FormatToy(1, sectors_ - 1, label);
  std::unique_ptr<vtest::FileDisk> disk = vtest::FileDisk::OpenImage(loop_->path(), sector_size_);
  ASSERT_TRUE(disk);
  std::vector<uint8_t> boot(512);
  std::memcpy(boot.data() + 3, kFloppyOem, 8);
  WriteFloppyBoot(boot.data(), geometry);
  uint32_t done = 0;
  ASSERT_TRUE(disk->sector_op(kSectorWrite, 0, boot.data(), 1, done));
}

void WriteFloppyBoot(uint8_t* boot, const FloppyGeometry& geometry) {
  StoreLe<uint16_t>(boot + 19, geometry.total16);
  StoreLe<uint16_t>(boot + 24, geometry.sectors_per_track);
  StoreLe<uint16_t>(boot + 26, geometry.heads);
  StoreLe<uint32_t>(boot + 32, geometry.total32);
}

void RegisterFloppyProbe() { RegisterFileSystemProbe(0, FloppyProbe); }
void UnregisterFloppyProbe() { UnregisterFileSystemProbe(FloppyProbe); }

std::u16string LabelOf(i_dir& directory) {
  char16_t label[64] = {};
  directory.get_label(label, 64);
  return label;
}

}  // namespace mtest
