#include "imaging/cdimage/cd_session_layout.h"

#include <algorithm>

#include "imaging/cdimage/cd_image_names.h"

namespace backupmedia {

std::vector<CDImageDir*> NumberDirectories(CDImageDir& root) {
  std::vector<CDImageDir*> directories{&root};
  for (size_t next = 0; next < directories.size(); ++next) {
    CDImageDir& directory = *directories[next];
    directory.number = uint32_t(next + 1);
    std::stable_sort(directory.children.begin(), directory.children.end(),
                     [](const auto& a, const auto& b) { return CDNameBefore(a->name, b->name); });
    for (const auto& child : directory.children)
      if (child->get_kind() == kCDDirectory)
        directories.push_back(static_cast<CDImageDir*>(child.get()));
  }
  return directories;
}

uint32_t DirectorySize(const CDImageDir& directory) {
  return PlaceRecords(directory, [](uint32_t, const CDImageFile&) {});
}

uint32_t JolietPathTableSize(const std::vector<CDImageDir*>& directories) {
  uint32_t size = 10;
  for (size_t i = 1; i < directories.size(); ++i)
    size += 8 + 2 * uint32_t(directories[i]->name.size());
  return size;
}

uint32_t PaddingSectors(uint32_t end, uint32_t capacity) {
  if (end <= 237) return 300 - end;
  return capacity > end ? std::min(capacity - end, 63u) : 0;
}

}  // namespace backupmedia
