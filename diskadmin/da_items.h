#pragma once
// The items of the disk-administration browser: the engine's computer, its disks, extended
// partitions and the holders on a disk (partitions, volumes, free and unusable regions). An item
// keeps the engine's handles, never a pointer into the model; it reads what it shows through the
// engine's queries (load) and can make its objects the engine's current ones again
// (selectInEngine). Every read that moves the engine's selection restores it afterwards.
//
// Items are values: the browser makes them from the engine's current objects, views copy them
// with clone and delete their copies. GUI thread only.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>

#include "appframe/browser/browser_item.h"
#include "toolkit/text/unicode_string.h"

namespace DaProcessor {
class EngineSeam;
}
class FXDC;
class FXFont;
class FXImage;
struct FXVRect;

class FXVDaBrowserItem : public FXVBrowserItem {
  FX_CLASS(FXVDaBrowserItem)

 public:
  // Kinds below KindHolder can have children; KindHolder to KindVolume are the partition kinds.
  enum : int32_t {
    KindComputer = 1,
    KindDisk = 2,
    KindLetterDisk = 3,  // a layout letter other than 'B'
    KindBDisk = 4,       // layout letter 'B'
    KindVolumeDisk = 5,  // a volume container
    KindExtended = 6,
    KindHolder = 7,       // not yet classified; no finished item keeps it
    KindUnusable = 8,     // a region that cannot take a partition
    KindUnallocated = 9,  // free space that can take one
    KindPrimary = 10,
    KindLogical = 11,
    KindVolume = 12,
  };
  enum : uint32_t {
    FlagLoaded = 0x1,
    // The disk has 2^32 sectors or more: its sector count and sizes cannot be shown.
    FlagHugeDisk = 0x40000000,
  };

  ~FXVDaBrowserItem() override;

  int32_t getKind() const override { return kind; }
  bool isContainer() const override { return kind < KindHolder; }
  // Clears FlagLoaded so that the next load reads the engine again.
  void invalidate() override;
  bool isSame(const FXVBrowserItem* other) const { return relation(other) == Same; }
  // Reads the item's values from the engine unless loaded; the engine's selection is kept.
  virtual void load();
  const FXVDaBrowserItem* getParent() const { return parent.get(); }
  bool isLoaded() const { return (flags & FlagLoaded) != 0; }
  static bool isPartitionKind(int32_t kind) { return kind >= KindHolder; }
  static bool isDiskKind(int32_t kind) { return kind >= KindDisk && kind <= KindVolumeDisk; }

  // Writes the numbered property's text into text; false when the item has no such property.
  virtual bool getProperty(int32_t id, FXUnicodeString& text) const;
  // Makes the item's computer, disk and partition the engine's current objects.
  virtual void selectInEngine() const;

  // A copy of the item that children and copies can hold in common: a parent never changes once
  // a child holds it.
  std::shared_ptr<const FXVDaBrowserItem> sharedCopy() const;

  int32_t kind = 0;
  // A copy of the parent, shared by the item's copies and its siblings; null for the root.
  std::shared_ptr<const FXVDaBrowserItem> parent;
  uint32_t flags = 0;

 protected:
  // Takes a copy of parent (through its clone).
  FXVDaBrowserItem(int32_t kind, const FXVDaBrowserItem* parent);
  FXVDaBrowserItem(int32_t kind, std::shared_ptr<const FXVDaBrowserItem> parent);
  FXVDaBrowserItem(const FXVDaBrowserItem& other);
  FXVDaBrowserItem& operator=(const FXVDaBrowserItem&) = delete;
};

// The engine's computer: the root of the tree.
class FXVDaComputer : public FXVDaBrowserItem {
  FX_CLASS(FXVDaComputer)

 public:
  explicit FXVDaComputer(const FXVDaBrowserItem* parent = nullptr);
  FXVDaComputer(const FXVDaComputer& other) = default;

  int32_t relation(const FXVBrowserItem* other) const override;
  FXVBrowserItem* clone() const override;
  uint64_t identityKey() const override;
  bool getProperty(int32_t id, FXUnicodeString& text) const override;
  void selectInEngine() const override;

  intptr_t computer = 0;
};

class FXVDaDisk : public FXVDaBrowserItem {
  FX_CLASS(FXVDaDisk)

 public:
  enum : uint32_t {
    // The computer's disk filter is in use: the bar graph shows disk numbers.
    FlagShowNumbers = 0x10000000,
  };

