// The local computer on loop devices behind fake device names: discovery, probing, the open
// modes, transfers and the re-read request make real kernel calls.
#include "disk/linux_disk.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "core/device_guard.h"
#include "disk/da_computer.h"
#include "disk/device_channel.h"
#include "disk/device_record.h"
#include "disk/holder.h"
#include "disk/local_computer.h"
#include "disk/partition_walker.h"
#include "disk/raw_binding.h"
#include "disk/tests/disk_fixture.h"
#include "disk/tests/system_fixture.h"
#include "testing/checker.h"
#include "testing/loop_device.h"

namespace VELMORA_TEST_FILE {

namespace {

using vtest::LoopDevice;

constexpr uint32_t kImageSectors = 16384;  // 8 MiB
const char* const kTable =
    "label: dos\n"
    "start=2048, size=4096, type=83\n"
    "start=6144, size=4096, type=7\n"
    "start=10240, size=6144, type=5\n"
    "start=12288, size=4096, type=6\n";

uint32_t blockdev_sectors(const std::string& device) {
  vtest::CheckerResult result = vtest::RunChecker({"blockdev", "--getsz", device});
  EXPECT_EQ(result.exit_code, 0) << result.err;
  return uint32_t(std::stoul(result.out));
}

std::vector<uint8_t> read_host(const std::string& path, uint64_t offset, size_t length) {
  std::string bytes = vtest::ReadFileBytes(path);
  return {bytes.begin() + std::ptrdiff_t(offset), bytes.begin() + std::ptrdiff_t(offset + length)};
}

class LinuxDiskTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!LoopDevice::Available() || !dtest::HaveSfdisk()) GTEST_SKIP() << "needs loop devices";
  }

  // An image under the fixture, partitioned when a table is given, behind a loop device that the
  // fixture's name points at.
  LoopDevice& AddDisk(const std::string& name, const std::string& table,
                      LoopDevice::Access access = LoopDevice::Access::kReadWrite,
                      unsigned sector_size = 512) {
    images_[name] = dtest::MakeImage(images_dir_, name + ".img", kImageSectors, table);
    loops_.push_back(std::make_unique<LoopDevice>(images_[name], access, sector_size));
    LoopDevice& loop = *loops_.back();
    EXPECT_FALSE(loop.path().empty()) << loop.reason();
    system_.Link("/dev/" + name, loop.path());
    return loop;
  }

  // The partition list names the disks as SCSI disks, plus one whose node does not exist.
  void ListDisks(const std::vector<std::string>& names) {
    std::string lines = "major minor  #blocks  name\n\n";
    int minor = 0;
    for (const std::string& name : names)
      lines += "   8 " + std::to_string(minor++ * 16) + " 8192 " + name + "\n";
    lines += "   8 240 8192 sdp\n";
    system_.Write("/proc/partitions", lines);
  }

  // The local computer over one disk, sda, partitioned by the table when one is given.
  disk_u* OnlyDisk(const std::string& table) {
    AddDisk("sda", table);
    ListDisks({"sda"});
    return DiskNamed(local_computer_get(0), "sda");
  }

  disk_u* DiskNamed(da_computer* computer, const std::string& name) {
    for (stddisk* disk = computer->first_disk; disk; disk = disk->next_disk) {
      device_record record;
      auto* linux_disk = dynamic_cast<disk_u*>(disk);
      if (linux_disk && find_record(linux_disk->disk_number, kDiskMap, record) &&
          record.device_path == "/dev/" + name)
        return linux_disk;
    }
    return nullptr;
  }

  dtest::SystemFixture system_;
  vtest::TempDir images_dir_;
  std::map<std::string, std::string> images_;
  std::vector<std::unique_ptr<LoopDevice>> loops_;
};

TEST_F(LinuxDiskTest, FindsExactlyTheListedDisksWithTheKernelsSizes) {
  LoopDevice& plain = AddDisk("sda", kTable);
  LoopDevice& large = AddDisk("sdb", "", LoopDevice::Access::kReadWrite, 4096);
  LoopDevice& read_only = AddDisk("sdc", "", LoopDevice::Access::kReadOnly);
  ListDisks({"sda", "sdb", "sdc"});

  local_computer* computer = local_computer_get(0);
  ASSERT_EQ(computer, local_computer_get(0));
  ASSERT_EQ(computer->disk_count(), 3);

  disk_u* a = DiskNamed(computer, "sda");
  disk_u* b = DiskNamed(computer, "sdb");
  disk_u* c = DiskNamed(computer, "sdc");
  ASSERT_TRUE(a && b && c);
  EXPECT_EQ(a->last_sector, blockdev_sectors(plain.path()) - 1);
  EXPECT_EQ(a->sector_size, 512u);
  EXPECT_EQ(b->last_sector, blockdev_sectors(large.path()) / 8 - 1);
  EXPECT_EQ(b->sector_size, 4096u);
  EXPECT_EQ(c->last_sector, blockdev_sectors(read_only.path()) - 1);
  EXPECT_TRUE(a->is_writable());
  EXPECT_TRUE(b->is_writable());
  EXPECT_FALSE(c->is_writable());
  EXPECT_EQ(a->bus_kind, uint32_t(kBusScsi));
  // Loop devices give no geometry: the defaults stay.
  EXPECT_EQ(a->sectors_per_track, 63);
  EXPECT_EQ(a->highest_head, 15);

  dtest::Walk(*a);
  EXPECT_EQ(dtest::ModelPartitions(*a), dtest::SfdiskPartitions(images_["sda"]));
}

