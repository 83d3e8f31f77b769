#include "toolkit/io/file_tree.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace fxnative {
namespace {

// The destination directories being filled along the current branch, innermost first. Inode
// numbers repeat across file systems, so each is kept with its device.
struct DirectoryChain {
  dev_t device;
  ino_t inode;
  const DirectoryChain* outer;
};

bool chainHolds(const DirectoryChain* chain, const struct stat& status) {
  for (; chain; chain = chain->outer)
    if (chain->inode == status.st_ino && chain->device == status.st_dev) return true;
  return false;
}

std::string entryPath(const std::string& directory, const char* name) {
  std::string path = directory;
  if (path.empty() || path.back() != '/') path.push_back('/');
  return path.append(name);
}

bool isDotEntry(const char* name) { return !std::strcmp(name, ".") || !std::strcmp(name, ".."); }

void closeKeepingErrno(int descriptor) {
  const int saved = errno;
  ::close(descriptor);
  errno = saved;
}

// Writes all `count` bytes, going on after partial writes and signals.
bool writeAll(int descriptor, const char* bytes, ssize_t count) {
  while (count > 0) {
    const ssize_t written = ::write(descriptor, bytes, size_t(count));
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes += written;
    count -= written;
  }
  return true;
}

bool copyRegular(const std::string& source, const std::string& destination) {
  const int from = ::open(source.c_str(), O_RDONLY);
  if (from < 0) return false;
  struct stat status;
  bool copied = false;
  if (::fstat(from, &status) == 0) {
    const int to = ::open(destination.c_str(), O_WRONLY | O_CREAT | O_TRUNC, status.st_mode);
    if (to >= 0) {
      copied = copyContents(from, to);
      // A failed close can be the write-back of the last bytes failing.
      if (::close(to) != 0) copied = false;
    }
  }
  closeKeepingErrno(from);
  return copied;
}

bool copyLink(const std::string& source, const std::string& destination) {
  char target[4096];
  const ssize_t count = ::readlink(source.c_str(), target, sizeof target - 1);
  target[count < 0 ? 0 : count] = '\0';
  return ::symlink(target, destination.c_str()) == 0;
}

bool copyChecked(const std::string& source, const std::string& destination, bool overwrite,
                 const DirectoryChain* chain);

bool copyTree(const std::string& source, const std::string& destination, bool overwrite,
              const struct stat& sourceStatus, const DirectoryChain* chain) {
  // One of the directories being filled: the tree is being copied into itself.
  if (chainHolds(chain, sourceStatus)) return true;
  // The owner-write bit lets the copy be filled even when the source is read-only.
  if (::mkdir(destination.c_str(), (sourceStatus.st_mode & 07777) | 0200) != 0 && errno != EEXIST)
    return false;
  struct stat made;
  if (::lstat(destination.c_str(), &made) != 0 || !S_ISDIR(made.st_mode)) return false;
  DIR* directory = ::opendir(source.c_str());
  if (!directory) return false;
  const DirectoryChain inner{made.st_dev, made.st_ino, chain};
  bool copied = true;
  while (const dirent* entry = ::readdir(directory)) {
    if (isDotEntry(entry->d_name)) continue;
    if (!copyChecked(entryPath(source, entry->d_name), entryPath(destination, entry->d_name),
                     overwrite, &inner)) {
      copied = false;
      break;
    }
  }
  ::closedir(directory);
  return copied;
}

bool copyChecked(const std::string& source, const std::string& destination, bool overwrite,
                 const DirectoryChain* chain) {
  struct stat status;
  if (::lstat(source.c_str(), &status) != 0) return false;
  // An existing directory is copied into; anything else in the way goes only with overwrite.
  struct stat existing;
  if (::lstat(destination.c_str(), &existing) == 0 && !S_ISDIR(existing.st_mode)) {
    if (!overwrite || std::remove(destination.c_str()) != 0) return false;
  }
  switch (status.st_mode & S_IFMT) {
    case S_IFDIR: return copyTree(source, destination, overwrite, status, chain);
    case S_IFREG: return copyRegular(source, destination);
    case S_IFIFO: return ::mkfifo(destination.c_str(), status.st_mode) == 0;
    case S_IFCHR:
    case S_IFBLK:
    case S_IFSOCK: return ::mknod(destination.c_str(), status.st_mode, status.st_rdev) == 0;
    case S_IFLNK: return copyLink(source, destination);
    default: return false;
  }
}

}  // namespace

bool copyContents(int from, int to) {
  char buffer[4096];
  for (;;) {
    const ssize_t count = ::read(from, buffer, sizeof buffer);
    if (count == 0) return true;
    if (count < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (!writeAll(to, buffer, count)) return false;
  }
}

bool copyEntry(const std::string& source, const std::string& destination, bool overwrite) {
  return copyChecked(source, destination, overwrite, nullptr);
}

bool removeTree(const std::string& path) {
  struct stat status;
  if (::lstat(path.c_str(), &status) != 0) return false;
  if (!S_ISDIR(status.st_mode)) return std::remove(path.c_str()) == 0;
  if (DIR* directory = ::opendir(path.c_str())) {
    bool removed = true;
    while (const dirent* entry = ::readdir(directory)) {
      if (isDotEntry(entry->d_name)) continue;
      if (!removeTree(entryPath(path, entry->d_name))) {
        removed = false;
        break;
      }
    }
    ::closedir(directory);
    if (!removed) return false;
  }
  return ::rmdir(path.c_str()) == 0;
}

}  // namespace fxnative
