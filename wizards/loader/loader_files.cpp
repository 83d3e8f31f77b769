#include "wizards/loader/loader_files.h"

#include <vector>

#include "core/message_catalogue.h"
#include "files/dir_kind.h"
#include "files/file_error.h"
#include "files/mount_manager.h"
#include "operations/backup_place.h"

namespace wizards {

namespace {

int32_t takeError(file_object& object) {
  int32_t error = object.last_error;
  object.last_error = fe_none;
  return error;
}

// The table's folder as a directory name; "." for the root.
const char16_t* folderName(const LoaderFile& file) { return file.folder ? file.folder : u"."; }

bool sameFolder(const char16_t* a, const char16_t* b) {
  if (!a || !b) return a == b;
  return std::u16string_view(a) == std::u16string_view(b);
}

}  // namespace

bool hasEntry(i_dir& dir, const char16_t* name) {
  std::unique_ptr<i_dir::iterator> entry = dir.iterate_at(name);
  bool found = entry && entry->last_error == fe_none;
  dir.last_error = fe_none;
  return found;
}

int32_t copyStream(o_file& target, i_file& source) {
  std::vector<uint8_t> buffer(kCopyBufferBytes);
  for (;;) {
    uint32_t read = 0;
    source.read(buffer.data(), kCopyBufferBytes, read);
    if (source.last_error != fe_none && source.last_error != fe_end_of_data) {
      return takeError(source);
    }
    source.last_error = fe_none;
    if (read == 0) return fe_none;
    uint32_t written = 0;
    target.write(buffer.data(), read, written);
    if (target.last_error == fe_none && written < read) target.last_error = fe_disk_full;
    if (target.last_error != fe_none) return takeError(target);
  }
}

int32_t copyFileBetweenDirs(o_dir& target, const char16_t* targetName, i_dir& source,
                            const char16_t* sourceName) {
  std::unique_ptr<o_file> out = target.create_file(targetName, false, nullptr);
  if (!out) return takeError(target);
  std::unique_ptr<si_file> in = source.open_file(sourceName, false);
  if (!in) return takeError(source);
  return copyStream(*out, *in);
}

std::unique_ptr<rio_dir> openOrMakeLoaderFolder(rio_dir& root, const char16_t* folder) {
  if (!folder) return nullptr;
  root.make_dir(folder, nullptr);
  int32_t made = takeError(root);
  if (made != fe_none && made != fe_exists) return nullptr;
  std::unique_ptr<rio_dir> opened = file_cast<rio_dir>(root.open_dir(folder));
  root.last_error = fe_none;
  return opened;
}

bool copyLoaderFiles(rio_dir& root, i_dir& source) {
  std::unique_ptr<rio_dir> folder;
  const char16_t* current = nullptr;
  for (const LoaderFile& file : kLoaderFiles) {
    if (!sameFolder(file.folder, current) || (!folder && file.folder)) {
      folder = openOrMakeLoaderFolder(root, file.folder);
      current = file.folder;
      if (file.folder && !folder) return false;
    }
    o_dir& target = folder ? static_cast<o_dir&>(*folder) : static_cast<o_dir&>(root);
    if (copyFileBetweenDirs(target, file.target, source, file.source) != fe_none) return false;
  }
  return true;
}

bool hasAllLoaderFiles(i_dir& folder) {
  for (const LoaderFile& file : kLoaderFiles) {
    if (!hasEntry(folder, file.source)) return false;
  }
  return true;
}

bool hasInstalledLoaderFiles(rio_dir& root) {
  for (const LoaderFile& file : kLoaderFiles) {
    std::unique_ptr<i_dir> folder = root.open_dir(folderName(file));
    root.last_error = fe_none;
    if (!folder || !hasEntry(*folder, file.target)) return false;
  }
  return true;
}

bool safeholdHasLoaderFiles(DaProcessor::BackupPlace* place) {
  rio_dir* root = place ? place->Directory() : nullptr;
  return root && hasInstalledLoaderFiles(*root);
}

std::unique_ptr<i_dir> findLoaderSourceMedium() {
  MountManager* manager = MountManager::Instance();
  i_dir* computer = manager ? manager->GetRootDirectory() : nullptr;
  std::unique_ptr<i_dir> drives = computer ? computer->open_special(dk_computer) : nullptr;
  std::unique_ptr<i_dir::iterator> entry = drives ? drives->iterate() : nullptr;
  const char16_t* folderText = CatalogText(kMediumLoaderFolderText);
  if (!entry || !folderText || !*folderText) return nullptr;
  for (; entry->last_error == fe_none; entry->next()) {
    int32_t kind = entry->get_type();
    if (kind != dk_cdrom && kind != dk_cd_recorder) continue;
    std::unique_ptr<i_dir> drive = drives->open_dir_at(*entry);
    drives->last_error = fe_none;
    std::unique_ptr<i_dir> folder = drive ? drive->open_dir(folderText) : nullptr;
    if (folder && hasAllLoaderFiles(*folder)) return folder;
  }
  return nullptr;
}

}  // namespace wizards
