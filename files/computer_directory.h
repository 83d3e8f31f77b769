#pragma once
// The computer directory: its root (the empty path) lists the drive letters that have a handler,
// and every path below a letter is served by that letter's drive handler. It reads no medium
// itself: each operation finds the drive of its path, asks the handler for a directory object,
// forwards the operation to it, takes over its last_error and destroys it. The letter table is
// read through the manager's instance pointer at each operation, so drives attached or detached
// meanwhile are seen by the next one.

#include <memory>
#include <string>

#include "files/mount_manager.h"
#include "files/windows_dir.h"

class MountManager::Directory : public windows_dir {
 public:
  // Empty for the computer, else "X:\" and components each ended by '\'.
  explicit Directory(std::u16string path) { set_path(std::move(path)); }

  std::unique_ptr<si_file> open_file(const char16_t* name, bool share) override;
  std::unique_ptr<si_file> open_file_at(iterator& at, bool share) override;
  std::unique_ptr<si_file> open_file_by_id(const file_identifier& id, bool share) override;
  std::unique_ptr<i_dir> open_dir(const char16_t* name) override;
  std::unique_ptr<i_dir> open_dir_at(iterator& at) override;
  std::unique_ptr<i_dir> open_special(int32_t kind) override;
  std::unique_ptr<iterator> iterate() override;
  std::unique_ptr<iterator> iterate_at(const char16_t* name) override;
  std::unique_ptr<iterator> iterate_at_id(const file_identifier& id) override;
  std::unique_ptr<iterator> self_iterator() override;
  int32_t compare_dir(i_dir& other) override;
  int32_t compare_ids(const file_identifier& a, const file_identifier& b) override;
  int32_t kind() override;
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

  // When the path is a letter 'A' to 'Z', ':' and '\' and more, and a manager exists: the
  // letter's handler (null when free), with the letter and ':' removed from the path. Otherwise
  // null, and the path is left.
  virtual DriveHandler* SplitDrive(std::u16string& path);

 private:
  // The drive's directory object for this directory's own path; null with error 7.
  std::unique_ptr<rio_dir> OpenSelf();
  // The drive's directory object that holds the named entry, and the entry's name there.
  std::unique_ptr<rio_dir> OpenParent(const char16_t* name, std::u16string& leaf);
  // Calls the operation on the drive object and takes over its error; without a drive object
  // the failure value with error translate_7, unless the opening left a code of its own.
  template <class Result, class Call>
  Result Forward(std::unique_ptr<rio_dir> drive, Result failure, Call&& call,
                 int32_t translate_7 = fe_cannot_open);
  template <class Result, class Call>
  Result ForwardNamed(const char16_t* name, Result failure, Call&& call,
                      int32_t translate_7 = fe_cannot_open);
  bool IsComputer() const { return path().empty(); }
};

// Walks the letters in use; each entry is named "X:".
class MountManager::LetterIterator : public i_dir::iterator {
 public:
  // On the letter given; 0 stands before 'A' until the first next.
  explicit LetterIterator(char16_t letter);

  void next() override;
  std::unique_ptr<file_identifier> get_identifier() override;
  const char16_t* get_name() override;
  uint64_t get_size() override { return 0; }
  int32_t get_type() override;
  int32_t get_class() override { return 2; }

 private:
  char16_t name_[3];
};
