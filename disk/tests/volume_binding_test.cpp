#include "disk/volume_binding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "disk/da_computer.h"
#include "disk/disk_trees.h"
#include "disk/holder.h"
#include "disk/local_computer.h"
#include "disk/mount_vol_handler.h"
#include "disk/partition_walker.h"
#include "disk/stddisk.h"
#include "disk/tests/disk_fixture.h"
#include "disk/tests/system_fixture.h"
#include "disk/vol_handler.h"
#include "disk/wide_text.h"
#include "files/mount_manager.h"
#include "testing/temp_dir.h"

namespace VELMORA_TEST_FILE {

namespace {

// What a scripted handler was bound to.
struct binding {
  stddisk* disk;
  uint32_t start;
  uint32_t size;
  uint8_t letter;
  bool operator==(const binding&) const = default;
};

class RecordingVolume : public vol_handler {
 public:
  explicit RecordingVolume(std::vector<binding>& bound) : bound_(bound) {}
  bool bind_region(stddisk* disk, uint32_t start, uint32_t size, uint8_t letter) override {
    bound_.push_back({disk, start, size, letter});
    return true;
  }

 private:
  std::vector<binding>& bound_;
};

// A mount manager whose answers the test scripts; it records the order of the calls.
class ScriptedMounter : public MountManager {
 public:
  vol_handler* CreateVolHandler() override {
    calls += "create ";
    return new RecordingVolume(bound);
  }
  void ScanDevices() override { calls += "scan "; }
  uint32_t FreeLetters() override {
    calls += "free ";
    return free_letters;
  }
  void UnmountAll() override { calls += "unmount "; }

