#include "wizards/tests/clonelayout/layout_model.h"

#include <algorithm>

#include "disk/da_ids.h"
#include "wizards/mover/resize_partition_info.h"

namespace layouttest {
namespace {

constexpr uint32_t kFirstTrack = 63;
constexpr intptr_t kComputer = 0x100;
constexpr intptr_t kExtraDetail = 7;

}  // namespace

const Entry* LayoutModel::current() const {
  return cursor >= 0 && size_t(cursor) < entries.size() ? &entries[size_t(cursor)] : nullptr;
}

uint32_t LayoutModel::chosenStart() const { return std::max(requestedStart, kFirstTrack); }

uint32_t LayoutModel::chosenSize() const {
  if (!sizeRequested) return pendingSource != nullptr ? pendingSource->size : 0;
  uint32_t size = requestedSize;
  if (size == 0) {
    const uint64_t end = disks.at(pendingTarget).lastSector + 1;
    size = end > chosenStart() ? uint32_t(end - chosenStart()) : 0;
  }
  return adjustSize ? adjustSize(size) : size;
}

bool LayoutModel::placed() const {
  if (pendingSource == nullptr) return false;
  if (!(pendingFs == -1 ? pendingSource->copyable : pendingSource->sectorCopy)) return false;
  if (!sizeRequested) return true;
  if (verdict) return verdict(chosenStart(), chosenSize()) == 0;
  return uint64_t(chosenStart()) + chosenSize() <= disks.at(pendingTarget).lastSector + 1;
}

intptr_t LayoutModel::pendingAnswer(int id) const {
  switch (id) {
    case da_qry::kStart:
      return chosenStart();
    case da_qry::kSize:
      return chosenSize();
    case da_qry::kPlaced:
      return placed() ? 1 : 0;
    case da_qry::kMaxSize:
      return pendingSource->largest;
    case da_qry::kMinSize:
      return pendingSource->smallest;
    case da_qry::kPartitionType:
      return pendingSource->type;
    case da_qry::kFsType:
      return pendingFs == -1 ? pendingSource->fsKind : pendingFs;
    case da_qry::kLastError: {
      if (placed()) return 0;
      const bool fsRefused = !(pendingFs == -1 ? pendingSource->copyable : pendingSource->sectorCopy);
      if (fsRefused || !sizeRequested) return refusedError;
      if (verdict) return verdict(chosenStart(), chosenSize());
      return 5;
    }
    case da_qry::kExtraValue:
      return kExtraDetail;
    default:
      return entryAnswer(id);
  }
}

intptr_t LayoutModel::entryAnswer(int id) const {
  const Entry* entry = current();
  switch (id) {
    case da_qry::kCurrentComputer:
      return kComputer;
    case da_qry::kCurrentDisk:
      return selectedDisk;
    case da_qry::kCurrentPartition:
      return entry != nullptr ? entry->handle : 0;
    case da_qry::kLastSector:
      return disks.count(selectedDisk) != 0 ? intptr_t(disks.at(selectedDisk).lastSector) : 0;
    case da_qry::kHighestHead:
      return disks.count(selectedDisk) != 0 ? disks.at(selectedDisk).highestHead : 0;
    case da_qry::kSectorsPerTrack:
      return disks.count(selectedDisk) != 0 ? disks.at(selectedDisk).sectorsPerTrack : 0;
    case da_qry::kLastError:
      return lastError;
    default:
      break;
  }
  if (entry == nullptr) return 0;
  switch (id) {
    case da_qry::kIsPartition:
      return entry->partition ? 1 : 0;
    case da_qry::kIsFree:
      return entry->partition ? 0 : 1;
    case da_qry::kPartitionHandle:
      return entry->partition ? entry->handle : 0;
    case da_qry::kIsPrimary:
      return 1;
    case da_qry::kStart:
      return entry->start;
    case da_qry::kSize:
      return entry->size;
    case da_qry::kPartitionType:
      return entry->type;
    case da_qry::kFsType:
      return entry->fsKind;
    case da_qry::kMaxSize:
      return entry->largest;
    case da_qry::kMinSize:
      return entry->smallest;
    default:
      return 0;
  }
}

void LayoutModel::install(DaProcessor::testing::ScriptedEngine& engine) {
  const int answered[] = {
      da_qry::kCurrentComputer, da_qry::kCurrentDisk,     da_qry::kCurrentPartition,
      da_qry::kLastSector,      da_qry::kHighestHead,     da_qry::kSectorsPerTrack,
      da_qry::kLastError,       da_qry::kIsPartition,     da_qry::kIsFree,
      da_qry::kPartitionHandle, da_qry::kIsPrimary,       da_qry::kStart,
      da_qry::kSize,            da_qry::kPartitionType,   da_qry::kFsType,
      da_qry::kMaxSize,         da_qry::kMinSize,         da_qry::kPlaced,
      da_qry::kExtraValue};
  for (int id : answered)
    engine.query_functions[id] = [this, id] { return pending ? pendingAnswer(id) : entryAnswer(id); };
  auto selectEntry = [this](auto match) {
    cursor = -1;
    for (size_t at = 0; at < entries.size(); ++at)
      if (match(entries[at])) cursor = int(at);
    if (const Entry* entry = current()) selectedDisk = entry->disk;
  };
  engine.command_effects[da_cmd::kSelectDisk] = [this](intptr_t disk) {
    selectedDisk = disk;
    cursor = -1;
  };
  engine.command_effects[da_cmd::kNextViewNode] = [this](intptr_t) {
    ++cursor;
    if (size_t(cursor) >= entries.size()) cursor = -1;
    if (const Entry* entry = current()) selectedDisk = entry->disk;
  };
  engine.command_effects[da_cmd::kSelectPartition] = [selectEntry](intptr_t value) {
    selectEntry([value](const Entry& entry) { return value != 0 && entry.handle == value; });
  };
  engine.command_effects[da_cmd::kSelectPartitionByHandle] = [selectEntry](intptr_t value) {
    selectEntry([value](const Entry& entry) { return entry.partition && entry.handle == value; });
  };
  engine.command_effects[da_cmd::kBeginCopy] = [this](intptr_t) {
    pending = current() != nullptr;
    pendingSource = current();
    pendingTarget = 0;
    pendingFs = -1;
    requestedStart = 0;
    requestedSize = 0;
    sizeRequested = false;
    ++copiesBegun;
    copiedSources.push_back(pendingSource != nullptr ? pendingSource->handle : 0);
  };
  engine.command_effects[da_cmd::kTargetDisk] = [this](intptr_t disk) { pendingTarget = disk; };
  engine.command_effects[da_cmd::kFsType] = [this](intptr_t kind) { pendingFs = kind; };
  engine.command_effects[da_cmd::kRequestedStart] = [this](intptr_t start) {
    requestedStart = uint32_t(start);
  };
  engine.command_effects[da_cmd::kRequestedSize] = [this](intptr_t size) {
    requestedSize = uint32_t(size);
    sizeRequested = true;
    requestedSizes.push_back(requestedSize);
  };
  engine.command_effects[da_cmd::kFinishPending] = [this](intptr_t) {
    pending = false;
    pendingSource = nullptr;
  };
  engine.command_answers[da_cmd::kLockDiskPartitions] = 1;
}

void LayoutTest::SetUp() {
  MoverTest::SetUp();
  if (IsSkipped()) return;
  model.install(engine);
  // The mark effect of the mover fixture stays; the model adds its own commands.
}

FXVCloneLayout& LayoutTest::layout() {
  if (!made) {
    made = std::make_unique<FXVCloneLayout>(wizard());
    made->setDisks(kSource, kTarget);
  }
  return *made;
}

std::vector<uint32_t> LayoutTest::sizes() {
  std::vector<uint32_t> all;
  for (const auto& record : wizard().records) all.push_back(record->sizeSectors);
  return all;
}

std::vector<movertest::Sent> LayoutTest::takeOf(std::initializer_list<int> codes) {
  std::vector<movertest::Sent> kept;
  for (const movertest::Sent& sent : take())
    if (std::find(codes.begin(), codes.end(), sent.first) != codes.end()) kept.push_back(sent);
  return kept;
}

}  // namespace layouttest
