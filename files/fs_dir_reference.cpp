#include "files/fs_dir_reference.h"

#include <algorithm>

#include "core/scoped_mutex.h"
#include "files/fs_file_reference.h"
#include "files/windows_path.h"

namespace {

constexpr size_t kRootPathLength = 3;  // "C:\"

bool SplitEntry(const std::u16string& full, std::u16string& parent, std::u16string& leaf) {
  if (full.size() < 2) return false;
  std::u16string trimmed = full.substr(0, full.size() - 1);
  size_t slash = trimmed.rfind(u'\\');
  if (slash == std::u16string::npos) return false;
  parent = trimmed.substr(0, slash + 1);
  leaf = trimmed.substr(slash + 1);
  return true;
}

void EmptyBuffer(char16_t* buffer, uint32_t capacity) {
  if (capacity) buffer[0] = 0;
}

}  // namespace

FileSystemDriver::DirReference::DirReference(FileSystemDriver* driver, std::u16string path,
                                             bool owns_driver)
    : driver_(driver), owns_driver_(owns_driver) {
  set_path(std::move(path));
  driver->AddUse();
}

FileSystemDriver::DirReference::~DirReference() {
  driver_->DropUse();
  if (owns_driver_) delete driver_;
}

FileSystemDriver::RootDirReference::RootDirReference(FileSystemDriver* driver)
    : DirReference(driver, u"C:\\", true) {}

std::unique_ptr<FileSystemDriver::RootDirReference> FileSystemDriver::MakeRoot(
    FileSystemDriver* driver) {
  return std::make_unique<RootDirReference>(driver);
}

std::unique_ptr<FileSystemDriver::DirReference> FileSystemDriver::MakeDirReference(
    FileSystemDriver* driver, const std::u16string& path) {
  return std::make_unique<DirReference>(driver, u"C:" + path);
}

bool FileSystemDriver::DirReference::EntryOf(const char16_t* name, Entry& entry) const {
  std::u16string full;
  if (!name || !ResolveName(full, name) || full.empty()) return false;
  return SplitEntry(full, entry.parent, entry.leaf);
}

template <class Result, class Call>
Result FileSystemDriver::DirReference::Locked(Result failure, Call&& call,
                                              int32_t replace_not_found) {
  ScopedMutex operation(driver_->operation_lock);
  try {
    Result result = call();
    last_error = fe_none;
    return result;
  } catch (file_error code) {
    last_error = code == fe_not_found && replace_not_found ? replace_not_found : code;
    return failure;
  }
}

std::unique_ptr<FileSystemDriver::FileReference> FileSystemDriver::DirReference::OpenNamed(
    const char16_t* name, bool writable, bool share) {
  Entry entry;
  if (!EntryOf(name, entry)) {
    last_error = fe_cannot_open;
    return nullptr;
  }
  return Locked(std::unique_ptr<FileReference>(), [&] {
    FileObject* file = ResolvePath(driver_, entry.parent)->OpenFile(entry.leaf.c_str());
    return MakeFileReference(driver_, file, writable, share);
  });
}

std::unique_ptr<FileSystemDriver::FileReference> FileSystemDriver::DirReference::OpenAt(
    iterator& at, bool writable, bool share) {
  auto* adapter = dynamic_cast<IteratorReference*>(&at);
  if (!adapter || adapter->driver() != driver_ || !adapter->driver_iterator()) {
    last_error = fe_cannot_open;
    return nullptr;
  }
  return Locked(std::unique_ptr<FileReference>(), [&] {
    FileObject* file = ResolvePath(driver_, path())->OpenFileAt(*adapter->driver_iterator());
    return MakeFileReference(driver_, file, writable, share);
  });
}

std::unique_ptr<FileSystemDriver::FileReference> FileSystemDriver::DirReference::OpenById(
    const file_identifier& id, bool writable, bool share) {
  return Locked(std::unique_ptr<FileReference>(), [&] {
    FileObject* file = ResolvePath(driver_, path())->OpenFileById(id);
    return MakeFileReference(driver_, file, writable, share);
  });
}

std::unique_ptr<si_file> FileSystemDriver::DirReference::open_file(const char16_t* name,
                                                                   bool share) {
  return OpenNamed(name, false, share);
}

std::unique_ptr<si_file> FileSystemDriver::DirReference::open_file_at(iterator& at, bool share) {
  return OpenAt(at, false, share);
}

std::unique_ptr<si_file> FileSystemDriver::DirReference::open_file_by_id(const file_identifier& id,
                                                                         bool share) {
  return OpenById(id, false, share);
}

std::unique_ptr<o_file> FileSystemDriver::DirReference::open_write(const char16_t* name) {
  return OpenNamed(name, true, false);
}

std::unique_ptr<ro_file> FileSystemDriver::DirReference::open_write_at(iterator& at) {
  return OpenAt(at, true, false);
}

