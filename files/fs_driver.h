#pragma once
// The base of the read-write disk file-system drivers and their shared block cache. A driver stands
// for one mounted volume: it reads and writes sectors through a volume_device, keeps the sectors it
// works on in blocks that all drivers share under one memory budget, and hands out directory,
// iterator and file objects that the adapters (fs_dir_reference.h, fs_file_reference.h) turn into
// file objects. Drivers and the framework throw file_error by value; the adapters catch it.
//
// Locks, outermost first: a driver's operation lock (held by the adapters around every call into
// the driver), the global cache lock, a driver's cache lock, then the volume's own transfer lock.
// Work on another driver's blocks or directory objects (eviction, the directory trim) takes that
// driver's operation lock only by a try-lock and skips what it cannot take, since that driver's
// thread may be using them.

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/mutex.h"
#include "files/file_identifier.h"
#include "files/volume_device.h"

// An object with an atomic use count.
class ReferenceCount {
 public:
  virtual ~ReferenceCount() = default;
  void AddUse() { use_count.fetch_add(1, std::memory_order_relaxed); }
  void DropUse() { use_count.fetch_sub(1, std::memory_order_acq_rel); }
  int32_t Uses() const { return use_count.load(std::memory_order_acquire); }

  std::atomic<int32_t> use_count{0};
};

// The links of an intrusive least-recently-used list.
template <class T>
struct LRUList {
  T* next = nullptr;
  T* previous = nullptr;
};

class FileSystemDriver : public ReferenceCount {
 public:
  class Block;
  class BlockRef;
  class DirectoryObject;
  class IteratorObject;
  class FileObject;
  class DirReference;
  class RootDirReference;
  class FileReference;
  class IteratorReference;
  class RootSelfIterator;

  // Cached blocks of every driver together, counted with their overhead.
  static constexpr uint32_t kCacheBudget = 0x400000;
  // DirectoryObjects left after a trim, unless more are in use.
  static constexpr uint32_t kTrimmedDirectories = 8;
  // Adjacent dirty blocks are flushed together in transfers of at most this many bytes.
  static constexpr uint64_t kFlushRunBytes = 1 << 20;
  // The path cache is emptied when it grows past this.
  static constexpr size_t kPathCacheLimit = 256;

  FileSystemDriver(volume_device* volume, uint32_t first_sector, uint32_t sector_count);
  FileSystemDriver(const FileSystemDriver&) = delete;
  FileSystemDriver& operator=(const FileSystemDriver&) = delete;
  // Destroys the directory objects and drops the blocks unwritten: a concrete driver writes its
  // dirty blocks in its own destructor first. Blocks still dirty then are logged as lost.
  ~FileSystemDriver() override;

  // A new DirectoryObject for the directory with that id (0 is the root); 7 when there is none.
  virtual DirectoryObject* CreateDirectoryObject(uint32_t id) = 0;
  virtual void GetSizes(uint64_t& total, uint64_t& free, uint64_t& available) = 0;
  virtual void GetLabel(char16_t* buffer, uint32_t capacity) = 0;
  // 0 when both name the same entry.
  virtual int32_t CompareIds(const file_identifier& a, const file_identifier& b) = 0;
  // Brings a name or path into the form in which the volume compares names.
  virtual void TransformName(std::u16string& name);
  // Writes every dirty block, with the cache lock held. A block whose write fails stays dirty;
  // the others are written all the same, then file_error 3 is thrown.
  virtual void Flush();
  virtual void MoveToFront(const char16_t* name, const char16_t* second);

  // The cached block that starts at first (whatever its length), else a new one of count sectors,
  // read unless skip_read. A skip-read block is unloaded until its driver marks it loaded or dirty;
  // an unloaded block is read when it is asked for again without skip_read. 1 when a read fails.
  BlockRef GetBlock(uint32_t first, uint32_t count, bool skip_read);
  // Called by the handle that drops a block's last use.
  static void ReleaseBlock(FileSystemDriver* driver, Block* block);
  // Drops the idle block that starts at first, unwritten; a block in use stays.
  void DiscardBlock(uint32_t first);
  // Gives the handle's block a new first sector and marks it dirty.
  void MoveBlock(BlockRef& handle, uint32_t new_first);
  // Before a driver's first change to the volume: writes the block's first sector back unchanged
  // and sets written; 12 when that fails, and then nothing has changed.
  void ProbeWrite(const BlockRef& block);
  // False while adapters use the driver or when the write-back fails; else flushed, true.
  bool FlushIfUnused();
  // Flush under the operation lock and then the cache lock, so the write-back meets no driver call
  // halfway; the file_error code (0 when every block was written).
  int32_t FlushLocked();
  // The directory's object, owned by the driver.
  DirectoryObject* OpenDirectoryObject(uint32_t id);
  // Destroys the idle directory objects of every driver, oldest first, down to
  // kTrimmedDirectories; current survives.
  static void TrimDirectoryObjects(DirectoryObject* current);
  void CloseDirectories();
  // Destroys one directory object of this driver and forgets it.
  void ForgetDirectoryObject(DirectoryObject* directory);

