#pragma once
// The file and iterator adapters over a FileSystemDriver's objects. Each holds one use on the
// driver, takes its operation lock around every driver call and turns a thrown file_error into
// last_error. A FileReference is used by one thread at a time; its position is not locked.

#include <memory>

#include "files/dir_object.h"
#include "files/fs_driver.h"

class FileSystemDriver::FileReference : public rio_file {
 public:
  // Applies the sharing rules to the file's counts; 7 is thrown when they refuse the open.
  FileReference(FileSystemDriver* driver, FileObject* file, bool writable, bool sharing);
  // Uncounts the open, commits the file when this was its last writer and destroys the file
  // object when this was its last open.
  ~FileReference() override;
  FileReference(const FileReference&) = delete;
  FileReference& operator=(const FileReference&) = delete;

  void read(void* buffer, uint32_t length, uint32_t& done) override;
  void write(const void* buffer, uint32_t length, uint32_t& done) override;
  void flush() override;
  uint64_t seek(uint64_t position) override;
  uint64_t seek_relative(int64_t offset) override;
  uint64_t seek_from_end(int64_t offset) override;
  uint64_t rewind() override { return seek(0); }
  uint64_t get_size() override;
  void set_size(uint64_t size) override;
  void control(control_request* request) override;

  FileSystemDriver* driver() const { return driver_; }

 private:
  // Runs a driver call under the operation lock, storing a file_error; false when one came.
  template <class Call>
  bool Locked(Call&& call);

  FileSystemDriver* driver_;
  FileObject* file_;
  bool writable_;
  bool sharing_;
  uint64_t position_ = 0;
};

class FileSystemDriver::IteratorReference : public i_dir::iterator {
 public:
  // Owns the driver iterator; a null one makes an ended iterator (error 2).
  IteratorReference(FileSystemDriver* driver, IteratorObject* iterator);
  ~IteratorReference() override;
  IteratorReference(const IteratorReference&) = delete;
  IteratorReference& operator=(const IteratorReference&) = delete;

  void next() override;
  std::unique_ptr<file_identifier> get_identifier() override;
  const char16_t* get_name() override;
  const char16_t* get_short_name() override;
  uint64_t get_size() override;
  uint64_t get_allocated_size() override;
  int32_t get_type() override;
  uint64_t get_write_time() override;
  uint64_t get_create_time() override;
  uint64_t get_access_time() override;
  int32_t get_attributes() override;
  bool is_hidden() override;

  FileSystemDriver* driver() const { return driver_; }
  // The driver iterator, null once the iteration has ended.
  IteratorObject* driver_iterator() const { return iterator_.get(); }

 private:
  template <class Result, class Call>
  Result Ask(Result failure, Call&& call);

  FileSystemDriver* driver_;
  std::unique_ptr<IteratorObject> iterator_;
};

// The entry of a volume's root itself.
class FileSystemDriver::RootSelfIterator : public i_dir::iterator {
 public:
  void next() override;
  std::unique_ptr<file_identifier> get_identifier() override;
  const char16_t* get_name() override { return u"C:"; }
  uint64_t get_size() override { return 0; }
  int32_t get_type() override { return dk_local; }
};
