#pragma once
// FXVSelectDriveItem: a CD/DVD recorder shown among the drives. It is a file item named by the
// recorder's device and standing on the recorder's drive when that can be opened (kind 134),
// else an item of kind 0 without a directory; either way it keeps the recorder's record.

#include "app/files/file_browser_item.h"
#include "imaging/cdlist/recorder_info.h"

class FXVSelectDriveItem : public FXVFileBrowserItem, public backupmedia::RecorderInfo {
  FX_CLASS(FXVSelectDriveItem)

 public:
  FXVSelectDriveItem(i_dir* dir, const backupmedia::RecorderInfo& info);
  FXVSelectDriveItem(const FXVSelectDriveItem& other) = default;
  FXVSelectDriveItem& operator=(const FXVSelectDriveItem&) = delete;

  // The file item's kind; the recorder's is recorder().kind.
  using FXVFileBrowserItem::kind;

  FXVBrowserItem* clone() const override { return new FXVSelectDriveItem(*this); }

  const backupmedia::RecorderInfo& recorder() const { return *this; }
  // False when the drive was opened through the computer directory rather than dir.
  bool isViaParentDir() const { return viaParentDir; }
  // The drive path as text (empty when the scan gave none).
  FXUnicodeString drivePathText() const;
  // A field of the record (8-bit, NUL-padded) as text.
  static FXUnicodeString fieldText(const char* bytes, size_t capacity);

 private:
  // Opens the recorder's drive in dir, else in the process-wide computer directory, and takes
  // that drive's own entry.
  void openDrive();

  bool viaParentDir = true;
};
