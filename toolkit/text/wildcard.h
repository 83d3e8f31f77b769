#pragma once
// File-name patterns: "*", "?", bracket sets, "\" escapes and groups of alternatives such as
// "*.(png|gif)"; the list form takes several patterns separated by "," or "|". The flags have the
// values of fnmatch's FNM_PATHNAME, FNM_NOESCAPE, FNM_PERIOD, FNM_LEADING_DIR and FNM_CASEFOLD.
// Keeps no state; any thread.

#include <cstdint>

class FXUnicodeString;

enum : uint32_t {
  MatchPathName = 1,    // "*" and "?" never match "/"; a "/" in a bracket set fails
  MatchNoEscape = 2,    // "\" is an ordinary unit
  MatchLeadingDot = 4,  // a leading "." (and one after "/" with MatchPathName) only matches "."
  MatchLeadingDir = 8,  // the name may go on after the pattern with a "/"
  MatchFoldCase = 16,   // units compared lower-cased
};

// Whether the NUL-terminated name fits the NUL-terminated pattern.
bool fxwildmatch(const char16_t* pattern, const char16_t* name, uint32_t flags);
// Whether the name fits one of the patterns separated by "," or "|" at the top level.
bool fxwildmatchlist(const FXUnicodeString& patterns, const FXUnicodeString& name, uint32_t flags);
