#include "wizards/loader/original_system.h"

#include <memory>
#include <string>
#include <vector>

#include "core/log.h"
#include "disk/da_ids.h"
#include "files/file_error.h"
#include "operations/backup_place.h"
#include "operations/partition_texts.h"
#include "wizards/loader/loader_engine.h"
#include "wizards/loader/loader_files.h"

namespace wizards {

namespace {

constexpr uint16_t kLoaderLogModule = 100;
constexpr uint16_t kMediumLogged = 10;
constexpr uint16_t kOriginalVolumeLogged = 11;
constexpr int32_t kLogInformation = 2;

struct ImagePair {
  const char16_t* source;
  const char16_t* target;
};
constexpr ImagePair kOriginalImages[] = {{u"ramdisk.dat", u"ramd_oem.dat"},
                                         {u"kernel.dat", u"kern_oem.dat"}};

std::string originalSection() {
  return "\r\n[original]\r\n"
         "echo Preparing to restore the original system installation...\r\n"
         "kernel kern_oem.dat quiet original=hidden\r\n"
         "quiet on\r\n"
         "mbrcrcs on\r\n"
         "vga vesa\r\n"
         "initrd ramd_oem.dat /s\r\n";
}

void logText(uint16_t number, const char16_t* pattern, const Processor::String& argument) {
  Processor::LogMessageWithText(kLogInformation, kLoaderLogModule, number, 0, pattern, argument);
}

// The loader folder of a FAT volume on a disk of the local computer whose root holds the
// marker, with the root that keeps the volume's driver; a null folder when there is none.
// Volumes of other computers (archives, network machines) and of volume containers never count.
struct OriginalFolder {
  std::unique_ptr<rio_dir> root;
  std::unique_ptr<i_dir> folder;
};

OriginalFolder findOriginalSystemFolder() {
  engineCommand(da_cmd::kSelectLocalComputer, 0);
  std::unique_ptr<rio_dir> root;
  int32_t handle = findPartition([&root](int32_t each) {
    if (!isFatPartition() || engineQuery(da_qry::kIsVolumeDisk) != 0) return false;
    root = openFatRoot(each);
    return root && hasEntry(*root, kOriginalSystemMarker);
  });
  if (!handle) return {};
  Processor::String volume;
  DaProcessor::PartitionText(volume, handle);
  logText(kOriginalVolumeLogged, u"The original system's images come from {0}.", volume);
  std::unique_ptr<i_dir> folder = root->open_dir(kLoaderFolder);
  root->last_error = fe_none;
  return {std::move(root), std::move(folder)};
}

}  // namespace

bool appendOriginalSection(rio_dir& loaderFolder) {
  std::unique_ptr<rio_file> config = loaderFolder.open_read_write(u"f11.cfg");
  loaderFolder.last_error = fe_none;
  if (!config) return false;
  std::vector<uint8_t> head(kConfigReadBytes, 0);
  uint32_t read = 0;
  config->read(head.data(), kConfigReadBytes, read);
  bool readClean = config->last_error == fe_none || config->last_error == fe_end_of_data;
  config->last_error = fe_none;
  if (!readClean || read == 0) return false;
  // A file longer than what was read still gets the section at its end.
  config->seek_from_end(0);
  const std::string section = originalSection();
  uint32_t written = 0;
  config->write(section.data(), uint32_t(section.size()), written);
  if (config->last_error == fe_none && written < section.size()) config->last_error = fe_disk_full;
  return config->last_error == fe_none;
}

int writeOriginalSystemEntry(DaProcessor::BackupPlace* place) {
  rio_dir* root = place ? place->Directory() : nullptr;
  std::unique_ptr<i_dir> medium = root ? findLoaderSourceMedium() : nullptr;
  if (!medium) return 0;
  const char16_t* mediumPath = medium->get_path();
  logText(kMediumLogged, u"The recovery loader's files come from {0}.",
          Processor::String(mediumPath ? mediumPath : u""));
  if (!copyLoaderFiles(*root, *medium)) return 0;
  medium.reset();

  std::unique_ptr<rio_dir> safeholdFolder = file_cast<rio_dir>(root->open_dir(kLoaderFolder));
  root->last_error = fe_none;
  if (!safeholdFolder) return 1;
  OriginalFolder original = findOriginalSystemFolder();
  if (!original.folder) return 1;
  for (const ImagePair& image : kOriginalImages) {
    if (copyFileBetweenDirs(*safeholdFolder, image.target, *original.folder, image.source) !=
        fe_none) {
      return 1;
    }
  }
  appendOriginalSection(*safeholdFolder);
  return 1;
}

}  // namespace wizards
