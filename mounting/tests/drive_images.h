#pragma once
// Small images for the drive tests, each behind a loop device whose node sits in the fixture tree
// under the system root: toy file systems on whole devices or in partitions, and floppy disks
// whose boot sector carries a FAT parameter block in front of a toy file system.

#include <cstdint>
#include <memory>
#include <string>

#include "disk/tests/system_fixture.h"
#include "files/dir_object.h"
#include "testing/loop_device.h"
#include "testing/temp_dir.h"

namespace mtest {

// Where the toy file system of an image lies.
enum class Layout { kWholeDevice, kPrimary, kLogical, kNone };

struct FloppyGeometry {
  uint16_t sectors_per_track;
  uint16_t heads;
  uint16_t total16;
  uint32_t total32;
};

class DriveImage {
 public:
  // Skips the current test (through ok()) when loop devices or sfdisk are missing.
  // sectors of sector_size bytes.
  DriveImage(dtest::SystemFixture& system, const std::string& node, uint32_t sectors,
             uint32_t sector_size = 512);
  ~DriveImage();

  bool ok() const { return loop_ != nullptr; }
  const std::string& reason() const { return reason_; }
  const vtest::LoopDevice& loop() const { return *loop_; }

  // The first sector of the toy file system.
  uint32_t Format(Layout layout, const std::u16string& label);
  // A file's text as a second reader of the device finds it in the toy file system at first.
  std::string ReadBack(uint32_t first, uint32_t count, const char16_t* name);
  // A floppy boot sector with that parameter block, and a toy file system from sector 1.
  void FormatFloppy(const FloppyGeometry& geometry, const std::u16string& label);

 private:
  void Partition(const std::string& script);
  void FormatToy(uint32_t first, uint32_t count, const std::u16string& label);

  vtest::TempDir dir_;
  std::string image_;
  uint32_t sectors_;
  uint32_t sector_size_;
  std::unique_ptr<vtest::LoopDevice> loop_;
  std::string reason_;
};

// The parameter block of a FAT boot sector with that geometry.
void WriteFloppyBoot(uint8_t* boot, const FloppyGeometry& geometry);

// The probe of the floppy images' file system; registered by the floppy tests.
void RegisterFloppyProbe();
void UnregisterFloppyProbe();

// The label of a directory's volume.
std::u16string LabelOf(i_dir& directory);

}  // namespace mtest
