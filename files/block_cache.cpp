// The block cache shared by every mounted driver: one memory budget, one list of blocks from the
// oldest released to the newest, eviction of idle blocks when an addition crosses the budget.

#include <cstring>
#include <new>
#include <set>
#include <vector>

#include "core/scoped_mutex.h"
#include "files/file_error.h"
#include "files/fs_cache_state.h"
#include "files/fs_driver.h"

namespace {

using Block = FileSystemDriver::Block;

constexpr std::align_val_t kBlockAlignment{64};
static_assert(sizeof(Block) <= 64, "the record must fit the room before the aligned data");

Block* BlockSentinel() {
  // A record without data: only its links are used.
  static Block sentinel;
  FsCacheState& state = FsCache();
  if (!state.block_head) {
    sentinel.next = sentinel.previous = &sentinel;
    state.block_head = &sentinel;
  }
  return state.block_head;
}

// Removes an idle block from its owner and the cache and frees it. The caller holds the global
// lock and the owner's cache lock.
void DropBlock(Block* block) {
  FileSystemDriver* owner = block->owner;
  owner->blocks.erase(block->first_sector);
  FsCache().cached_bytes -= owner->BlockCost(block->sector_count);
  UnlinkBlock(block);
  Block::Free(block);
}

// Holds one owner's operation lock (taken without waiting) and cache lock at a time while the
// eviction walks blocks of several drivers.
class OwnerLocks {
 public:
  ~OwnerLocks() { Switch(nullptr); }
  // Whether the owner's blocks may be touched now.
  bool Hold(FileSystemDriver* owner) {
    if (owner != owner_) Switch(owner);
    return held_;
  }

 private:
  void Switch(FileSystemDriver* owner) {
    if (owner_ && held_) {
      owner_->cache_lock.Unlock();
      owner_->operation_lock.Unlock();
    }
    owner_ = owner;
    held_ = owner && owner->operation_lock.TryLock();
    if (held_) owner->cache_lock.Lock();
  }
  FileSystemDriver* owner_ = nullptr;
  bool held_ = false;
};

// Drops idle blocks, oldest first, until the total is within the budget. A dirty block is written
// with the rest of its owner's dirty blocks first; one whose write fails is kept. The caller holds
// the global lock.
void Evict() {
  FsCacheState& state = FsCache();
  std::set<FileSystemDriver*> failed_owners;
  OwnerLocks locks;
  Block* block = BlockSentinel()->next;
  while (block != BlockSentinel() && state.cached_bytes > FileSystemDriver::kCacheBudget) {
    Block* next = block->next;
    FileSystemDriver* owner = block->owner;
    if (block->use_count.load() != 0 || !locks.Hold(owner) || block->use_count.load() != 0) {
      block = next;
      continue;
    }
    if (block->dirty && !failed_owners.count(owner)) {
      try {
        owner->Flush();
      } catch (...) {
        failed_owners.insert(owner);
      }
      // A driver's flush may use the cache itself: walk again from the oldest block.
      block = BlockSentinel()->next;
      continue;
    }
    if (!block->dirty) DropBlock(block);
    block = next;
  }
}

}  // namespace

void UnlinkBlock(Block* block) {
  block->previous->next = block->next;
  block->next->previous = block->previous;
  block->next = block->previous = nullptr;
}

void AppendNewestBlock(Block* block) {
  Block* head = BlockSentinel();
  block->next = head;
  block->previous = head->previous;
  head->previous->next = block;
  head->previous = block;
}

Block* Block::Allocate(FileSystemDriver* owner, uint32_t first, uint32_t count) {
  size_t size = size_t(owner->BlockCost(count));
  auto* memory = static_cast<uint8_t*>(::operator new(size, kBlockAlignment));
  uintptr_t record_end = reinterpret_cast<uintptr_t>(memory) + sizeof(Block);
  uintptr_t data = (record_end + owner->sector_size - 1) & ~uintptr_t(owner->sector_size - 1);
  auto* block = new (reinterpret_cast<void*>(data - sizeof(Block))) Block;
  block->owner = owner;
  block->first_sector = first;
  block->sector_count = count;
  block->allocation = memory;
  return block;
}

