#include "testing/host_file.h"

#include <unistd.h>

#include <algorithm>

#include "core/device_guard.h"

namespace vtest {

HostFile::HostFile(const std::string& path, bool read_only) {
  fd_ = Processor::GuardedOpen(path.c_str(), (read_only ? O_RDONLY : O_RDWR) | O_CLOEXEC);
  if (fd_ < 0) last_error = fe_cannot_open;
}

HostFile::~HostFile() {
  if (fd_ >= 0) ::close(fd_);
}

void HostFile::read(void* buffer, uint32_t length, uint32_t& done) {
  done = 0;
  if (last_error) return;
  if (MemFile::Faults::Touches(faults_.read_fails_at, position_, length)) {
    last_error = faults_.read_error;
    return;
  }
  while (done < length) {
    ssize_t n =
        ::pread(fd_, static_cast<char*>(buffer) + done, length - done, off_t(position_ + done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      last_error = fe_read;
      break;
    }
    if (n == 0) break;
    done += uint32_t(n);
  }
  position_ += done;
}

void HostFile::write(const void* buffer, uint32_t length, uint32_t& done) {
  done = 0;
  if (last_error) return;
  if (MemFile::Faults::Touches(faults_.write_fails_at, position_, length)) {
    last_error = faults_.write_error;
    return;
  }
  uint32_t wanted = length;
  if (position_ + length > faults_.capacity)
    wanted = uint32_t(std::max(position_, faults_.capacity) - position_);
  while (done < wanted) {
    ssize_t n = ::pwrite(fd_, static_cast<const char*>(buffer) + done, wanted - done,
                         off_t(position_ + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      last_error = (n < 0 && errno == ENOSPC) ? fe_disk_full : fe_write;
      break;
    }
    done += uint32_t(n);
  }
  if (done == wanted && wanted < length) last_error = faults_.disk_full_error;
  position_ += done;
}

void HostFile::flush() {
  if (!last_error && ::fsync(fd_) != 0) last_error = fe_write;
}

uint64_t HostFile::SeekTo(int64_t offset, int whence) {
  off_t result = ::lseek(fd_, off_t(offset), whence);
  if (result < 0) {
    last_error = fe_seek;
    return position_;
  }
  return position_ = uint64_t(result);
}

uint64_t HostFile::seek(uint64_t position) { return SeekTo(int64_t(position), SEEK_SET); }

uint64_t HostFile::seek_relative(int64_t offset) {
  return SeekTo(int64_t(position_) + offset, SEEK_SET);
}

uint64_t HostFile::seek_from_end(int64_t offset) {
  if (faults_.size_fails) {
    last_error = fe_seek;
    return position_;
  }
  return SeekTo(offset, SEEK_END);
}

void HostFile::set_size(uint64_t size) {
  if (last_error) return;
  if (::ftruncate(fd_, off_t(size)) != 0) last_error = fe_write;
}

}  // namespace vtest