std::unique_ptr<ro_file> FileSystemDriver::DirReference::open_write_by_id(
    const file_identifier& id) {
  return OpenById(id, true, false);
}

std::unique_ptr<rio_file> FileSystemDriver::DirReference::open_read_write(const char16_t* name) {
  return OpenNamed(name, true, false);
}

std::unique_ptr<rio_file> FileSystemDriver::DirReference::open_read_write_at(iterator& at) {
  return OpenAt(at, true, false);
}

std::unique_ptr<rio_file> FileSystemDriver::DirReference::open_read_write_by_id(
    const file_identifier& id) {
  return OpenById(id, true, false);
}

std::unique_ptr<i_dir> FileSystemDriver::DirReference::open_dir(const char16_t* name) {
  std::u16string full;
  if (!name || !ResolveName(full, name) || (!full.empty() && full[0] != u'C')) {
    last_error = fe_cannot_open;
    return nullptr;
  }
  if (full.empty()) full = u"C:\\";
  last_error = fe_none;
  return std::make_unique<DirReference>(driver_, std::move(full));
}

std::unique_ptr<i_dir> FileSystemDriver::DirReference::open_dir_at(iterator& at) {
  const char16_t* name = at.last_error ? nullptr : at.get_name();
  if (!name) {
    last_error = fe_cannot_open;
    return nullptr;
  }
  return open_dir(name);
}

std::unique_ptr<i_dir::iterator> FileSystemDriver::DirReference::iterate() {
  return Locked(std::unique_ptr<iterator>(), [&]() -> std::unique_ptr<iterator> {
    DirectoryObject* directory = ResolvePath(driver_, path());
    IteratorObject* first = nullptr;
    try {
      first = directory->IterateFirst();
    } catch (file_error code) {
      if (code != fe_end_of_data) throw;
    }
    return MakeIteratorReference(driver_, first);
  });
}

std::unique_ptr<i_dir::iterator> FileSystemDriver::DirReference::iterate_at(const char16_t* name) {
  Entry entry;
  if (!name || !IsValidFileName(name, false) || !EntryOf(name, entry)) {
    last_error = fe_cannot_open;
    return nullptr;
  }
  return Locked(std::unique_ptr<iterator>(), [&]() -> std::unique_ptr<iterator> {
    IteratorObject* found = ResolvePath(driver_, path())->IterateAt(entry.leaf.c_str());
    return MakeIteratorReference(driver_, found);
  });
}

std::unique_ptr<i_dir::iterator> FileSystemDriver::DirReference::iterate_at_id(
    const file_identifier& id) {
  return Locked(std::unique_ptr<iterator>(), [&]() -> std::unique_ptr<iterator> {
    return MakeIteratorReference(driver_, ResolvePath(driver_, path())->IterateAtId(id));
  });
}

std::unique_ptr<i_dir::iterator> FileSystemDriver::DirReference::self_iterator() {
  if (path().size() <= 4) {
    last_error = fe_none;
    return std::make_unique<RootSelfIterator>();
  }
  std::u16string parent, leaf;
  SplitEntry(path(), parent, leaf);
  return Locked(std::unique_ptr<iterator>(), [&]() -> std::unique_ptr<iterator> {
    return MakeIteratorReference(driver_, ResolvePath(driver_, parent)->IterateAt(leaf.c_str()));
  });
}

int32_t FileSystemDriver::DirReference::compare_dir(i_dir& other) {
  if (&other == this) return 0;
  // Paths of different volumes may be equal: only a directory of this volume can match.
  auto* same_kind = dynamic_cast<DirReference*>(&other);
  if (!same_kind || same_kind->driver_ != driver_ || !other.get_path()) return 2;
  std::u16string mine = path(), theirs = other.get_path();
  driver_->TransformName(mine);
  driver_->TransformName(theirs);
  if (theirs.size() < mine.size() || theirs.compare(0, mine.size(), mine) != 0) return 2;
  return theirs.size() == mine.size() ? 0 : 1;
}

int32_t FileSystemDriver::DirReference::compare_ids(const file_identifier& a,
                                                    const file_identifier& b) {
  try {
    return driver_->CompareIds(a, b);
  } catch (file_error code) {
    last_error = code;
    return 2;
  }
}

void FileSystemDriver::DirReference::get_space(uint64_t& total, uint64_t& free,
                                               uint64_t& available) {
  bool done = Locked(false, [&] {
    driver_->GetSizes(total, free, available);
    return true;
  });
  if (!done) total = free = available = 0;
}

void FileSystemDriver::DirReference::get_label(char16_t* buffer, uint32_t capacity) {
  if (path().size() != kRootPathLength) {
    EmptyBuffer(buffer, capacity);
    last_error = fe_not_supported;
    return;
  }
  if (!capacity) {
    last_error = fe_none;
    return;
  }
  bool done = Locked(false, [&] {
    driver_->GetLabel(buffer, capacity);
    return true;
  });
  if (!done) EmptyBuffer(buffer, capacity);
}

