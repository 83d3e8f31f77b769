#include "files/symlink.h"

#include <unistd.h>

#include "files/posix_path.h"

namespace {

constexpr size_t kLinkTextCapacity = 4096;

}  // namespace

std::string FollowLinkChain(std::string path) {
  char target[kLinkTextCapacity];
  for (int step = 0; step < kMaxLinkSteps; ++step) {
    ssize_t length = ::readlink(path.c_str(), target, sizeof target - 1);
    if (length <= 0) break;
    path = WalkLocalPath(LocalParent(path), std::string_view(target, size_t(length)));
  }
  return path;
}