  explicit FXVDaDisk(const FXVDaBrowserItem* parent);
  explicit FXVDaDisk(std::shared_ptr<const FXVDaBrowserItem> parent);
  FXVDaDisk(const FXVDaDisk& other) = default;

  int32_t relation(const FXVBrowserItem* other) const override;
  FXVBrowserItem* clone() const override;
  uint64_t identityKey() const override;
  void load() override;
  bool getProperty(int32_t id, FXUnicodeString& text) const override;
  void selectInEngine() const override;

  // sectorCount times sectorSize without overflow; meaningless when FlagHugeDisk is set.
  uint64_t byteCount() const;

  intptr_t computer = 0;
  intptr_t disk = 0;
  int32_t diskNumber = 0;
  uint32_t sectorCount = 0;
  uint32_t sectorSize = 0;
  int32_t sizeUnit = 0;
  int32_t interfaceCode = 0;
  int32_t interfaceChannel = 0;
  int32_t interfaceFirstFlag = 0;
  int32_t interfaceSecondFlag = 0;
  int32_t layoutLetter = 0;
  int32_t sizeDecimals = 0;
  FXUnicodeString lettersText;  // "C:, D:, F:"
  FXUnicodeString nameText;
  FXUnicodeString modelText;

 private:
  void loadLetters();
  void loadSize();
  void loadInterface();
};

// An extended (container) partition.
class FXVDaExtended : public FXVDaBrowserItem {
  FX_CLASS(FXVDaExtended)

 public:
  explicit FXVDaExtended(const FXVDaBrowserItem* parent);
  FXVDaExtended(const FXVDaExtended& other) = default;

  int32_t relation(const FXVBrowserItem* other) const override;
  FXVBrowserItem* clone() const override;
  uint64_t identityKey() const override;
  bool getProperty(int32_t id, FXUnicodeString& text) const override;
  void selectInEngine() const override;

  intptr_t computer = 0;
  intptr_t disk = 0;
  uint32_t startSector = 0;
  uint8_t typeByte = 0;
};

// A partition, a volume, or a free or unusable region of a disk.
class FXVDaHolder : public FXVDaBrowserItem {
  FX_CLASS(FXVDaHolder)

 public:
  enum : uint32_t {
    FlagsKeptOnLoad = 0xF,
    FlagActive = 0x20,             // query 2
    FlagHidden = 0x80,             // query 49
    FlagExamined = 0x200,          // query 24, with a current partition
    FlagSpaceKnown = 0x400,        // query 228: free and used space are known
    FlagUnformatted = 0x800,       // query 230
    FlagMarked = 0x2000,           // query 27 or 66
    FlagNoPartition = 0x4000,      // no current partition after selecting the item
    FlagUsable = 0x8000,           // query 192
    FlagResult158 = 0x10000,       // query 158
    FlagPendingKind = 0x20000,     // query 73
    FlagNamingMask = 0x300000,     // from computer query 108:
    FlagNamingDevices = 0x100000,  //   3
    FlagNamingMixed = 0x200000,    //   2
    FlagNamingLetters = 0x300000,  //   1
  };

  explicit FXVDaHolder(const FXVDaBrowserItem* parent);
  explicit FXVDaHolder(std::shared_ptr<const FXVDaBrowserItem> parent);
  // Copies every field; the loaded values only when other is loaded.
  FXVDaHolder(const FXVDaHolder& other);

  int32_t relation(const FXVBrowserItem* other) const override;
  FXVBrowserItem* clone() const override;
  uint64_t identityKey() const override;
  void load() override;
  bool getProperty(int32_t id, FXUnicodeString& text) const override;
  void selectInEngine() const override;
  // selectInEngine through an engine the caller has looked up already (da_items_engine.h).
  inline void selectIn(DaProcessor::EngineSeam& engine) const;
  virtual bool isSameHolder(const FXVBrowserItem* other) const;

  // sectorSize times sizeSectors, and the used part (free clamped to the size), in 64 bits.
  uint64_t byteCount() const;
  // Free space above the size (a file system that reports more than its partition holds) counts
  // as all free rather than wrapping the used count.
  uint32_t usedSectors() const {
    return freeSectors >= sizeSectors ? 0 : sizeSectors - freeSectors;
  }

