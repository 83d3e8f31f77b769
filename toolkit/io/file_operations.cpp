#include "toolkit/io/file_operations.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>
#include <utility>

#include "toolkit/io/file_native.h"
#include "toolkit/io/file_queries.h"
#include "toolkit/io/file_tree.h"
#include "toolkit/io/file_wrappers.h"
#include "toolkit/text/unicode_string.h"
#include "toolkit/text/wildcard.h"

namespace {

bool appendFile(const FXUnicodeString& source, int to) {
  const int from = fxopen(source, O_RDONLY);
  if (from < 0) return false;
  const bool copied = fxnative::copyContents(from, to);
  ::close(from);
  return copied;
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

// Whether the directory `destination` (not a link to one) holds the source somewhere below it, so
// that removing it would remove the source too.
bool enclosesSource(const FXUnicodeString& source, const FXUnicodeString& destination) {
  struct stat status;
  if (fxlstat(destination, &status) != 0 || !S_ISDIR(status.st_mode)) return false;
  std::string sourceDirectory = fxnative::encode(source);
  while (sourceDirectory.size() > 1 && sourceDirectory.back() == '/') sourceDirectory.pop_back();
  const size_t slash = sourceDirectory.rfind('/');
  sourceDirectory = slash == std::string::npos ? "." : sourceDirectory.substr(0, slash + 1);
  char* sourceReal = ::realpath(sourceDirectory.c_str(), nullptr);
  char* destinationReal = ::realpath(fxnative::encode(destination).c_str(), nullptr);
  bool encloses = false;
  if (sourceReal && destinationReal) {
    std::string outer = destinationReal;
    if (outer.back() != '/') outer.push_back('/');
    encloses = (std::string(sourceReal) + "/").starts_with(outer);
  }
  std::free(sourceReal);
  std::free(destinationReal);
  return encloses;
}

// The checks that moving and linking share: a distinct, existing source, and a destination that
// is free or may be cleared without taking the source with it.
bool destinationCleared(const FXUnicodeString& source, const FXUnicodeString& destination,
                        bool overwrite) {
  if (sameEntry(source, destination) || !fxfileexists(source)) return false;
  if (enclosesSource(source, destination)) return false;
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
  return fxnative::copyEntry(fxnative::encode(source), fxnative::encode(destination), overwrite);
}

bool fxremovetree(const FXUnicodeString& path) {
  return fxnative::removeTree(fxnative::encode(path));
}

bool fxconcatfiles(const FXUnicodeString& first, const FXUnicodeString& second,
                   const FXUnicodeString& destination, bool overwrite) {
  if (destination == first || destination == second) return false;
  if (fxfileexists(destination) && !overwrite) return false;
  const int to = fxopen(destination, O_WRONLY | O_CREAT | O_TRUNC, 0777);
  if (to < 0) return false;
  bool joined = appendFile(first, to) && appendFile(second, to);
  if (::close(to) != 0) joined = false;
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
