#include "disk/device_scan.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "disk/device_channel.h"
#include "disk/device_naming.h"
#include "disk/tests/system_fixture.h"

namespace VELMORA_TEST_FILE {

namespace {

struct listed_device {
  uint32_t key;
  std::string path;
  uint32_t start;
  uint32_t count;
  std::string short_name;
  bool operator==(const listed_device&) const = default;
};

std::ostream& operator<<(std::ostream& out, const listed_device& device) {
  return out << "{" << device.key << " " << device.path << " " << device.start << "+"
             << device.count << " " << device.short_name << "}";
}

std::vector<listed_device> listed(int kind) {
  std::vector<listed_device> devices;
  for (const auto& [key, record] : map_of_kind(kind))
    devices.push_back(
        {key, record.device_path, record.start_sector, record.sector_count, record.short_name});
  return devices;
}

// Records the commands the maps send to the event channel.
class RecordingChannel : public device_channel {
 public:
  void send_command(int32_t command, int32_t, int32_t) override { commands.push_back(command); }
  std::vector<int32_t> commands;
};

class DeviceScanTest : public ::testing::Test {
 protected:
  void SetUp() override { previous_ = set_device_channel(&channel_); }
  void TearDown() override { set_device_channel(previous_); }

  void Partitions(const std::string& lines) {
    system_.Write("/proc/partitions", "major minor  #blocks  name\n\n" + lines);
  }
  void Media(const std::string& drive, const std::string& media) {
    const int index = drive[2] - 'a';
    system_.Write("/proc/ide/ide" + std::to_string(index / 2) + "/" + drive + "/media", media);
  }

