#include "app/browsers/tape_items.h"

#include <array>
#include <cstring>

#include "diskadmin/da_texts.h"

FX_REGISTER_ABSTRACT_CLASS(FXVTapeDriveItem, FXVBrowserItem, nullptr);
FX_REGISTER_ABSTRACT_CLASS(FXVTapeRootItem, FXVTapeDriveItem, nullptr);
FX_REGISTER_ABSTRACT_CLASS(FXVTapeDevice, FXVTapeDriveItem, nullptr);

namespace {

// A NUL-terminated field, never read past its array.
template <size_t N>
FXUnicodeString fieldText(const std::array<char, N>& field) {
  return FXUnicodeString::fromCodepageN(field.data(), int32_t(strnlen(field.data(), N)), nullptr);
}

}  // namespace

// Field by field: the record has padding that a byte comparison would read.
bool sameTapeRecord(const backupmedia::RecorderInfo& a, const backupmedia::RecorderInfo& b) {
  return a.kind == b.kind && a.device == b.device && a.drivePath == b.drivePath &&
         a.noDrivePath == b.noDrivePath && a.vendor == b.vendor && a.product == b.product &&
         a.revision == b.revision && a.writeSpeed == b.writeSpeed;
}

FXUnicodeString tapeDevicePath(const backupmedia::RecorderInfo& record) {
  return fieldText(record.device);
}

int32_t FXVTapeRootItem::relation(const FXVBrowserItem* other) const {
  if (dynamic_cast<const FXVTapeRootItem*>(other) != nullptr) return Same;
  if (dynamic_cast<const FXVTapeDevice*>(other) != nullptr) return Contains;
  return Unrelated;
}

FXUnicodeString FXVTapeDevice::getName() const {
  return diskadmin::pattern(kDriveText, {fieldText(params.vendor), fieldText(params.product)});
}

FXUnicodeString FXVTapeDevice::getPath() const { return tapeDevicePath(params); }

int32_t FXVTapeDevice::relation(const FXVBrowserItem* other) const {
  if (dynamic_cast<const FXVTapeRootItem*>(other) != nullptr) return Contains;
  const auto* device = dynamic_cast<const FXVTapeDevice*>(other);
  if (device == nullptr || device->key != key || device->secondWord != secondWord)
    return Unrelated;
  return sameTapeRecord(params, device->params) ? Same : Unrelated;
}
