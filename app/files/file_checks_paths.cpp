// Making items current or the location from a path, and the item remembered for the dialogs.
#include "app/files/file_browser.h"
#include "app/files/file_checks.h"

namespace {

using Item = FXVFileBrowserItem;

Item* asFile(FXVBrowserItem* item) { return dynamic_cast<Item*>(item); }

}  // namespace

Item* resolveTypedPath(FXVFileBrowser& browser, const FXVBrowserItem* from,
                       const FXUnicodeString& path, FXUnicodeString& rest) {
  const char16_t* cursor = path.text();
  FXVBrowserItem* found = browser.itemForPath(from, &cursor);
  rest = found != nullptr ? FXUnicodeString::fromUtf16(cursor) : FXUnicodeString();
  if (Item* file = asFile(found)) return file;
  delete found;
  return nullptr;
}

FXVFileBrowserItem* FXVFileBrowser::setLocationPath(const FXUnicodeString& path, bool notify) {
  std::unique_ptr<FXVBrowserItem> found(findItemByName(location, path));
  if (found == nullptr) return nullptr;
  setLocation(found.get(), notify);
  return asFile(location);
}

FXVBrowserItem* FXVFileBrowser::selectPath(const FXUnicodeString& path, bool notify) {
  FXUnicodeString rest;
  std::unique_ptr<Item> found(resolveTypedPath(*this, location, path, rest));
  if (found != nullptr) {
    Item named(found->getOwnDir(), rest, false);
    setCurrentItem(&named, notify);
    setRememberedItem(&named);
  }
  return current;
}

FXVBrowserItem* FXVFileBrowser::setCurrentFileItem(const FXVFileBrowserItem* item, bool notify) {
  Item* shown = currentFileItem();
  if (shown != nullptr && item != nullptr && shown->equals(item)) {
    shown->setFlags(item->getFlags());
    return current;
  }
  setCurrentItem(item, notify);
  return current;
}

FXVBrowserItem* FXVFileBrowser::setCurrentEntry(i_dir* dir, i_dir::iterator* it, bool notify) {
  std::unique_ptr<Item> item(it != nullptr ? new Item(dir, it) : new Item(dir));
  setCurrentItem(item.get(), notify);
  return current;
}

FXUnicodeString FXVFileBrowser::currentPath() const {
  const Item* item = currentFileItem();
  return item != nullptr ? item->description() : FXUnicodeString();
}

i_dir* FXVFileBrowser::workingDir(bool useCurrent) const {
  const Item* item = useCurrent ? currentFileItem() : nullptr;
  if (item == nullptr) return locationDir.get();
  return item->kind() >= Item::KindDirectory ? item->targetDir() : item->getParentDir();
}

void FXVFileBrowser::setRememberedItem(const FXVFileBrowserItem* item) {
  rememberedItem.reset(item != nullptr ? static_cast<Item*>(item->clone()) : nullptr);
}

bool FXVFileBrowser::isRemembered(const FXVBrowserItem* item) const {
  return rememberedItem != nullptr && rememberedItem->equals(item);
}
