#include "core/system_root.h"

#include <mutex>

namespace Processor {
namespace {

std::mutex& RootLock() {
  static std::mutex lock;
  return lock;
}

std::string& Root() {
  static std::string root;  // empty means "/"
  return root;
}

}  // namespace

void SetSystemRoot(std::string root) {
  while (!root.empty() && root.back() == '/') root.pop_back();
  std::lock_guard guard(RootLock());
  Root() = std::move(root);
}

std::string SystemRoot() {
  std::lock_guard guard(RootLock());
  return Root().empty() ? std::string("/") : Root();
}

std::string SystemPath(std::string_view absolute) {
  std::lock_guard guard(RootLock());
  std::string path = Root();
  if (absolute.empty() || absolute.front() != '/') path += '/';
  path += absolute;
  return path;
}

}  // namespace Processor
