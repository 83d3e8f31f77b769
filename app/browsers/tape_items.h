#pragma once
// The items of the tape drive browser: the root, and one item per tape drive holding a copy of
// the drive's record (device path, vendor and model). Items are values: a clone copies the record.

#include <cstdint>

#include "appframe/browser/browser_item.h"
#include "imaging/cdlist/recorder_info.h"

class FXVTapeDriveItem : public FXVBrowserItem {
  FX_CLASS(FXVTapeDriveItem)

 public:
  FXVTapeDriveItem() = default;
  // The drive's record; null for the root.
  virtual const backupmedia::RecorderInfo* getParams() const { return nullptr; }

 protected:
  FXVTapeDriveItem(const FXVTapeDriveItem&) = default;
};

class FXVTapeRootItem : public FXVTapeDriveItem {
  FX_CLASS(FXVTapeRootItem)

 public:
  FXVTapeRootItem() = default;

  int32_t relation(const FXVBrowserItem* other) const override;
  FXVBrowserItem* clone() const override { return new FXVTapeRootItem(*this); }
  bool isContainer() const override { return true; }

 private:
  FXVTapeRootItem(const FXVTapeRootItem&) = default;
};

class FXVTapeDevice : public FXVTapeDriveItem {
  FX_CLASS(FXVTapeDevice)

 public:
  explicit FXVTapeDevice(const backupmedia::RecorderInfo& record) : params(record) {}
  FXVTapeDevice(const FXVTapeDevice&) = default;
  FXVTapeDevice& operator=(const FXVTapeDevice&) = delete;

  // The vendor and the model in the catalogue's pattern.
  FXUnicodeString getName() const override;
  // The device path.
  FXUnicodeString getPath() const override;
  int32_t relation(const FXVBrowserItem* other) const override;
  FXVBrowserItem* clone() const override { return new FXVTapeDevice(*this); }
  const backupmedia::RecorderInfo* getParams() const override { return &params; }

  // Catalogue slot of the text: two arguments, the vendor and the model.
  static constexpr int32_t kDriveText = 2367;

 private:
  backupmedia::RecorderInfo params;
};

// Whether two drive records are the same in every field.
bool sameTapeRecord(const backupmedia::RecorderInfo& a, const backupmedia::RecorderInfo& b);
// The record's device path as text.
FXUnicodeString tapeDevicePath(const backupmedia::RecorderInfo& record);