void Block::Free(Block* block) {
  void* memory = block->allocation;
  block->~Block();
  ::operator delete(memory, kBlockAlignment);
}

FileSystemDriver::BlockRef::BlockRef(const BlockRef& other) : data_(other.data_) {
  if (data_) block()->use_count.fetch_add(1);
}

FileSystemDriver::BlockRef& FileSystemDriver::BlockRef::operator=(const BlockRef& other) {
  if (other.data_ == data_) return *this;
  Release();
  data_ = other.data_;
  if (data_) block()->use_count.fetch_add(1);
  return *this;
}

FileSystemDriver::BlockRef& FileSystemDriver::BlockRef::operator=(BlockRef&& other) noexcept {
  if (other.data_ == data_) {
    other.Release();
    return *this;
  }
  Release();
  data_ = other.data_;
  other.data_ = nullptr;
  return *this;
}

void FileSystemDriver::BlockRef::Release() {
  if (!data_) return;
  Block* held = block();
  data_ = nullptr;
  if (held->use_count.load() == 1) {
    FileSystemDriver::ReleaseBlock(held->owner, held);
  } else {
    held->use_count.fetch_sub(1);
  }
}

void FileSystemDriver::ReadInto(Block* block) {
  uint32_t done = 0;
  if (!volume->transfer_sectors(kVolumeRead, block->first_sector + first_sector, block->data(),
                                block->sector_count, done)) {
    throw fe_read;
  }
  block->loaded = 1;
}

FileSystemDriver::BlockRef FileSystemDriver::GetBlock(uint32_t first, uint32_t count,
                                                      bool skip_read) {
  Block* cached = nullptr;
  {
    ScopedMutex cache(cache_lock);
    auto found = blocks.find(first);
    if (found != blocks.end()) {
      cached = found->second;
      cached->use_count.fetch_add(1);
    }
  }
  if (cached) {
    BlockRef handle(cached->data());
    if (!skip_read && !cached->loaded && !cached->dirty) ReadInto(cached);
    return handle;
  }
  Block* block = Block::Allocate(this, first, count);
  block->use_count.store(1);
  if (!skip_read) {
    try {
      ReadInto(block);
    } catch (...) {
      Block::Free(block);
      throw;
    }
  }
  {
    ScopedMutex cache(cache_lock);
    blocks.emplace(first, block);
  }
  FsCacheState& state = FsCache();
  ScopedMutex global(state.lock);
  uint32_t before = state.cached_bytes;
  state.cached_bytes += BlockCost(count);
  if (before <= kCacheBudget && state.cached_bytes > kCacheBudget) Evict();
  AppendNewestBlock(block);
  return BlockRef(block->data());
}

void FileSystemDriver::ReleaseBlock(FileSystemDriver* driver, Block* block) {
  bool write_failed = false;
  for (;;) {
    {
      FsCacheState& state = FsCache();
      ScopedMutex global(state.lock);
      ScopedMutex cache(driver->cache_lock);
      // A block that could not be written is kept rather than lost.
      if (state.cached_bytes <= kCacheBudget || (block->dirty && write_failed)) {
        if (block->next != BlockSentinel()) {
          UnlinkBlock(block);
          AppendNewestBlock(block);
        }
        block->use_count.store(0);
        return;
      }
      if (!block->dirty) {
        DropBlock(block);
        return;
      }
    }
    write_failed = !driver->WriteBack();
  }
}

bool FileSystemDriver::WriteBack() noexcept {
  ScopedMutex cache(cache_lock);
  try {
    Flush();
    return true;
  } catch (...) {
    return false;
  }
}

void FileSystemDriver::DiscardBlock(uint32_t first) {
  ScopedMutex global(FsCache().lock);
  ScopedMutex cache(cache_lock);
  auto found = blocks.find(first);
  if (found != blocks.end() && found->second->use_count.load() == 0) DropBlock(found->second);
}

