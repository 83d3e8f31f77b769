#pragma once
// The recovery loader's installer over the real engine: the local computer (under a fixture root)
// with sfdisk-made image disks, FAT volumes made by mkfs.fat and filled with mtools, a folder of
// the test's own standing as a CD drive (kind 133) whose loader folder holds small stand-ins of
// the loader's files, and the checks of what the installer left: the bytes at the fixed offsets,
// fsck.fat, mdir and mcopy on the safehold, sfdisk on the tables. Only image files of the test's
// own are written.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/progress.h"
#include "disk/mount_vol_handler.h"
#include "disk/tests/image_computer.h"
#include "testing/temp_dir.h"

class stddisk;

namespace loadertest {

inline constexpr uint32_t kSectorBytes = 512;
inline constexpr uint32_t kSystemStart = 2048;
inline constexpr uint32_t kSystemSectors = 8192;
inline constexpr char16_t kSafeholdMarker[] = u"7E2F0537_E793_4461_B7B6_73A47574E9C1";

// Where the safehold goes and what the machine holds around it.
struct Layout {
  int safeholdBits = 16;
  // The safehold shares the first BIOS disk with the system partition.
  bool safeholdOnBootDisk = false;
  // The BIOS numbers of the system's disk and of the safehold's own disk; -1 none.
  int bootBios = 0x80;
  int safeholdBios = 0x81;
  const char* safeholdLabel = "VELMORA SH";
  const char* safeholdType = "bc";
  // False: the safehold's own disk holds a data partition and free space after it, for a
  // creation to cut the safehold from (the test names it with madeSafehold).
  bool safeholdMade = true;
  // The system partition carries the original system's marker and images.
  bool originalSystem = true;
  // A boot manager's files on the system partition (hookSystemPartition names it).
  bool bootManager = false;
  // The safehold already holds every loader file, each with the text "old <name>" repeated.
  bool installed = false;
  // f11.cfg as the medium holds it.
  std::string config = "[menu]\r\ntitle Velmora\r\n";
};

// What the progress object was sent.
class RecordingProgress : public Processor::Progress {
 public:
  bool progress(const Record& record) override {
    std::string text;
    record.text.toUTF8String(text);
    records.push_back(std::to_string(record.flags) + " " + std::to_string(record.position) +
                      (text.empty() ? "" : " " + text));
    return true;
  }
  std::vector<std::string> records;
};

class LoaderDiskTest : public ::testing::Test {
 protected:
  LoaderDiskTest();
  ~LoaderDiskTest() override;
  void SetUp() override;
  // Builds the disks, volumes and medium of the layout and starts the engine over them.
  void Build(const Layout& layout);

  // Points the first BIOS disk's hook at the system partition, through the engine's MBR-hook
  // operations, as a boot manager's installation leaves it.
  void hookSystemPartition();

  uint32_t safeholdStart() const { return safeholdStart_; }
  uint32_t safeholdSectors() const { return safeholdSectors_; }
  // The safehold a creation made on the safehold's disk.
  void madeSafehold(uint32_t start, uint32_t sectors);
  const std::string& safeholdImage() const;
  const std::string& bootImage() const;
  int32_t safeholdHandle() const;
  int32_t systemHandle() const;
  stddisk* bootDisk() const { return bootDisk_; }
  stddisk* safeholdDisk() const { return safeholdDisk_; }

  // Bytes of one sector of an image.
  static std::string sectorOf(const std::string& image, uint32_t sector);
  // mtools' "image@@offset" of the safehold, or of the system partition.
  std::string safeholdVolume() const;
  std::string systemVolume() const;
  // The bare recursive listing of a volume, upper-cased paths, one a line.
  static std::vector<std::string> listing(const std::string& volume);
  // A file of the volume, or nullopt when it cannot be read.
  std::optional<std::string> fileOf(const std::string& volume, const std::string& path);
  void putFile(const std::string& volume, const std::string& path, const std::string& bytes);
  // fsck.fat -n over a copy of the safehold's sectors.
  void expectSafeholdClean();
  std::string sfdiskDump(const std::string& image);
  // What an installed safehold's file held before the test.
  static std::string oldContents(const std::string& path);

  // The medium's loader folder and the contents it was given.
  std::string mediumFolder() const { return temp_ / "medium/f11loader"; }
  std::map<std::string, std::string> mediumFiles;

  vtest::TempDir temp_;
  Layout layout_;
  std::string safeholdBefore_;

 private:
  class MediumDrive;
  DiskMountManager mounter_;
  std::optional<dtest::ImageComputer> computer_;
  std::unique_ptr<MediumDrive> medium_;
  stddisk* bootDisk_ = nullptr;
  stddisk* safeholdDisk_ = nullptr;
  uint32_t safeholdStart_ = 0;
  uint32_t safeholdSectors_ = 0;
  size_t safeholdImageIndex_ = 0;
};

}  // namespace loadertest
