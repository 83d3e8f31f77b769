#include "toolkit/io/file_wrappers.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "toolkit/io/file_native.h"
#include "toolkit/text/converters.h"

int fxstat(const FXUnicodeString& path, struct stat* status) {
  return ::stat(fxnative::encode(path).c_str(), status);
}

int fxlstat(const FXUnicodeString& path, struct stat* status) {
  return ::lstat(fxnative::encode(path).c_str(), status);
}

int fxchmod(const FXUnicodeString& path, mode_t mode) { return ::chmod(fxnative::encode(path).c_str(), mode); }

int fxaccess(const FXUnicodeString& path, int mode) { return ::access(fxnative::encode(path).c_str(), mode); }

int fxrename(const FXUnicodeString& source, const FXUnicodeString& destination) {
  return std::rename(fxnative::encode(source).c_str(), fxnative::encode(destination).c_str());
}

int fxremove(const FXUnicodeString& path) { return std::remove(fxnative::encode(path).c_str()); }

int fxchdir(const FXUnicodeString& path) { return ::chdir(fxnative::encode(path).c_str()); }

char16_t* fxgetcwd(char16_t* buffer, int32_t size) {
  if (!buffer || size <= 0) return nullptr;
  std::vector<char> bytes(size_t(size) * 4 + 1);
  if (!::getcwd(bytes.data(), bytes.size())) return nullptr;
  const int32_t needed =
      fxmbtoutf16n(buffer, size, bytes.data(), int32_t(std::strlen(bytes.data())), nullptr);
  if (needed <= 0 || needed >= size) return nullptr;
  buffer[needed] = 0;
  return buffer;
}

int fxmkdir(const FXUnicodeString& path, mode_t mode) { return ::mkdir(fxnative::encode(path).c_str(), mode); }

int fxmakedir(const FXUnicodeString& path, mode_t mode) {
  return ::mkdir(fxnative::encode(path).c_str(), mode);
}

int fxrmdir(const FXUnicodeString& path) { return ::rmdir(fxnative::encode(path).c_str()); }

DIR* fxopendir(const FXUnicodeString& path) { return ::opendir(fxnative::encode(path).c_str()); }

bool fxreaddir(DIR* directory, FXDirEntry& entry) {
  const dirent* found = ::readdir(directory);
  if (!found) return false;
  entry.inode = found->d_ino;
  entry.name = fxnative::decode(found->d_name, std::strlen(found->d_name));
  return true;
}

int fxmkfifo(const FXUnicodeString& path, mode_t mode) {
  return ::mkfifo(fxnative::encode(path).c_str(), mode);
}

int fxmknod(const FXUnicodeString& path, mode_t mode, dev_t device) {
  return ::mknod(fxnative::encode(path).c_str(), mode, device);
}

int fxlink(const FXUnicodeString& existing, const FXUnicodeString& created) {
  return ::link(fxnative::encode(existing).c_str(), fxnative::encode(created).c_str());
}

int fxsymlink(const FXUnicodeString& target, const FXUnicodeString& created) {
  return ::symlink(fxnative::encode(target).c_str(), fxnative::encode(created).c_str());
}

ssize_t fxreadlink(const FXUnicodeString& path, char16_t* buffer, int32_t size) {
  if (!buffer || size <= 0) return -1;
  std::vector<char> bytes(static_cast<size_t>(size));
  const ssize_t count = ::readlink(fxnative::encode(path).c_str(), bytes.data(), bytes.size());
  if (count < 0) return count;
  const int32_t units = fxmbtoutf16n(buffer, size, bytes.data(), int32_t(count), nullptr);
  buffer[units < size ? units : size - 1] = 0;
  return count;
}

int fxopen(const FXUnicodeString& path, int flags) { return ::open(fxnative::encode(path).c_str(), flags); }

int fxopen(const FXUnicodeString& path, int flags, mode_t mode) {
  return ::open(fxnative::encode(path).c_str(), flags, mode);
}

FILE* fxfopen(const FXUnicodeString& name, const char* mode) {
  return std::fopen(fxnative::encode(name).c_str(), mode);
}

FILE* fxfopen2(const FXUnicodeString& name, const char* mode, FILE* stream) {
  return std::freopen(fxnative::encode(name).c_str(), mode, stream);
}

char16_t* fxfgets(char16_t* buffer, int32_t size, FILE* stream) {
  if (!buffer || size <= 0) return nullptr;
  std::vector<char> bytes(static_cast<size_t>(size));
  if (!std::fgets(bytes.data(), size, stream)) return nullptr;
  const int32_t units =
      fxmbtoutf16n(buffer, size, bytes.data(), int32_t(std::strlen(bytes.data())), nullptr);
  buffer[units < size ? units : size - 1] = 0;
  return buffer;
}
