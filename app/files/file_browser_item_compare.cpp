// Identity, containment and order of file items.
#include "app/files/file_browser_item.h"

#include <cstring>
#include <string_view>
#include <typeinfo>

#include "files/posix_dir.h"

namespace {

// What a local directory's compare_ids compares: the key bytes up to their terminator; empty for
// an identifier without a key or of another kind.
std::string_view localKeyText(const file_identifier& id) {
  auto* named = dynamic_cast<const the_identifier*>(&id);
  if (named == nullptr || named->key() == nullptr) return {};
  auto* key = reinterpret_cast<const char*>(named->key());
  return std::string_view(key, strnlen(key, named->key_length()));
}

// The first 8 bytes, zero-padded, as one number that orders like the bytes (unsigned). Key texts
// hold no zero byte, so a shorter text orders first here as it does byte by byte.
uint64_t bigEndianPrefix(std::string_view text) {
  uint64_t prefix = 0;
  for (size_t at = 0; at < sizeof prefix; ++at)
    prefix = prefix << 8 | (at < text.size() ? uint8_t(text[at]) : 0);
  return prefix;
}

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

void FXVFileBrowserItem::setIdentifier(std::unique_ptr<file_identifier> id) const {
  identifier_ = std::move(id);
  orderKey_ = {};
  orderKeyLength_ = 0;
  if (identifier_ == nullptr) return;
  std::string_view text = localKeyText(*identifier_);
  orderKey_.text = text.data() != nullptr ? text.data() : "";
  orderKeyLength_ = uint32_t(text.size());
  orderKey_.prefix = bigEndianPrefix(text);
}

bool FXVFileBrowserItem::compareIdsByKey(const FXVFileBrowserItem& other, int32_t& result) const {
  if (!ordersByKey() || other.orderKey_.text == nullptr) return false;
  if (orderKey_.prefix != other.orderKey_.prefix) {
    result = orderKey_.prefix < other.orderKey_.prefix ? -1 : 1;
    return true;
  }
  std::string_view text(orderKey_.text, orderKeyLength_);
  result = text.compare(std::string_view(other.orderKey_.text, other.orderKeyLength_));
  return true;
}
