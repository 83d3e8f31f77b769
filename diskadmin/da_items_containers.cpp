// The computer and the extended partition: items with children and nothing to load.
#include "diskadmin/da_display_texts.h"
#include "diskadmin/da_items.h"
#include "diskadmin/da_items_engine.h"
#include "diskadmin/da_texts.h"

FX_REGISTER_ABSTRACT_CLASS(FXVDaComputer, FXVDaBrowserItem, nullptr);
FX_REGISTER_ABSTRACT_CLASS(FXVDaExtended, FXVDaBrowserItem, nullptr);

using namespace diskadmin;

FXVDaComputer::FXVDaComputer(const FXVDaBrowserItem* parentItem)
    : FXVDaBrowserItem(KindComputer, parentItem), computer(daQuery(QueryComputer)) {}

int32_t FXVDaComputer::relation(const FXVBrowserItem* other) const {
  if (other == nullptr) return Unrelated;
  return other->getKind() == KindComputer ? Same : Contains;
}

FXVBrowserItem* FXVDaComputer::clone() const { return new FXVDaComputer(*this); }
uint64_t FXVDaComputer::identityKey() const { return KindComputer; }

bool FXVDaComputer::getProperty(int32_t id, FXUnicodeString& text) const {
  constexpr int kNameSlot = 879;
  constexpr int kDescriptionSlot = 1546;
  if (id < 0 || id > 2) return false;
  text = catalogue(id == 0 ? kNameSlot : kDescriptionSlot);
  return true;
}

void FXVDaComputer::selectInEngine() const {
  daCommand(36, computer);
  daCommand(42, 0);
  daCommand(50, 0);
}

FXVDaExtended::FXVDaExtended(const FXVDaBrowserItem* parentItem)
    : FXVDaBrowserItem(KindExtended, parentItem),
      computer(daQuery(QueryComputer)),
      disk(daQuery(QueryDisk)),
      startSector(uint32_t(daQuery(QueryStart))),
      typeByte(uint8_t(daQuery(QueryTypeByte))) {}

int32_t FXVDaExtended::relation(const FXVBrowserItem* other) const {
  if (other == nullptr) return Unrelated;
  int32_t otherKind = other->getKind();
  if (otherKind == KindExtended) {
    const auto* extended = daItemAs<FXVDaExtended>(other);
    bool same = extended != nullptr && extended->kind == kind && extended->disk == disk &&
                extended->startSector == startSector;
    return same ? Same : Unrelated;
  }
  if (otherKind != KindLogical) return Unrelated;
  const auto* holder = daItemAs<FXVDaHolder>(other);
  return holder != nullptr && holder->disk == disk ? Contains : Unrelated;
}

FXVBrowserItem* FXVDaExtended::clone() const { return new FXVDaExtended(*this); }

uint64_t FXVDaExtended::identityKey() const {
  return (uint64_t(uintptr_t(disk)) << 32 ^ startSector) * 31 + KindExtended;
}

bool FXVDaExtended::getProperty(int32_t id, FXUnicodeString& text) const {
  if (id < 0 || id > 2) return false;
  text = partitionTypeName(typeByte);
  return true;
}

void FXVDaExtended::selectInEngine() const {
  daCommand(42, disk);
  daCommand(133, disk);
  daCommand(50, 0);
  DaProcessor::EngineSeam& engine = DaProcessor::Engine();
  stepPartitions(engine, [&] { return uint32_t(engine.Query(QueryStart)) == startSector; });
}
