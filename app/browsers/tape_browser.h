#pragma once
// FXVTapeDriveBrowser: the machine's tape drives in the browser framework, so that the wizards'
// archive pages can offer a tape as an archive's place. The drives are asked of the tape list
// once, at the first browse, and kept for the browser's life; ".." from the root leads to the item
// given to the constructor. GUI thread.

#include <cstdint>
#include <vector>

#include "app/browsers/tape_items.h"
#include "appframe/browser/browser.h"

// A list of drive items of its own and a position in it.
class FXVTapeIterator : public FXVBrowserIterator {
 public:
  FXVTapeIterator(const FXVBrowserItem* parent, const FXVDelegationMap* map);
  ~FXVTapeIterator() override;

  void previous();
  void next() override;
  // Lists the drives when the list is empty; whether the iterator stands on one.
  bool first() override;
  bool hasOwnChild() const override;
  FXVBrowserItem* makeCurrent() override;
  // The drive at the position, owned by the iterator; null past the end.
  const FXVTapeDevice* device() const;
  const std::vector<FXVTapeDevice*>& all() const { return devices; }
  // A new iterator over copies of the drives, at the first.
  FXVTapeIterator* copy(const FXVBrowserItem* parent, const FXVDelegationMap* map) const;

 private:
  std::vector<FXVTapeDevice*> devices;  // owned
  size_t position = 0;
};

class FXVTapeDriveBrowser : public FXVBrowser {
  FX_CLASS(FXVTapeDriveBrowser)

 public:
  // For the class registry only.
  FXVTapeDriveBrowser();
  // parentItem: where ".." leads from the root; not owned, must outlive the browser.
  FXVTapeDriveBrowser(FXVelmoraApp* application, const FXVBrowserItem* parentItem);
  ~FXVTapeDriveBrowser() override;

  FXIcon* getItemIcon(const FXVBrowserItem* item, int32_t sizeKind) override;
  FXIcon* getItemOpenIcon(const FXVBrowserItem* item, int32_t sizeKind) override;
  FXUnicodeString getItemText(const FXVBrowserItem* item) override;
  FXUnicodeString getItemDescription(const FXVBrowserItem* item) override;
  FXVBrowserIterator* createOwnIterator(const FXVBrowserItem* parent, const FXVDelegationMap* map,
                                        uint32_t flags) override;
  FXVBrowserItem* itemFromPath(const FXVBrowserItem* parent, const FXUnicodeString& path) override;
  // The drive whose device path is the key.
  FXVBrowserItem* itemFromName(const FXVBrowserItem* parent, const FXUnicodeString& key) override {
    return lookupChild(parent, key);
  }
  // A clone of the first drive whose device path equals the key, or null.
  FXVBrowserItem* lookupChild(const FXVBrowserItem* parent, const FXUnicodeString& key);

  const FXVTapeIterator* getDevices() const { return devices; }

 private:
  const FXVBrowserItem* parentItem = nullptr;
  FXVTapeIterator* devices = nullptr;
};

// A clone of the browser's drive with the record's device path, or null.
FXVBrowserItem* findTapeDeviceItem(FXVTapeDriveBrowser* browser,
                                   const backupmedia::RecorderInfo& record);
