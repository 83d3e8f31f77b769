// A holder: its classification, identity and selection in the engine.
#include "diskadmin/da_items.h"
#include "diskadmin/da_items_engine.h"

FX_REGISTER_ABSTRACT_CLASS(FXVDaHolder, FXVDaBrowserItem, nullptr);

using namespace diskadmin;

FXVDaHolder::FXVDaHolder(const FXVDaBrowserItem* parentItem)
    : FXVDaHolder(parentItem ? parentItem->sharedCopy() : nullptr) {}

FXVDaHolder::FXVDaHolder(std::shared_ptr<const FXVDaBrowserItem> parentItem)
    : FXVDaBrowserItem(KindHolder, std::move(parentItem)) {
  DaProcessor::EngineSeam& engine = DaProcessor::Engine();
  computer = engine.Query(QueryComputer);
  disk = engine.Query(QueryDisk);
  classify(engine);
  startSector = uint32_t(engine.Query(QueryStart));
  sizeSectors = uint32_t(engine.Query(QuerySize));
}

void FXVDaHolder::classify(DaProcessor::EngineSeam& engine) {
  if (engine.Query(QueryAllocated) != 0) {
    partition = engine.Query(QueryPartition);
    kind = engine.Query(QueryVolumeDisk) != 0 ? KindVolume
           : engine.Query(QueryPrimary) != 0  ? KindPrimary
                                              : KindLogical;
    return;
  }
  bool usable =
      engine.Query(QueryCanTakePartition) != 0 && engine.Query(QueryLayoutLetter) == 0;
  kind = usable ? KindUnallocated : KindUnusable;
}

FXVDaHolder::FXVDaHolder(const FXVDaHolder& other)
    : FXVDaBrowserItem(other),
      sizeSectors(other.sizeSectors),
      computer(other.computer),
      disk(other.disk),
      partition(other.partition),
      startSector(other.startSector) {
  if (!other.isLoaded()) return;
  number = other.number;
  numberTextAfter = other.numberTextAfter;
  numberTextBefore = other.numberTextBefore;
  deviceTextAfter = other.deviceTextAfter;
  deviceTextBefore = other.deviceTextBefore;
  letter = other.letter;
  letterAfterA = other.letterAfterA;
  letterAfterB = other.letterAfterB;
  letterBeforeA = other.letterBeforeA;
  letterBeforeB = other.letterBeforeB;
  pendingValueA = other.pendingValueA;
  pendingValueB = other.pendingValueB;
  sectorSize = other.sectorSize;
  freeSectors = other.freeSectors;
  typeByte = other.typeByte;
  fsKind = other.fsKind;
  sizeUnit = other.sizeUnit;
  sizeDecimals = other.sizeDecimals;
  labelText = other.labelText;
  problemCode = other.problemCode;
  layoutLetter = other.layoutLetter;
  pathText = other.pathText;
  fsBytesHigh = other.fsBytesHigh;
  fsBytesLow = other.fsBytesLow;
  value250 = other.value250;
  extraText = other.extraText;
}

int32_t FXVDaHolder::relation(const FXVBrowserItem* other) const {
  if (other == nullptr || !isPartitionKind(other->getKind())) return Unrelated;
  return isSameHolder(other) ? Same : Unrelated;
}

bool FXVDaHolder::isSameHolder(const FXVBrowserItem* other) const {
  const auto* holder = daItemAs<FXVDaHolder>(other);
  if (holder == nullptr || holder->kind != kind || holder->disk != disk || holder->key != key)
    return false;
  if (kind < KindPrimary) return holder->startSector == startSector;
  return holder->kind >= KindPrimary && holder->partition == partition;
}

FXVBrowserItem* FXVDaHolder::clone() const { return new FXVDaHolder(*this); }

uint64_t FXVDaHolder::identityKey() const {
  uint64_t place = kind < KindPrimary ? startSector : uint64_t(uintptr_t(partition));
  return ((uint64_t(uintptr_t(disk)) << 32 ^ place) * 31 + key) * 31 + uint32_t(kind);
}

void FXVDaHolder::selectInEngine() const { selectIn(DaProcessor::Engine()); }

uint64_t FXVDaHolder::byteCount() const { return uint64_t(sectorSize) * sizeSectors; }

