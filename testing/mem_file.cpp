#include "testing/mem_file.h"

#include <algorithm>
#include <cstring>

namespace vtest {

void MemFile::read(void* buffer, uint32_t length, uint32_t& done) {
  done = 0;
  if (last_error) return;
  uint64_t end = std::min<uint64_t>(position_ + length, bytes_.size());
  if (position_ >= end) return;
  if (Faults::Touches(faults_.read_fails_at, position_, length)) {
    last_error = faults_.read_error;
    return;
  }
  done = uint32_t(end - position_);
  std::memcpy(buffer, bytes_.data() + position_, done);
  position_ = end;
}

void MemFile::write(const void* buffer, uint32_t length, uint32_t& done) {
  done = 0;
  if (last_error) return;
  uint64_t end = position_ + length;
  if (Faults::Touches(faults_.write_fails_at, position_, length)) {
    last_error = faults_.write_error;
    return;
  }
  if (end > faults_.capacity) {
    end = std::max(position_, faults_.capacity);
    last_error = faults_.disk_full_error;
  }
  if (end > bytes_.size()) bytes_.resize(end);
  done = uint32_t(end - position_);
  std::memcpy(bytes_.data() + position_, buffer, done);
  position_ = end;
}

uint64_t MemFile::seek(uint64_t position) { return position_ = position; }

uint64_t MemFile::seek_relative(int64_t offset) {
  return position_ = uint64_t(int64_t(position_) + offset);
}

uint64_t MemFile::seek_from_end(int64_t offset) {
  if (faults_.size_fails) {
    last_error = fe_seek;
    return position_;
  }
  return position_ = uint64_t(int64_t(bytes_.size()) + offset);
}

void MemFile::set_size(uint64_t size) {
  if (last_error) return;
  if (size > faults_.capacity) {
    last_error = faults_.disk_full_error;
    return;
  }
  bytes_.resize(size);
}

void MemFile::control(control_request* request) {
  if (on_control && on_control(request)) return;
  rio_file::control(request);
}

}  // namespace vtest
