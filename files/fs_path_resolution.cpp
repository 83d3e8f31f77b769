// Path resolution through a driver's DirectoryObjects with the cache of directory ids, and the
// rename of entries within a volume.

#include <string>

#include "core/scoped_mutex.h"
#include "files/file_error.h"
#include "files/fs_driver.h"

namespace {

using DirectoryObject = FileSystemDriver::DirectoryObject;

// The path below "C:\" (empty, or ending with a backslash) in the volume's form of names.
std::u16string CacheForm(FileSystemDriver* driver, const std::u16string& path) {
  std::u16string rest = path.size() > 3 ? path.substr(3) : std::u16string();
  if (!rest.empty()) driver->TransformName(rest);
  return rest;
}

// Keeps a use on a directory object while a rename works with it.
class DirectoryUse {
 public:
  explicit DirectoryUse(DirectoryObject* object) : object_(object) { object_->AddUse(); }
  ~DirectoryUse() { object_->DropUse(); }
  DirectoryUse(const DirectoryUse&) = delete;
  DirectoryUse& operator=(const DirectoryUse&) = delete;

 private:
  DirectoryObject* object_;
};

// The id of the subdirectory key (a cache-form path) names under the directory id, from the cache
// or else from the directory itself, remembered in the cache.
uint32_t SubdirectoryId(FileSystemDriver* driver, uint32_t parent, const std::u16string& key,
                        size_t component_start) {
  auto cached = driver->path_cache.find(key);
  if (cached != driver->path_cache.end()) return cached->second;
  std::u16string component = key.substr(component_start);
  uint32_t id = driver->OpenDirectoryObject(parent)->FindSubdirectory(component.c_str());
  driver->path_cache[key] = id;
  return id;
}

// A full path as combine makes it (ending with the character it adds after the name), split into
// its directory path and the entry's name.
void SplitFullPath(const std::u16string& full, std::u16string& directory, std::u16string& leaf) {
  std::u16string trimmed = full.substr(0, full.empty() ? 0 : full.size() - 1);
  size_t slash = trimmed.rfind(u'\\');
  if (slash == std::u16string::npos) throw fe_cannot_rename;
  directory = trimmed.substr(0, slash + 1);
  leaf = trimmed.substr(slash + 1);
}

}  // namespace

DirectoryObject* FileSystemDriver::ResolvePath(FileSystemDriver* driver,
                                               const std::u16string& path) {
  if (path.empty() || path[0] != u'C') throw fe_cannot_open;
  std::u16string rest = CacheForm(driver, path);
  uint32_t id = 0;
  size_t position = 0;
  // The longest cached prefix that ends just before one of the path's backslashes.
  for (size_t end = rest.empty() ? std::u16string::npos : rest.size() - 1;
       end != std::u16string::npos && end > 0; end = rest.rfind(u'\\', end - 1)) {
    auto cached = driver->path_cache.find(rest.substr(0, end));
    if (cached != driver->path_cache.end()) {
      id = cached->second;
      position = end + 1;
      break;
    }
  }
  DirectoryObject* directory = driver->OpenDirectoryObject(id);
  while (position < rest.size()) {
    size_t slash = rest.find(u'\\', position);
    if (slash == std::u16string::npos) slash = rest.size();
    std::u16string component = rest.substr(position, slash - position);
    id = directory->FindSubdirectory(component.c_str());
    driver->path_cache[rest.substr(0, slash)] = id;
    position = slash + 1;
    directory = driver->OpenDirectoryObject(id);
  }
  if (driver->path_cache.size() > kPathCacheLimit) driver->path_cache.clear();
  TrimDirectoryObjects(directory);
  return directory;
}

void FileSystemDriver::Rename(FileSystemDriver* driver, const std::u16string& old_path,
                              const std::u16string& new_path) {
  std::u16string old_directory, old_leaf, new_directory, new_leaf;
  SplitFullPath(old_path, old_directory, old_leaf);
  SplitFullPath(new_path, new_directory, new_leaf);
  ScopedMutex operation(driver->operation_lock);
  DirectoryObject* source = ResolvePath(driver, old_directory);
  DirectoryUse source_use(source);
  DirectoryObject* target =
      new_directory == old_directory ? source : ResolvePath(driver, new_directory);
  DirectoryUse target_use(target);
  uint32_t moved;
  try {
    moved = source->FindSubdirectory(old_leaf.c_str());
  } catch (file_error code) {
    if (code != fe_cannot_open) throw;
    source->MoveEntry(old_leaf.c_str(), *target, new_leaf.c_str());
    return;
  }
  if (target != source && new_directory.size() > 3) {
    // A directory cannot go into itself or below itself.
    std::u16string rest = CacheForm(driver, new_directory);
    uint32_t id = 0;
    size_t start = 0;
    for (size_t slash = rest.find(u'\\'); slash != std::u16string::npos;
         slash = rest.find(u'\\', slash + 1)) {
      id = SubdirectoryId(driver, id, rest.substr(0, slash), start);
      if (id == moved) throw fe_cannot_rename;
      start = slash + 1;
    }
  }
  source->MoveEntry(old_leaf.c_str(), *target, new_leaf.c_str());
  // Ids cached for paths below the moved directory no longer hold.
  driver->path_cache.clear();
}
