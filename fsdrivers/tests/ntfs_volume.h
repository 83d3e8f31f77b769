#pragma once
// An NTFS image mounted by the NTFS driver over a test disk, with the file records and attributes
// the attribute and log tests work on, and the checks of the real tools over the image file.
// Images are made and filled by the processor tests' helpers (mkntfs, ntfs-3g).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fsdrivers/ntfs/ntfs_attr.h"
#include "fsdrivers/ntfs/ntfs_driver.h"
#include "fsdrivers/ntfs/ntfs_holders.h"
#include "testing/disk_volume.h"
#include "testing/file_disk.h"

namespace vtest {

struct NtfsVolume {
  // Mounts the image; driver is null when the driver refuses it.
  explicit NtfsVolume(const std::string& path, uint32_t sector_size = 512, bool read_only = false);
  ~NtfsVolume() { Unmount(); }
  // The driver writes its blocks, then the disk lets the file go.
  void Unmount();

  std::unique_ptr<FileDisk> disk;
  std::unique_ptr<DiskVolume> device;
  std::unique_ptr<ntfs::NTFSDriver> driver;
};

// One attribute of a record, open for the test's scope.
struct OpenAttribute {
  OpenAttribute(ntfs::NTFSDriver& volume, uint64_t record, uint32_t type = 0x80,
                const std::u16string& name = u"");
  ntfs::Attribute* operator->() const { return attribute.get(); }
  uint8_t* header() const { return attribute->GetHeader(); }

  ntfs::RecordHolder file;
  ntfs::AttributeHolder attribute;
};

// ntfscat of a record's unnamed $DATA (or of the named attribute type).
std::string NtfsCat(const std::string& image, uint64_t record, uint32_t type = 0x80);
// ntfsfix -n and ntfsresize --info --force (its consistency walk and its cluster accounting
// against $Bitmap) find nothing wrong; their complaints otherwise.
std::string Inconsistencies(const std::string& image);

std::string RandomText(size_t count, uint32_t seed);
// "" when equal, else where the two first differ (large values print badly).
std::string Difference(const std::string& actual, const std::string& expected);
std::vector<uint8_t> ImageBytes(const std::string& image);
// The file_error the action throws, 0 when none.
int32_t ErrorOf(const std::function<void()>& action);

}  // namespace vtest
