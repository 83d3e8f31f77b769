#include "toolkit/io/file_queries.h"

#include <unistd.h>

#include "toolkit/io/environment.h"
#include "toolkit/io/file_wrappers.h"
#include "toolkit/text/unicode_string.h"

namespace {

bool followedStatus(const FXUnicodeString& path, struct stat& status) {
  return !path.empty() && fxstat(path, &status) == 0;
}

bool hasAllBits(const FXUnicodeString& path, mode_t bits) {
  struct stat status;
  return followedStatus(path, status) && (status.st_mode & bits) == bits;
}

bool mayAccess(const FXUnicodeString& path, int mode) {
  return !path.empty() && fxaccess(path, mode) == 0;
}

char permissionType(uint32_t mode) {
  switch (mode & S_IFMT) {
    case S_IFLNK: return 'l';
    case S_IFREG: return '-';
    case S_IFDIR: return 'd';
    case S_IFCHR: return 'c';
    case S_IFBLK: return 'b';
    case S_IFIFO: return 'p';
    case S_IFSOCK: return 's';
    default: return '?';
  }
}

// The execute column of one class: the special bit shows as `special` over the plain "x".
char executeMark(uint32_t mode, uint32_t execute, uint32_t specialBit, char special) {
  if (mode & specialBit) return special;
  return (mode & execute) ? 'x' : '-';
}

}  // namespace

bool fxfileexists(const FXUnicodeString& path) {
  struct stat status;
  return followedStatus(path, status);
}

bool fxisdirectory(const FXUnicodeString& path) {
  struct stat status;
  return followedStatus(path, status) && S_ISDIR(status.st_mode);
}

bool fxisfile(const FXUnicodeString& path) {
  struct stat status;
  return followedStatus(path, status) && S_ISREG(status.st_mode);
}

bool fxislink(const FXUnicodeString& path) {
  struct stat status;
  return !path.empty() && fxlstat(path, &status) == 0 && S_ISLNK(status.st_mode);
}

bool fxcanread(const FXUnicodeString& path) { return mayAccess(path, R_OK); }
bool fxcanwrite(const FXUnicodeString& path) { return mayAccess(path, W_OK); }
bool fxcanexecute(const FXUnicodeString& path) { return mayAccess(path, X_OK); }

bool fxownerrwx(const FXUnicodeString& path) { return hasAllBits(path, S_IRWXU); }
bool fxgrouprwx(const FXUnicodeString& path) { return hasAllBits(path, S_IRWXG); }
bool fxotherrwx(const FXUnicodeString& path) { return hasAllBits(path, S_IRWXO); }
bool fxownerread(const FXUnicodeString& path) { return hasAllBits(path, 0400); }
bool fxownerwrite(const FXUnicodeString& path) { return hasAllBits(path, 0200); }
bool fxownerexec(const FXUnicodeString& path) { return hasAllBits(path, 0100); }
bool fxgroupread(const FXUnicodeString& path) { return hasAllBits(path, 040); }
bool fxgroupwrite(const FXUnicodeString& path) { return hasAllBits(path, 020); }
bool fxgroupexec(const FXUnicodeString& path) { return hasAllBits(path, 010); }
bool fxotherread(const FXUnicodeString& path) { return hasAllBits(path, 04); }
bool fxotherwrite(const FXUnicodeString& path) { return hasAllBits(path, 02); }
bool fxotherexec(const FXUnicodeString& path) { return hasAllBits(path, 01); }
bool fxissetuid(const FXUnicodeString& path) { return hasAllBits(path, 04000); }
bool fxissetgid(const FXUnicodeString& path) { return hasAllBits(path, 02000); }
bool fxissticky(const FXUnicodeString& path) { return hasAllBits(path, 01000); }

FXUnicodeString fxfileowner(const FXUnicodeString& path) {
  struct stat status;
  return followedStatus(path, status) ? fxusername(status.st_uid) : FXUnicodeString();
}

FXUnicodeString fxfilegroup(const FXUnicodeString& path) {
  struct stat status;
  return followedStatus(path, status) ? fxgroupname(status.st_gid) : FXUnicodeString();
}

bool fxfilestat(const FXUnicodeString& path, struct stat& status) {
  return followedStatus(path, status);
}

int64_t fxfilesize(const FXUnicodeString& path) {
  struct stat status;
  return followedStatus(path, status) ? int64_t(status.st_size) : 0;
}

uint32_t fxfilemode(const FXUnicodeString& path) {
  struct stat status;
  return followedStatus(path, status) ? uint32_t(status.st_mode) : 0;
}

bool fxsetfilemode(const FXUnicodeString& path, uint32_t mode) {
  return !path.empty() && fxchmod(path, mode_t(mode)) == 0;
}

bool fxsameinode(const FXUnicodeString& first, const FXUnicodeString& second) {
  if (first == second) return true;
  struct stat one, other;
  if (first.empty() || second.empty()) return false;
  if (fxlstat(first, &one) != 0 || fxlstat(second, &other) != 0) return false;
  // Inode numbers repeat across file systems: the device tells them apart.
  return one.st_ino == other.st_ino && one.st_dev == other.st_dev;
}

FXUnicodeString fxpermissionstext(uint32_t mode) {
  const char16_t text[] = {
      char16_t(permissionType(mode)),
      char16_t((mode & 0400) ? 'r' : '-'),
      char16_t((mode & 0200) ? 'w' : '-'),
      char16_t(executeMark(mode, 0100, 04000, 's')),
      char16_t((mode & 040) ? 'r' : '-'),
      char16_t((mode & 020) ? 'w' : '-'),
      char16_t(executeMark(mode, 010, 02000, 's')),
      char16_t((mode & 04) ? 'r' : '-'),
      char16_t((mode & 02) ? 'w' : '-'),
      char16_t(executeMark(mode, 01, 01000, 't')),
      0};
  return FXUnicodeString::fromUtf16(text);
}

bool fxexists(const FXUnicodeString& path) { return fxfileexists(path); }
bool fxisdir(const FXUnicodeString& path) { return fxisdirectory(path); }
bool fxisregular(const FXUnicodeString& path) { return fxisfile(path); }
bool fxsamefile(const FXUnicodeString& first, const FXUnicodeString& second) {
  return fxsameinode(first, second);
}