  // The root of a new volume; it owns the driver.
  static std::unique_ptr<RootDirReference> MakeRoot(FileSystemDriver* driver);
  // A directory of the volume: path starts and ends with '\' ("\" is the root).
  static std::unique_ptr<DirReference> MakeDirReference(FileSystemDriver* driver,
                                                        const std::u16string& path);
  // The DirectoryObject of the directory that the path ("C:\..." ending with '\') names,
  // borrowed from the driver. The caller holds the operation lock.
  static DirectoryObject* ResolvePath(FileSystemDriver* driver, const std::u16string& path);
  // Moves an entry within the volume; both are full paths as combine makes them.
  static void Rename(FileSystemDriver* driver, const std::u16string& old_path,
                     const std::u16string& new_path);
  // The adapters the directory adapters hand out. When the sharing rules refuse the open (7), or
  // memory runs out, an unopened file object is destroyed and the failure passes on.
  static std::unique_ptr<FileReference> MakeFileReference(FileSystemDriver* driver,
                                                          FileObject* file, bool writable,
                                                          bool sharing);
  // A null driver iterator makes an ended one (error 2).
  static std::unique_ptr<IteratorReference> MakeIteratorReference(FileSystemDriver* driver,
                                                                  IteratorObject* iterator);

  // The cache's byte total and the number of live directory objects.
  static uint32_t CachedBytes();
  static uint32_t DirectoryObjectCount();
  // Bytes a block of count sectors takes from the budget.
  uint32_t BlockCost(uint32_t count) const { return (count + 1) * sector_size + 31; }

  uint32_t sector_count;
  uint32_t sector_size;
  std::map<uint32_t, Block*> blocks;
  volume_device* volume;
  // The volume when it was made for this driver alone (by the volume opener); destroyed with it.
  std::unique_ptr<volume_device> owned_volume;
  uint32_t first_sector;
  // The handle of the partition the volume belongs to, recorded by the volume opener; 0 when
  // none. Answered to "GSYP".
  uint32_t partition_identity = 0;
  // Drivers set it once they have written to the volume.
  bool written = false;
  // Set by a write-back that failed and never cleared: drivers report it at the next commit, so
  // data that its writer took as stored is not taken for written.
  std::atomic<bool> write_failed{false};
  std::map<uint32_t, DirectoryObject*> directories;
  // Transformed directory path (without "C:\" and the final "\") to directory id.
  std::map<std::u16string, uint32_t> path_cache;
  Mutex operation_lock;
  Mutex cache_lock;

 private:
  // Writes one block, or a run of blocks adjacent on the disk of sectors sectors in all; false
  // when one stays unwritten (and dirty).
  bool WriteBlock(Block* block);
  bool WriteAdjacentBlocks(const std::vector<Block*>& run, uint32_t sectors);
  // Writes this driver's dirty blocks under its cache lock; false when one could not be written.
  bool WriteBack() noexcept;
  void ReadInto(Block* block);
};

// One cached run of sectors. The record sits just before the sector-aligned data in one
// allocation, so it is found from the data address alone.
class FileSystemDriver::Block {
 public:
  static Block* Allocate(FileSystemDriver* owner, uint32_t first, uint32_t count);
  static void Free(Block* block);
  static Block* FromData(void* data) {
    return reinterpret_cast<Block*>(static_cast<uint8_t*>(data) - sizeof(Block));
  }
  uint8_t* data() { return reinterpret_cast<uint8_t*>(this) + sizeof(Block); }

  Block* next = nullptr;
  Block* previous = nullptr;
  std::atomic<int32_t> use_count{0};
  uint8_t dirty = 0;
  // Whether the data holds the disk's contents (or the driver's own, once dirty).
  uint8_t loaded = 0;
  FileSystemDriver* owner = nullptr;
  uint32_t first_sector = 0;
  uint32_t sector_count = 0;
  void* allocation = nullptr;
};

