#pragma once
// Real image archives for the wizards' tests, written by the image builder from one source disk
// whose partitions mkfs.fat and mke2fs made: archive files in folders of the test's own (shown
// to the file browser as drive letters), an archive on the tape of the drive emulation, and a
// safehold ("VELMORA SH", type 0xBC) on the engine's local computer filled by the safehold's own
// writer. The engine is the real one over file-backed disks; an archive is attached to it as a
// computer of its own.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/tests/archive/archive_fixture.h"
#include "disk/tests/image_computer.h"
#include "imaging/servpart/service_partition_archives.h"

class o_file;
class rio_dir;
namespace vtest {
class TapeScope;
}
namespace DaProcessor {
class BackupPlace;
}

namespace wizardarchive {

// The password of the protected archives.
inline constexpr char kPassword[] = "pw";

// The source disk: an sfdisk table with a FAT16 partition (mkfs.fat) and an ext2 partition
// (mke2fs), 8 MiB.
inline constexpr uint32_t kSourceSectors = 16384;
inline constexpr uint32_t kFatStart = 2048;
inline constexpr uint32_t kFatSectors = 6144;
inline constexpr uint32_t kExtStart = 8192;
inline constexpr uint32_t kExtSectors = 8192;

// Whether sfdisk, mkfs.fat and mke2fs are there; the tests skip without them.
bool HaveSourceTools();
// The source disk's image, made once per program; fails the test when a tool refuses.
const std::string& SourceImage();

// Backs the source disk up through the builder into output (taken over) and closes the archive;
// password null for none.
void BackUpSource(std::unique_ptr<o_file> output, const char* password);
// The archive as the volume name in folder (made when missing).
void WriteArchiveFile(const std::string& folder, const std::u16string& name,
                      const char* password);
// The archive on the blank tape in the scope's drive.
void WriteArchiveTape(vtest::TapeScope& scope, const char* password);

// The engine over an empty computer of the test's own (file and tape archives attach to it).
using HeldEngine = archivetest::HeldEngine;

// The engine's local computer (under a fixture root) of one image disk: a FAT16 "SOURCE"
// partition, then a FAT32 safehold labelled "VELMORA SH" of type 0xBC. The engine is refreshed.
class Safehold {
 public:
  // Makes the computer; the caller skips without sfdisk and mkfs.fat.
  void make(uint32_t signature);
  // The safehold's place, as the place browser lists it; null when none is found.
  std::unique_ptr<DaProcessor::BackupPlace> place() const;
  // Writes a new archive of the source disk into the safehold by the safehold's writer.
  void addArchive(const char* password);
  // The backup sets the safehold lists (protected archives are left out of the list).
  std::vector<backupmedia::ServicePartitionArchiveEntry> entries() const;

  std::optional<dtest::ImageComputer> computer;
};

// The name of an entry as text.
std::u16string EntryName(const backupmedia::ServicePartitionArchiveEntry& entry);

}  // namespace wizardarchive
