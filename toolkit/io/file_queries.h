#pragma once
// Questions about one file: whether it exists, its type, permission bits, owner, size and mode.
// Every failure reads as false, 0 or an empty text; an empty path is never found. GUI thread.

#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>

#include "toolkit/fwd.h"

// The path's status can be read, links followed (a dangling link does not exist).
bool fxfileexists(const FXUnicodeString& path);
bool fxisdirectory(const FXUnicodeString& path);
bool fxisfile(const FXUnicodeString& path);
// The path itself, not what it points to, is a symbolic link.
bool fxislink(const FXUnicodeString& path);

bool fxcanread(const FXUnicodeString& path);
bool fxcanwrite(const FXUnicodeString& path);
bool fxcanexecute(const FXUnicodeString& path);

bool fxownerrwx(const FXUnicodeString& path);
bool fxgrouprwx(const FXUnicodeString& path);
bool fxotherrwx(const FXUnicodeString& path);
bool fxownerread(const FXUnicodeString& path);
bool fxownerwrite(const FXUnicodeString& path);
bool fxownerexec(const FXUnicodeString& path);
bool fxgroupread(const FXUnicodeString& path);
bool fxgroupwrite(const FXUnicodeString& path);
bool fxgroupexec(const FXUnicodeString& path);
bool fxotherread(const FXUnicodeString& path);
bool fxotherwrite(const FXUnicodeString& path);
bool fxotherexec(const FXUnicodeString& path);
bool fxissetuid(const FXUnicodeString& path);
bool fxissetgid(const FXUnicodeString& path);
bool fxissticky(const FXUnicodeString& path);

// The owner's user or group name (empty when the status cannot be read).
FXUnicodeString fxfileowner(const FXUnicodeString& path);
FXUnicodeString fxfilegroup(const FXUnicodeString& path);

bool fxfilestat(const FXUnicodeString& path, struct stat& status);
int64_t fxfilesize(const FXUnicodeString& path);
uint32_t fxfilemode(const FXUnicodeString& path);
bool fxsetfilemode(const FXUnicodeString& path, uint32_t mode);
// The names are equal, or both name the same file (links not followed).
bool fxsameinode(const FXUnicodeString& first, const FXUnicodeString& second);

// Ten characters in the manner of a directory listing, such as "drwxr-xr-x".
FXUnicodeString fxpermissionstext(uint32_t mode);

// Older names of the same questions.
bool fxexists(const FXUnicodeString& path);
bool fxisdir(const FXUnicodeString& path);
bool fxisregular(const FXUnicodeString& path);
bool fxsamefile(const FXUnicodeString& first, const FXUnicodeString& second);
