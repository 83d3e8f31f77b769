#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "disk/mount_vol_handler.h"
#include "files/computer_directory.h"
#include "files/fs_probe.h"
#include "testing/disk_volume.h"
#include "testing/file_disk.h"
#include "testing/toy_fs.h"

namespace VELMORA_TEST_FILE {

namespace {

using VolHandler = MountManager::VolHandler;
using vtest::ToyFileSystem;

constexpr uint32_t kVolumeSectors = 12288;
constexpr uint32_t kFileBytes = 5 << 19;  // two volumes' files together overflow the cache
constexpr uint32_t kPiece = 64 * 1024;    // divides the file size
constexpr int kRounds = 2;

char Fill(char tag, int round, uint32_t offset) { return char(tag + round + offset / kPiece); }

std::u16string FileName(int round) { return u"F" + std::u16string(1, char16_t(u'0' + round)); }

// Writes a file per round through the volume's handler, waiting while the handler is closed.
void WriteRounds(VolHandler* volume, char tag) {
  std::vector<char> piece(kPiece);
  for (int round = 0; round < kRounds; ++round) {
    std::unique_ptr<rio_dir> root;
    while (!(root = volume->OpenDirectory(u"\\"))) std::this_thread::yield();
    auto file = root->create_file(FileName(round).c_str(), false, nullptr);
    ASSERT_TRUE(file) << root->last_error;
    // One extent for the whole file: the toy never reuses space.
    dynamic_cast<ro_file&>(*file).set_size(kFileBytes);
    for (uint32_t offset = 0; offset < kFileBytes; offset += kPiece) {
      piece.assign(kPiece, Fill(tag, round, offset));
      uint32_t done = 0;
      file->write(piece.data(), kPiece, done);
      ASSERT_EQ(done, kPiece) << file->last_error;
    }
  }
}

void CheckRounds(VolHandler* volume, char tag) {
  auto root = volume->OpenDirectory(u"\\");
  ASSERT_TRUE(root);
  std::vector<char> piece(kPiece);
  for (int round = 0; round < kRounds; ++round) {
    auto file = root->open_file(FileName(round).c_str(), false);
    ASSERT_TRUE(file);
    for (uint32_t offset = 0; offset < kFileBytes; offset += kPiece) {
      uint32_t done = 0;
      file->read(piece.data(), kPiece, done);
      ASSERT_EQ(done, kPiece);
      ASSERT_EQ(piece, std::vector<char>(kPiece, Fill(tag, round, offset))) << offset;
    }
  }
}

TEST(DriverThreads, TwoVolumesEvictEachOtherWhileAThirdClosesAndDismounts) {
  RegisterFileSystemProbe(0, ToyFileSystem::Probe);
  DiskMountManager manager;
  // A disk each: the test disk serves one thread at a time.
  std::unique_ptr<vtest::FileDisk> disks[2];
  VolHandler* volumes[2];
  for (uint32_t i = 0; i < 2; ++i) {
    disks[i] = vtest::FileDisk::InMemory(kVolumeSectors + 100);
    vtest::DiskVolume raw(*disks[i], 100, kVolumeSectors);
    ASSERT_TRUE(ToyFileSystem::Format(raw, 0, kVolumeSectors, u"T"));
    volumes[i] = static_cast<VolHandler*>(manager.CreateVolHandler());
    volumes[i]->Attach(disks[i].get(), 100, kVolumeSectors, char16_t(u'C' + 2 * i));
  }

  std::atomic<bool> writing{true};
  std::thread closer([&] {
    dmnt_request dismount;
    auto e_drive = manager.GetRootDirectory()->open_dir(u"E:\\");
    while (writing.load()) {
      if (volumes[0]->TryClose()) volumes[0]->Reopen();
      e_drive->control(&dismount);
      EXPECT_EQ(e_drive->last_error, fe_none);
      std::this_thread::yield();
    }
  });
  std::thread first(WriteRounds, volumes[0], 'a');
  std::thread second(WriteRounds, volumes[1], 'k');
  first.join();
  second.join();
  writing.store(false);
  closer.join();
  // The two volumes' idle blocks had to make room for each other.
  EXPECT_LE(FileSystemDriver::CachedBytes(), FileSystemDriver::kCacheBudget);

  CheckRounds(volumes[0], 'a');
  CheckRounds(volumes[1], 'k');
  for (VolHandler* volume : volumes) delete volume;
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
