#include "toolkit/io/file_operations.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <string>
#include <utility>

#include "toolkit/io/file_queries.h"
#include "toolkit/io/file_wrappers.h"
#include "toolkit/text/unicode_string.h"
#include "toolkit/text/wildcard.h"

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

FXUnicodeString childPath(const FXUnicodeString& directory, const FXUnicodeString& name) {
  FXUnicodeString path = directory;
  if (path.unitAt(path.length() - 1) != u'/') path.appendChar(u'/');
  return path.append(name);
}

bool isDotEntry(const FXUnicodeString& name) {
  return name.compareUtf16(u".") == 0 || name.compareUtf16(u"..") == 0;
}

int closeKeepingErrno(int descriptor) {
  const int saved = errno;
  const int result = ::close(descriptor);
  errno = saved;
  return result;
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

// Copies the rest of one open file into another, 4096 bytes at a time.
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

bool appendFile(const FXUnicodeString& source, int to) {
  const int from = fxopen(source, O_RDONLY);
  if (from < 0) return false;
  const bool copied = copyContents(from, to);
  closeKeepingErrno(from);
  return copied;
}

bool copyRegular(const FXUnicodeString& source, const FXUnicodeString& destination) {
  const int from = fxopen(source, O_RDONLY);
  if (from < 0) return false;
  struct stat status;
  bool copied = false;
  if (::fstat(from, &status) == 0) {
    const int to = fxopen(destination, O_WRONLY | O_CREAT | O_TRUNC, status.st_mode);
    if (to >= 0) {
      copied = copyContents(from, to);
      if (closeKeepingErrno(to) != 0) copied = false;
    }
  }
  closeKeepingErrno(from);
  return copied;
}

bool copyLink(const FXUnicodeString& source, const FXUnicodeString& destination) {
  char16_t target[4096 + 1];
  if (fxreadlink(source, target, 4096 + 1) < 0) target[0] = 0;
  return fxsymlink(FXUnicodeString::fromUtf16(target), destination) == 0;
}

bool copyEntry(const FXUnicodeString& source, const FXUnicodeString& destination, bool overwrite,
               const DirectoryChain* chain);

bool copyTree(const FXUnicodeString& source, const FXUnicodeString& destination, bool overwrite,
              const struct stat& sourceStatus, const DirectoryChain* chain) {
  // One of the directories being filled: the tree is being copied into itself.
  if (chainHolds(chain, sourceStatus)) return true;
  // The owner-write bit lets the copy be filled even when the source is read-only.
  if (fxmkdir(destination, (sourceStatus.st_mode & 07777) | 0200) != 0 && errno != EEXIST)
    return false;
  struct stat made;
  if (fxlstat(destination, &made) != 0 || !S_ISDIR(made.st_mode)) return false;
  DIR* directory = fxopendir(source);
  if (!directory) return false;
  const DirectoryChain inner{made.st_dev, made.st_ino, chain};
  FXDirEntry entry;
  while (fxreaddir(directory, entry)) {
    if (isDotEntry(entry.name)) continue;
    if (!copyEntry(childPath(source, entry.name), childPath(destination, entry.name), overwrite,
                   &inner)) {
      ::closedir(directory);
      return false;
    }
  }
  ::closedir(directory);
  return true;
}

bool copyEntry(const FXUnicodeString& source, const FXUnicodeString& destination, bool overwrite,
               const DirectoryChain* chain) {
  struct stat status;
  if (fxlstat(source, &status) != 0) return false;
  struct stat existing;
  if (fxlstat(destination, &existing) == 0 && !S_ISDIR(existing.st_mode)) {
    if (!overwrite || fxremove(destination) != 0) return false;
  }
  switch (status.st_mode & S_IFMT) {
    case S_IFDIR: return copyTree(source, destination, overwrite, status, chain);
    case S_IFREG: return copyRegular(source, destination);
    case S_IFIFO: return fxmkfifo(destination, status.st_mode) == 0;
    case S_IFCHR:
    case S_IFBLK:
    case S_IFSOCK: return fxmknod(destination, status.st_mode, status.st_rdev) == 0;
    case S_IFLNK: return copyLink(source, destination);
    default: return false;
  }
}

// Two different texts may name one directory entry ("d/a" and "d/./a"): clearing the destination
// would then destroy the source. A directory, or a file with a single link, seen under both names
// is that case; hard links of one file are distinct entries and stay allowed.
bool sameEntry(const FXUnicodeString& first, const FXUnicodeString& second) {
  if (first == second) return true;
  struct stat one, other;
  if (fxlstat(first, &one) != 0 || fxlstat(second, &other) != 0) return false;
  if (one.st_dev != other.st_dev || one.st_ino != other.st_ino) return false;
  return S_ISDIR(one.st_mode) || one.st_nlink == 1;
}

// The checks that moving and linking share: a distinct, existing source, and a destination that
// is free or may be cleared.
bool destinationCleared(const FXUnicodeString& source, const FXUnicodeString& destination,
                        bool overwrite) {
  if (sameEntry(source, destination) || !fxfileexists(source)) return false;
  if (fxfileexists(destination) && (!overwrite || !fxremovetree(destination))) return false;
  return true;
}

}  // namespace

