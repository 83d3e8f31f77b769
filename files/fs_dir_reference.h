#pragma once
// The directories of a mounted driver volume. A DirReference holds only its path ("C:\" and
// components each ended by '\'; every driver volume calls itself C: inside) and one use on the
// driver; each operation resolves the path through the driver's DirectoryObjects under the
// operation lock, makes one driver call and stores any file_error in last_error. The root
// reference owns the driver; every object opened through it must be destroyed before it.

#include <memory>
#include <string>

#include "files/fs_driver.h"
#include "files/windows_dir.h"

class FileSystemDriver::DirReference : public windows_dir {
 public:
  DirReference(FileSystemDriver* driver, std::u16string path, bool owns_driver = false);
  ~DirReference() override;
  DirReference(const DirReference&) = delete;
  DirReference& operator=(const DirReference&) = delete;

  std::unique_ptr<si_file> open_file(const char16_t* name, bool share) override;
  std::unique_ptr<si_file> open_file_at(iterator& at, bool share) override;
  std::unique_ptr<si_file> open_file_by_id(const file_identifier& id, bool share) override;
  std::unique_ptr<i_dir> open_dir(const char16_t* name) override;
  std::unique_ptr<i_dir> open_dir_at(iterator& at) override;
  std::unique_ptr<iterator> iterate() override;
  std::unique_ptr<iterator> iterate_at(const char16_t* name) override;
  std::unique_ptr<iterator> iterate_at_id(const file_identifier& id) override;
  std::unique_ptr<iterator> self_iterator() override;
  int32_t compare_dir(i_dir& other) override;
  int32_t compare_ids(const file_identifier& a, const file_identifier& b) override;
  void get_space(uint64_t& total, uint64_t& free, uint64_t& available) override;
  void get_label(char16_t* buffer, uint32_t capacity) override;
  void control(control_request* request) override;

  std::unique_ptr<o_file> open_write(const char16_t* name) override;
  std::unique_ptr<ro_file> open_write_at(iterator& at) override;
  std::unique_ptr<ro_file> open_write_by_id(const file_identifier& id) override;
  std::unique_ptr<rio_file> open_read_write(const char16_t* name) override;
  std::unique_ptr<rio_file> open_read_write_at(iterator& at) override;
  std::unique_ptr<rio_file> open_read_write_by_id(const file_identifier& id) override;
  std::unique_ptr<o_file> create_file(const char16_t* name, bool share, const creation* c) override;
  void delete_file(const char16_t* name) override;
  void rename(const char16_t* old_name, const char16_t* new_name) override;
  void make_dir(const char16_t* name, const creation* c) override;
  void remove_dir(const char16_t* name) override;
  void set_attributes(const char16_t* name, uint32_t attributes) override;

  FileSystemDriver* driver() const { return driver_; }

 private:
  // Where a named entry lives: the path of its directory and its name there.
  struct Entry {
    std::u16string parent;
    std::u16string leaf;
  };
  // Combines the name with the path; false when the name is not valid or names the root.
  bool EntryOf(const char16_t* name, Entry& entry) const;
  // Runs a driver call under the operation lock; a file_error is stored (as the given code when
  // it is 17 and a replacement is given) and the failure value returned.
  template <class Result, class Call>
  Result Locked(Result failure, Call&& call, int32_t replace_not_found = 0);
  // Opens a file of the directory with the driver's opener, and wraps it.
  std::unique_ptr<FileReference> OpenNamed(const char16_t* name, bool writable, bool share);
  std::unique_ptr<FileReference> OpenAt(iterator& at, bool writable, bool share);
  std::unique_ptr<FileReference> OpenById(const file_identifier& id, bool writable, bool share);

  FileSystemDriver* driver_;
  // Only the root reference owns the driver and deletes it after giving its use back.
  bool owns_driver_;
};

class FileSystemDriver::RootDirReference : public FileSystemDriver::DirReference {
 public:
  explicit RootDirReference(FileSystemDriver* driver);
};