  std::string calls;
  std::vector<binding> bound;
  uint32_t free_letters = 0;
};

std::vector<holder*> PartitionsOf(stddisk& disk, table_holder** root_slot) {
  std::vector<holder*> found;
  partition_walker walker(&disk, kWalkVisitOnly, root_slot);
  while (!walker.load()) {
    holder* node = walker.current_node();
    if (node && node->is_partition()) found.push_back(node);
    if (!walker.advance()) break;
  }
  return found;
}

TEST(VolumeBinding, EveryPartitionGetsAHandlerAndItsBootLetterBeforeTheManagersDrives) {
  if (!dtest::HaveSfdisk()) GTEST_SKIP() << "sfdisk is not installed";
  vtest::TempDir dir;
  const std::string script =
      "label: dos\nstart=2048, size=2048, type=6\nstart=4096, size=2048, type=83\n"
      "start=6144, size=4096, type=5\nstart=8192, size=1024, type=7\n";
  da_computer computer;
  computer.register_computer();
  stddisk* current = dtest::OpenDisk(dtest::MakeImage(dir, "a.img", 12288, script)).release();
  stddisk* saved = dtest::OpenDisk(dtest::MakeImage(dir, "b.img", 12288, script)).release();
  computer.append_disk(current);
  computer.append_disk(saved);
  refresh_computer(&computer);
  make_saved_copy(*saved);

  // Letters of the boot set: 'E', one outside C..Z, none; the current letter stands otherwise.
  std::vector<holder*> parts = PartitionsOf(*current, nullptr);
  ASSERT_EQ(parts.size(), 3u);
  const uint8_t boot_letters[] = {'E', 'A', kNoLetter};
  for (size_t i = 0; i < parts.size(); ++i) {
    parts[i]->set_letter('Q');
    parts[i]->set_os_letter(7, boot_letters[i], 0);
  }
  std::vector<holder*> saved_parts = PartitionsOf(*saved, saved->saved_root_slot());
  ASSERT_EQ(saved_parts.size(), 3u);
  auto* kept = new vol_handler;
  bind_volume_ref(saved_parts[1], kept);

  bind_local_volumes(computer);
  EXPECT_EQ(computer.options, 0u) << "nothing without a mount manager";
  EXPECT_EQ(parts[0]->volume, nullptr);

  {
    ScriptedMounter mounter;
    mounter.free_letters = 0x3FFFFFF & ~0x14u;  // C and E taken
    bind_local_volumes(computer);
    EXPECT_EQ(mounter.calls, "create create create create create scan free ");
    const std::vector<binding> expected = {{current, 2048, 2048, 'E'},
                                           {current, 4096, 2048, 'Q'},
                                           {current, 8192, 1024, 'Q'},
                                           {saved, 2048, 2048, saved_parts[0]->get_letter()},
                                           {saved, 8192, 1024, saved_parts[2]->get_letter()}};
    EXPECT_EQ(mounter.bound, expected);
    EXPECT_EQ(parts[0]->get_letter(), 'E');
    EXPECT_EQ(parts[2]->volume->owner_handle, parts[2]->get_handle());
    EXPECT_EQ(saved_parts[1]->volume, kept) << "a bound partition keeps its volume";
    EXPECT_NE(saved_parts[2]->volume, nullptr) << "the saved tree is bound";
    for (holder* node : PartitionsOf(*saved, nullptr)) {
      if (node != saved_parts[2]) {
        EXPECT_EQ(node->volume, nullptr) << "not the current one";
      }
    }
    EXPECT_EQ(computer.letter_mask, (0x3FFFFFFu & ~0x14u) >> 2);
    EXPECT_EQ(computer.saved_letter_mask, computer.letter_mask);
    EXPECT_EQ(computer.options, uint32_t(kComputerOption2 | kComputerLettersToSet8));
  }
}

TEST(VolumeBinding, TheLocalComputerReachesTheManagerThroughItsHook) {
  dtest::SystemFixture system;
  local_computer* computer = local_computer_get(0);
  ASSERT_NE(computer, nullptr);
  EXPECT_EQ(computer->get_default_volume(), nullptr);
  ScriptedMounter mounter;
  vol_handler* volume = computer->get_default_volume();
  ASSERT_NE(volume, nullptr);
  release_volume(volume);
  mounter.free_letters = 0xC;
  mounter.calls.clear();
  computer->enumerate_disks();
  EXPECT_EQ(computer->letter_mask, 3u);
  computer->close_devices();
  EXPECT_EQ(mounter.calls, "scan free unmount ");
}

TEST(VolumeBinding, AVolumeTakesItsDisksGeometryAndRegion) {
  struct sized_volume : vol_handler {
    uint64_t get_size() override { return 500; }
    void region_changed() override { ++changes; }
    int changes = 0;
  };
  vtest::TempDir dir;
  std::unique_ptr<stddisk> disk = dtest::OpenDisk(dtest::MakeImage(dir, "d.img", 4096));
  disk->sectors_per_track = 32;
  disk->highest_head = 7;
  disk->cylinders = 15;
  sized_volume volume;
  bind_volume_region(&volume, disk.get(), 100, 200);
  EXPECT_EQ(volume.sector_size, 512u);
  EXPECT_EQ(volume.sectors_per_track, 32);
  EXPECT_EQ(volume.highest_head, 7);
  EXPECT_EQ(volume.cylinders, 15u);
  EXPECT_EQ(volume.last_sector, 199u);
  EXPECT_EQ(volume.base_sector, 100u);
  EXPECT_EQ(volume.error_id, uint32_t(disk->get_error_id()));
  EXPECT_EQ(volume.changes, 1);

  volume.sector_size = 4096;
  copy_device_geometry(&volume, disk.get(), true, 0);
  EXPECT_EQ(volume.sector_size, 4096u) << "its own sector size kept";
  EXPECT_EQ(volume.last_sector, 499u) << "its own size when none is given";
  copy_device_geometry(&volume, disk.get(), false, 8);
  EXPECT_EQ(volume.sector_size, 512u);
  EXPECT_EQ(volume.last_sector, 7u);
}

TEST(VolumeBinding, APartitionLendsAVolumeOverARangeOfItsRegion) {
  if (!dtest::HaveSfdisk()) GTEST_SKIP() << "sfdisk is not installed";
  vtest::TempDir dir;
  std::unique_ptr<stddisk> disk = dtest::OpenDisk(
      dtest::MakeImage(dir, "r.img", 8192, "label: dos\nstart=2048, size=2048, type=6\n"));
  dtest::Walk(*disk);
  std::vector<holder*> parts = PartitionsOf(*disk, nullptr);
  ASSERT_EQ(parts.size(), 1u);
  std::vector<uint8_t> sector(512, 0x5A);
  uint32_t done = 0;
  ASSERT_TRUE(disk->device_op(kSectorWrite, 2048 + 5, sector.data(), 1, done));

  EXPECT_EQ(parts[0]->open_range_volume(2040, 10), nullptr) << "past the region";
  EXPECT_EQ(parts[0]->open_range_volume(0, 0), nullptr);
  vol_handler* volume = parts[0]->open_range_volume(4, 10);
  ASSERT_NE(volume, nullptr);
  EXPECT_NE(volume->get_device_id(), 0u);
  EXPECT_EQ(volume->last_sector, 9u);
  std::vector<uint8_t> back(512);
  EXPECT_TRUE(volume->sector_op(kSectorRead, 1, back.data(), 1, done));
  EXPECT_EQ(back, sector);
  EXPECT_FALSE(volume->device_op(kSectorRead, 9, back.data(), 2, done)) << "past the range";
  EXPECT_EQ(volume->open_snapshot(true), nullptr);
  release_volume(volume);

  MountManager::VolHandler handler;
  EXPECT_EQ(handler.open_snapshot(false), nullptr) << "no handler gives a snapshot";
}

TEST(WideText, CopiesAreBoundedAndEnded) {
  char16_t out[4] = {u'x', u'x', u'x', u'x'};
  EXPECT_EQ(copy_wide_text(out, u"abcdef", 3), 3u);
  EXPECT_EQ(std::u16string(out), u"abc");
  EXPECT_EQ(copy_wide_text(out, u"z", 3), 1u);
  EXPECT_EQ(std::u16string(out), u"z");
  EXPECT_EQ(copy_wide_text(out, nullptr, 3), 0u);
  EXPECT_EQ(std::u16string(out), u"z") << "a null source leaves it alone";
  EXPECT_EQ(wide_text_length(u"abc"), 3u);
  EXPECT_EQ(wide_text_length(nullptr), 0u);
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
