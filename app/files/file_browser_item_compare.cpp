// Identity, containment and order of file items.
#include "app/files/file_browser_item.h"

#include <cstring>
#include <string_view>
#include <typeinfo>

#include "files/posix_dir.h"

namespace {

// Names of one directory: exactly where the directory tells case apart (local POSIX names),
// else without case (FAT, NTFS, shares, the computer directory).
bool sameName(i_dir* dir, const FXUnicodeString& a, const FXUnicodeString& b) {
  if (dir != nullptr && dir->case_sensitive()) return a == b;
  FXUnicodeString upperA = a, upperB = b;
  return upperA.upper() == upperB.upper();
}

}  // namespace

bool FXVFileBrowserItem::sameEntry(const FXVFileBrowserItem& a, const FXVFileBrowserItem& b) {
  if (a.ownDir_ && b.ownDir_ && a.ownDir_->compare_dir(*b.ownDir_) == 0) return true;
  if (a.parentDir_ == nullptr)
    return b.parentDir_ == nullptr && sameName(nullptr, a.nameText(), b.nameText());
  if (b.parentDir_ == nullptr || a.parentDir_->compare_dir(*b.parentDir_) != 0) return false;
  // The directory decides through its identifiers; names only when an entry was not found.
  const file_identifier* idA = a.identifier();
  const file_identifier* idB = b.identifier();
  if (idA != nullptr && idB != nullptr) return a.parentDir_->compare_ids(*idA, *idB) == 0;
  return sameName(a.parentDir_.get(), a.nameText(), b.nameText());
}

int32_t FXVFileBrowserItem::compare(const FXVBrowserItem* other) const {
  auto* item = dynamic_cast<const FXVFileBrowserItem*>(other);
  if (item == nullptr) return Unrelated;
  // Both looked up first: an item made by name learns only then whether it is a container.
  kind();
  item->kind();
  if (ownDir_ != nullptr) {
    i_dir* dir = item->getDir();
    if (dir == nullptr) return Unrelated;
    int32_t relation = ownDir_->compare_dir(*dir);
    if (relation == 2) return Unrelated;
    return relation == 0 && item->ownDir_ != nullptr ? Same : Contains;
  }
  if (item->ownDir_ != nullptr) return Unrelated;
  // Identifiers are compared only within one directory: equal names elsewhere are other files.
  return sameEntry(*this, *item) ? Same : Unrelated;
}

void FXVFileBrowserItem::noteParentOrder() {
  // Exactly the local directory: a class derived from it may order otherwise.
  parentOrdersKeys_ = parentDir_ != nullptr && typeid(*parentDir_) == typeid(posix_dir);
}

bool FXVFileBrowserItem::compareIdsByKey(const FXVFileBrowserItem& other, int32_t& result) const {
  if (!ordersByKey() || other.identifier_ == nullptr) return false;
  if (orderPrefix_ != other.orderPrefix_) {
    result = orderPrefix_ < other.orderPrefix_ ? -1 : 1;
    return true;
  }
  result = orderKeyText().compare(other.orderKeyText());
  return true;
}
