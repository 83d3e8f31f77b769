#include "app/browsing/select_drive_browser.h"

#include <cstring>

#include "core/message_catalogue.h"
#include "files/dir_kind.h"
#include "imaging/cdlist/cd_recorder_list.h"
#include "mounting/computer_entry.h"

namespace {

constexpr int kRecorderText = 877;
// A drive letter, a colon and a separator.
constexpr int32_t kDriveRootLength = 3;

bool sameDevice(const backupmedia::RecorderInfo& a, const backupmedia::RecorderInfo& b) {
  return strncmp(a.device.data(), b.device.data(), a.device.size()) == 0;
}

}  // namespace

FX_REGISTER_CLASS(FXVSelectDriveBrowser, FXVFileBrowser, nullptr);

FXVSelectDriveBrowser::FXVSelectDriveBrowser() : recorderCursor(recorders.end()) {}

FXVSelectDriveBrowser::FXVSelectDriveBrowser(i_dir* dir, FXVelmoraApp* application,
                                             FXObject* target, uint32_t selector)
    : FXVSelectDriveBrowser(openComputer(dir), dir, application, target, selector) {}

FXVSelectDriveBrowser::FXVSelectDriveBrowser(std::unique_ptr<i_dir> made, i_dir* dir,
                                             FXVelmoraApp* application, FXObject* target,
                                             uint32_t selector)
    : FXVFileBrowser(dir != nullptr ? dir : made.get(), application, target, selector),
      recorderCursor(recorders.end()) {
  if (std::unique_ptr<i_dir> computer = openComputerFromRoot())
    setLocationDir(computer.get(), false);
}

FXVSelectDriveBrowser::~FXVSelectDriveBrowser() { recorders.clear(); }

std::unique_ptr<i_dir> FXVSelectDriveBrowser::openComputer(i_dir* dir) {
  if (dir != nullptr) return nullptr;
  i_dir* computer = GetComputerDirectory();
  return computer != nullptr ? computer->open_special(dk_computer) : nullptr;
}

std::unique_ptr<i_dir> FXVSelectDriveBrowser::openComputerFromRoot() const {
  const FXVFileBrowserItem* rootItem = asFileItem(root);
  i_dir* dir = rootItem != nullptr ? rootItem->getDir() : nullptr;
  return dir != nullptr ? dir->open_special(dk_computer) : nullptr;
}

void FXVSelectDriveBrowser::collectRecorders() {
  recordersCollected = true;
  if (kindMask & ShowRecorders) backupmedia::ListCDRecorders(recorders);
  recorderCursor = recorders.end();
  if (recorders.empty()) return;
  std::unique_ptr<i_dir> computer = openComputerFromRoot();
  if (computer == nullptr) return;
  FXVFileBrowserItem computerItem(computer.get());
  for (const backupmedia::RecorderInfo& info : recorders) {
    FXVSelectDriveItem recorderItem(computerItem.getOwnDir(), info);
    attachBrowser(&computerItem, &recorderItem, this, 0);
  }
}

const FXVSelectDriveItem* FXVSelectDriveBrowser::findRecorderItem(
    const backupmedia::RecorderInfo& info) {
  collectWhenNeeded();
  for (const auto& [key, entry] : delegationMap) {
    const auto* item = dynamic_cast<const FXVSelectDriveItem*>(entry.root);
    if (item != nullptr && sameDevice(item->recorder(), info)) return item;
  }
  return nullptr;
}

FXVFileBrowserItem* FXVSelectDriveBrowser::nextEntry(bool restart) {
  if (restart) {
    collectWhenNeeded();
    recorderCursor = recorders.begin();
  }
  FXVFileBrowserItem* item = FXVFileBrowser::nextEntry(restart);
  if (item != nullptr || !(kindMask & ShowRecorders) || recorderCursor == recorders.end())
    return item;
  const FXVFileBrowserItem* rootItem = asFileItem(root);
  item = new FXVSelectDriveItem(rootItem != nullptr ? rootItem->getOwnDir() : nullptr,
                                *recorderCursor);
  ++recorderCursor;
  return item;
}

