#pragma once
// The local iterators: posix_dir::iterator walks a directory, posix_dir::self_iterator describes
// one path as a single entry. Both answer their queries from lstat64 of the current entry, taken
// once per position. Used by one thread at a time.

#include <dirent.h>
#include <sys/stat.h>

#include <string>

#include "files/posix_dir.h"

class posix_dir::stat_iterator : public i_dir::iterator {
 public:
  std::unique_ptr<file_identifier> get_identifier() override;
  const char16_t* get_name() override;
  uint64_t get_size() override;
  uint64_t get_allocated_size() override;
  int32_t get_type() override;
  uint64_t get_write_time() override;
  uint64_t get_change_time() override;
  uint64_t get_access_time() override;
  int32_t get_mode() override;
  bool is_hidden() override;
  int32_t get_owner() override;
  int32_t get_group() override;
  uint32_t get_link_count() override;
  uint32_t get_device_major() override;
  uint32_t get_device_minor() override;
  link_target resolve_link() override;

  // The current entry's on-disk name; null when there is none.
  virtual const char* disk_name() = 0;
  // get_identifier's identifier made in place at storage (room and alignment for a
  // the_identifier), without a heap object of its own; false, making nothing, when the entry has
  // no name.
  bool make_identifier_at(void* storage);
  // Takes lstat64 of the current entry unless taken; false, with the error set, when it failed.
  bool ensure_stat();
  // The full path of the current entry.
  std::string entry_path();

 protected:
  // prefix: the text that the entry's name is appended to.
  explicit stat_iterator(std::string prefix) : prefix_(std::move(prefix)) {}
  // Forgets everything known of the current entry (on moving).
  void forget_entry();
  // The lstat64 result when present and no error is pending.
  const struct stat64* stat_result();
  bool stat_taken() const { return stat_state_ != stat_state::not_taken; }
  const struct stat64& raw_stat() const { return stat_; }

 private:
  enum class stat_state { not_taken, present, failed };

  std::string prefix_;
  std::u16string name_;
  bool has_name_ = false;
  stat_state stat_state_ = stat_state::not_taken;
  struct stat64 stat_ {};
  // The final target of the current entry's link chain, once followed.
  std::string link_path_;
  bool link_followed_ = false;
};

class posix_dir::iterator : public posix_dir::stat_iterator {
 public:
  // Takes ownership of an open directory handle of the directory at path and moves to the first
  // entry.
  iterator(const std::string& path, DIR* handle);
  ~iterator() override;
  iterator(const iterator&) = delete;
  iterator& operator=(const iterator&) = delete;

  // Skips "." and ".."; past the last entry the error is 2.
  void next() override;
  // The type the directory entry carries, until lstat64 has been taken.
  int32_t get_type() override;
  const char* disk_name() override { return entry_ ? entry_->d_name : nullptr; }

 private:
  DIR* handle_;
  dirent64* entry_ = nullptr;
};

class posix_dir::self_iterator : public posix_dir::stat_iterator {
 public:
  // Describes the entry at an absolute path; the error is set at once when lstat64 fails.
  explicit self_iterator(const std::string& path);

  // One entry only.
  void next() override { last_error = fe_not_supported; }
  const char* disk_name() override { return entry_name_.c_str(); }

 private:
  std::string entry_name_;
};
