#include "files/posix_dir.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/system_root.h"
#include "files/dir_watcher.h"
#include "files/errno_error.h"
#include "files/local_name.h"
#include "files/posix_dir_iterator.h"
#include "files/posix_file.h"
#include "files/posix_path.h"

namespace {

constexpr mode_t kDefaultFileMode = 0644;
constexpr mode_t kDefaultDirMode = 0755;

// The key bytes up to their terminator, never beyond the key.
std::string_view KeyText(const the_identifier& id) {
  const char* key = reinterpret_cast<const char*>(id.key());
  return key ? std::string_view(key, strnlen(key, id.key_length())) : std::string_view();
}

// The key text of any identifier; empty for one without a key. Keys of other directories'
// identifiers need not be terminated.
std::string_view KeyTextOf(const file_identifier& id) {
  auto* named = dynamic_cast<const the_identifier*>(&id);
  return named ? KeyText(*named) : std::string_view();
}

std::unique_ptr<i_dir> NewDirectory(std::string path) {
  return std::make_unique<posix_dir>(std::move(path));
}

}  // namespace

posix_dir::posix_dir(std::string path) : path_(std::move(path)) {}

posix_dir::~posix_dir() { EndLocalWatch(watch_); }

// ---- building paths ----

bool posix_dir::BuildPath(const char16_t* name, std::string& out) {
  std::string bytes;
  if (!name || !LocalNameBytes(name, bytes)) {
    last_error = fe_no_memory;
    return false;
  }
  out = WalkLocalPath(path_, bytes);
  last_error = fe_none;
  return true;
}

bool posix_dir::BuildPath(i_dir::iterator& at, std::string& out) {
  auto* local = dynamic_cast<stat_iterator*>(&at);
  const char* name = local && local->last_error == fe_none ? local->disk_name() : nullptr;
  if (!name) {
    last_error = fe_cannot_open;
    return false;
  }
  out = WalkLocalPath(path_, name);
  last_error = fe_none;
  return true;
}

bool posix_dir::BuildPath(const file_identifier& id, std::string& out) {
  auto* named = dynamic_cast<const the_identifier*>(&id);
  if (!named || !named->key()) {
    last_error = fe_cannot_open;
    return false;
  }
  out = WalkLocalPath(path_, KeyText(*named));
  last_error = fe_none;
  return true;
}

// ---- opening ----

template <class Named>
std::unique_ptr<i_dir> posix_dir::OpenDirectory(Named&& named) {
  std::string path;
  if (!BuildPath(named, path)) return nullptr;
  return NewDirectory(std::move(path));
}

template <class Named>
std::unique_ptr<posix_file> posix_dir::OpenFile(Named&& named, int flags) {
  std::string path;
  if (!BuildPath(named, path)) return nullptr;
  return OpenLocalFile(path.c_str(), flags, 0, last_error);
}

std::unique_ptr<si_file> posix_dir::open_file(const char16_t* name, bool) {
  return OpenFile(name, O_RDONLY);
}

std::unique_ptr<si_file> posix_dir::open_file_at(i_dir::iterator& at, bool) {
  return OpenFile(at, O_RDONLY);
}

std::unique_ptr<si_file> posix_dir::open_file_by_id(const file_identifier& id, bool) {
  return OpenFile(id, O_RDONLY);
}

std::unique_ptr<o_file> posix_dir::open_write(const char16_t* name) {
  return OpenFile(name, O_WRONLY);
}

std::unique_ptr<ro_file> posix_dir::open_write_at(i_dir::iterator& at) {
  return OpenFile(at, O_WRONLY);
}

std::unique_ptr<ro_file> posix_dir::open_write_by_id(const file_identifier& id) {
  return OpenFile(id, O_WRONLY);
}

std::unique_ptr<rio_file> posix_dir::open_read_write(const char16_t* name) {
  return OpenFile(name, O_RDWR);
}

std::unique_ptr<rio_file> posix_dir::open_read_write_at(i_dir::iterator& at) {
  return OpenFile(at, O_RDWR);
}

std::unique_ptr<rio_file> posix_dir::open_read_write_by_id(const file_identifier& id) {
  return OpenFile(id, O_RDWR);
}

std::unique_ptr<o_file> posix_dir::create_file(const char16_t* name, bool, const creation* c) {
  std::string path;
  if (!BuildPath(name, path)) return nullptr;
  auto file = OpenLocalFile(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                            c ? mode_t(c->mode) : kDefaultFileMode, last_error);
  // A missing directory on the way is a failure to create, not a missing entry.
  if (last_error == fe_cannot_open || last_error == fe_not_found) last_error = fe_cannot_create;
  return file;
}

std::unique_ptr<i_dir> posix_dir::open_dir(const char16_t* name) { return OpenDirectory(name); }

std::unique_ptr<i_dir> posix_dir::open_dir_at(i_dir::iterator& at) { return OpenDirectory(at); }

std::unique_ptr<i_dir> posix_dir::open_dir_by_id(const file_identifier& id) {
  return OpenDirectory(id);
}

std::unique_ptr<i_dir> posix_dir::open_path(const char16_t** path) {
  return OpenPathUpToLastSeparator(*this, path, u"/");
}

std::unique_ptr<i_dir> posix_dir::open_special(int32_t kind) {
  if (kind == dk_config_folder) {
    last_error = fe_none;
    return NewDirectory(Processor::SystemPath("/etc"));
  }
  if (kind != dk_home_folder && kind != dk_home_folder_alt) {
    last_error = fe_not_supported;
    return nullptr;
  }
  const char* home = std::getenv("HOME");
  if (!home || home[0] != '/') {
    last_error = fe_cannot_open;
    return nullptr;
  }
  last_error = fe_none;
  return NewDirectory(WalkLocalPath("/", home));
}

