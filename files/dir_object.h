#pragma once
// Directory interfaces. A directory is read through i_dir, changed through o_dir; rio_dir offers
// both. Entries are walked with an i_dir::iterator, named durably with a file_identifier and
// watched with an i_dir::notification. Names are zero-terminated UTF-16 texts. Every operation
// that returns a directory, file, iterator or identifier returns a new object the caller owns; a
// text returned by a query belongs to the object that returned it and stays valid until that
// object moves on or is destroyed. Failures go to last_error with a null or zero result.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>

#include "files/dir_kind.h"
#include "files/file_identifier.h"
#include "files/file_object.h"

class o_dir;

class i_dir : public virtual file_object {
 public:
  class iterator;
  class notification;

  // The share flag asks the open to tolerate writers of the same file. Random-access directories
  // return an object that is also an ri_file.
  virtual std::unique_ptr<si_file> open_file(const char16_t* name, bool share) = 0;
  virtual std::unique_ptr<si_file> open_file_at(iterator& at, bool share) = 0;
  virtual std::unique_ptr<si_file> open_file_by_id(const file_identifier& id, bool share) = 0;
  // The name may hold several components and ".".
  virtual std::unique_ptr<i_dir> open_dir(const char16_t* name) = 0;
  virtual std::unique_ptr<i_dir> open_dir_at(iterator& at) = 0;
  virtual std::unique_ptr<i_dir> open_dir_by_id(const file_identifier& id) = 0;
  // Opens everything up to and including the last separator and moves *path to the last
  // component; a path without a separator opens "." and leaves *path.
  virtual std::unique_ptr<i_dir> open_path(const char16_t** path) = 0;
  virtual std::unique_ptr<i_dir> open_self() { return nullptr; }
  virtual std::unique_ptr<i_dir> open_special(int32_t kind);
  virtual std::unique_ptr<iterator> iterate() = 0;
  virtual std::unique_ptr<iterator> iterate_at(const char16_t* name) = 0;
  virtual std::unique_ptr<iterator> iterate_at_id(const file_identifier& id) = 0;
  // This directory described as an entry.
  virtual std::unique_ptr<iterator> self_iterator() = 0;
  // The full path, ending with a separator.
  virtual const char16_t* get_path() { return nullptr; }
  // 0 the same directory, 1 the other lies inside this one, 2 unrelated or of another kind.
  virtual int32_t compare_dir(i_dir& other) = 0;
  virtual int32_t compare_ids(const file_identifier& a, const file_identifier& b) = 0;
  virtual int32_t kind() { return dk_default; }
  virtual void get_space(uint64_t& total, uint64_t& free, uint64_t& available);
  virtual void get_label(char16_t* buffer, uint32_t capacity);
  virtual bool is_separator(char16_t c) { return c == u'/' || c == u'\\'; }
  virtual char16_t separator() { return u'\\'; }
  virtual bool case_sensitive() { return false; }
  // Unknown requests answer 14 even over a pending error.
  void control(control_request* request) override;
  // Starts delivering changes to the notification (null stops watching). At most one notify is
  // delivered per arming; rearm_watch arms again.
  virtual void watch(notification* n);
  virtual void rearm_watch() {}
  virtual int32_t reserved1() { return 0; }
  virtual uint64_t reserved2() { return 0; }
  virtual int32_t reserved3() { return 0; }
};

class si_dir : public i_dir {
 public:
  std::unique_ptr<i_dir> open_special(int32_t kind) override { return i_dir::open_special(kind); }
};

class ri_dir : public si_dir {
 public:
  std::unique_ptr<i_dir> open_special(int32_t kind) override { return si_dir::open_special(kind); }
};

class o_dir : public virtual file_object {
 public:
  // The creation record's second word holds the POSIX permission bits; null means 0644 for files
  // and 0755 for directories.
  struct creation {
    uint32_t flags = 0;
    uint32_t mode = 0;
  };

