#pragma once
// Thin wrappers over the C library's file calls: toolkit names in, the C call's result out,
// unchanged (errno included). Names go through the default code page. GUI thread.

#include <dirent.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <cstdio>

#include "toolkit/text/unicode_string.h"

// One directory entry as fxreaddir hands it back: a copy the caller owns, so that listings may
// nest and no shared record is overwritten behind the caller's back.
struct FXDirEntry {
  ino_t inode = 0;
  FXUnicodeString name;
};

int fxstat(const FXUnicodeString& path, struct stat* status);
int fxlstat(const FXUnicodeString& path, struct stat* status);
int fxchmod(const FXUnicodeString& path, mode_t mode);
int fxaccess(const FXUnicodeString& path, int mode);
int fxrename(const FXUnicodeString& source, const FXUnicodeString& destination);
int fxremove(const FXUnicodeString& path);
int fxchdir(const FXUnicodeString& path);
// The current directory into the caller's buffer of `size` units, NUL included; null when it
// does not fit or cannot be read.
char16_t* fxgetcwd(char16_t* buffer, int32_t size);
int fxmkdir(const FXUnicodeString& path, mode_t mode);
int fxmakedir(const FXUnicodeString& path, mode_t mode);
int fxrmdir(const FXUnicodeString& path);
DIR* fxopendir(const FXUnicodeString& path);
// The next entry into `entry`; false at the end or on an error.
bool fxreaddir(DIR* directory, FXDirEntry& entry);
int fxmkfifo(const FXUnicodeString& path, mode_t mode);
int fxmknod(const FXUnicodeString& path, mode_t mode, dev_t device);
int fxlink(const FXUnicodeString& existing, const FXUnicodeString& created);
int fxsymlink(const FXUnicodeString& target, const FXUnicodeString& created);
// The link's text into the caller's buffer of `size` units, NUL-terminated and cut to fit;
// gives readlink's byte count, or -1.
ssize_t fxreadlink(const FXUnicodeString& path, char16_t* buffer, int32_t size);
int fxopen(const FXUnicodeString& path, int flags);
int fxopen(const FXUnicodeString& path, int flags, mode_t mode);
FILE* fxfopen(const FXUnicodeString& name, const char* mode);
// Reopens `stream` on the named file.
FILE* fxfopen2(const FXUnicodeString& name, const char* mode, FILE* stream);
// One line of the stream, converted, into the caller's buffer of `size` units; null at the end
// or on an error.
char16_t* fxfgets(char16_t* buffer, int32_t size, FILE* stream);
