#include "files/fs_driver.h"

#include <cstdio>
#include <vector>

#include "core/log.h"
#include "core/scoped_mutex.h"
#include "files/file_error.h"
#include "files/fs_cache_state.h"

namespace {

using DirectoryObject = FileSystemDriver::DirectoryObject;
using Links = LRUList<DirectoryObject>;

// The directory sentinel is not a DirectoryObject; its links are reached through this cast only.
DirectoryObject* DirectorySentinel() {
  return reinterpret_cast<DirectoryObject*>(&FsCache().directory_head);
}

Links& LinksOf(DirectoryObject* object) {
  return object == DirectorySentinel() ? FsCache().directory_head : static_cast<Links&>(*object);
}

void UnlinkDirectory(DirectoryObject* object) {
  Links& links = LinksOf(object);
  LinksOf(links.previous).next = links.next;
  LinksOf(links.next).previous = links.previous;
  links.next = links.previous = nullptr;
}

void AppendNewestDirectory(DirectoryObject* object) {
  Links& head = FsCache().directory_head;
  if (!head.next) head.next = head.previous = DirectorySentinel();
  Links& links = LinksOf(object);
  links.next = DirectorySentinel();
  links.previous = head.previous;
  LinksOf(head.previous).next = object;
  head.previous = object;
}

DirectoryObject* OldestDirectory() {
  Links& head = FsCache().directory_head;
  return head.next && head.next != DirectorySentinel() ? head.next : nullptr;
}

DirectoryObject* NextNewer(DirectoryObject* object) {
  DirectoryObject* next = LinksOf(object).next;
  return next == DirectorySentinel() ? nullptr : next;
}

using Processor::kLogModuleFiles;
constexpr uint16_t kLogLostBlock = 107;

}  // namespace

FsCacheState& FsCache() {
  static FsCacheState state;
  return state;
}

FileSystemDriver::FileSystemDriver(volume_device* volume_handle, uint32_t first, uint32_t count)
    : sector_count(count),
      sector_size(volume_handle->volume_sector_size()),
      volume(volume_handle),
      first_sector(first) {}

FileSystemDriver::~FileSystemDriver() {
  ScopedMutex global(FsCache().lock);
  ScopedMutex cache(cache_lock);
  CloseDirectories();
  for (auto& [first, block] : blocks) {
    if (block->dirty) {
      char text[96];
      std::snprintf(text, sizeof text, "unwritten block of %u sectors at sector %u lost",
                    block->sector_count, first);
      Processor::LogSink8(Processor::kLogError, kLogModuleFiles, kLogLostBlock, text, 0, 0);
    }
    FsCache().cached_bytes -= BlockCost(block->sector_count);
    UnlinkBlock(block);
    Block::Free(block);
  }
  blocks.clear();
}

void FileSystemDriver::TransformName(std::u16string&) {}

void FileSystemDriver::MoveToFront(const char16_t*, const char16_t*) { throw fe_not_supported; }

FileSystemDriver::DirectoryObject* FileSystemDriver::OpenDirectoryObject(uint32_t id) {
  {
    // The set is also shortened by other drivers' trims, which run under the global lock.
    ScopedMutex global(FsCache().lock);
    auto found = directories.find(id);
    if (found != directories.end()) {
      DirectoryObject* object = found->second;
      if (LinksOf(object).next != DirectorySentinel()) {
        UnlinkDirectory(object);
        AppendNewestDirectory(object);
      }
      return object;
    }
  }
  // Made outside the global lock: it may read the disk. Only this driver's operation-lock holder
  // adds to its set, so nobody else can add the same id meanwhile.
  std::unique_ptr<DirectoryObject> created(CreateDirectoryObject(id));
  ScopedMutex global(FsCache().lock);
  directories.emplace(id, created.get());
  return created.release();
}

void FileSystemDriver::TrimDirectoryObjects(DirectoryObject* current) {
  FsCacheState& state = FsCache();
  ScopedMutex global(state.lock);
  if (state.directory_count <= kTrimmedDirectories) return;
  if (current) current->AddUse();
  DirectoryObject* object = OldestDirectory();
  while (object && state.directory_count > kTrimmedDirectories) {
    DirectoryObject* newer = NextNewer(object);
    FileSystemDriver* owner = object->owner;
    // Another driver's thread may be working with its idle objects: leave them to it.
    if (object->Uses() == 0 && owner->operation_lock.TryLock()) {
      owner->directories.erase(object->id);
      delete object;
      owner->operation_lock.Unlock();
    }
    object = newer;
  }
  if (current) current->DropUse();
}

void FileSystemDriver::CloseDirectories() {
  ScopedMutex global(FsCache().lock);
  std::vector<DirectoryObject*> doomed;
  for (auto& [id, object] : directories) doomed.push_back(object);
  directories.clear();
  for (DirectoryObject* object : doomed) delete object;
}

void FileSystemDriver::ForgetDirectoryObject(DirectoryObject* directory) {
  ScopedMutex global(FsCache().lock);
  directories.erase(directory->id);
  delete directory;
}

uint32_t FileSystemDriver::CachedBytes() {
  ScopedMutex global(FsCache().lock);
  return FsCache().cached_bytes;
}

uint32_t FileSystemDriver::DirectoryObjectCount() {
  ScopedMutex global(FsCache().lock);
  return FsCache().directory_count;
}

FileSystemDriver::DirectoryObject::DirectoryObject(FileSystemDriver* driver, uint32_t directory_id)
    : owner(driver), id(directory_id) {
  ScopedMutex global(FsCache().lock);
  AppendNewestDirectory(this);
  ++FsCache().directory_count;
}

FileSystemDriver::DirectoryObject::~DirectoryObject() {
  ScopedMutex global(FsCache().lock);
  UnlinkDirectory(this);
  --FsCache().directory_count;
}

void FileSystemDriver::DirectoryObject::SetShortName(const char16_t*, const char16_t*) {
  throw fe_not_supported;
}

void FileSystemDriver::FileObject::Relocate(uint32_t, uint32_t) { throw fe_not_supported; }
