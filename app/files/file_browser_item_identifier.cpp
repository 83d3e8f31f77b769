// The item's identifier and name. A listing of a local folder makes one item per entry: its
// identifier is made inside the item and its name text only when asked for, so an entry costs
// the item and the identifier's shared record.
#include <cstring>
#include <new>
#include <string_view>
#include <typeinfo>

#include "app/files/file_browser_item.h"
#include "files/posix_dir_iterator.h"

namespace {

// What a local directory's compare_ids compares: the key bytes up to their terminator; no text
// for an identifier of another kind, empty for one without a key.
std::string_view localKeyText(const file_identifier& id) {
  auto* named = typeid(id) == typeid(the_identifier) ? static_cast<const the_identifier*>(&id)
                                                     : dynamic_cast<const the_identifier*>(&id);
  if (named == nullptr) return {};
  if (named->key() == nullptr) return std::string_view("", 0);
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

}  // namespace

the_identifier* FXVFileBrowserItem::localIdentifier() const {
  return std::launder(reinterpret_cast<the_identifier*>(localId_));
}

void FXVFileBrowserItem::dropIdentifier() const {
  if (idInItem_) localIdentifier()->~the_identifier();
  else delete identifier_;
  identifier_ = nullptr;
  idInItem_ = false;
}

void FXVFileBrowserItem::copyIdentifier(const file_identifier* id) const {
  // The name may live in the identifier about to go.
  nameText();
  dropIdentifier();
  if (id != nullptr && typeid(*id) == typeid(the_identifier)) {
    identifier_ = new (localId_) the_identifier(static_cast<const the_identifier&>(*id));
    idInItem_ = true;
  } else if (id != nullptr) {
    identifier_ = id->clone().release();
  }
  noteOrderKey();
}

void FXVFileBrowserItem::setIdentifier(std::unique_ptr<file_identifier> id) const {
  if (id != nullptr && typeid(*id) == typeid(the_identifier)) return copyIdentifier(id.get());
  nameText();
  dropIdentifier();
  identifier_ = id.release();
  noteOrderKey();
}

void FXVFileBrowserItem::noteOrderKey() const {
  orderPrefix_ = 0;
  orderKeyLength_ = 0;
  keyInIdentifier_ = false;
  if (identifier_ == nullptr) return;
  std::string_view text = localKeyText(*identifier_);
  keyInIdentifier_ = text.data() != nullptr;
  orderKeyLength_ = uint32_t(text.size());
  orderPrefix_ = bigEndianPrefix(text);
}

std::string_view FXVFileBrowserItem::orderKeyText() const {
  if (!keyInIdentifier_ || orderKeyLength_ == 0) return {};
  auto* key = static_cast<const the_identifier*>(identifier_)->key();
  return std::string_view(reinterpret_cast<const char*>(key), orderKeyLength_);
}

void FXVFileBrowserItem::takeNameAndIdentifier(i_dir::iterator& entry) {
  if (typeid(entry) != typeid(posix_dir::iterator)) {
    name_ = FXUnicodeString::fromUtf16(entry.get_name());
    setIdentifier(entry.get_identifier());
    return;
  }
  // A local identifier carries the listed name: the item's text is made from it when asked.
  nameText();
  dropIdentifier();
  idInItem_ = static_cast<posix_dir::iterator&>(entry).make_identifier_at(localId_);
  if (idInItem_) identifier_ = localIdentifier();
  name_ = FXUnicodeString();
  nameInIdentifier_ = idInItem_;
  noteOrderKey();
}

const FXUnicodeString& FXVFileBrowserItem::nameText() const {
  if (nameInIdentifier_) {
    nameInIdentifier_ = false;
    name_ = FXUnicodeString::fromUtf16(static_cast<const the_identifier&>(*identifier_).name());
  }
  return name_;
}
