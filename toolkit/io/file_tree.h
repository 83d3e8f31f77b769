#pragma once
// Copying and removing whole trees on the C library's own names. Entry names and link texts stay
// the bytes the file system gave: a round trip through UTF-16 would change names that are not
// valid in the default code page (a link's text altered, an entry not found again). GUI thread.

#include <string>

namespace fxnative {

// Copies a file, link, special file or directory tree (see fxcopyfile).
bool copyEntry(const std::string& source, const std::string& destination, bool overwrite);
// Removes a file, or a directory with everything below it (see fxremovetree).
bool removeTree(const std::string& path);
// Copies the rest of one open file into another; goes on after signals and partial writes.
bool copyContents(int from, int to);

}  // namespace fxnative
