#pragma once
// Changing the file system: making directories and files, moving, copying and removing whole
// trees, links, joining files, listing directories and finding free names. Every failure reads as
// false or an empty result; errno stays as the last C call left it. GUI thread.

#include <sys/types.h>

#include <cstdint>
#include <vector>

#include "toolkit/fwd.h"

// One directory with the given permission bits (the file-creation mask applies).
bool fxcreatedir(const FXUnicodeString& path, uint32_t mode);
// Creates or empties a file with the mode and closes it.
bool fxcreatefile(const FXUnicodeString& path, uint32_t mode);

// Renames, or copies and then removes the source when the two lie on different file systems; the
// source goes only after the whole copy succeeded. An existing destination is removed first, and
// only with `overwrite`.
bool fxmovefile(const FXUnicodeString& source, const FXUnicodeString& destination, bool overwrite);
// Copies a file, link (as a link), special file or directory tree. An existing directory at the
// destination is copied into, never replaced; other existing entries are replaced only with
// `overwrite`. A tree copied into its own subdirectory is copied once.
bool fxcopyfile(const FXUnicodeString& source, const FXUnicodeString& destination, bool overwrite);
// Removes a file, or a directory with everything below it (links are removed, not followed).
bool fxremovetree(const FXUnicodeString& path);

// Writes the two files one after the other into the third.
bool fxconcatfiles(const FXUnicodeString& first, const FXUnicodeString& second,
                   const FXUnicodeString& destination, bool overwrite);
bool fxhardlink(const FXUnicodeString& source, const FXUnicodeString& destination, bool overwrite);
bool fxsoftlink(const FXUnicodeString& source, const FXUnicodeString& destination, bool overwrite);

// The names in the directory that fit the pattern list (flags of fxwildmatchlist).
std::vector<FXUnicodeString> fxlistdir(const FXUnicodeString& directory,
                                       const FXUnicodeString& patterns, uint32_t flags);
// The first "name.~N~" (N from 1) that does not exist.
FXUnicodeString fxbackupname(const FXUnicodeString& name);
