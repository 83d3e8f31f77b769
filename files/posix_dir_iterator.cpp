#include "files/posix_dir_iterator.h"

#include <sys/sysmacros.h>

#include <cerrno>
#include <cstring>
#include <new>

#include "files/errno_error.h"
#include "files/local_name.h"
#include "files/posix_path.h"
#include "files/symlink.h"

namespace {

uint64_t Milliseconds(const timespec& time) {
  return uint64_t(time.tv_sec) * 1000 + uint64_t(time.tv_nsec) / 1000000;
}

int32_t TypeOfMode(mode_t mode) {
  if (S_ISDIR(mode)) return et_directory;
  if (S_ISLNK(mode)) return et_symlink;
  if (S_ISSOCK(mode)) return et_socket;
  if (S_ISBLK(mode)) return et_block_device;
  if (S_ISFIFO(mode)) return et_fifo;
  if (S_ISCHR(mode)) return et_char_device;
  return et_regular;
}

// The type a directory entry carries; -1 when the system gave none.
int32_t TypeOfDirent(unsigned char type) {
  switch (type) {
    case DT_FIFO:
      return et_fifo;
    case DT_CHR:
      return et_char_device;
    case DT_DIR:
      return et_directory;
    case DT_BLK:
      return et_block_device;
    case DT_REG:
      return et_regular;
    case DT_LNK:
      return et_symlink;
    case DT_SOCK:
      return et_socket;
    default:
      return -1;
  }
}

bool IsDevice(mode_t mode) { return S_ISCHR(mode) || S_ISBLK(mode); }

// The text a directory's entry names are appended to.
std::string EntryPrefix(const std::string& directory) {
  return directory == "/" ? directory : directory + "/";
}

}  // namespace

// ---- stat_iterator ----

void posix_dir::stat_iterator::forget_entry() {
  name_.clear();
  has_name_ = false;
  stat_state_ = stat_state::not_taken;
  link_path_.clear();
  link_followed_ = false;
}

std::string posix_dir::stat_iterator::entry_path() {
  const char* name = disk_name();
  return name ? prefix_ + name : std::string();
}

bool posix_dir::stat_iterator::ensure_stat() {
  if (stat_state_ == stat_state::not_taken) {
    const char* name = disk_name();
    if (name && ::lstat64(entry_path().c_str(), &stat_) == 0) {
      stat_state_ = stat_state::present;
    } else {
      stat_state_ = stat_state::failed;
      last_error = name ? FileErrorFromErrno(fe_read) : fe_read;
    }
  }
  return stat_state_ == stat_state::present;
}

const struct stat64* posix_dir::stat_iterator::stat_result() {
  if (last_error != fe_none || !ensure_stat()) return nullptr;
  return &stat_;
}

const char16_t* posix_dir::stat_iterator::get_name() {
  if (last_error != fe_none) return nullptr;
  if (!has_name_) {
    const char* bytes = disk_name();
    if (!bytes) return nullptr;
    if (!LocalNameText(bytes, name_)) {
      last_error = fe_no_memory;
      return nullptr;
    }
    has_name_ = true;
  }
  return name_.c_str();
}

std::unique_ptr<file_identifier> posix_dir::stat_iterator::get_identifier() {
  alignas(the_identifier) unsigned char storage[sizeof(the_identifier)];
  if (!make_identifier_at(storage)) return nullptr;
  auto* made = std::launder(reinterpret_cast<the_identifier*>(storage));
  auto id = std::make_unique<the_identifier>(*made);
  made->~the_identifier();
  return id;
}

bool posix_dir::stat_iterator::make_identifier_at(void* storage) {
  const char16_t* name = get_name();
  if (!name) return false;
  const char* key = disk_name();
  new (storage) the_identifier(name, key, uint32_t(std::strlen(key) + 1));
  return true;
}

uint64_t posix_dir::stat_iterator::get_size() {
  const struct stat64* st = stat_result();
  return st ? uint64_t(st->st_size) : 0;
}

uint64_t posix_dir::stat_iterator::get_allocated_size() {
  const struct stat64* st = stat_result();
  return st ? uint64_t(st->st_blocks) * 512 : 0;
}

