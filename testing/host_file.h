#pragma once
// A rio_file over a file of the host (an image file, or a loop device a test made), opened under
// the device guard, with the same fault injection as MemFile.

#include <string>

#include "testing/mem_file.h"

namespace vtest {

class HostFile : public rio_file {
 public:
  // Opens an existing file, read-write unless read_only; last_error is fe_cannot_open on failure.
  explicit HostFile(const std::string& path, bool read_only = false);
  ~HostFile() override;
  HostFile(const HostFile&) = delete;
  HostFile& operator=(const HostFile&) = delete;

  void read(void* buffer, uint32_t length, uint32_t& done) override;
  void write(const void* buffer, uint32_t length, uint32_t& done) override;
  void flush() override;
  uint64_t seek(uint64_t position) override;
  uint64_t seek_relative(int64_t offset) override;
  uint64_t seek_from_end(int64_t offset) override;
  void set_size(uint64_t size) override;

  bool is_open() const { return fd_ >= 0; }
  MemFile::Faults& faults() { return faults_; }

 private:
  uint64_t SeekTo(int64_t offset, int whence);

  int fd_ = -1;
  uint64_t position_ = 0;
  MemFile::Faults faults_;
};

}  // namespace vtest
