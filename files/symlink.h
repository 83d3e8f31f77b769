#pragma once
// Following chains of symbolic links on the local file system.

#include <string>

inline constexpr int kMaxLinkSteps = 128;

// Follows the link at path through at most 128 links and returns the last path reached: the
// first that is no link (or cannot be read), or the 128th target of a loop.
std::string FollowLinkChain(std::string path);
