#pragma once
// The document behind every disk-administration view: a browser whose tree is the disk engine's
// model (the computer, its disks, each disk's partitions, volumes and free regions). It adds two
// kind sets (kinds whose items are disabled, partition kinds hidden from lists), the 36 shared
// icons, the five shared colours of the disk views, the items' texts, and the item that stands
// for the engine's current objects. The icons and colours are process-wide and counted by the
// live browsers: the first browser reads the colours, the last one releases the icons.
// GUI thread.

#include <cstdint>
#include <memory>
#include <set>

#include "appframe/browser/browser.h"

class FXVDaBrowserItem;
class FXVDaHolder;

class FXVDaBrowser : public FXVBrowser {
  FX_CLASS(FXVDaBrowser)

 public:
  // Indices of the shared colours.
  enum : int32_t {
    ColorPrimary = 0,
    ColorLogical = 1,
    ColorUnallocated = 2,
    ColorUnsupported = 3,
    ColorVolume = 4,
    ColorCount = 5,
  };
  enum : int32_t { SharedIconCount = 36, OverlayIconGroup = 11 };
  // The kind that stands for every partition kind, 7 to 12, in the kind sets.
  static constexpr int32_t PartitionKinds = 7;
  // Notice to the target for each child an iterator stands on.
  static constexpr uint32_t ChildNotice = 39;
  // The partition type byte of the safehold.
  static constexpr uint8_t SafeholdType = 0xBC;
  // Change told to listeners when a kind set changes.
  static constexpr uint32_t KindSetChange = 38;

  // For the class registry only.
  FXVDaBrowser();
  FXVDaBrowser(FXVelmoraApp* application, FXObject* target, uint32_t messageId);
  ~FXVDaBrowser() override;

  // Overrides of the browser.
  bool isEnabled(const FXVBrowserItem* item) override;
  void changed(uint32_t mask) override;
  FXIcon* getItemIcon(const FXVBrowserItem* item, int32_t variant) override;
  FXIcon* getItemOpenIcon(const FXVBrowserItem* item, int32_t variant) override;
  int32_t getItemOverlayCount(const FXVBrowserItem* item) override;
  FXIcon* getItemOverlayIcon(const FXVBrowserItem* item, int32_t index, int32_t variant) override;
  FXUnicodeString getItemText(const FXVBrowserItem* item) override;
  FXUnicodeString getItemDescription(const FXVBrowserItem* item) override;
  FXVBrowserIterator* createOwnIterator(const FXVBrowserItem* parent, const FXVDelegationMap* map,
                                        uint32_t flags) override;
  // New operations.
  virtual bool isKindHidden(const FXVBrowserItem* item);
  virtual uint32_t getItemColor(const FXVBrowserItem* item);

  bool isItemEnabled(const FXVBrowserItem* item) { return isEnabled(item); }
  bool hasItemOverlay(const FXVBrowserItem* item) { return getItemOverlayCount(item) != 0; }

  // Empties the disabled items and applies the kinds 1, 2, 3, 4, 6 and 7 to the disabled kinds.
  void resetKindFilter(bool remove, bool notify);
  // The same on state set 3 and the hidden kinds.
  void resetSecondKindSet(bool remove, bool notify);
  // Remove false adds the kind, true takes it out; kind 7 means 7 to 12.
  void setKindInFilter(int32_t kind, bool remove, bool notify);
  void setKindInSecondSet(int32_t kind, bool remove, bool notify);
  const std::set<int32_t>& getDisabledKinds() const { return disabledKinds; }
  const std::set<int32_t>& getHiddenKinds() const { return hiddenKinds; }

  // The shared colour at index 0 to 4; every browser is told 0x100 when it changes.
  static void setDaColor(int32_t index, uint32_t colour);
  static uint32_t getDaColor(int32_t index);
  static int32_t getLiveBrowserCount();
  // The shared icon at index 0 to 35, loaded on first use; null above 35.
  FXIcon* getSharedIcon(int32_t index, uint32_t options);
  // The icon slot as it stands, without loading; for tests.
  static FXIcon* peekSharedIcon(int32_t index);

  // The item for the engine handles; the caller owns it. Null for no computer. Static: the
  // partition resizer finds its item without a browser.
  static FXVBrowserItem* makeDaItem(intptr_t computer, intptr_t disk, intptr_t partition);
  static FXVBrowserItem* findDaItemForEngineSelection();
  // Picks the item of the engine's current objects; with the flag makes it the location when it
  // can have children.
  void locateCurrentObject(bool makeLocation);
  // A browser made while the engine had no current computer has no root: it takes the computer
  // that is current now as its root and location. Answers whether it has a root.
  bool rootAtCurrentComputer();

  FXObject* getBrowserTarget() const { return target; }
  uint32_t getBrowserMessageId() const { return messageId; }

  void attachToApplication();
  void detachFromApplication();

  int32_t onCmdCurrentItem(FXObject* sender, uint32_t selector, void* data);

 private:
  static void changeKindSet(std::set<int32_t>& kinds, int32_t kind, bool remove);
  void resetSet(int32_t stateSet, std::set<int32_t>& kinds, bool remove, bool notify);
  void tellKindSetChanged(bool notify);
  static void readSharedColors(FXVelmoraApp* application);
  void releaseSharedIcons();

  std::set<int32_t> disabledKinds;
  std::set<int32_t> hiddenKinds;
};

// Walks an item's children by stepping the engine's cursors: the disks that pass the disk filter
// under a computer, the partitions and free regions of a disk in disk order (extended partitions
// skipped, their logical partitions among the others).
class FXVDaBrowserIterator : public FXVBrowserIterator {
 public:
  FXVDaBrowserIterator(FXVDaBrowser* browser, const FXVBrowserItem* parent,
                       const FXVDelegationMap* map);
  ~FXVDaBrowserIterator() override;

  void next() override;
  bool first() override;
  const FXVBrowserItem* current() const override;
  FXVBrowserItem* current() override;
  bool hasOwnChild() const override { return cursor != 0; }

  intptr_t getCursor() const { return cursor; }

 private:
  void nextDisk();
  // Every child of a partition walk is a holder; previous is the child stepped from, or null.
  void nextPartition(FXVDaBrowserItem*& previous);
  inline FXVDaHolder* nextHolder(FXVDaBrowserItem*& previous);
  inline void tellTarget();

  FXVDaBrowser* browser;
  // The parent copy every child holds in common; null under an item of another browser.
  std::shared_ptr<const FXVDaBrowserItem> sharedParent;
  intptr_t cursor = 0;
  FXVDaBrowserItem* child = nullptr;
  bool started = false;
};