void FileSystemDriver::MoveBlock(BlockRef& handle, uint32_t new_first) {
  ScopedMutex global(FsCache().lock);
  ScopedMutex cache(cache_lock);
  Block* block = handle.block();
  if (block->first_sector == new_first) {
    block->dirty = 1;
    return;
  }
  // An idle block still cached at the new place holds what the moved data replaces.
  auto occupant = blocks.find(new_first);
  if (occupant != blocks.end()) {
    if (occupant->second->use_count.load() != 0) throw fe_write;
    DropBlock(occupant->second);
  }
  blocks.erase(block->first_sector);
  block->first_sector = new_first;
  blocks.emplace(new_first, block);
  block->dirty = 1;
}

bool FileSystemDriver::WriteBlock(Block* block) {
  uint32_t done = 0;
  if (!volume->transfer_sectors(kVolumeWrite, block->first_sector + first_sector, block->data(),
                                block->sector_count, done)) {
    return false;
  }
  block->dirty = 0;
  block->loaded = 1;
  return true;
}

bool FileSystemDriver::WriteAdjacentBlocks(const std::vector<Block*>& run, uint32_t sectors) {
  if (run.size() == 1) return WriteBlock(run.front());
  // One transfer for the whole run; when it fails each block is tried alone, so that only the
  // blocks that cannot be written stay dirty.
  const size_t bytes = size_t{sectors} * sector_size;
  std::unique_ptr<uint8_t[]> storage(new (std::nothrow) uint8_t[bytes + sector_size]);
  if (storage) {
    auto address = reinterpret_cast<uintptr_t>(storage.get());
    auto* staging =
        reinterpret_cast<uint8_t*>((address + sector_size - 1) & ~uintptr_t(sector_size - 1));
    for (Block* block : run) {
      std::memcpy(staging + size_t{block->first_sector - run.front()->first_sector} * sector_size,
                  block->data(), size_t{block->sector_count} * sector_size);
    }
    uint32_t done = 0;
    if (volume->transfer_sectors(kVolumeWrite, run.front()->first_sector + first_sector, staging,
                                 sectors, done)) {
      for (Block* block : run) {
        block->dirty = 0;
        block->loaded = 1;
      }
      return true;
    }
  }
  bool written = true;
  for (Block* block : run) written = WriteBlock(block) && written;
  return written;
}

void FileSystemDriver::Flush() {
  bool failed = false;
  std::vector<Block*> run;
  uint32_t run_sectors = 0;
  auto write_run = [&] {
    if (!run.empty() && !WriteAdjacentBlocks(run, run_sectors)) failed = true;
    run.clear();
    run_sectors = 0;
  };
  for (auto& [first, block] : blocks) {
    if (!block->dirty) {
      write_run();
      continue;
    }
    const bool follows =
        !run.empty() && run.back()->first_sector + run.back()->sector_count == first;
    if (!follows || (run_sectors + block->sector_count) * uint64_t{sector_size} > kFlushRunBytes) {
      write_run();
    }
    run.push_back(block);
    run_sectors += block->sector_count;
  }
  write_run();
  if (failed) {
    write_failed = true;
    throw fe_write;
  }
}

bool FileSystemDriver::FlushIfUnused() {
  ScopedMutex operation(operation_lock);
  if (Uses() != 0) return false;
  return WriteBack();
}

int32_t FileSystemDriver::FlushLocked() {
  ScopedMutex operation(operation_lock);
  ScopedMutex cache(cache_lock);
  try {
    Flush();
    return fe_none;
  } catch (file_error code) {
    return code;
  }
}

void FileSystemDriver::ProbeWrite(const BlockRef& block) {
  if (written) return;
  uint32_t done = 0;
  if (!volume->transfer_sectors(kVolumeWrite, block.block()->first_sector + first_sector,
                                block.data(), 1, done)) {
    throw fe_write_protected;
  }
  written = true;
}
