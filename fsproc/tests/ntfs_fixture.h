#pragma once
// NTFS volumes for the tests, made at test time by the real tools: mkntfs builds the image,
// ntfs-3g mounted through FUSE fills it by a shell script run inside the mount (or by writes of
// the test process where a script would start a tool per file), and the byte helpers damage it by
// hand. Images live in the caller's vtest::TempDir.
//
// Helpers fail the running test (ADD_FAILURE) when a tool fails; callers skip with GTEST_SKIP
// when HaveNtfsTools() or CanMountNtfs() is false.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "fsproc/ntfs/ntfs_processor.h"
#include "testing/file_disk.h"
#include "testing/temp_dir.h"

namespace ntfs_test {

bool HaveNtfsTools();
// ntfs-3g, /dev/fuse and the right to mount.
bool CanMountNtfs();

// mkntfs -F -Q of a new image of bytes with clusters of clusterBytes (0: mkntfs chooses).
std::string MakeNtfsImage(const vtest::TempDir& dir, const std::string& name, uint64_t bytes,
                          uint32_t clusterBytes, const std::string& extraOptions = "");
// Mounts image with ntfs-3g, runs script with sh inside the mount point, unmounts.
bool RunInMount(const std::string& image, const std::string& script);
// The same with fill, given the mount point, in place of the script: writes made in this process
// where a script would start a tool for each.
bool RunInMount(const std::string& image,
                const std::function<bool(const std::filesystem::path& mount)>& fill);
// Writes count bytes from random at offset of path, opened with O_WRONLY | O_CREAT | flags and
// closed again: the one write a tool started for it would make.
bool WriteRandom(const std::filesystem::path& path, int flags, uint64_t offset, size_t count,
                 std::mt19937_64& random);

// What the mount shows: regular files (distinct inodes), directories (with the root) and the
// bytes of the files' data.
struct Census {
  uint32_t files = 0;
  uint32_t directories = 0;
  uint64_t bytes = 0;
};
Census TakeCensus(const std::string& image);

// ntfsinfo -m: clusters of the volume and the clusters not free.
struct NtfsInfo {
  uint32_t clusters = 0;
  uint32_t allocated = 0;
  std::string version;
};
NtfsInfo ReadNtfsInfo(const std::string& image);

// A processor over the whole image (or count sectors from first), superblock read.
struct Opened {
  std::unique_ptr<vtest::FileDisk> disk;
  std::unique_ptr<resizer::NTFSProcessor> volume;
};
Opened Open(const std::string& image, bool readOnly = true, uint32_t first = 0, uint32_t count = 0);

// The clusters of an attribute of a record (through the MFT), as (LCN, length) pairs; sparse
// runs left out.
std::vector<std::pair<uint32_t, uint32_t>> AttributeClusters(resizer::NTFSProcessor& volume,
                                                             uint32_t record, uint32_t type,
                                                             const std::u16string& name = u"");
// The record number of a file in the root directory (through ntfsinfo -F).
uint32_t RecordOf(const std::string& image, const std::string& path);

// The format record of a new volume.
resizer::FormatParameters NewVolume(uint8_t clusterSectors = 0, bool minimal = false);
// A new image of bytes formatted by the processor; cut to the volume's size when it is smaller.
std::string FormatImage(const vtest::TempDir& dir, const std::string& name, uint64_t bytes,
                        const resizer::FormatParameters& format);

std::vector<uint8_t> ReadBytes(const std::string& image, uint64_t offset, size_t count);
void WriteBytes(const std::string& image, uint64_t offset, const std::vector<uint8_t>& bytes);

// A volume filled with the cases the load must count: many files, hard links, a large
// directory, named streams, sparse and compressed files, root paging and hibernation files
// and a paging file in a subfolder. Built once per cluster size and copied for each test.
const std::string& FilledVolume(uint32_t clusterBytes);
std::string CopyOf(const vtest::TempDir& dir, const std::string& image, const std::string& name);

}  // namespace ntfs_test
