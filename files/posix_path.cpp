#include "files/posix_path.h"

namespace {

void AppendComponent(std::string& path, std::string_view component) {
  if (component.empty() || component == ".") return;
  if (component == "..") {
    size_t slash = path.rfind('/');
    path.resize(slash == 0 || slash == std::string::npos ? 1 : slash);
    return;
  }
  if (path != "/") path.push_back('/');
  path.append(component);
}

}  // namespace

std::string WalkLocalPath(std::string_view directory, std::string_view name) {
  std::string path(directory);
  if (!name.empty() && name.front() == '/') {
    path.assign(1, '/');
    name.remove_prefix(1);
  }
  while (!name.empty()) {
    size_t end = name.find('/');
    AppendComponent(path, name.substr(0, end));
    name.remove_prefix(end == std::string_view::npos ? name.size() : end + 1);
  }
  return path;
}

std::string_view LocalParent(std::string_view path) {
  size_t slash = path.rfind('/');
  if (slash == std::string_view::npos || slash == 0) return "/";
  return path.substr(0, slash);
}

std::string_view LocalLastComponent(std::string_view path) {
  size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}
