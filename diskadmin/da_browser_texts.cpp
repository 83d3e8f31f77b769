// The texts the disk browser shows for its items: the name in trees and lists, and the one-line
// description under it.

#include "disk/da_ids.h"
#include "diskadmin/da_browser.h"
#include "diskadmin/da_items.h"
#include "diskadmin/da_items_engine.h"
#include "diskadmin/da_texts.h"

namespace {

enum : int32_t {
  TextComputer = 1546,
  TextDiskNumbered = 626,
  TextDiskWithLayout = 2477,
  TextVolumeDisk = 654,
  TextSafehold = 139,
  TextCapacity = 602,
  TextFree = 603,
};
enum : int32_t {
  PropertyName = 0,
  PropertyCapacityOfDisk = 1,
  PropertyDiskName = 3,
  PropertyModel = 4,
  PropertyFileSystem = 6,
  PropertyLayout = 7,
  PropertyCapacity = 8,
  PropertyFree = 9,
  PropertyDevice = 20,
};
constexpr int32_t kNamingDevices = 3;

FXUnicodeString property(const FXVDaBrowserItem* item, int32_t id) {
  FXUnicodeString text;
  if (!item->getProperty(id, text)) return FXUnicodeString();
  return text;
}

bool namesDevices() { return diskadmin::daQuery(da_qry::kComputerWord) == kNamingDevices; }

FXUnicodeString inParentheses(const FXUnicodeString& text) {
  FXUnicodeString result = FXUnicodeString::fromUtf16(u" (");
  result += text;
  result.appendChar(u')');
  return result;
}

char16_t partitionLetter(const FXVDaHolder* holder) {
  diskadmin::EngineStateBracket bracket(
      {diskadmin::SavedComputer, diskadmin::SavedDisk, diskadmin::SavedPartition});
  diskadmin::daCommand(da_cmd::kSelectPartitionByHandle, holder->partition);
  return diskadmin::driveLetterQuery();
}

FXUnicodeString diskText(const FXVDaDisk* disk) {
  if (disk->kind == FXVDaBrowserItem::KindDisk) {
    if (namesDevices()) return property(disk, PropertyDiskName);
    return diskadmin::pattern(TextDiskNumbered, {disk->diskNumber});
  }
  return diskadmin::pattern(TextDiskWithLayout, {disk->diskNumber, property(disk, PropertyLayout)});
}

FXUnicodeString partitionText(const FXVDaHolder* holder) {
  const FXUnicodeString& label = holder->labelText;
  if (namesDevices()) {
    FXUnicodeString text = property(holder, PropertyDevice);
    if (!label.empty()) text += inParentheses(label);
    return text;
  }
  FXUnicodeString text = label.empty() ? property(holder, PropertyFileSystem) : label;
  if (const char16_t letter = partitionLetter(holder); letter != 0) {
    FXUnicodeString drive;
    drive.appendChar(letter).appendChar(u':');
    text += inParentheses(drive);
  }
  return text;
}

FXUnicodeString holderText(const FXVDaBrowserItem* item) {
  const auto* holder = daItemAs<FXVDaHolder>(item);
  if (holder != nullptr && holder->typeByte == FXVDaBrowser::SafeholdType)
    return diskadmin::catalogue(TextSafehold);
  if (item->kind < FXVDaBrowserItem::KindPrimary || holder == nullptr)
    return property(item, PropertyName);
  return partitionText(holder);
}

// " <catalogue text> <property>", the pieces of a description after its first part.
void appendField(FXUnicodeString& text, int32_t slot, const FXVDaBrowserItem* item, int32_t id) {
  text.appendChar(u' ');
  text += diskadmin::catalogue(slot);
  text += property(item, id);
}

}  // namespace

FXUnicodeString FXVDaBrowser::getItemText(const FXVBrowserItem* item) {
  const auto* own = daItemAs<FXVDaBrowserItem>(item);
  if (own == nullptr) return FXUnicodeString();
  switch (own->kind) {
    case FXVDaBrowserItem::KindComputer:
      return diskadmin::catalogue(TextComputer);
    case FXVDaBrowserItem::KindDisk:
    case FXVDaBrowserItem::KindLetterDisk:
    case FXVDaBrowserItem::KindBDisk: {
      const auto* disk = daItemAs<FXVDaDisk>(own);
      return disk ? diskText(disk) : FXUnicodeString();
    }
    case FXVDaBrowserItem::KindVolumeDisk:
      return diskadmin::catalogue(TextVolumeDisk);
    case FXVDaBrowserItem::KindExtended:
      return property(own, PropertyName);
    default:
      break;
  }
  if (FXVDaBrowserItem::isPartitionKind(own->kind) && own->kind <= FXVDaBrowserItem::KindVolume)
    return holderText(own);
  return FXUnicodeString();
}

FXUnicodeString FXVDaBrowser::getItemDescription(const FXVBrowserItem* item) {
  auto* own = daItemOf(const_cast<FXVBrowserItem*>(item));
  if (own == nullptr) return FXUnicodeString();
  const int32_t kind = own->kind;
  if (kind >= FXVDaBrowserItem::KindDisk && kind <= FXVDaBrowserItem::KindBDisk) {
    FXUnicodeString text = property(own, PropertyModel);
    appendField(text, TextCapacity, own, PropertyCapacityOfDisk);
    return text;
  }
  if (kind == FXVDaBrowserItem::KindVolumeDisk) return diskadmin::catalogue(TextVolumeDisk);
  if (kind == FXVDaBrowserItem::KindUnallocated || kind >= FXVDaBrowserItem::KindPrimary) {
    own->load();
    FXUnicodeString text = property(own, PropertyName);
    if (kind >= FXVDaBrowserItem::KindPrimary && (own->flags & FXVDaHolder::FlagSpaceKnown) != 0)
      appendField(text, TextFree, own, PropertyFree);
    appendField(text, TextCapacity, own, PropertyCapacity);
    return text;
  }
  return getItemText(item);
}
