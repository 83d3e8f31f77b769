#include "app/browsing/select_drive_item.h"

#include <cstring>

#include "files/dir_kind.h"
#include "mounting/computer_entry.h"

namespace {

constexpr uint32_t kItemFlags = FXVFileBrowserItem::FlagRecorder | FXVFileBrowserItem::FlagFound;
constexpr int32_t kDriveLetterClass = 2;

}  // namespace

FX_REGISTER_ABSTRACT_CLASS(FXVSelectDriveItem, FXVFileBrowserItem, nullptr);

FXVSelectDriveItem::FXVSelectDriveItem(i_dir* dir, const backupmedia::RecorderInfo& info)
    : FXVFileBrowserItem(dir, fieldText(info.device.data(), info.device.size()), false), backupmedia::RecorderInfo(info) {
  setRawKind(int32_t(info.kind));
  setFlags(getFlags() | kItemFlags);
  openDrive();
  if (getOwnDir() == nullptr) setRawKind(0);
}

FXUnicodeString FXVSelectDriveItem::fieldText(const char* bytes, size_t capacity) {
  return FXUnicodeString::fromCodepageN(bytes, int32_t(strnlen(bytes, capacity)), "ISO-8859-1");
}

FXUnicodeString FXVSelectDriveItem::drivePathText() const {
  int32_t length = 0;
  while (length < int32_t(drivePath.size()) && drivePath[size_t(length)] != 0) ++length;
  return FXUnicodeString::fromUtf16N(drivePath.data(), length);
}

void FXVSelectDriveItem::openDrive() {
  const bool recorderDrive = recorder().kind == dk_cd_recorder && drivePath[0] != 0;
  if (recorderDrive && getParentDir() != nullptr)
    setOwnDir(getParentDir()->open_dir(drivePath.data()));
  std::unique_ptr<i_dir::iterator> entry;
  if (getOwnDir() != nullptr) entry = getOwnDir()->self_iterator();
  if (entry == nullptr && recorderDrive) {
    i_dir* computer = GetComputerDirectory();
    setOwnDir(computer != nullptr ? computer->open_dir(drivePath.data()) : nullptr);
    if (getOwnDir() != nullptr) {
      viaParentDir = false;
      entry = getOwnDir()->self_iterator();
      dropParentDir();
    }
  }
  if (entry == nullptr) return;
  std::unique_ptr<file_identifier> id = entry->get_identifier();
  setEntryIdentifier(id.get());
  if (entry->get_class() == kDriveLetterClass) setFlags(getFlags() | FlagDrive);
}
