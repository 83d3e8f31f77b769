#include "imaging/cdimage/cd_image_file.h"

#include <algorithm>

#include "imaging/cdimage/cd_image_names.h"

namespace backupmedia {

namespace {

auto FindSlot(std::vector<std::unique_ptr<CDImageFile>>& children, const CDImageFile* child) {
  return std::find_if(children.begin(), children.end(),
                      [child](const auto& entry) { return entry.get() == child; });
}

}  // namespace

CDImageFile* CDImageDir::Find(std::u16string_view childName) const {
  for (const auto& child : children)
    if (SameCDName(child->name, childName)) return child.get();
  return nullptr;
}

std::unique_ptr<CDImageFile> CDImageDir::Detach(const CDImageFile* child) {
  auto slot = FindSlot(children, child);
  if (slot == children.end()) return nullptr;
  std::unique_ptr<CDImageFile> detached = std::move(*slot);
  children.erase(slot);
  return detached;
}

CDImageFile* CDImageDir::Replace(const CDImageFile* child, std::unique_ptr<CDImageFile> entry) {
  auto slot = FindSlot(children, child);
  *slot = std::move(entry);
  return slot->get();
}

}  // namespace backupmedia