// ---- iterating ----

std::unique_ptr<i_dir::iterator> posix_dir::iterate() {
  DIR* handle = ::opendir(path_.c_str());
  if (!handle) {
    last_error = FileErrorFromErrno(fe_cannot_open);
    return nullptr;
  }
  last_error = fe_none;
  return std::make_unique<iterator>(path_, handle);
}

std::unique_ptr<i_dir::iterator> posix_dir::IterateEntry(const std::string& path) {
  auto entry = std::make_unique<class self_iterator>(path);
  if (entry->last_error != fe_none) {
    last_error = entry->last_error;
    return nullptr;
  }
  last_error = fe_none;
  return entry;
}

std::unique_ptr<i_dir::iterator> posix_dir::iterate_at(const char16_t* name) {
  std::string path;
  if (!BuildPath(name, path)) {
    last_error = fe_cannot_open;
    return nullptr;
  }
  return IterateEntry(path);
}

std::unique_ptr<i_dir::iterator> posix_dir::iterate_at_id(const file_identifier& id) {
  std::string path;
  if (!BuildPath(id, path)) return nullptr;
  return IterateEntry(path);
}

std::unique_ptr<i_dir::iterator> posix_dir::self_iterator() { return IterateEntry(path_); }

// ---- queries ----

const char16_t* posix_dir::get_path() {
  if (display_path_.empty()) {
    std::string text = path_ == "/" ? path_ : path_ + "/";
    if (!LocalNameText(text.c_str(), display_path_)) {
      display_path_.clear();
      last_error = fe_no_memory;
      return nullptr;
    }
  }
  return display_path_.c_str();
}

int32_t posix_dir::compare_dir(i_dir& other) {
  auto* local = dynamic_cast<posix_dir*>(&other);
  if (!local) return 2;
  if (local == this) return 0;
  const std::string& theirs = local->path_;
  if (theirs.compare(0, path_.size(), path_) != 0) return 2;
  if (theirs.size() == path_.size()) return 0;
  if (path_ != "/" && theirs[path_.size()] != '/') return 2;
  return 1;
}

int32_t posix_dir::compare_ids(const file_identifier& a, const file_identifier& b) {
  // Ordered as strcmp orders, by unsigned bytes.
  return KeyTextOf(a).compare(KeyTextOf(b));
}

void posix_dir::get_space(uint64_t& total, uint64_t& free, uint64_t& available) {
  struct statfs64 volume {};
  if (::statfs64(path_.c_str(), &volume) != 0) {
    total = free = available = 0;
    last_error = FileErrorFromErrno(fe_read);
    return;
  }
  uint64_t block = uint64_t(volume.f_bsize);
  total = block * volume.f_blocks;
  free = block * volume.f_bfree;
  available = block * volume.f_bavail;
  last_error = fe_none;
}

// Where the directory lives: the device of the file system that holds it, or of its nearest
// existing ancestor when it was removed.
void posix_dir::control(control_request* request) {
  if (request->code != files::kGsyp) {
    last_error = fe_not_supported;
    return;
  }
  std::string text = path_ == "/" ? path_ : path_ + "/";
  struct stat64 st {};
  while (::stat64(text.c_str(), &st) != 0) {
    size_t parent = text.size() < 3 ? std::string::npos : text.rfind('/', text.size() - 3);
    if ((errno != ENOENT && errno != ENOTDIR) || parent == std::string::npos) {
      last_error = fe_not_supported;
      return;
    }
    text.resize(parent + 1);
  }
  auto* where = static_cast<gsyp_request*>(request);
  where->device_major = major(st.st_dev);
  where->device_minor = minor(st.st_dev);
  last_error = fe_none;
}

// ---- watching ----

void posix_dir::watch(notification* n) {
  if (!n) {
    EndLocalWatch(watch_);
    last_error = fe_none;
    return;
  }
  last_error = WatchLocalDirectory(watch_, path_, n);
}

void posix_dir::rearm_watch() { RearmLocalWatch(watch_); }

// ---- changing ----

template <class Call>
void posix_dir::ChangeEntry(const char16_t* name, int32_t code, Call&& call) {
  std::string path;
  if (!BuildPath(name, path)) {
    last_error = code;
    return;
  }
  last_error = call(path.c_str()) == 0 ? fe_none : FileErrorFromErrno(code);
}

void posix_dir::delete_file(const char16_t* name) {
  ChangeEntry(name, fe_cannot_delete, [](const char* path) { return ::unlink(path); });
}

void posix_dir::remove_dir(const char16_t* name) {
  ChangeEntry(name, fe_cannot_delete, [](const char* path) { return ::rmdir(path); });
}

void posix_dir::make_dir(const char16_t* name, const creation* c) {
  mode_t mode = c ? mode_t(c->mode) : kDefaultDirMode;
  ChangeEntry(name, fe_cannot_create, [mode](const char* path) { return ::mkdir(path, mode); });
}

void posix_dir::rename(const char16_t* old_name, const char16_t* new_name) {
  std::string target;
  if (!BuildPath(new_name, target)) {
    last_error = fe_cannot_rename;
    return;
  }
  ChangeEntry(old_name, fe_cannot_rename,
              [&target](const char* path) { return ::rename(path, target.c_str()); });
}