std::unique_ptr<o_file> FileSystemDriver::DirReference::create_file(const char16_t* name,
                                                                    bool share, const creation*) {
  Entry entry;
  if (!EntryOf(name, entry)) {
    last_error = fe_cannot_create;
    return nullptr;
  }
  return Locked(
      std::unique_ptr<o_file>(),
      [&]() -> std::unique_ptr<o_file> {
        FileObject* file = ResolvePath(driver_, entry.parent)->CreateFile(entry.leaf.c_str());
        return MakeFileReference(driver_, file, true, share);
      },
      fe_cannot_create);
}

void FileSystemDriver::DirReference::delete_file(const char16_t* name) {
  Entry entry;
  if (!EntryOf(name, entry)) {
    last_error = fe_cannot_delete;
    return;
  }
  Locked(false, [&] {
    ResolvePath(driver_, entry.parent)->DeleteFile(entry.leaf.c_str());
    return true;
  });
}

void FileSystemDriver::DirReference::rename(const char16_t* old_name, const char16_t* new_name) {
  std::u16string old_full, new_full;
  if (!old_name || !new_name || !ResolveName(old_full, old_name) ||
      !ResolveName(new_full, new_name) || old_full.empty() || new_full.empty()) {
    last_error = fe_cannot_rename;
    return;
  }
  Locked(false, [&] {
    Rename(driver_, old_full, new_full);
    return true;
  });
}

void FileSystemDriver::DirReference::make_dir(const char16_t* name, const creation*) {
  Entry entry;
  if (!EntryOf(name, entry)) {
    last_error = fe_cannot_create;
    return;
  }
  Locked(
      false,
      [&] {
        ResolvePath(driver_, entry.parent)->MakeDirectory(entry.leaf.c_str());
        return true;
      },
      fe_cannot_create);
}

void FileSystemDriver::DirReference::remove_dir(const char16_t* name) {
  std::u16string full;
  Entry entry;
  if (!name || !ResolveName(full, name) || full.empty() ||
      !SplitEntry(full, entry.parent, entry.leaf)) {
    last_error = fe_cannot_delete;
    return;
  }
  Locked(false, [&] {
    DirectoryObject* doomed = ResolvePath(driver_, full);
    if (doomed->Uses() != 0) throw fe_cannot_delete;
    bool empty = false;
    try {
      std::unique_ptr<IteratorObject> first(doomed->IterateFirst());
    } catch (file_error code) {
      empty = code == fe_end_of_data;
    }
    if (!empty) throw fe_cannot_delete;
    uint32_t id = doomed->id;
    driver_->ForgetDirectoryObject(doomed);
    std::erase_if(driver_->path_cache, [id](const auto& cached) { return cached.second == id; });
    ResolvePath(driver_, entry.parent)->RemoveEntry(entry.leaf.c_str());
    return true;
  });
}

void FileSystemDriver::DirReference::set_attributes(const char16_t* name, uint32_t attributes) {
  Entry entry;
  if (!EntryOf(name, entry)) {
    last_error = fe_cannot_open;
    return;
  }
  Locked(false, [&] {
    ResolvePath(driver_, entry.parent)->SetAttributes(entry.leaf.c_str(), uint8_t(attributes));
    return true;
  });
}

void FileSystemDriver::DirReference::control(control_request* request) {
  switch (request->code) {
    case files::kMkff: {
      if (path().size() != kRootPathLength) {
        last_error = fe_not_supported;
        return;
      }
      auto* mkff = static_cast<mkff_request*>(request);
      Locked(false, [&] {
        driver_->MoveToFront(mkff->first, mkff->second);
        return true;
      });
      return;
    }
    case files::kSsfn: {
      auto* ssfn = static_cast<ssfn_request*>(request);
      Entry entry;
      if (!ssfn->name || !ssfn->short_name || !IsValidFileName(ssfn->name, false) ||
          !IsValidFileName(ssfn->short_name, false) || !EntryOf(ssfn->name, entry)) {
        last_error = fe_cannot_rename;
        return;
      }
      Locked(false, [&] {
        ResolvePath(driver_, path())->SetShortName(entry.leaf.c_str(), ssfn->short_name);
        driver_->path_cache.clear();
        return true;
      });
      return;
    }
    case files::kGsyp:
      static_cast<gsyp_request*>(request)->partition_identity = driver_->partition_identity;
      last_error = fe_none;
      return;
    case files::kDmnt:
      // The operation lock first: the write-back must not meet a driver call halfway.
      Locked(false, [&] {
        ScopedMutex cache(driver_->cache_lock);
        driver_->Flush();
        if (!driver_->volume->make_durable()) throw fe_write;
        return true;
      });
      return;
    default:
      last_error = fe_not_supported;
  }
}