// Not allowed by the guard, set read-only, or claimed by another user as a mounted file system
// claims it: each is opened read-only.
TEST_F(LinuxDiskTest, DisksThatMayNotBeWrittenAreOpenedReadOnlyAndNeverWritten) {
  LoopDevice& loop = AddDisk("sda", kTable);
  AddDisk("sdb", "", LoopDevice::Access::kReadOnly);
  LoopDevice& claimed = AddDisk("sdc", kTable);
  ListDisks({"sda", "sdb", "sdc"});
  const int claim = ::open(claimed.path().c_str(), O_RDONLY | O_EXCL | O_CLOEXEC);
  ASSERT_GE(claim, 0);
  Processor::DisallowBlockDevice(loop.device());
  local_computer* computer = local_computer_get(0);
  Processor::AllowBlockDevice(loop.device());
  ::close(claim);

  for (const char* name : {"sda", "sdb", "sdc"}) {
    disk_u* disk = DiskNamed(computer, name);
    ASSERT_TRUE(disk) << name;
    EXPECT_FALSE(disk->is_writable()) << name;
    const std::vector<uint8_t> before = read_host(images_[name], 4096, 512);
    std::vector<uint8_t> junk(512, 0xEE);
    uint32_t done = 0;
    EXPECT_FALSE(disk->device_op(kSectorWrite, 8, junk.data(), 1, done)) << name;
    EXPECT_EQ(read_host(images_[name], 4096, 512), before) << name;
  }
}

TEST_F(LinuxDiskTest, TransfersAlignedAndUnalignedBuffers) {
  disk_u* disk = OnlyDisk("");
  ASSERT_TRUE(disk);

  // 40 sectors from an odd address: more than one bounce chunk.
  std::vector<uint8_t> storage(40 * 512 + 1);
  uint8_t* unaligned = storage.data() + 1;
  for (size_t i = 0; i < 40 * 512; ++i) unaligned[i] = uint8_t(i * 7 + 3);
  uint32_t done = 0;
  ASSERT_TRUE(disk->device_op(kSectorWrite, 100, unaligned, 40, done));
  EXPECT_EQ(done, 40u);
  EXPECT_EQ(read_host(images_["sda"], 100 * 512, 40 * 512),
            std::vector<uint8_t>(unaligned, unaligned + 40 * 512));

  std::vector<uint8_t> back(40 * 512 + 3);
  ASSERT_TRUE(disk->device_op(kSectorRead, 100, back.data() + 3, 40, done));
  EXPECT_EQ(done, 40u);
  EXPECT_EQ(std::memcmp(back.data() + 3, unaligned, 40 * 512), 0);
  EXPECT_TRUE(disk->flush());

  // A request past the end moves what the device has and says it fell short.
  std::vector<uint8_t> tail(4 * 512 + 1);
  EXPECT_FALSE(disk->device_op(kSectorRead, disk->last_sector - 1, tail.data() + 1, 4, done));
  EXPECT_EQ(done, 2u);
  EXPECT_FALSE(disk->device_op(9, 0, tail.data(), 1, done));
}

class RecordingChannel : public device_channel {
 public:
  void send_command(int32_t command, int32_t major, int32_t minor) override {
    commands.emplace_back(command, major, minor);
  }
  std::vector<std::tuple<int32_t, int32_t, int32_t>> commands;
};

// A raw driver that binds every request and remembers the last one.
raw_request last_raw_request;
int bind_everything(int, unsigned long code, raw_request* request) {
  if (code == kRawGetBinding) {
    request->block_major = request->block_minor = 0;
    return 0;
  }
  last_raw_request = *request;
  return 0;
}

