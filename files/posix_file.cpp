#include "files/posix_file.h"

#include <fcntl.h>
#include <unistd.h>
#include <utime.h>

#include <cstdio>
#include <new>
#include <string>

#include "core/device_guard.h"
#include "core/system_root.h"
#include "files/errno_error.h"

posix_file::~posix_file() {
  if (descriptor_ >= 0) ::close(descriptor_);
}

void posix_file::read(void* buffer, uint32_t length, uint32_t& done) {
  done = 0;
  if (last_error != fe_none) return;
  ssize_t count = ::read(descriptor_, buffer, length);
  if (count < 0) {
    last_error = FileErrorFromErrno(fe_read);
    return;
  }
  done = uint32_t(count);
}

LocalExtent posix_file::FindLocalExtent(uint64_t position, uint32_t) {
  if (!shared_) shared_ = SharedDescriptor::Duplicate(descriptor_);
  return {shared_, shared_ ? position : 0};
}

void posix_file::write(const void* buffer, uint32_t length, uint32_t& done) {
  done = 0;
  if (last_error != fe_none) return;
  ssize_t count = ::write(descriptor_, buffer, length);
  if (count < 0) {
    last_error = FileErrorFromErrno(fe_write);
    return;
  }
  done = uint32_t(count);
}

void posix_file::flush() {
  if (last_error != fe_none) return;
  if (::fsync(descriptor_) != 0) last_error = FileErrorFromErrno(fe_write);
}

uint64_t posix_file::SeekTo(int64_t offset, int whence) {
  off64_t position = ::lseek64(descriptor_, offset, whence);
  if (position < 0) {
    last_error = FileErrorFromErrno(fe_seek);
    return 0;
  }
  return uint64_t(position);
}

uint64_t posix_file::seek(uint64_t position) { return SeekTo(int64_t(position), SEEK_SET); }

uint64_t posix_file::seek_relative(int64_t offset) { return SeekTo(offset, SEEK_CUR); }

uint64_t posix_file::seek_from_end(int64_t offset) { return SeekTo(offset, SEEK_END); }

void posix_file::set_size(uint64_t size) {
  if (last_error != fe_none) return;
  if (::ftruncate64(descriptor_, off64_t(size)) != 0) last_error = FileErrorFromErrno(fe_write);
}

void posix_file::control(control_request* request) {
  if (last_error != fe_none) return;
  if (request->code != files::kSftm) {
    last_error = fe_not_supported;
    return;
  }
  SetTimes(*static_cast<sftm_request*>(request));
}

// utime takes a path: the descriptor's entry under /proc names the open file.
void posix_file::SetTimes(const sftm_request& times) {
  char entry[32];
  std::snprintf(entry, sizeof entry, "/proc/self/fd/%d", descriptor_);
  utimbuf stamps{};
  stamps.actime = time_t(times.access_time / 1000);
  stamps.modtime = time_t(times.write_time / 1000);
  if (::utime(Processor::SystemPath(entry).c_str(), &stamps) != 0)
    last_error = FileErrorFromErrno(fe_write);
}

std::unique_ptr<posix_file> OpenLocalFile(const char* path, int flags, mode_t mode,
                                          int32_t& error) {
  int descriptor = Processor::GuardedOpen(path, flags | O_LARGEFILE, mode);
  if (descriptor < 0) {
    error = FileErrorFromErrno(fe_cannot_open);
    return nullptr;
  }
  std::unique_ptr<posix_file> file(new (std::nothrow) posix_file(descriptor));
  if (!file) {
    ::close(descriptor);
    error = fe_no_memory;
    return nullptr;
  }
  error = fe_none;
  return file;
}
