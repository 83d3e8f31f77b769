#pragma once
// The local machine's block devices as the kernel's partition list names them: one record per
// device, kept in two process-wide maps (whole disks, and partitions) whose 1-based keys are the
// device numbers the rest of the engine uses. The device event thread rescans them while the
// engine thread reads them: every routine here takes the engine's notice lock, and a caller that
// walks a map itself holds that lock.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class stddisk;

// Bits of device_record::flags.
enum device_flags : uint8_t {
  kDeviceRemovableTest = 0x01,
  kDeviceArrayMember = 0x02,
  kDeviceSoftwareRaid = 0x04,
  kDeviceRemovable = 0x08,
  kDeviceCdrom = 0x20,
  kDeviceFlag6 = 0x40,
  kDeviceFlag7 = 0x80,
};

// device_record::flags2 bit 0: a partition re-matched by its place on the disk.
constexpr uint8_t kDeviceMatchByPlace = 0x01;

// Values of device_record::bus_kind.
enum device_bus_kind : int32_t {
  kBusUnknown = 0,
  kBusScsi = 1,
  kBusIde = 3,
  kBusFirewire = 4,
  kBusUsb = 7,
  kBusArrayController = 8,
};

struct device_record {
  int32_t major = 0;
  int32_t minor = 0;
  uint32_t start_sector = 0;
  uint32_t sector_count = 0;
  std::string short_name;
  // The system's own path ("/dev/sda"); resolved under the system root only to open it.
  std::string device_path;
  int32_t lun = 0;
  int32_t bus = 0;
  int32_t host = 0;
  int32_t target = 0;
  int32_t bus_kind = kBusUnknown;
  uint8_t flags = kDeviceRemovableTest | 0x10;
  uint8_t flags2 = 0;
  int32_t bios_match_done = 0;
  uint32_t mbr_checksum = 0;
  stddisk* disk_object = nullptr;
};

using device_map = std::map<uint32_t, device_record>;

// Map kinds.
enum device_map_kind : int { kPartitionMap = 0, kDiskMap = 1 };

device_map& disk_map();
device_map& partition_map();
device_map& map_of_kind(int kind);

// Naming scheme: "/dev/" or "/devfs/", and -1 until detected, then 1 for device-file-system
// names or 0 for classic ones.
std::string& device_prefix();
int& devfs_mode();
// Decides the naming scheme from the device file system's markers.
void detect_devfs();
// The path without the device prefix.
std::string name_of_path(const std::string& path);

bool find_record(uint32_t number, int kind, device_record& record);
bool store_record(const device_record& record, int kind, uint32_t number);
void erase_record(uint32_t number, int kind);
uint32_t last_number(int kind);
bool find_number_by_device(int32_t major, int32_t minor, int kind, uint32_t& number);
// The disk-map key of the disk that holds a partition.
bool find_disk_of_partition(const device_record& partition, uint32_t& number);
// The paths of the removable disks, in key order, as the maps stand now.
void list_removable_devices(std::vector<std::string>& list);

// Empties both maps and forgets the naming scheme (program exit, and between tests).
void reset_device_maps();
