#pragma once
// A local directory: a rio_dir over an absolute path of the local file system. Names cross it as
// UTF-16 and are stored on disk through the file-name converter. Used by one thread at a time;
// its watch is served by the process-wide watcher thread (files/dir_watcher.h). The iterators
// are declared in files/posix_dir_iterator.h.

#include <string>

#include "files/dir_object.h"

class posix_file;
struct WatchRecord;

class posix_dir : public rio_dir {
 public:
  class stat_iterator;
  class iterator;
  class self_iterator;

  // path: absolute, without a trailing '/' unless it is "/". The directory need not exist.
  explicit posix_dir(std::string path);
  ~posix_dir() override;
  posix_dir(const posix_dir&) = delete;
  posix_dir& operator=(const posix_dir&) = delete;

  std::unique_ptr<si_file> open_file(const char16_t* name, bool share) override;
  std::unique_ptr<si_file> open_file_at(i_dir::iterator& at, bool share) override;
  std::unique_ptr<si_file> open_file_by_id(const file_identifier& id, bool share) override;
  std::unique_ptr<i_dir> open_dir(const char16_t* name) override;
  std::unique_ptr<i_dir> open_dir_at(i_dir::iterator& at) override;
  std::unique_ptr<i_dir> open_dir_by_id(const file_identifier& id) override;
  std::unique_ptr<i_dir> open_path(const char16_t** path) override;
  // 143 "/etc", 144 and 145 the home folder.
  std::unique_ptr<i_dir> open_special(int32_t kind) override;
  std::unique_ptr<i_dir::iterator> iterate() override;
  std::unique_ptr<i_dir::iterator> iterate_at(const char16_t* name) override;
  std::unique_ptr<i_dir::iterator> iterate_at_id(const file_identifier& id) override;
  std::unique_ptr<i_dir::iterator> self_iterator() override;
  const char16_t* get_path() override;
  int32_t compare_dir(i_dir& other) override;
  int32_t compare_ids(const file_identifier& a, const file_identifier& b) override;
  int32_t kind() override { return dk_local; }
  void get_space(uint64_t& total, uint64_t& free, uint64_t& available) override;
  bool is_separator(char16_t c) override { return c == u'/'; }
  char16_t separator() override { return u'/'; }
  bool case_sensitive() override { return true; }
  // "GSYP": the device numbers of the file system that holds the directory, or of its nearest
  // existing ancestor.
  void control(control_request* request) override;
  void watch(notification* n) override;
  void rearm_watch() override;

  std::unique_ptr<o_file> open_write(const char16_t* name) override;
  std::unique_ptr<o_file> create_file(const char16_t* name, bool share, const creation* c) override;
  void delete_file(const char16_t* name) override;
  void rename(const char16_t* old_name, const char16_t* new_name) override;
  void make_dir(const char16_t* name, const creation* c) override;
  void remove_dir(const char16_t* name) override;

  std::unique_ptr<ro_file> open_write_at(i_dir::iterator& at) override;
  std::unique_ptr<ro_file> open_write_by_id(const file_identifier& id) override;
  std::unique_ptr<rio_file> open_read_write(const char16_t* name) override;
  std::unique_ptr<rio_file> open_read_write_at(i_dir::iterator& at) override;
  std::unique_ptr<rio_file> open_read_write_by_id(const file_identifier& id) override;

  // The directory's path as bytes.
  const std::string& local_path() const { return path_; }

  // The absolute, normal path of an entry named relative to this directory. False when it
  // cannot be built: the name cannot be converted (6), the iterator has a pending error or is no
  // local iterator, or the identifier has no key (7); last_error holds the code.
  bool BuildPath(const char16_t* name, std::string& out);
  bool BuildPath(i_dir::iterator& at, std::string& out);
  bool BuildPath(const file_identifier& id, std::string& out);

 private:
  template <class Named>
  std::unique_ptr<i_dir> OpenDirectory(Named&& named);
  template <class Named>
  std::unique_ptr<posix_file> OpenFile(Named&& named, int flags);
  std::unique_ptr<i_dir::iterator> IterateEntry(const std::string& path);
  // Runs a path-changing call on the built path; its failure becomes the file error (default
  // code) in last_error.
  template <class Call>
  void ChangeEntry(const char16_t* name, int32_t code, Call&& call);

  std::string path_;
  std::u16string display_path_;  // get_path's text, made on first use
  WatchRecord* watch_ = nullptr;
};
