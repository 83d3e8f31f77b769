#pragma once
// Partitioned image files for the disk-model tests: made with sfdisk under a temporary directory
// of the build tree, opened as test disks, their trees loaded by the partition walker, and read
// back with sfdisk.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "disk/holder.h"
#include "testing/file_disk.h"
#include "testing/temp_dir.h"

namespace dtest {

// A node as the walk visits it.
struct visited {
  bool table;
  uint32_t start;
  uint32_t size;
  uint8_t type;  // the type of the entry pointing at the node (0 for the root)
  bool primary;
  bool operator==(const visited&) const = default;
};

// A partition as sfdisk lists it.
struct listed {
  uint32_t start;
  uint32_t size;
  uint8_t type;
  bool operator==(const listed&) const = default;
};

// A zero image of sectors sectors, partitioned with sfdisk's script when one is given. Fails the
// test when sfdisk refuses it.
std::string MakeImage(vtest::TempDir& dir, const std::string& name, uint32_t sectors,
                      const std::string& sfdisk_script = {});
std::unique_ptr<vtest::FileDisk> OpenDisk(const std::string& path, uint32_t sector_size = 512);
// Walks the disk's current tree (loading what is not loaded yet) with the given walker flags.
void Walk(stddisk& disk, uint32_t flags = 0);
std::vector<visited> WalkOrder(stddisk& disk);
// The partitions of sfdisk -J, in its order.
std::vector<listed> SfdiskPartitions(const std::string& path);
// The partitions of the current tree in walk order (the order sfdisk numbers them).
std::vector<listed> ModelPartitions(stddisk& disk);
// The partitions parted prints (start, size, with sectors as the unit), sorted by start.
std::vector<listed> PartedPartitions(const std::string& path);
bool HaveSfdisk();
// Fills sectors of the image from start with random bytes of the seed.
void FillRegion(const std::string& image, uint32_t start, uint32_t sectors, uint32_t seed);

}  // namespace dtest