int32_t posix_dir::stat_iterator::get_type() {
  const struct stat64* st = stat_result();
  return st ? TypeOfMode(st->st_mode) : et_regular;
}

uint64_t posix_dir::stat_iterator::get_write_time() {
  const struct stat64* st = stat_result();
  return st ? Milliseconds(st->st_mtim) : 0;
}

uint64_t posix_dir::stat_iterator::get_change_time() {
  const struct stat64* st = stat_result();
  return st ? Milliseconds(st->st_ctim) : 0;
}

uint64_t posix_dir::stat_iterator::get_access_time() {
  const struct stat64* st = stat_result();
  return st ? Milliseconds(st->st_atim) : 0;
}

int32_t posix_dir::stat_iterator::get_mode() {
  const struct stat64* st = stat_result();
  return st ? int32_t(st->st_mode) : -1;
}

bool posix_dir::stat_iterator::is_hidden() {
  if (last_error != fe_none) return false;
  const char* name = disk_name();
  return !name || name[0] == '.';
}

int32_t posix_dir::stat_iterator::get_owner() {
  const struct stat64* st = stat_result();
  return st ? int32_t(st->st_uid) : -1;
}

int32_t posix_dir::stat_iterator::get_group() {
  const struct stat64* st = stat_result();
  return st ? int32_t(st->st_gid) : -1;
}

uint32_t posix_dir::stat_iterator::get_link_count() {
  const struct stat64* st = stat_result();
  return st ? uint32_t(st->st_nlink) : 1;
}

uint32_t posix_dir::stat_iterator::get_device_major() {
  const struct stat64* st = stat_result();
  return st && IsDevice(st->st_mode) ? major(st->st_rdev) : 0;
}

uint32_t posix_dir::stat_iterator::get_device_minor() {
  const struct stat64* st = stat_result();
  return st && IsDevice(st->st_mode) ? minor(st->st_rdev) : 0;
}

i_dir::iterator::link_target posix_dir::stat_iterator::resolve_link() {
  if (last_error != fe_none || !ensure_stat() || !S_ISLNK(raw_stat().st_mode)) return {};
  if (!link_followed_) {
    link_path_ = FollowLinkChain(entry_path());
    link_followed_ = true;
  }
  std::string_view last = LocalLastComponent(link_path_);
  std::u16string name;
  if (!LocalNameText(std::string(last).c_str(), name)) return {};
  auto directory = std::make_unique<posix_dir>(std::string(LocalParent(link_path_)));
  std::string key(last);
  auto id = std::make_unique<the_identifier>(name.c_str(), key.c_str(), uint32_t(key.size() + 1));
  return {std::move(directory), std::move(id)};
}

// ---- iterator ----

posix_dir::iterator::iterator(const std::string& path, DIR* handle)
    : stat_iterator(EntryPrefix(path)), handle_(handle) {
  next();
}

posix_dir::iterator::~iterator() { ::closedir(handle_); }

void posix_dir::iterator::next() {
  forget_entry();
  for (;;) {
    errno = 0;
    entry_ = ::readdir64(handle_);
    if (!entry_) {
      last_error = errno == 0 ? fe_end_of_data : FileErrorFromErrno(fe_read);
      return;
    }
    if (std::strcmp(entry_->d_name, ".") != 0 && std::strcmp(entry_->d_name, "..") != 0) return;
  }
}

int32_t posix_dir::iterator::get_type() {
  if (last_error != fe_none || !entry_) return stat_iterator::get_type();
  int32_t type = TypeOfDirent(entry_->d_type);
  if (type >= 0 && !stat_taken()) return type;
  return stat_iterator::get_type();
}

// ---- self_iterator ----

namespace {

std::string SelfPrefix(const std::string& path) {
  if (path == "/") return {};
  return EntryPrefix(std::string(LocalParent(path)));
}

std::string SelfName(const std::string& path) {
  if (path == "/") return path;
  return std::string(LocalLastComponent(path));
}

}  // namespace

posix_dir::self_iterator::self_iterator(const std::string& path)
    : stat_iterator(SelfPrefix(path)), entry_name_(SelfName(path)) {
  ensure_stat();
}