FXVBrowserIterator* FXVSelectDriveBrowser::createOwnIterator(const FXVBrowserItem* parent,
                                                             const FXVDelegationMap* map,
                                                             uint32_t flags) {
  collectWhenNeeded();
  return FXVFileBrowser::createOwnIterator(parent, map, flags);
}

FXVBrowserItem* FXVSelectDriveBrowser::itemFromPath(const FXVBrowserItem* parent,
                                                    const FXUnicodeString& path) {
  collectWhenNeeded();
  return FXVFileBrowser::itemFromPath(parent, path);
}

FXVBrowserItem* FXVSelectDriveBrowser::itemFromName(const FXVBrowserItem* parent,
                                                    const FXUnicodeString& name) {
  collectWhenNeeded();
  return FXVFileBrowser::itemFromName(parent, name);
}

const FXVSelectDriveItem* FXVSelectDriveBrowser::ownRecorderItem(
    const FXVBrowserItem* item) const {
  const FXVDelegationEntry* entry = findDelegate(item);
  const auto* recorder =
      entry != nullptr ? dynamic_cast<const FXVSelectDriveItem*>(entry->root) : nullptr;
  return recorder != nullptr && recorder->equals(item) ? recorder : nullptr;
}

FXIcon* FXVSelectDriveBrowser::getItemIcon(const FXVBrowserItem* item, int32_t sizeKind) {
  const FXVSelectDriveItem* recorder = ownRecorderItem(item);
  if (recorder != nullptr && !recorder->isViaParentDir())
    return FXVFileBrowser::getItemIcon(recorder, sizeKind);
  return FXVFileBrowser::getItemIcon(item, sizeKind);
}

FXIcon* FXVSelectDriveBrowser::getItemOpenIcon(const FXVBrowserItem* item, int32_t sizeKind) {
  const FXVSelectDriveItem* recorder = ownRecorderItem(item);
  if (recorder != nullptr && !recorder->isViaParentDir())
    return FXVFileBrowser::getItemOpenIcon(recorder, sizeKind);
  return FXVFileBrowser::getItemOpenIcon(item, sizeKind);
}

FXUnicodeString FXVSelectDriveBrowser::getItemText(const FXVBrowserItem* item) {
  const FXVSelectDriveItem* recorder = ownRecorderItem(item);
  if (recorder == nullptr) return FXVFileBrowser::getItemText(item);
  FXUnicodeString text;
  if (item->getKind() == FXVFileBrowserItem::KindRecorder)
    text = FXUnicodeString::fromUtf16(CatalogText(kRecorderText));
  const FXUnicodeString drive = recorder->drivePathText();
  if (drive.length() == kDriveRootLength) {
    text.appendUtf16(u" (");
    text.appendUtf16N(drive.text(), 2);
    text.appendUtf16(u")");
  }
  return text;
}

FXUnicodeString FXVSelectDriveBrowser::typeText(const FXVBrowserItem* item) {
  const FXVDelegationEntry* entry = findDelegate(item);
  const auto* recorder =
      entry != nullptr ? dynamic_cast<const FXVSelectDriveItem*>(entry->root) : nullptr;
  const FXVFileBrowserItem* file = asFileItem(item);
  if (recorder == nullptr || file == nullptr || !file->isOpticalDrive())
    return FXVFileBrowser::typeText(item);
  const backupmedia::RecorderInfo& info = recorder->recorder();
  FXUnicodeString text = FXVSelectDriveItem::fieldText(info.vendor.data(), info.vendor.size());
  text.appendChar(u' ');
  text.append(FXVSelectDriveItem::fieldText(info.product.data(), info.product.size()));
  text.appendChar(u' ');
  text.append(FXVSelectDriveItem::fieldText(info.revision.data(), info.revision.size()));
  return text;
}
