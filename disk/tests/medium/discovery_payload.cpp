// The disk discovery's payload on the rescue medium: it opens the local computer on the guest's
// own disks, reports each disk as an "@@ disk" line, then gives every blank disk an MBR with one
// partition, asks the kernel to re-read it and reports what the next partition scan finds. The
// guest's disks are snapshots made for this boot, so the program may write them.

#include <cstdio>
#include <cstring>
#include <vector>

#include "core/device_guard.h"
#include "core/scoped_mutex.h"
#include "disk/device_channel.h"
#include "disk/device_record.h"
#include "disk/device_scan.h"
#include "disk/linux_disk.h"
#include "disk/local_computer.h"

namespace {

constexpr uint32_t kPartitionBytes = 1024 * 1024;
constexpr uint32_t kPartitionStartBytes = 1024 * 1024;

void report_disk(const device_record& record, disk_u& disk) {
  std::printf("@@ disk %s sectors=%u sector=%u bus=%d host=%d target=%d writable=%d model=%s\n",
              record.device_path.c_str(), disk.last_sector + 1, disk.sector_size, record.bus_kind,
              record.host, record.target, disk.is_writable() ? 1 : 0,
              disk.model_text.empty() ? "-" : disk.model_text.c_str());
}

bool is_blank(disk_u& disk) {
  std::vector<uint8_t> sector(disk.sector_size);
  uint32_t done = 0;
  if (!disk.device_op(kSectorRead, 0, sector.data(), 1, done)) return false;
  for (uint8_t byte : sector)
    if (byte != 0) return false;
  return true;
}

void put_le32(uint8_t* at, uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = uint8_t(value >> (8 * i));
}

// One Linux partition at 1 MiB, 1 MiB long, in the disk's own sectors.
bool write_mbr(disk_u& disk) {
  std::vector<uint8_t> sector(disk.sector_size);
  uint8_t* entry = sector.data() + 446;
  entry[4] = 0x83;
  put_le32(entry + 8, kPartitionStartBytes / disk.sector_size);
  put_le32(entry + 12, kPartitionBytes / disk.sector_size);
  sector[510] = 0x55;
  sector[511] = 0xAA;
  uint32_t done = 0;
  return disk.device_op(kSectorWrite, 0, sector.data(), 1, done) &&
         disk.device_op(kSectorRereadTable, 0, nullptr, 0, done);
}

}  // namespace

int main() {
  Processor::AllowAllBlockDevices();
  local_computer* computer = local_computer_get(0);
  int failures = 0;
  std::vector<disk_u*> blank;
  for (stddisk* each = computer->first_disk; each; each = each->next_disk) {
    auto* disk = dynamic_cast<disk_u*>(each);
    device_record record;
    if (!disk || !find_record(disk->disk_number, kDiskMap, record)) continue;
    report_disk(record, *disk);
    if (is_blank(*disk)) blank.push_back(disk);
  }
  for (disk_u* disk : blank) {
    if (!write_mbr(*disk)) ++failures;
    std::printf("@@ reread %u restart=%u\n", disk->disk_number, computer->needs_restart);
  }
  rescan_device_map(kPartitionMap);
  {
    // The event thread merges the same map when it hears of the re-read tables.
    ScopedMutex guard(notice_lock());
    for (const auto& [key, record] : partition_map()) {
      std::printf("@@ partition %s start=%u sectors=%u\n", record.device_path.c_str(),
                  record.start_sector, record.sector_count);
    }
  }
  std::printf("@@ done\n");
  std::fflush(stdout);
  release_all_computers();
  return failures;
}
