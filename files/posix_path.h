#pragma once
// Building local paths: a name in on-disk bytes walked against a directory's absolute path, so
// that the result is absolute and normal (no empty, "." or ".." components, no trailing '/').

#include <string>
#include <string_view>

// A name beginning with '/' starts from the root; ".." never climbs above "/".
std::string WalkLocalPath(std::string_view directory, std::string_view name);

// The directory part of an absolute path, at least "/", and its last component.
std::string_view LocalParent(std::string_view path);
std::string_view LocalLastComponent(std::string_view path);
