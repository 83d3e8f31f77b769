#pragma once
// The older generation of path functions, kept beside the newer ones for callers written
// against them. Some recognise a drive prefix (a letter and ":"). GUI thread.

#include <cstdint>

#include "toolkit/fwd.h"

// A leading "~" alone or "~/" replaced by fxgethome().
FXUnicodeString fxexpandtilde(const FXUnicodeString& path);
// directory (tilde-expanded) + "/" (unless it ends in one) + name.
FXUnicodeString fxjoinpath(const FXUnicodeString& directory, const FXUnicodeString& name);
// The path when it names a directory, else the text up to its last "/" inclusive, else the
// current directory.
FXUnicodeString fxdirectoryof(const FXUnicodeString& path);
FXUnicodeString fxfilenameof(const FXUnicodeString& path);
FXUnicodeString fxtitleof(const FXUnicodeString& path);
FXUnicodeString fxextensionof(const FXUnicodeString& path);
FXUnicodeString fxsimplifypath(const FXUnicodeString& path);
// One level up; "/" and a drive root stay as they are.
FXUnicodeString fxuplevel(const FXUnicodeString& path);
// "/" or a drive root such as "c:/".
bool fxistopdir(const FXUnicodeString& path);
FXUnicodeString fxabsolutepath(const FXUnicodeString& base, const FXUnicodeString& path);
FXUnicodeString fxsearchfile(const FXUnicodeString& directories, const FXUnicodeString& file);
// The end of `text` (as many units as `ending` has) compared with `ending`: -1, 0 or 1.
int32_t fxendsmatch(const FXUnicodeString& text, const FXUnicodeString& ending);
