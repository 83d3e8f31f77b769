#pragma once
// The process-wide state shared by every mounted file-system driver: the global lock, the list of
// cached blocks (oldest first) with their byte total, and the list of live directory objects
// (least recently opened first) with their count. Internal to the driver framework.

#include <cstdint>

#include "core/mutex.h"
#include "files/fs_driver.h"

struct FsCacheState {
  Mutex lock;
  // Sentinels: their links point at themselves while the lists are empty.
  FileSystemDriver::Block* block_head = nullptr;
  uint32_t cached_bytes = 0;
  LRUList<FileSystemDriver::DirectoryObject> directory_head;
  uint32_t directory_count = 0;
};

FsCacheState& FsCache();

// Block list edits; the caller holds the global lock.
void UnlinkBlock(FileSystemDriver::Block* block);
void AppendNewestBlock(FileSystemDriver::Block* block);
