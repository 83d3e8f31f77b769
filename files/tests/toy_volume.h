#pragma once
// A mounted toy volume on an in-memory disk, reached through the probe chain like any volume.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "files/fs_dir_reference.h"
#include "files/fs_probe.h"
#include "testing/disk_volume.h"
#include "testing/file_disk.h"
#include "testing/toy_fs.h"

namespace vtest {

struct ToyVolume {
  // The volume starts this far into the disk, so offsets that are lost show.
  static constexpr uint32_t kVolumeStart = 64;

  std::unique_ptr<FileDisk> disk;
  std::unique_ptr<DiskVolume> volume;
  std::unique_ptr<FileSystemDriver::RootDirReference> root;

  explicit ToyVolume(uint32_t sectors = 16384, const std::u16string& label = u"TOY") {
    RegisterFileSystemProbe(0, ToyFileSystem::Probe);
    disk = FileDisk::InMemory(kVolumeStart + sectors);
    volume = std::make_unique<DiskVolume>(*disk, kVolumeStart, sectors);
    EXPECT_TRUE(ToyFileSystem::Format(*volume, 0, sectors, label));
    FileSystemDriver* driver = OpenFileSystemDriver(volume.get(), 0, sectors, nullptr);
    EXPECT_NE(driver, nullptr);
    if (driver) root = FileSystemDriver::MakeRoot(driver);
  }
  ~ToyVolume() {
    root.reset();
    volume.reset();
  }

  FileSystemDriver* driver() const { return root->driver(); }
  // The disk's bytes of one volume sector.
  std::vector<uint8_t> Peek(uint32_t sector, uint32_t count = 1) {
    return disk->Peek(kVolumeStart + sector, count);
  }
};

}  // namespace vtest
