#pragma once
// FXVSelectDriveBrowser: the file browser of the backup wizards' target choice. It lists the
// computer directory's drives and, after them, the CD/DVD recorders of the recorder scan, each
// as an FXVSelectDriveItem registered under the computer item. The scan runs at most once per
// browser, at the first operation that lists, looks up a path or asks for a recorder's item.

#include <memory>

#include "app/browsing/select_drive_item.h"
#include "app/files/file_browser.h"

class FXVSelectDriveBrowser : public FXVFileBrowser {
  FX_CLASS(FXVSelectDriveBrowser)

 public:
  // For the class registry: an empty browser.
  FXVSelectDriveBrowser();
  // A null dir stands for the computer directory.
  FXVSelectDriveBrowser(i_dir* dir, FXVelmoraApp* application, FXObject* target,
                        uint32_t selector);
  ~FXVSelectDriveBrowser() override;

  FXIcon* getItemIcon(const FXVBrowserItem* item, int32_t sizeKind) override;
  FXIcon* getItemOpenIcon(const FXVBrowserItem* item, int32_t sizeKind) override;
  FXUnicodeString getItemText(const FXVBrowserItem* item) override;
  FXVBrowserIterator* createOwnIterator(const FXVBrowserItem* parent, const FXVDelegationMap* map,
                                        uint32_t flags) override;
  FXVBrowserItem* itemFromPath(const FXVBrowserItem* parent, const FXUnicodeString& path) override;
  FXVBrowserItem* itemFromName(const FXVBrowserItem* parent, const FXUnicodeString& name) override;
  FXVFileBrowserItem* nextEntry(bool restart) override;
  FXUnicodeString typeText(const FXVBrowserItem* item) override;

  // Runs the scan and registers the recorder items; once.
  void collectRecorders();
  // The registered item of the recorder with info's device, or null; owned by the browser.
  const FXVSelectDriveItem* findRecorderItem(const backupmedia::RecorderInfo& info);

  const backupmedia::RecorderList& getRecorders() const { return recorders; }
  bool areRecordersCollected() const { return recordersCollected; }

 private:
  // The constructor's part: made holds the computer directory opened for a null dir.
  FXVSelectDriveBrowser(std::unique_ptr<i_dir> made, i_dir* dir, FXVelmoraApp* application,
                        FXObject* target, uint32_t selector);
  static std::unique_ptr<i_dir> openComputer(i_dir* dir);
  // The computer directory opened from the root item's directory.
  std::unique_ptr<i_dir> openComputerFromRoot() const;
  void collectWhenNeeded() {
    if (!recordersCollected) collectRecorders();
  }
  // The recorder item that owns item's delegation entry and equals it, or null.
  const FXVSelectDriveItem* ownRecorderItem(const FXVBrowserItem* item) const;

  backupmedia::RecorderList recorders;
  bool recordersCollected = false;
  backupmedia::RecorderList::const_iterator recorderCursor;
};