  // The block of the bar graph in `block` (device frame): rendered into *cache when it holds no
  // image, then copied, with the selection strip, focus rectangle and check mark of the states.
  // `unused` is the resizer's and ignored here.
  void paintGraphBlock(FXDC* dc, FXImage** cache, FXFont* font, FXImage* checkImage, bool enabled,
                       bool selected, bool checked, bool focused, uint32_t colour, int32_t unused,
                       const FXVRect& block) const;
  // The used bar's width in a block `width` wide: used x (width - 6) / size, 0 without sectors.
  uint32_t graphUsedWidth(int32_t width) const;
  // The block's two text lines, each cut to `room` pixels with "..." (empty when only the dots
  // would be left); a label that does not fit gives way to the drive letter.
  void graphTexts(const FXFont* font, int32_t room, FXUnicodeString& first,
                  FXUnicodeString& second) const;

  // First, beside the base's flags in the item's first cache line: what a sum over many picked
  // partitions reads of each.
  uint32_t sizeSectors = 0;
  uint32_t sectorSize = 0;
  uint32_t freeSectors = 0;
  intptr_t computer = 0;
  intptr_t disk = 0;
  intptr_t partition = 0;  // allocated partitions only
  uint32_t startSector = 0;
  int32_t number = 0;
  FXUnicodeString numberTextAfter;
  FXUnicodeString numberTextBefore;
  FXUnicodeString deviceTextAfter;
  FXUnicodeString deviceTextBefore;
  char16_t letter = 0;
  char16_t letterAfterA = 0;
  char16_t letterAfterB = 0;
  char16_t letterBeforeA = 0;
  char16_t letterBeforeB = 0;
  int32_t pendingValueA = 0;
  int32_t pendingValueB = 0;
  uint8_t typeByte = 0;
  int32_t fsKind = 0;
  int32_t sizeUnit = 0;
  int32_t sizeDecimals = 0;
  FXUnicodeString labelText;
  int32_t problemCode = 0;
  uint8_t layoutLetter = 0;
  FXUnicodeString pathText;
  uint32_t fsBytesHigh = 0;
  uint32_t fsBytesLow = 0;
  int32_t value250 = 0;
  FXUnicodeString extraText;

 private:
  // The file-system type name last made for this holder and what it was made from: formatting it
  // through the catalogue costs more than the rest of a bar graph block's texts.
  struct TypeNameKept {
    bool made = false;
    uint8_t typeByte = 0;
    int32_t fsKind = 0;
    uint8_t rules = 0;
    FXUnicodeString text;
  };
  const FXUnicodeString& fsTypeName() const;

  mutable TypeNameKept typeNameKept;

  // Steps used once, by the constructor or by load, and defined beside it: inline, so that the
  // compiler folds them into their one caller.
  inline void classify(DaProcessor::EngineSeam& engine);
  inline void loadValues(DaProcessor::EngineSeam& engine);
  inline void loadFlags(DaProcessor::EngineSeam& engine, bool hadPartition);
  inline void loadAllocated(DaProcessor::EngineSeam& engine, bool pendingResult);
  inline void loadBeforeAndAfter(DaProcessor::EngineSeam& engine);
  bool nameProperty(FXUnicodeString& text) const;
  bool spaceProperty(int32_t id, FXUnicodeString& text) const;
  bool notationProperty(int32_t id, FXUnicodeString& text) const;
};

// The item as one of this browser's items of the given class, or null. The four item classes
// are told apart by their class slot, which costs a fraction of a dynamic cast on the paths that
// meet every item of a listing; classes derived elsewhere still go through the cast.
template <class Item>
const Item* daItemAs(const FXVBrowserItem* item) {
  if (item == nullptr) return nullptr;
  const FXClassSlot* slot = item->getClassInfo();
  const bool ownClass = slot == &FXVDaHolder::classSlot || slot == &FXVDaDisk::classSlot ||
                        slot == &FXVDaComputer::classSlot || slot == &FXVDaExtended::classSlot;
  if (!ownClass) return dynamic_cast<const Item*>(item);
  if constexpr (std::is_same_v<Item, FXVDaBrowserItem>) return static_cast<const Item*>(item);
  return slot == &Item::classSlot ? static_cast<const Item*>(item) : nullptr;
}

inline const FXVDaBrowserItem* daItemOf(const FXVBrowserItem* item) {
  return daItemAs<FXVDaBrowserItem>(item);
}
inline FXVDaBrowserItem* daItemOf(FXVBrowserItem* item) {
  return const_cast<FXVDaBrowserItem*>(daItemAs<FXVDaBrowserItem>(item));
}
