#pragma once
// A local file over an open POSIX descriptor, with 64-bit positions. Used by one thread at a
// time. While an error is pending, read, write, flush, set_size and control do nothing until the
// caller clears it; the seeks always act.

#include <sys/types.h>

#include <memory>

#include "files/file_object.h"
#include "files/local_extent.h"

class posix_file : public rio_file, public LocalExtentSource {
 public:
  // Takes ownership of the descriptor; the destructor closes it.
  explicit posix_file(int descriptor) : descriptor_(descriptor) {}
  ~posix_file() override;
  posix_file(const posix_file&) = delete;
  posix_file& operator=(const posix_file&) = delete;

  void read(void* buffer, uint32_t length, uint32_t& done) override;
  void write(const void* buffer, uint32_t length, uint32_t& done) override;
  void flush() override;
  uint64_t seek(uint64_t position) override;
  uint64_t seek_relative(int64_t offset) override;
  uint64_t seek_from_end(int64_t offset) override;
  void set_size(uint64_t size) override;
  // "SFTM" sets the access and modification times (whole seconds; the creation time is ignored).
  void control(control_request* request) override;

  int descriptor() const { return descriptor_; }

  // Any range is taken to lie in this file; a read past its end comes up short.
  LocalExtent FindLocalExtent(uint64_t position, uint32_t length) override;

 private:
  uint64_t SeekTo(int64_t offset, int whence);
  void SetTimes(const sftm_request& times);

  int descriptor_;
  std::shared_ptr<const SharedDescriptor> shared_;  // duplicated on first use, then kept
};

// Opens a local file with open(2) flags (block devices opened for writing only under the device
// guard). On failure null, with error set to the file error of the system error (default 7).
std::unique_ptr<posix_file> OpenLocalFile(const char* path, int flags, mode_t mode, int32_t& error);
