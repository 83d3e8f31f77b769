// Names for new files: the first of base, base(1), base(2), ... that no entry of the location has.
#include <memory>
#include <string>

#include "app/files/file_browser.h"
#include "app/files/file_selector.h"
#include "appframe/velmora_app.h"

namespace {

// The computer, the network and its groups and computers: places of file spaces, not folders.
bool isFileSpaceKind(int32_t kind) {
  return kind >= FXVFileBrowserItem::KindComputer && kind <= FXVFileBrowserItem::KindNetworkComputer;
}

// base, "(" number ")" when the number is not 0, suffix.
FXUnicodeString numbered(const FXUnicodeString& base, uint32_t number, const FXUnicodeString& suffix) {
  FXUnicodeString name = base;
  if (number != 0) {
    const std::string digits = "(" + std::to_string(number) + ")";
    name += FXUnicodeString::fromUtf16(std::u16string(digits.begin(), digits.end()).c_str());
  }
  name += suffix;
  return name;
}

struct LocationMove {
  FXVFileBrowser* browser;
  const FXVFileBrowserItem* item;
};

int32_t moveLocation(void* argument) {
  auto* move = static_cast<LocationMove*>(argument);
  move->browser->setLocation(move->item, true);
  return 1;
}

}  // namespace

FXVFileBrowserItem* FXVFileSelector::makeUniqueItem(const FXUnicodeString& base,
                                                    const FXUnicodeString& suffix,
                                                    FXVFileBrowserItem* item) {
  std::unique_ptr<FXVFileBrowserItem> given(item);
  if (given != nullptr) {
    if (given->isPlainFile() && !given->exists() && !given->text().empty()) return nullptr;
    if (given->isContainer()) {
      LocationMove move{browser, given.get()};
      if (FXVelmoraApp* application = browser->getApp())
        application->callOnGuiThread(&moveLocation, &move);
      else
        moveLocation(&move);
      given.reset();
    }
  }
  const FXVFileBrowserItem* location = FXVFileBrowser::asFileItem(browser->getLocation());
  if (location == nullptr || isFileSpaceKind(location->kind())) return nullptr;
  if (!browser->isListable(location))
    return new FXVFileBrowserItem(location->getDir(), numbered(base, 0, suffix), true);
  i_dir* dir = location->getDir();
  std::unique_ptr<i_dir> writable = dir != nullptr ? dir->open_self() : nullptr;
  if (writable == nullptr) return given.release();
  if (given != nullptr && !given->exists() && !given->text().empty()) return given.release();
  FXVFileBrowserItem parent(writable.get());
  for (uint32_t number = 0;; ++number) {
    std::unique_ptr<FXVBrowserItem> found(
        browser->lookupChild(&parent, numbered(base, number, suffix)));
    const FXVFileBrowserItem* file = FXVFileBrowser::asFileItem(found.get());
    if (file == nullptr) return nullptr;
    if (!file->exists()) return static_cast<FXVFileBrowserItem*>(found.release());
  }
}

FXVFileBrowserItem* FXVFileSelector::proposeNewItem(FXVFileBrowserItem* item) {
  if (item == nullptr || (!item->isPlainFile() && item->exists()))
    return makeUniqueItem(defaultName, FXUnicodeString(), item);
  delete item;
  return nullptr;
}