TEST_F(LinuxDiskTest, ARawDeviceThatCannotBeReadGivesWayToTheBlockDevice) {
  system_.Write("/dev/rawctl", "");
  system_.Node("/dev/raw/raw1", S_IFCHR, makedev(1, 3));  // reads nothing, like a dead binding
  raw_control_function previous = set_raw_control_function(bind_everything);
  disk_u* disk = OnlyDisk(kTable);
  ASSERT_TRUE(disk);
  EXPECT_EQ(disk->raw_binding, 1);
  EXPECT_EQ(last_raw_request.block_major, major(loops_[0]->device()));
  EXPECT_EQ(last_raw_request.block_minor, minor(loops_[0]->device()));
  EXPECT_TRUE(disk->is_writable());
  std::vector<uint8_t> sector(512);
  uint32_t done = 0;
  EXPECT_TRUE(disk->device_op(kSectorRead, 0, sector.data(), 1, done));
  EXPECT_EQ(sector[510], 0x55);
  delete disk;
  EXPECT_EQ(last_raw_request.raw_minor, 1);
  EXPECT_EQ(last_raw_request.block_major, 0u) << "destruction releases the binding";
  set_raw_control_function(previous);
}

TEST_F(LinuxDiskTest, AFailedTableRereadAsksForARestartAndCountsAsDone) {
  disk_u* disk = OnlyDisk(kTable);
  ASSERT_TRUE(disk);
  local_computer* computer = local_computer_instance();
  ASSERT_EQ(computer->needs_restart, 0u);
  RecordingChannel channel;
  device_channel* previous = set_device_channel(&channel);
  uint32_t done = 0;
  // Loop devices made without partition scanning refuse BLKRRPART.
  EXPECT_TRUE(disk->device_op(kSectorRereadTable, 0, nullptr, 0, done));
  set_device_channel(previous);
  EXPECT_EQ(computer->needs_restart, 1u);
  // The event channel hears of the re-read around it, for the disk's own device (major 8 as the
  // partition list names it).
  using sent = std::tuple<int32_t, int32_t, int32_t>;
  EXPECT_EQ(channel.commands, (std::vector<sent>{{kChannelRereadStarting, 8, 0},
                                                 {kChannelRereadDone, 8, 0},
                                                 {kChannelDeviceSettled, 8, 0},
                                                 {kChannelPartitionsChanged, 0, 0}}));
}

TEST_F(LinuxDiskTest, ADestroyedDiskTakesItsRecordWithIt) {
  AddDisk("sda", "");
  AddDisk("sdb", "");
  ListDisks({"sda", "sdb"});
  local_computer* computer = local_computer_get(0);
  disk_u* disk = DiskNamed(computer, "sda");
  ASSERT_TRUE(disk);
  const uint32_t number = disk->disk_number;
  delete disk;
  device_record record;
  EXPECT_FALSE(find_record(number, kDiskMap, record));
  EXPECT_EQ(computer->disk_count(), 1);
}

TEST_F(LinuxDiskTest, RescanAfterATableChangeKeepsTheHandlesOfUnchangedPartitions) {
  disk_u* disk = OnlyDisk(kTable);
  ASSERT_TRUE(disk);
  local_computer* computer = local_computer_instance();
  std::map<uint32_t, int32_t> handles;  // by start
  for (holder* node = disk->partitions.first; node; node = node->next)
    if (node->is_partition()) handles[node->start] = node->get_handle();
  ASSERT_EQ(handles.size(), 3u);

  // The NTFS partition at 6144 goes; a new one is made at 8192.
  vtest::CheckerResult changed = vtest::RunChecker(
      {"sfdisk", "--no-reread", "--no-tell-kernel", images_["sda"]},
      "label: dos\nstart=2048, size=4096, type=83\nstart=8192, size=2048, type=7\n"
      "start=10240, size=6144, type=5\nstart=12288, size=4096, type=6\n");
  ASSERT_EQ(changed.exit_code, 0) << changed.err;

  EXPECT_EQ(rescan_computer(computer, 0), 0u) << "nothing asked, nothing done";
  computer->add_watch(disk->disk_number);
  EXPECT_EQ(rescan_computer(computer, 0), uint32_t(kRescanDevicesChanged | kRescanDiskListChanged));

  std::map<uint32_t, int32_t> after;
  for (holder* node = disk->partitions.first; node; node = node->next)
    if (node->is_partition()) after[node->start] = node->get_handle();
  ASSERT_EQ(after.size(), 3u);
  EXPECT_EQ(after[2048], handles[2048]);
  EXPECT_EQ(after[12288], handles[12288]);
  EXPECT_NE(after[8192], handles[6144]);
  bool vanished_watched = false;
  for (const change_record& record : computer->changes)
    vanished_watched |= record.device == 0 && record.matched_disk == disk && record.start == 6144 &&
                        record.size == 4096;
  EXPECT_TRUE(vanished_watched);
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
