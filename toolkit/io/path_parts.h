#pragma once
// Taking a path apart and relating paths: directory, file, stem and extension parts, parents,
// relative paths, shell quoting, pattern matching and free names. Text operations, except
// fxpathrelative (current directory) and fxpathuniquename (existing files). GUI thread.

#include <cstdint>

#include "toolkit/fwd.h"

// Before the last "/" ("/a" gives "/"); empty without a "/".
FXUnicodeString fxpathdirpart(const FXUnicodeString& path);
// After the last "/".
FXUnicodeString fxpathfilepart(const FXUnicodeString& path);
// The file part without its extension; a leading "." does not start one (".profile" stays whole).
FXUnicodeString fxpathstem(const FXUnicodeString& path);
// The extension without its ".", empty when there is none.
FXUnicodeString fxpathextpart(const FXUnicodeString& path);
// The whole path without its extension.
FXUnicodeString fxpathnoext(const FXUnicodeString& path);
// Always empty: there are no drives.
FXUnicodeString fxpathdrivepart(const FXUnicodeString& path);
// `path` as seen from the directory `base`; "." when both name the same directory.
FXUnicodeString fxpathrelativeto(const FXUnicodeString& base, const FXUnicodeString& path);
FXUnicodeString fxpathrelative(const FXUnicodeString& path);
// One level up, a trailing "/" ignored ("/a/b/" gives "/a", "/a" gives "/").
FXUnicodeString fxpathparent(const FXUnicodeString& path);
bool fxpathisabsolute(const FXUnicodeString& path);
bool fxpathisroot(const FXUnicodeString& path);

// The path as one shell word: put between apostrophes when forced or when it holds blanks or
// characters the shell acts on (an apostrophe inside becomes '\''), else with "'" and "\"
// escaped by a backslash.
FXUnicodeString fxpathquote(const FXUnicodeString& path, bool force = false);
// The reverse: one shell word after leading white space, with quoted runs and backslash escapes.
FXUnicodeString fxpathunquote(const FXUnicodeString& text);

// Whether the file name fits one of the patterns (flags of fxwildmatchlist).
bool fxpathmatch(const FXUnicodeString& patterns, const FXUnicodeString& file, uint32_t flags);
// For an existing path, the first "stem" + N + ".ext" (N from 0 to 999) that does not exist,
// empty when all do; a path that does not exist is returned as it is.
FXUnicodeString fxpathuniquename(const FXUnicodeString& path);
