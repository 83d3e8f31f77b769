#pragma once
// A rio_file over a byte vector, with injectable faults: reads or writes that fail from a given
// offset on, a capacity beyond which writes come up short (a full medium), and a size query that
// fails. Control requests can be answered by a hook.

#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

#include "files/file_object.h"

namespace vtest {

class MemFile : public rio_file {
 public:
  static constexpr uint64_t kNever = std::numeric_limits<uint64_t>::max();

  struct Faults {
    uint64_t read_fails_at = kNever;   // a read touching this offset fails with read_error
    uint64_t write_fails_at = kNever;  // a write touching this offset fails with write_error
    uint64_t capacity = kNever;        // writes stop here: a short count with disk_full_error
    bool size_fails = false;           // seek_from_end fails with fe_seek
    int32_t read_error = fe_read;
    int32_t write_error = fe_write;
    int32_t disk_full_error = fe_disk_full;

    // Whether a transfer of length bytes at position touches the faulty offset.
    static bool Touches(uint64_t faulty, uint64_t position, uint32_t length) {
      return position <= faulty && faulty < position + length;
    }
  };

  MemFile() = default;
  explicit MemFile(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}

  void read(void* buffer, uint32_t length, uint32_t& done) override;
  void write(const void* buffer, uint32_t length, uint32_t& done) override;
  uint64_t seek(uint64_t position) override;
  uint64_t seek_relative(int64_t offset) override;
  uint64_t seek_from_end(int64_t offset) override;
  void set_size(uint64_t size) override;
  void control(control_request* request) override;

  std::vector<uint8_t>& bytes() { return bytes_; }
  uint64_t position() const { return position_; }
  Faults& faults() { return faults_; }
  // Answers control requests before the default; return false to fall through to it.
  std::function<bool(control_request*)> on_control;

 private:
  std::vector<uint8_t> bytes_;
  uint64_t position_ = 0;
  Faults faults_;
};

}  // namespace vtest
