#include "fsdrivers/tests/ntfs_volume.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "files/file_error.h"
#include "fsdrivers/ntfs/ntfs_attr.h"
#include "fsdrivers/ntfs/ntfs_base_file_record.h"
#include "fsdrivers/ntfs/ntfs_mft.h"
#include "testing/checker.h"
#include "testing/temp_dir.h"

namespace vtest {

NtfsVolume::NtfsVolume(const std::string& path, uint32_t sector_size, bool read_only) {
  disk = FileDisk::OpenImage(path, sector_size, read_only);
  if (!disk) {
    ADD_FAILURE() << "cannot open " << path;
    return;
  }
  device = std::make_unique<DiskVolume>(*disk, 0, disk->last_sector + 1);
  driver.reset(static_cast<ntfs::NTFSDriver*>(
      ntfs::NTFSDriver::Probe(device.get(), 0, device->volume_sector_count(), nullptr)));
}

void NtfsVolume::Unmount() {
  driver.reset();
  device.reset();
  disk.reset();
}

OpenAttribute::OpenAttribute(ntfs::NTFSDriver& volume, uint64_t record, uint32_t type,
                             const std::u16string& name)
    : file(volume) {
  file.Assign(volume.file_records->Open(record));
  attribute.Assign(file->OpenAttribute(type, 0, name), file.get());
  if (!attribute) throw fe_not_found;
}

std::string NtfsCat(const std::string& image, uint64_t record, uint32_t type) {
  const CheckerResult cat =
      RunChecker({"ntfscat", "-a", std::to_string(type), "-i", std::to_string(record), image});
  EXPECT_EQ(cat.exit_code, 0) << cat.err;
  return cat.out;
}

std::string Inconsistencies(const std::string& image) {
  std::string complaints;
  const CheckerResult fix = RunChecker({"ntfsfix", "-n", image});
  if (fix.exit_code != 0) complaints += "ntfsfix: " + fix.out + fix.err;
  const CheckerResult resize =
      RunChecker({"ntfsresize", "--info", "--force", "--no-progress-bar", image});
  if (resize.exit_code != 0) complaints += "ntfsresize: " + resize.out + resize.err;
  return complaints;
}

std::string RandomText(size_t count, uint32_t seed) {
  std::mt19937 random(seed);
  std::string text(count, '\0');
  for (char& c : text) c = static_cast<char>(random());
  return text;
}

std::string Difference(const std::string& actual, const std::string& expected) {
  if (actual == expected) return "";
  const auto [a, e] = std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end());
  return "sizes " + std::to_string(actual.size()) + " and " + std::to_string(expected.size()) +
         ", first difference at " + std::to_string(a - actual.begin());
}

int32_t ErrorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (file_error code) {
    return code;
  }
  return 0;
}

std::vector<uint8_t> ImageBytes(const std::string& image) { return ReadFileVector(image); }

}  // namespace vtest
