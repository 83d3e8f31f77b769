#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "disk/da_computer.h"
#include "disk/holder.h"
#include "disk/mount_vol_handler.h"
#include "disk/stddisk.h"
#include "disk/tests/disk_fixture.h"
#include "disk/volume_root.h"
#include "files/computer_directory.h"
#include "files/fs_file_reference.h"
#include "files/fs_probe.h"
#include "testing/dir_text.h"
#include "testing/disk_volume.h"
#include "testing/loop_device.h"
#include "testing/temp_dir.h"
#include "testing/toy_fs.h"

namespace {

using VolHandler = MountManager::VolHandler;
using vtest::ToyFileSystem;

constexpr uint32_t kPartitionSectors = 8192;
const char kTwoPartitions[] =
    "label: dos\n"
    "start=2048, size=8192, type=6\n"
    "start=10240, size=8192, type=6\n";

std::unique_ptr<FileSystemDriver::RootDirReference> ToyRoot(volume_device* volume, uint32_t first,
                                                            uint32_t count) {
  FileSystemDriver* driver = OpenFileSystemDriver(volume, first, count, nullptr);
  return driver ? FileSystemDriver::MakeRoot(driver) : nullptr;
}

// A registered computer with partitioned disks whose partitions carry toy file systems, each
// bound to a volume handler of the manager under the letter given.
struct MountedMachine {
  MountedMachine() {
    RegisterFileSystemProbe(0, ToyFileSystem::Probe);
    computer.register_computer();
  }
  ~MountedMachine() {
    // Drivers write back while their disks still exist.
    for (VolHandler* handler : handlers) handler->drop_file_system();
  }

  stddisk* AddImage(const std::string& path, const char* script) {
    dtest::MakeImage(dir, path, 20480, script);
    return AddDisk(dir.path() + "/" + path);
  }
  stddisk* AddDisk(const std::string& path) {
    stddisk* disk = dtest::OpenDisk(path).release();
    computer.append_disk(disk);
    refresh_computer(&computer);
    return disk;
  }
  std::vector<holder*> Partitions(stddisk* disk) {
    std::vector<holder*> found;
    for (holder* node = disk->partitions.first; node; node = node->next) {
      if (node->is_partition()) found.push_back(node);
    }
    return found;
  }
  void Format(stddisk* disk, holder* partition, const std::u16string& label) {
    vtest::DiskVolume volume(*disk, partition->start, partition->size);
    ASSERT_TRUE(ToyFileSystem::Format(volume, 0, partition->size, label));
  }
  VolHandler* Mount(holder* partition, char16_t letter) {
    auto* handler = static_cast<VolHandler*>(manager.CreateVolHandler());
    bind_volume_ref(partition, handler);
    handler->Attach(partition->disk, partition->start, partition->size, letter);
    handlers.push_back(handler);
    return handler;
  }

  vtest::TempDir dir;
  DiskMountManager manager;
  da_computer computer;
  std::vector<VolHandler*> handlers;
};

struct ThreeDrives : MountedMachine {
  ThreeDrives() {
    if (!dtest::HaveSfdisk()) return;
    stddisk* disk = AddImage("c.img", kTwoPartitions);
    auto parts = Partitions(disk);
    Format(disk, parts[0], u"CEE");
    Format(disk, parts[1], u"EEE");
    c = Mount(parts[0], u'C');
    e = Mount(parts[1], u'E');
    c_partition = parts[0];
    // The second disk is a loop device where this machine can make one.
    dtest::MakeImage(dir, "g.img", 20480, kTwoPartitions);
    std::string image = dir.path() + "/g.img";
    if (vtest::LoopDevice::Available()) {
      loop = std::make_unique<vtest::LoopDevice>(image);
      if (!loop->path().empty()) image = loop->path();
    }
    second = AddDisk(image);
    g_partition = Partitions(second)[0];
    Format(second, g_partition, u"GEE");
    g = Mount(g_partition, u'G');
    spare = Partitions(second)[1];
    Format(second, spare, u"SPARE");
  }
  i_dir& Computer() { return *manager.GetRootDirectory(); }

