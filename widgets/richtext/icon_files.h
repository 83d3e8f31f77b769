#pragma once
// Icon files named by markup: outside text may write markup, so a name is a resource name only
// (no "/", "\" or ".."), read through the resource store, regular files of at most 1 MiB.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace richtext {

inline constexpr uint64_t kMaxIconFileBytes = 1u << 20;

bool IsIconResourceName(const std::string& name);
// The file's bytes, or null when the name is refused or the file is missing, empty or too big.
std::unique_ptr<uint8_t[]> ReadIconFile(const std::string& name, size_t& length);
// How many files the loader has opened in this process (for tests).
int32_t IconFileReads();

}  // namespace richtext
