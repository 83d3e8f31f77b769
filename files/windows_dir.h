#pragma once
// The base of every directory that shows Windows-style paths: the directories of the FAT and NTFS
// drivers and the drive-letter, device and network directories of the mount manager. It keeps
// the directory's full path and resolves every name given to it against that path with one
// normaliser. Used by one thread at a time, like every file object.

#include <string>

#include "files/dir_object.h"

class windows_dir : public rio_dir {
 public:
  class root_iterator;

  // open_dir with the identifier's name; 7 when it is no the_identifier.
  std::unique_ptr<i_dir> open_dir_by_id(const file_identifier& id) override;
  // Opens the text up to and including its last ':', '/' or '\' and, on success, moves *path
  // behind it; without any, opens "." and leaves *path.
  std::unique_ptr<i_dir> open_path(const char16_t** path) override;
  const char16_t* get_path() override { return path_.c_str(); }

  // The name resolved against this directory's path (Windows path rules). Operations fail with
  // their own code when this is false or the result is empty.
  bool ResolveName(std::u16string& out, const char16_t* name) const;

 protected:
  windows_dir() = default;
  // A normalised absolute path ending with '\', or empty for the computer root.
  void set_path(std::u16string path) { path_ = std::move(path); }
  const std::u16string& path() const { return path_; }

 private:
  std::u16string path_;
};

// Describes the computer root itself as an entry (type 138). It has no entries to walk: next
// reports the end at once.
class windows_dir::root_iterator : public i_dir::iterator {
 public:
  void next() override { last_error = fe_end_of_data; }
  std::unique_ptr<file_identifier> get_identifier() override { return nullptr; }
  const char16_t* get_name() override { return u""; }
  uint64_t get_size() override { return 0; }
  int32_t get_type() override { return dk_computer; }
};
