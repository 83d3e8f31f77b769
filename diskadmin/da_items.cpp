#include "diskadmin/da_items.h"

FX_REGISTER_ABSTRACT_CLASS(FXVDaBrowserItem, FXVBrowserItem, nullptr);
FX_REGISTER_ABSTRACT_CLASS(FXVDaComputer, FXVDaBrowserItem, nullptr);
FX_REGISTER_ABSTRACT_CLASS(FXVDaDisk, FXVDaBrowserItem, nullptr);
FX_REGISTER_ABSTRACT_CLASS(FXVDaExtended, FXVDaBrowserItem, nullptr);
FX_REGISTER_ABSTRACT_CLASS(FXVDaHolder, FXVDaBrowserItem, nullptr);

FXVDaBrowserItem::FXVDaBrowserItem(int32_t itemKind, const FXVDaBrowserItem* parentItem)
    : kind(itemKind),
      parent(parentItem ? static_cast<FXVDaBrowserItem*>(parentItem->clone()) : nullptr) {}
FXVDaBrowserItem::FXVDaBrowserItem(const FXVDaBrowserItem& other)
    : FXVBrowserItem(other),
      kind(other.kind),
      parent(other.parent ? static_cast<FXVDaBrowserItem*>(other.parent->clone()) : nullptr),
      flags(other.flags) {}
FXVDaBrowserItem::~FXVDaBrowserItem() { delete parent; }
void FXVDaBrowserItem::invalidate() { flags &= ~FlagLoaded; }
void FXVDaBrowserItem::load() {}
bool FXVDaBrowserItem::getProperty(int32_t, FXUnicodeString& text) const {
  text = FXUnicodeString();
  return false;
}
void FXVDaBrowserItem::selectInEngine() const {}

FXVDaComputer::FXVDaComputer(const FXVDaBrowserItem* parentItem)
    : FXVDaBrowserItem(KindComputer, parentItem) {}
int32_t FXVDaComputer::relation(const FXVBrowserItem*) const { return Unrelated; }
FXVBrowserItem* FXVDaComputer::clone() const { return new FXVDaComputer(*this); }
uint64_t FXVDaComputer::identityKey() const { return 0; }
bool FXVDaComputer::getProperty(int32_t, FXUnicodeString&) const { return false; }
void FXVDaComputer::selectInEngine() const {}

FXVDaDisk::FXVDaDisk(const FXVDaBrowserItem* parentItem) : FXVDaBrowserItem(KindDisk, parentItem) {}
int32_t FXVDaDisk::relation(const FXVBrowserItem*) const { return Unrelated; }
FXVBrowserItem* FXVDaDisk::clone() const { return new FXVDaDisk(*this); }
uint64_t FXVDaDisk::identityKey() const { return 0; }
void FXVDaDisk::load() {}
bool FXVDaDisk::getProperty(int32_t, FXUnicodeString&) const { return false; }
void FXVDaDisk::selectInEngine() const {}
uint64_t FXVDaDisk::byteCount() const { return uint64_t(sectorCount) * sectorSize; }

FXVDaExtended::FXVDaExtended(const FXVDaBrowserItem* parentItem)
    : FXVDaBrowserItem(KindExtended, parentItem) {}
int32_t FXVDaExtended::relation(const FXVBrowserItem*) const { return Unrelated; }
FXVBrowserItem* FXVDaExtended::clone() const { return new FXVDaExtended(*this); }
uint64_t FXVDaExtended::identityKey() const { return 0; }
bool FXVDaExtended::getProperty(int32_t, FXUnicodeString&) const { return false; }
void FXVDaExtended::selectInEngine() const {}

FXVDaHolder::FXVDaHolder(const FXVDaBrowserItem* parentItem)
    : FXVDaBrowserItem(KindHolder, parentItem) {}
FXVDaHolder::FXVDaHolder(const FXVDaHolder& other) = default;
int32_t FXVDaHolder::relation(const FXVBrowserItem*) const { return Unrelated; }
FXVBrowserItem* FXVDaHolder::clone() const { return new FXVDaHolder(*this); }
uint64_t FXVDaHolder::identityKey() const { return 0; }
void FXVDaHolder::load() {}
bool FXVDaHolder::getProperty(int32_t, FXUnicodeString&) const { return false; }
void FXVDaHolder::selectInEngine() const {}
bool FXVDaHolder::isSameHolder(const FXVBrowserItem*) const { return false; }
uint64_t FXVDaHolder::byteCount() const { return uint64_t(sectorSize) * sizeSectors; }
uint32_t FXVDaHolder::usedSectors() const { return 0; }