bool fxcreatedir(const FXUnicodeString& path, uint32_t mode) {
  return !path.empty() && fxmkdir(path, mode_t(mode)) == 0;
}

bool fxcreatefile(const FXUnicodeString& path, uint32_t mode) {
  const int descriptor = fxopen(path, O_WRONLY | O_CREAT | O_TRUNC, mode_t(mode));
  if (descriptor < 0) return false;
  return ::close(descriptor) == 0;
}

bool fxmovefile(const FXUnicodeString& source, const FXUnicodeString& destination, bool overwrite) {
  if (!destinationCleared(source, destination, overwrite)) return false;
  if (fxrename(source, destination) == 0) return true;
  if (errno != EXDEV) return false;
  return fxcopyfile(source, destination, false) && fxremovetree(source);
}

bool fxcopyfile(const FXUnicodeString& source, const FXUnicodeString& destination, bool overwrite) {
  if (sameEntry(source, destination)) return false;
  return copyEntry(source, destination, overwrite, nullptr);
}

bool fxremovetree(const FXUnicodeString& path) {
  struct stat status;
  if (fxlstat(path, &status) != 0) return false;
  if (!S_ISDIR(status.st_mode)) return fxremove(path) == 0;
  if (DIR* directory = fxopendir(path)) {
    FXDirEntry entry;
    while (fxreaddir(directory, entry)) {
      if (isDotEntry(entry.name)) continue;
      if (!fxremovetree(childPath(path, entry.name))) {
        ::closedir(directory);
        return false;
      }
    }
    ::closedir(directory);
  }
  return fxrmdir(path) == 0;
}

bool fxconcatfiles(const FXUnicodeString& first, const FXUnicodeString& second,
                   const FXUnicodeString& destination, bool overwrite) {
  if (destination == first || destination == second) return false;
  if (fxfileexists(destination) && !overwrite) return false;
  const int to = fxopen(destination, O_WRONLY | O_CREAT | O_TRUNC, 0777);
  if (to < 0) return false;
  bool joined = appendFile(first, to) && appendFile(second, to);
  if (closeKeepingErrno(to) != 0) joined = false;
  return joined;
}

bool fxhardlink(const FXUnicodeString& source, const FXUnicodeString& destination, bool overwrite) {
  return destinationCleared(source, destination, overwrite) && fxlink(source, destination) == 0;
}

bool fxsoftlink(const FXUnicodeString& source, const FXUnicodeString& destination, bool overwrite) {
  return destinationCleared(source, destination, overwrite) && fxsymlink(source, destination) == 0;
}

std::vector<FXUnicodeString> fxlistdir(const FXUnicodeString& directory,
                                       const FXUnicodeString& patterns, uint32_t flags) {
  std::vector<FXUnicodeString> names;
  names.reserve(256);
  if (directory.empty()) {
    names.push_back(FXUnicodeString::fromUtf16(u"/"));
    return names;
  }
  DIR* listing = fxopendir(directory);
  if (!listing) return names;
  FXDirEntry entry;
  while (fxreaddir(listing, entry))
    if (fxwildmatchlist(patterns, entry.name, flags)) names.push_back(std::move(entry.name));
  ::closedir(listing);
  return names;
}

FXUnicodeString fxbackupname(const FXUnicodeString& name) {
  for (int number = 1; number < INT_MAX; ++number) {
    FXUnicodeString candidate = name;
    candidate.appendUtf16(u".~");
    candidate.append(FXUnicodeString::fromCodepage(std::to_string(number).c_str(), ""));
    candidate.appendChar(u'~');
    if (!fxfileexists(candidate)) return candidate;
  }
  return FXUnicodeString();
}
