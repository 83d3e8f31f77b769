#include "app/browsers/tape_browser.h"

#include "imaging/tape/tape_list.h"

namespace {

constexpr char kTapeIcon[] = "icon_drive_tape";

FXVBrowserItem* cloneOf(const FXVBrowserItem* item) {
  return item != nullptr ? item->clone() : nullptr;
}

}  // namespace

FXVTapeIterator::FXVTapeIterator(const FXVBrowserItem* parent, const FXVDelegationMap* map)
    : FXVBrowserIterator(parent, map) {}

FXVTapeIterator::~FXVTapeIterator() {
  for (FXVTapeDevice* device : devices) delete device;
}

void FXVTapeIterator::previous() {
  if (!devices.empty() && position != 0) --position;
}

void FXVTapeIterator::next() {
  if (cursor != nullptr || !hasOwnChild()) {
    FXVBrowserIterator::next();
    return;
  }
  delete currentItem;
  currentItem = nullptr;
  ++position;
  // Past the drives: on to the subtrees other browsers contribute.
  if (!hasOwnChild()) FXVBrowserIterator::next();
}

bool FXVTapeIterator::first() {
  position = 0;
  if (!devices.empty()) return true;
  backupmedia::RecorderList records;
  backupmedia::ListTapeDrives(records);
  for (const backupmedia::RecorderInfo& record : records)
    devices.push_back(new FXVTapeDevice(record));
  return hasOwnChild();
}

bool FXVTapeIterator::hasOwnChild() const { return position < devices.size(); }

const FXVTapeDevice* FXVTapeIterator::device() const {
  return hasOwnChild() ? devices[position] : nullptr;
}

FXVBrowserItem* FXVTapeIterator::makeCurrent() {
  if (cursor != nullptr || !hasOwnChild()) return FXVBrowserIterator::makeCurrent();
  return new FXVTapeDevice(*devices[position]);
}

FXVTapeIterator* FXVTapeIterator::copy(const FXVBrowserItem* parentItem,
                                       const FXVDelegationMap* map) const {
  auto* made = new FXVTapeIterator(parentItem, map);
  made->devices.reserve(devices.size());
  for (const FXVTapeDevice* device : devices) made->devices.push_back(new FXVTapeDevice(*device));
  return made;
}

FX_REGISTER_ABSTRACT_CLASS(FXVTapeDriveBrowser, FXVBrowser, nullptr);

FXVTapeDriveBrowser::FXVTapeDriveBrowser() = default;

FXVTapeDriveBrowser::FXVTapeDriveBrowser(FXVelmoraApp* application,
                                         const FXVBrowserItem* parentItem)
    : FXVBrowser(application), parentItem(parentItem) {
  root = new FXVTapeRootItem;
  devices = new FXVTapeIterator(root, nullptr);
}

FXVTapeDriveBrowser::~FXVTapeDriveBrowser() { delete devices; }

FXIcon* FXVTapeDriveBrowser::getItemIcon(const FXVBrowserItem*, int32_t sizeKind) {
  return loadItemIcon(kTapeIcon, sizeKind);
}

FXIcon* FXVTapeDriveBrowser::getItemOpenIcon(const FXVBrowserItem*, int32_t sizeKind) {
  return loadItemIcon(kTapeIcon, sizeKind);
}

FXUnicodeString FXVTapeDriveBrowser::getItemText(const FXVBrowserItem* item) {
  return item != nullptr ? item->getName() : FXUnicodeString();
}

FXUnicodeString FXVTapeDriveBrowser::getItemDescription(const FXVBrowserItem*) { return {}; }

FXVBrowserIterator* FXVTapeDriveBrowser::createOwnIterator(const FXVBrowserItem* parent,
                                                           const FXVDelegationMap* map,
                                                           uint32_t) {
  if (dynamic_cast<const FXVTapeRootItem*>(parent) == nullptr) return nullptr;
  // The browser's own list is filled at the first browse; copies keep what it found.
  devices->first();
  return devices->copy(parent, map);
}

FXVBrowserItem* FXVTapeDriveBrowser::itemFromPath(const FXVBrowserItem* parent,
                                                  const FXUnicodeString& path) {
  const bool here = path.compareUtf16(u".") == 0;
  const bool up = path.compareUtf16(u"..") == 0;
  if (dynamic_cast<const FXVTapeRootItem*>(parent) != nullptr) {
    if (here) return parent->clone();
    if (up) return cloneOf(parentItem);
    return lookupChild(parent, path);
  }
  if (dynamic_cast<const FXVTapeDevice*>(parent) != nullptr) {
    if (here) return parent->clone();
    if (up) return root->clone();
  }
  return FXVBrowser::itemFromPath(parent, path);
}

FXVBrowserItem* FXVTapeDriveBrowser::lookupChild(const FXVBrowserItem*,
                                                 const FXUnicodeString& key) {
  devices->first();
  for (const FXVTapeDevice* device : devices->all())
    if (device->getPath() == key) return device->clone();
  return nullptr;
}

FXVBrowserItem* findTapeDeviceItem(FXVTapeDriveBrowser* browser,
                                   const backupmedia::RecorderInfo& record) {
  if (browser == nullptr) return nullptr;
  return browser->lookupChild(browser->getRootItem(), tapeDevicePath(record));
}
