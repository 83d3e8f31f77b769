#pragma once
// FXVDaRestoreBrowser: the disk browser of the restore wizard, used on both sides of a pairing.
// It keeps the items chosen so far as two stacks (one per side), marks the items of one of them
// with an overlay icon, remembers for every chosen disk whether it holds a safehold partition
// (type 0xBC), and after a restore gives a target disk's safehold its volume label again.
// GUI thread (it reads the engine).

#include <cstdint>
#include <vector>

#include "diskadmin/da_browser.h"

class FXIcon;

class FXVDaRestoreBrowser : public FXVDaBrowser {
  FX_CLASS(FXVDaRestoreBrowser)

 public:
  FXVDaRestoreBrowser();
  FXVDaRestoreBrowser(FXVelmoraApp* application, FXObject* target, uint32_t messageId);
  ~FXVDaRestoreBrowser() override;

  int32_t getItemOverlayCount(const FXVBrowserItem* item) override;
  FXIcon* getItemOverlayIcon(const FXVBrowserItem* item, int32_t index, int32_t sizeKind) override;

  // Takes ownership of item and pushes it on stack 1 (which) or stack 0, with its safehold flag.
  void pushItem(FXVBrowserItem* item, bool which);
  // Deletes the top item of the stack; nothing when it is empty.
  void popItem(bool which);
  // The top item of the stack (owned by the browser), or null.
  FXVBrowserItem* topItem(bool which) const;
  // Labels the safehold partitions of the other browser's stack-0 disks that held one before
  // the restore while neither side's stack-1 disk did. True when a label was set.
  bool fixSafeholdLabels(FXVDaRestoreBrowser* other);

  // Which stack the overlay marks: stack 1 when true.
  bool markFromStack1 = false;

  const std::vector<FXVBrowserItem*>& stack(bool which) const { return which ? stack1 : stack0; }
  const std::vector<bool>& safeholdFlags(bool which) const {
    return which ? safehold1 : safehold0;
  }

 private:
  bool isMarked(const FXVBrowserItem* item) const;
  // The first partition of the disk item whose type is 0xBC, re-read from the engine; null when
  // the item is no disk or has none. Owned by the caller.
  FXVBrowserItem* findSafeholdPartition(const FXVBrowserItem* disk);
  // Sets the safehold label on the partition in one batch; false when the engine refused it.
  bool labelSafehold(const FXVBrowserItem* partition);

  std::vector<FXVBrowserItem*> stack1;  // owned
  std::vector<FXVBrowserItem*> stack0;  // owned
  std::vector<bool> safehold1;
  std::vector<bool> safehold0;
  FXIcon* overlayIcon = nullptr;  // loaded on first use
};

// The first disk item (kind 2 to 5) among the items of the browser's marking set; else the
// first item of that set; null when it is empty. Owned by the caller.
FXVBrowserItem* findSelectedDiskItem(FXVDaBrowser* browser);
