// What the views and the direct listing show: the kind mask and the name filters applied to
// entries, items and iterator positions.
#include <memory>

#include "app/files/file_browser.h"

namespace {

using Item = FXVFileBrowserItem;

bool isLinkKind(int32_t kind) { return kind == Item::KindLink || kind == Item::KindLinkOther; }

bool hasName(const char16_t* name) { return name != nullptr && name[0] != 0; }

}  // namespace

FXVFileBrowserItem* FXVFileBrowser::nextEntry(bool restart) {
  if (restart) {
    listingIterator.reset();
    if (locationDir != nullptr) listingIterator = locationDir->iterate();
  }
  while (listingIterator != nullptr && listingIterator->last_error == 0) {
    if (acceptEntry(locationDir.get(), listingIterator.get())) {
      auto* item = new Item(locationDir.get(), listingIterator.get());
      listingIterator->next();
      return item;
    }
    listingIterator->next();
  }
  listingIterator.reset();
  return nullptr;
}

// A link counts as its target when the target entry can be found, as itself when it cannot,
// and not at all when its target directory is gone.
bool FXVFileBrowser::acceptEntry(i_dir*, i_dir::iterator* it) {
  int32_t kind = it->get_type();
  if (!hasName(it->get_name())) return false;
  if (isLinkKind(kind)) {
    i_dir::iterator::link_target target = it->resolve_link();
    if (target.first == nullptr) return false;
    std::unique_ptr<i_dir::iterator> entry =
        target.second != nullptr ? target.first->iterate_at_id(*target.second) : nullptr;
    if (entry != nullptr && entry->last_error == 0) {
      if (!hasName(entry->get_name())) return false;
      kind = entry->get_type();
    }
  }
  return kindShown(kind);
}

bool FXVFileBrowser::acceptItem(const FXVBrowserItem* item) {
  const Item* file = asFileItem(item);
  if (file == nullptr) return true;
  const int32_t raw = file->rawKind();
  if (raw != Item::KindUnknown && !isLinkKind(raw) && !kindShown(raw)) return false;
  if (isLinkKind(raw)) {
    // A copy resolves the link, so the listed item stays as the view made it.
    std::unique_ptr<Item> copy(static_cast<Item*>(file->clone()));
    return copy->kind() != Item::KindFile || matchesFilter(copy->targetName());
  }
  return raw != Item::KindFile || matchesFilter(file->targetName());
}

bool FXVFileBrowser::acceptCurrent(FXVBrowserIterator* it) {
  const auto* file = dynamic_cast<const Item*>(static_cast<const FXVBrowserIterator*>(it)->current());
  if (file == nullptr) return true;
  const int32_t kind = file->kind();
  if (!kindShown(kind)) return false;
  return kind != Item::KindFile || matchesFilter(file->targetName());
}