// A counted handle on a block's data. Drivers read and change sector data only through these.
class FileSystemDriver::BlockRef {
 public:
  BlockRef() = default;
  explicit BlockRef(uint8_t* data) : data_(data) {}
  BlockRef(const BlockRef& other);
  BlockRef(BlockRef&& other) noexcept : data_(other.data_) { other.data_ = nullptr; }
  BlockRef& operator=(const BlockRef& other);
  BlockRef& operator=(BlockRef&& other) noexcept;
  ~BlockRef() { Release(); }

  uint8_t* data() const { return data_; }
  Block* block() const { return data_ ? Block::FromData(data_) : nullptr; }
  explicit operator bool() const { return data_ != nullptr; }
  void MarkDirty() const { block()->dirty = 1; }
  void MarkLoaded() const { block()->loaded = 1; }
  void Release();

 private:
  uint8_t* data_ = nullptr;
};

// A directory of a volume, owned by its driver. Names are single UTF-16 components; every
// returned object is new and owned by the caller, except FileObjects (see FileObject).
class FileSystemDriver::DirectoryObject : public ReferenceCount,
                                          public LRUList<FileSystemDriver::DirectoryObject> {
 public:
  // Links the object at the newest end of the global directory list and counts it.
  DirectoryObject(FileSystemDriver* owner, uint32_t id);
  ~DirectoryObject() override;
  DirectoryObject(const DirectoryObject&) = delete;
  DirectoryObject& operator=(const DirectoryObject&) = delete;

  // 2 when the directory has no entries.
  virtual IteratorObject* IterateFirst() = 0;
  virtual IteratorObject* IterateAt(const char16_t* name) = 0;
  virtual IteratorObject* IterateAtId(const file_identifier& id) = 0;
  // 7 when the entry is absent or not a directory.
  virtual uint32_t FindSubdirectory(const char16_t* name) = 0;
  // FileObjects are shared: a driver answers the one already open on the same file, and the
  // file adapters destroy it when its open count drops to 0.
  virtual FileObject* OpenFile(const char16_t* name) = 0;
  virtual FileObject* OpenFileAt(IteratorObject& at) = 0;
  virtual FileObject* OpenFileById(const file_identifier& id) = 0;
  virtual FileObject* CreateFile(const char16_t* name) = 0;
  // 8 when the entry is a directory.
  virtual void DeleteFile(const char16_t* name) = 0;
  // Removes an emptied subdirectory's entry.
  virtual void RemoveEntry(const char16_t* name) = 0;
  virtual void MakeDirectory(const char16_t* name) = 0;
  virtual void MoveEntry(const char16_t* name, DirectoryObject& target,
                         const char16_t* new_name) = 0;
  virtual void SetAttributes(const char16_t* name, uint8_t attributes) = 0;
  virtual void SetShortName(const char16_t* name, const char16_t* short_name);

  FileSystemDriver* owner;
  uint32_t id;
};

class FileSystemDriver::IteratorObject {
 public:
  virtual ~IteratorObject() = default;
  // 2 when there is no further entry.
  virtual void Next() = 0;
  virtual std::unique_ptr<file_identifier> GetIdentifier() = 0;
  virtual const char16_t* GetName() = 0;
  virtual const char16_t* GetShortName() = 0;
  virtual uint64_t GetSize() = 0;
  virtual uint64_t GetAllocatedSize() = 0;
  // 128 for a directory, 0 for a file.
  virtual int32_t GetType() = 0;
  virtual uint64_t GetWriteTime() = 0;
  virtual uint64_t GetCreateTime() = 0;
  virtual uint64_t GetAccessTime() = 0;
  virtual int32_t GetAttributes() = 0;
  virtual bool IsHidden() = 0;
};

class FileSystemDriver::FileObject {
 public:
  virtual ~FileObject() = default;
  // A driver-defined placement request.
  virtual void Relocate(uint32_t first, uint32_t second);
  virtual uint64_t GetSize() = 0;
  virtual uint32_t GetSector(uint64_t position) = 0;
  virtual void Read(void* buffer, uint64_t position, uint32_t length, uint32_t& done) = 0;
  virtual void Write(const void* buffer, uint64_t position, uint32_t length, uint32_t& done) = 0;
  virtual void SetSize(uint64_t size) = 0;
  virtual void SetTimes(uint64_t write_time, uint64_t create_time, uint64_t access_time) = 0;
  // Stores size, times and allocation in the directory entry.
  virtual void Commit() = 0;

  // Kept by the file adapters under the operation lock.
  int32_t open_count = 0;
  int32_t writer_count = 0;
  int32_t non_sharing_count = 0;
};
