#include "toolkit/io/file_stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "core/device_guard.h"
#include "toolkit/core/diagnostics.h"
#include "toolkit/io/file_native.h"
#include "toolkit/text/unicode_string.h"

namespace {

// Writing goes through the device guard, like every other write of the program: a file name
// that turns out to be a block device is refused, not truncated.
FILE* openForWriting(const char* name) {
  const int descriptor = Processor::GuardedOpen(name, O_WRONLY | O_CREAT | O_TRUNC, 0666);
  if (descriptor < 0) return nullptr;
  FILE* file = fdopen(descriptor, "wb");
  if (file == nullptr) ::close(descriptor);
  return file;
}

}  // namespace

FXFileStream::~FXFileStream() {
  if (file_ != nullptr) std::fclose(file_);
}

bool FXFileStream::open(const FXUnicodeString& name, FXStreamDirection direction) {
  if (file_ != nullptr || this->direction() != StreamClosed)
    fxfatal("FXFileStream::open: stream is already open.\n");
  const bool reading = direction == StreamReading;
  const std::string bytes = fxnative::encode(name);
  file_ = reading ? std::fopen(bytes.c_str(), "rb") : openForWriting(bytes.c_str());
  if (file_ == nullptr) {
    status_ = reading ? StreamCannotOpen : StreamCannotCreate;
    return false;
  }
  return FXStream::open(direction);
}

bool FXFileStream::close() {
  // Buffered bytes reach the file only here: a failure then is a failed write.
  if (file_ != nullptr && std::fclose(file_) != 0 && direction() == StreamWriting)
    setError(StreamWriteFailed);
  file_ = nullptr;
  return FXStream::close();
}

bool FXFileStream::position(uint32_t offset) {
  if (direction() == StreamClosed) fxfatal("FXFileStream::position: stream is not open.\n");
  if (status_ != StreamGood) return false;
  const long reached = std::fseek(file_, long(offset), SEEK_SET) == 0 ? std::ftell(file_) : -1;
  if (reached < 0) {
    setError(direction() == StreamWriting ? StreamWriteFailed : StreamShortRead);
    return false;
  }
  position_ = uint32_t(reached);
  return true;
}

uint64_t FXFileStream::bytesLeft() const {
  struct stat status;
  if (direction() != StreamReading || fstat(fileno(file_), &status) != 0 || !S_ISREG(status.st_mode))
    return UINT64_MAX;
  const uint64_t size = uint64_t(status.st_size);
  return position_ < size ? size - position_ : 0;
}

void FXFileStream::saveItems(const void* bytes, uint32_t count) {
  if (direction() != StreamWriting) fxfatal("FXFileStream::saveItems: wrong stream direction.\n");
  if (status_ != StreamGood) return;
  if (std::fwrite(bytes, 1, count, file_) != count) setError(StreamWriteFailed);
}

void FXFileStream::loadItems(void* bytes, uint32_t count) {
  if (direction() != StreamReading) fxfatal("FXFileStream::loadItems: wrong stream direction.\n");
  if (status_ != StreamGood) return;
  if (std::fread(bytes, 1, count, file_) != count) setError(StreamShortRead);
}
