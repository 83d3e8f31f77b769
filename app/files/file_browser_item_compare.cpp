// Identity and containment of file items.
#include "app/files/file_browser_item.h"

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
  if (a.parentDir_ == nullptr) return b.parentDir_ == nullptr && sameName(nullptr, a.name_, b.name_);
  if (b.parentDir_ == nullptr || a.parentDir_->compare_dir(*b.parentDir_) != 0) return false;
  // The directory decides through its identifiers; names only when an entry was not found.
  const file_identifier* idA = a.identifier();
  const file_identifier* idB = b.identifier();
  if (idA != nullptr && idB != nullptr) return a.parentDir_->compare_ids(*idA, *idB) == 0;
  return sameName(a.parentDir_.get(), a.name_, b.name_);
}

int32_t FXVFileBrowserItem::compare(const FXVBrowserItem* other) const {
  auto* item = dynamic_cast<const FXVFileBrowserItem*>(other);
  if (item == nullptr) return Unrelated;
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