  virtual std::unique_ptr<o_file> open_write(const char16_t* name) = 0;
  // Creates or truncates.
  virtual std::unique_ptr<o_file> create_file(const char16_t* name, bool share,
                                              const creation* c) = 0;
  virtual void delete_file(const char16_t* name) = 0;
  virtual void rename(const char16_t* old_name, const char16_t* new_name) = 0;
  virtual void make_dir(const char16_t* name, const creation* c) = 0;
  virtual void remove_dir(const char16_t* name) = 0;
  virtual void reserved() { last_error = fe_not_supported; }
  virtual void set_attributes(const char16_t* name, uint32_t attributes);
  void control(control_request* request) override;
  virtual std::unique_ptr<o_dir> open_dir_writable(const char16_t* name) = 0;
  virtual std::unique_ptr<o_dir> open_path_writable(const char16_t** path) = 0;
};

class ro_dir : public o_dir {};

// The writing side is the second base: operations that return a writable directory return that
// side of the object they open.
class rio_dir : public ri_dir, public ro_dir {
 public:
  std::unique_ptr<i_dir> open_self() override;
  std::unique_ptr<i_dir> open_special(int32_t kind) override;
  void control(control_request* request) override;

  // open_write (inherited from o_dir) returns the file's ro_file side as an o_file.
  virtual std::unique_ptr<ro_file> open_write_at(iterator& at) = 0;
  virtual std::unique_ptr<ro_file> open_write_by_id(const file_identifier& id) = 0;
  virtual std::unique_ptr<rio_file> open_read_write(const char16_t* name) = 0;
  virtual std::unique_ptr<rio_file> open_read_write_at(iterator& at) = 0;
  virtual std::unique_ptr<rio_file> open_read_write_by_id(const file_identifier& id) = 0;
  // open_dir and open_path, returned as the o_dir side (null stays null).
  std::unique_ptr<o_dir> open_dir_writable(const char16_t* name) override;
  std::unique_ptr<o_dir> open_path_writable(const char16_t** path) override;
};

// Walks a directory. Past the last entry last_error becomes 2. Times are milliseconds since 1970.
// Queries answer their default while an error is pending.
class i_dir::iterator : public virtual file_object {
 public:
  virtual void next() = 0;
  virtual std::unique_ptr<file_identifier> get_identifier() = 0;
  virtual const char16_t* get_name() = 0;
  virtual const char16_t* get_short_name() { return nullptr; }
  virtual const char16_t* get_display_name() { return get_name(); }
  virtual uint64_t get_size() = 0;
  virtual uint64_t get_allocated_size() { return get_size(); }
  // An entry_type, or the kind of a directory family root (every value from 128 up is a directory).
  virtual int32_t get_type() = 0;
  virtual uint64_t get_write_time() { return 0; }
  virtual uint64_t get_change_time() { return 0; }
  virtual uint64_t get_create_time() { return 0; }
  virtual uint64_t get_access_time() { return 0; }
  // The attribute byte of FAT and NTFS.
  virtual int32_t get_attributes() { return -1; }
  virtual int32_t get_mode() { return -1; }
  virtual bool is_hidden() { return false; }
  virtual int32_t get_owner() { return -1; }
  virtual int32_t get_group() { return -1; }
  virtual int32_t get_extra() { return 0; }
  virtual uint32_t get_link_count() { return 1; }
  virtual uint32_t get_device_major() { return 0; }
  virtual uint32_t get_device_minor() { return 0; }
  // 1 for ordinary entries; the drive-letter listings answer 2.
  virtual int32_t get_class() { return 1; }
  // The directory that holds the final target of a symbolic link, and the target's identifier;
  // both null when the entry is no link.
  using link_target = std::pair<std::unique_ptr<i_dir>, std::unique_ptr<file_identifier>>;
  virtual link_target resolve_link() { return {}; }
};

// Shared by the party that asked for it and the watch that delivers to it; each holder adds a
// reference and the one that drops the count to 0 destroys it.
class i_dir::notification {
 public:
  // The directory describes the changed directory and is valid only during the call.
  virtual void notify(i_dir& changed) = 0;
  virtual ~notification() = default;

  void add_ref() { count_.fetch_add(1, std::memory_order_relaxed); }
  void release() {
    if (count_.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
  }

 private:
  std::atomic<int32_t> count_{1};
};

// The usual open_path: opens with dir.open_dir the text up to and including the last of the
// separators and, on success, moves *path behind it; with no separator it opens ".".
std::unique_ptr<i_dir> OpenPathUpToLastSeparator(i_dir& dir, const char16_t** path,
                                                 std::u16string_view separators);