  VolHandler *c = nullptr, *e = nullptr, *g = nullptr;
  holder* c_partition = nullptr;
  holder* g_partition = nullptr;
  holder* spare = nullptr;
  stddisk* second = nullptr;
  std::unique_ptr<vtest::LoopDevice> loop;
};

#define NEED_SFDISK() \
  if (!dtest::HaveSfdisk()) GTEST_SKIP() << "sfdisk is not installed"

TEST(MountManager, LettersComeAndGoWithTheirHandlers) {
  DiskMountManager manager;
  EXPECT_EQ(manager.FreeLetters(), (1u << 26) - 1);
  auto* first = static_cast<VolHandler*>(manager.CreateVolHandler());
  auto* second = static_cast<VolHandler*>(manager.CreateVolHandler());
  auto disk = vtest::FileDisk::InMemory(4096);
  first->Attach(disk.get(), 0, 2048, u'C');
  EXPECT_EQ(manager.FreeLetters() & (1u << 2), 0u);
  EXPECT_EQ(*first->GetLetter(), u'C');
  // Letters outside 'A' to 'Z' give none.
  second->Attach(disk.get(), 2048, 2048, u'c');
  EXPECT_EQ(second->GetLetter(), nullptr);
  second->SetLetter(u'@');
  EXPECT_EQ(second->GetLetter(), nullptr);

  // A taken-over letter stays with the newer handler when the older one lets go.
  second->SetLetter(u'C');
  EXPECT_EQ(manager.HandlerOf(u'C'), second);
  first->Detach();
  EXPECT_EQ(manager.HandlerOf(u'C'), second);
  second->SetLetter(u'D');
  EXPECT_EQ(manager.HandlerOf(u'C'), nullptr);
  EXPECT_EQ(manager.HandlerOf(u'D'), second);
  delete first;
  // Unmounting frees the letters but leaves the handler to the partition that owns it.
  manager.UnmountAll();
  EXPECT_EQ(manager.FreeLetters(), (1u << 26) - 1);
  EXPECT_EQ(second->get_device_id(), 0u);
  delete second;
}

TEST(MountManager, TheComputerListsItsDrivesAndForwardsToThem) {
  NEED_SFDISK();
  ThreeDrives machine;
  i_dir& computer = machine.Computer();
  EXPECT_EQ(computer.kind(), dk_default);
  auto letters = computer.iterate();
  std::vector<std::u16string> names;
  for (; !letters->last_error; letters->next()) {
    names.emplace_back(letters->get_name());
    EXPECT_EQ(letters->get_type(), dk_local);
    EXPECT_EQ(letters->get_class(), 2);
  }
  EXPECT_EQ(names, (std::vector<std::u16string>{u"C:", u"E:", u"G:"}));
  EXPECT_EQ(letters->last_error, fe_end_of_data);

  auto e = computer.iterate_at(u"e:");
  ASSERT_TRUE(e);
  EXPECT_EQ(std::u16string(e->get_name()), u"E:");
  EXPECT_EQ(computer.iterate_at(u"Q:"), nullptr);
  EXPECT_EQ(computer.last_error, fe_cannot_open);

  auto g_root = computer.open_dir(u"G:\\");
  char16_t label[16];
  g_root->get_label(label, 16);
  EXPECT_EQ(std::u16string(label), u"GEE");
  EXPECT_EQ(g_root->kind(), dk_local);
  vtest::WriteText(*g_root, u"NOTE", "on G");
  EXPECT_EQ(vtest::ReadText(computer, u"G:\\NOTE"), "on G");
  auto free_drive = computer.open_dir(u"Q:\\");
  ASSERT_TRUE(free_drive);
  EXPECT_EQ(free_drive->iterate(), nullptr);
  EXPECT_EQ(free_drive->last_error, fe_cannot_open);
  free_drive->get_label(label, 16);
  EXPECT_EQ(free_drive->last_error, fe_not_supported);
  EXPECT_EQ(label[0], 0);

  // Entries never move between drives, and neither drive is touched.
  vtest::WriteText(*computer.open_dir(u"C:\\"), u"STAY", "C");
  dynamic_cast<rio_dir&>(computer).rename(u"C:\\STAY", u"E:\\STAY");
  EXPECT_EQ(computer.last_error, fe_cannot_rename);
  EXPECT_EQ(vtest::ReadText(computer, u"C:\\STAY"), "C");
  EXPECT_EQ(vtest::ReadText(computer, u"E:\\STAY"), "<7>");
  dynamic_cast<rio_dir&>(computer).rename(u"C:\\STAY", u"C:\\MOVED");
  EXPECT_EQ(computer.last_error, fe_none);
  EXPECT_EQ(vtest::ReadText(computer, u"C:\\MOVED"), "C");
}

TEST(MountManager, CountsOneWritePerTransferAndNoneForReads) {
  NEED_SFDISK();
  ThreeDrives machine;
  std::vector<uint8_t> sectors(8 * 512, 0x5A);
  uint32_t done = 0;
  uint64_t before = machine.c->GetWriteCount();
  ASSERT_TRUE(machine.c->transfer_sectors(kVolumeWrite, 4000, sectors.data(), 8, done));
  EXPECT_EQ(machine.c->GetWriteCount(), before + 1);
  ASSERT_TRUE(machine.c->transfer_sectors(kVolumeRead, 4000, sectors.data(), 8, done));
  EXPECT_EQ(machine.c->GetWriteCount(), before + 1);
  EXPECT_EQ(machine.c->last_sector, kPartitionSectors - 1);
  EXPECT_EQ(machine.c->cylinders, (kPartitionSectors - 1) / (machine.c->highest_head + 1u) /
                                      machine.c->sectors_per_track);
}

TEST(MountManager, ClosesOnlyWhenUnusedAndWritesTheVolumeBack) {
  NEED_SFDISK();
  ThreeDrives machine;
  VolHandler* c = machine.c;
  std::string text(20000, 'q');
  uint32_t sector;
  {
    auto root = c->OpenDirectory(u"\\");
    ASSERT_TRUE(root);
    vtest::WriteText(*root, u"BIG", text);
    auto file = root->open_read_write(u"BIG");
    gsec_request where;
    file->control(&where);
    sector = where.sector;
    EXPECT_FALSE(c->TryClose());
    EXPECT_FALSE(c->closed());
  }
  std::string reference = machine.dir.path() + "/reference";
  std::ofstream(reference, std::ios::binary) << text;
  std::string compare = "cmp -s -n " + std::to_string(text.size()) + " -i " +
                        std::to_string((machine.c_partition->start + sector) * 512ull) + ":0 " +
                        machine.dir.path() + "/c.img " + reference;
  EXPECT_NE(std::system(compare.c_str()), 0) << "written before the close";
  EXPECT_TRUE(c->TryClose());
  EXPECT_EQ(std::system(compare.c_str()), 0);

  FileSystemDriver* driver = c->driver();
  EXPECT_EQ(c->OpenDirectory(u"\\"), nullptr);
  c->Reopen();
  auto again = c->OpenDirectory(u"\\");
  ASSERT_TRUE(again);
  EXPECT_EQ(c->driver(), driver);
  again.reset();
  EXPECT_TRUE(c->TryClose());
  c->ReleaseDriver();
  EXPECT_EQ(c->driver(), nullptr);
  c->Reopen();
  EXPECT_EQ(vtest::ReadText(*c->OpenDirectory(u"\\"), u"BIG"), text);
}

TEST(MountManager, AFileOpenAcrossDetachFailsToReadAndIsReleasedLater) {
  NEED_SFDISK();
  ThreeDrives machine;
  VolHandler* e = machine.e;
  vtest::WriteText(*e->OpenDirectory(u"\\"), u"KEPT", std::string(9000, 'k'));
  ASSERT_TRUE(e->TryClose());
  e->ReleaseDriver();
  e->Reopen();
  auto root = e->OpenDirectory(u"\\");
  auto file = root->open_file(u"KEPT", false);
  ASSERT_TRUE(file);
  e->Detach();
  EXPECT_EQ(machine.manager.HandlerOf(u'E'), nullptr);
  char buffer[100];
  uint32_t done = 0;
  file->read(buffer, sizeof buffer, done);
  EXPECT_EQ(file->last_error, fe_read);
  file.reset();
  root.reset();
  // Re-attached, the handler opens a driver of its own again.
  e->Attach(machine.c_partition->disk, machine.c_partition->start + kPartitionSectors,
            kPartitionSectors, u'E');
  EXPECT_EQ(vtest::ReadText(*e->OpenDirectory(u"\\"), u"KEPT"), std::string(9000, 'k'));
}

TEST(MountManager, DismountAndTheSystemWordReachTheDrive) {
  NEED_SFDISK();
  ThreeDrives machine;
  i_dir& computer = machine.Computer();
  machine.g->system_word = 0x1234;
  gsyp_request where;
  computer.open_dir(u"G:\\SUB\\")->control(&where);
  EXPECT_EQ(where.partition_identity, 0x1234u);
  vtest::WriteText(*computer.open_dir(u"G:\\"), u"F", "flush me");
  dmnt_request dismount;
  computer.open_dir(u"G:\\")->control(&dismount);
  EXPECT_EQ(computer.last_error, fe_none);
  for (auto& [first, block] : machine.g->driver()->blocks) EXPECT_FALSE(block->dirty) << first;
}

TEST(VolumeRoot, OpensThroughTheHandlerOrMountsThePartitionItself) {
  NEED_SFDISK();
  ThreeDrives machine;
  EXPECT_EQ(OpenVolumeRoot(nullptr, machine.spare->get_handle()), nullptr);
  EXPECT_EQ(OpenVolumeRoot(ToyRoot, 0), nullptr);

  auto spare = OpenVolumeRoot(ToyRoot, machine.spare->get_handle());
  ASSERT_TRUE(spare);
  char16_t label[16];
  spare->get_label(label, 16);
  EXPECT_EQ(std::u16string(label), u"SPARE");
  gsyp_request where;
  spare->control(&where);
  EXPECT_EQ(where.partition_identity, uint32_t(machine.spare->get_handle()));
  vtest::WriteText(*spare, u"LOADER", "boot");
  spare.reset();
  auto remounted = OpenVolumeRoot(ToyRoot, machine.spare->get_handle());
  EXPECT_EQ(vtest::ReadText(*remounted, u"LOADER"), "boot");

  auto through_handler = OpenVolumeRoot(ToyRoot, machine.g_partition->get_handle());
  ASSERT_TRUE(through_handler);
  EXPECT_NE(dynamic_cast<FileSystemDriver::DirReference*>(through_handler.get())->driver(),
            nullptr);
  EXPECT_EQ(dynamic_cast<FileSystemDriver::DirReference*>(through_handler.get())->driver(),
            machine.g->driver());
  through_handler->control(&where);
  EXPECT_EQ(where.partition_identity, uint32_t(machine.g_partition->get_handle()));
}

}  // namespace