  dtest::SystemFixture system_;
  RecordingChannel channel_;
  device_channel* previous_ = nullptr;
};

struct ScanCase {
  const char* name;
  std::string lines;
  int kind;
  std::vector<listed_device> expected;
};

// Every case sees the same IDE media files and sysfs records.
TEST_F(DeviceScanTest, ClassifiesAndOrdersTheKernelsList) {
  const std::string machine =
      "   8     0    1024 sda\n"
      "   8     1     512 sda1\n"
      "   3    64    2048 hdb\n"
      "   3    65    1000 hdb1\n"
      "  22     0     300 hdc\n"
      "   3     0    4096 hda\n"
      "   3     1    2048 hda1\n"
      " 104     0    8192 cciss/c0d0\n"
      " 104     1    4096 cciss/c0d0p1\n"
      "   9     0     700 md0\n"
      " 259     0   16384 nvme0n1\n"
      " 259     1    8192 nvme0n1p1\n"
      " 179     0     128 mmcblk0\n"
      " 179     1      64 mmcblk0p1\n";
  const std::vector<ScanCase> cases = {
      {"disks: sorted by path, cdrom left out, md doubled",
       machine,
       kDiskMap,
       {{1, "/dev/cciss/c0d0", 0, 16384, "cciss/c0d0"},
        {2, "/dev/hda", 0, 8192, "hda"},
        {3, "/dev/hdb", 0, 4096, "hdb"},
        {4, "/dev/md0", 0, 1400, "md0"},
        {5, "/dev/mmcblk0", 0, 256, "mmcblk0"},
        {6, "/dev/nvme0n1", 0, 32768, "nvme0n1"},
        {7, "/dev/sda", 0, 2048, "sda"}}},
      {"partitions: sysfs places them, else the doubled count from 0",
       machine,
       kPartitionMap,
       {{1, "/dev/cciss/c0d0p1", 0, 8192, "cciss/c0d0p1"},
        {2, "/dev/hda1", 63, 4000, "hda1"},
        {3, "/dev/hdb1", 0, 2000, "hdb1"},
        {4, "/dev/md0", 0, 1400, "md0"},
        {5, "/dev/mmcblk0p1", 0, 128, "mmcblk0p1"},
        {6, "/dev/nvme0n1p1", 2048, 16384, "nvme0n1p1"},
        {7, "/dev/sda1", 0, 1024, "sda1"}}},
      {"a partition list with only its heading", "", kDiskMap, {}},
      {"names of two characters are never disks", "   8     0    1024 sd\n", kDiskMap, {}},
  };
  Media("hda", "disk\n");
  Media("hdb", "disk\n");
  Media("hdc", "cdrom\n");
  system_.Write("/sys/class/block/hda1/start", "63\n");
  system_.Write("/sys/class/block/hda1/size", "4000\n");
  system_.Write("/sys/class/block/nvme0n1/size", "32768\n");
  system_.Write("/sys/class/block/nvme0n1p1/partition", "1\n");
  system_.Write("/sys/class/block/nvme0n1p1/start", "2048\n");
  system_.Write("/sys/class/block/nvme0n1p1/size", "16384\n");
  for (const ScanCase& c : cases) {
    reset_device_maps();
    detect_devfs();
    Partitions(c.lines);
    EXPECT_TRUE(rescan_device_map(c.kind)) << c.name;
    EXPECT_EQ(listed(c.kind), c.expected) << c.name;
  }
}

TEST_F(DeviceScanTest, WithoutPartitionListTheScanFailsAndKeepsTheMaps) {
  detect_devfs();
  Partitions("   8     0    1024 sda\n");
  ASSERT_TRUE(rescan_device_map(kDiskMap));
  ::unlink(system_.HostPath("/proc/partitions").c_str());
  EXPECT_FALSE(rescan_device_map(kDiskMap));
  EXPECT_EQ(listed(kDiskMap).size(), 1u);
}

TEST_F(DeviceScanTest, RescansKeepTheKeysOfDevicesThatStay) {
  detect_devfs();
  Partitions("8 0 1024 sda\n8 16 2048 sdb\n8 32 4096 sdc\n");
  ASSERT_TRUE(rescan_device_map(kDiskMap));
  ASSERT_TRUE(rescan_device_map(kDiskMap));
  EXPECT_TRUE(channel_.commands.empty()) << "an unchanged machine sends nothing";
  EXPECT_EQ(listed(kDiskMap), (std::vector<listed_device>{{1, "/dev/sda", 0, 2048, "sda"},
                                                          {2, "/dev/sdb", 0, 4096, "sdb"},
                                                          {3, "/dev/sdc", 0, 8192, "sdc"}}));

  // sdb goes, sdd comes, and sda changes size (another disk in its place).
  Partitions("8 0 1500 sda\n8 32 4096 sdc\n8 48 64 sdd\n");
  ASSERT_TRUE(rescan_device_map(kDiskMap));
  EXPECT_EQ(listed(kDiskMap), (std::vector<listed_device>{{3, "/dev/sdc", 0, 8192, "sdc"},
                                                          {4, "/dev/sda", 0, 3000, "sda"},
                                                          {5, "/dev/sdd", 0, 128, "sdd"}}));
  EXPECT_EQ(channel_.commands, std::vector<int32_t>{kChannelDisksChanged});
}

TEST_F(DeviceScanTest, PartitionRescansKeepTheRecordsOfUnchangedPartitions) {
  detect_devfs();
  Partitions("8 0 1024 sda\n8 1 100 sda1\n8 2 200 sda2\n");
  ASSERT_TRUE(rescan_device_map(kDiskMap));
  ASSERT_TRUE(rescan_device_map(kPartitionMap));
  device_record first;
  ASSERT_TRUE(find_record(1, kPartitionMap, first));
  first.mbr_checksum = 77;  // a field the scan never fills: it must survive as the old record
  store_record(first, kPartitionMap, 1);

  // sda2 is deleted and a new partition numbered 2 made elsewhere.
  Partitions("8 0 1024 sda\n8 1 100 sda1\n8 2 300 sda2\n");
  ASSERT_TRUE(rescan_device_map(kPartitionMap));
  EXPECT_EQ(listed(kPartitionMap), (std::vector<listed_device>{{1, "/dev/sda1", 0, 200, "sda1"},
                                                               {3, "/dev/sda2", 0, 600, "sda2"}}));
  ASSERT_TRUE(find_record(1, kPartitionMap, first));
  EXPECT_EQ(first.mbr_checksum, 77u);
  EXPECT_EQ(channel_.commands, std::vector<int32_t>{kChannelPartitionsChanged});
}

TEST_F(DeviceScanTest, UsbIsMarkedOnTheFirstScanOnly) {
  detect_devfs();
  system_.Write("/proc/scsi/usb-storage-0/0", "");
  Partitions("8 0 1024 sda\n");
  ASSERT_TRUE(rescan_device_map(kDiskMap));
  device_record first, later;
  ASSERT_TRUE(find_record(1, kDiskMap, first));
  EXPECT_EQ(first.bus_kind, kBusUsb);
  Partitions("8 0 1024 sda\n8 16 1024 sdb\n");
  ASSERT_TRUE(rescan_device_map(kDiskMap));
  ASSERT_TRUE(find_record(2, kDiskMap, later));
  EXPECT_EQ(later.bus_kind, kBusScsi);
}

TEST_F(DeviceScanTest, DeviceFileSystemNames) {
  system_.Write("/dev/.devfsd", "");
  system_.Write("/etc/mandrake-release", "");
  detect_devfs();
  ASSERT_EQ(devfs_mode(), 1);
  Media("hda", "disk\n");
  Partitions(
      "3 0 1024 ide/host0/bus0/target0/lun0/disc\n"
      "3 1 512 ide/host0/bus0/target0/lun0/part1\n"
      "8 0 2048 scsi/host0/bus0/target1/lun0/disc\n"
      "8 2 1024 scsi/host0/bus0/target1/lun0/part2\n"
      "9 3 100 md/3\n");
  ASSERT_TRUE(rescan_device_map(kDiskMap));
  ASSERT_TRUE(rescan_device_map(kPartitionMap));
  std::vector<std::string> disks, partitions;
  for (const auto& [key, record] : disk_map()) disks.push_back(record.short_name);
  for (const auto& [key, record] : partition_map()) partitions.push_back(record.short_name);
  EXPECT_EQ(disks, (std::vector<std::string>{"hda", "md3", "scsi0"}));
  EXPECT_EQ(partitions, (std::vector<std::string>{"hda1", "md3", "scsi0p2"}));

  device_record part;
  uint32_t disk = 0;
  ASSERT_TRUE(find_record(3, kPartitionMap, part));
  ASSERT_TRUE(find_disk_of_partition(part, disk));
  EXPECT_EQ(disk, 3u);
}

TEST(DeviceNamesTest, WholeDiskNames) {
  struct Case {
    int32_t major;
    const char* name;
    bool whole;
  };
  const Case cases[] = {
      {3, "hda", true},
      {3, "hda1", false},
      {8, "sdb", true},
      {8, "sdb15", false},
      {104, "cciss/c0d0", true},
      {104, "cciss/c0d0p1", false},
      {114, "ataraid/d0", true},
      {114, "ataraid/d0p1", false},
      {9, "md0", false},
      {3, "ide/host0/bus0/target0/lun0/disc", true},
      {3, "ide/host0/bus0/target0/lun0/part3", false},
      {259, "nvme0n1", true},
      {259, "nvme0n1p2", false},
      {179, "mmcblk1", true},
      {179, "mmcblk1p1", false},
      {7, "loop0", false},
      {8, "sd", false},
  };
  dtest::SystemFixture system;  // no sysfs: NVMe and MMC by their names
  for (const Case& c : cases) EXPECT_EQ(is_whole_disk_name(c.major, c.name), c.whole) << c.name;
}

TEST(DeviceNamesTest, AddressesFromNames) {
  device_record ide;
  parse_ide_name("hdd", ide);
  EXPECT_EQ((std::vector<int32_t>{ide.host, ide.bus, ide.target}), (std::vector<int32_t>{0, 1, 1}));
  device_record controller;
  parse_controller_name("cciss/c1d3p2", controller);
  EXPECT_EQ(controller.host, 1);
  EXPECT_EQ(controller.target, 3);
  device_record devfs;
  parse_devfs_address("/dev/scsi/host2/bus1/target4/lun5/disc", devfs);
  EXPECT_EQ((std::vector<int32_t>{devfs.host, devfs.bus, devfs.target, devfs.lun}),
            (std::vector<int32_t>{2, 1, 4, 5}));
  EXPECT_EQ(ide_drive_index(22, 64), 3);
  EXPECT_EQ(ide_drive_index(91, 0), 18);
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
