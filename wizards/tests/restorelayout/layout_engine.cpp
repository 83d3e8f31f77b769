#include "wizards/tests/restorelayout/layout_engine.h"

#include <algorithm>
#include <iterator>

#include "disk/da_ids.h"

namespace layouttest {

using DaProcessor::testing::kUndoToMark;

const ModelDisk* LayoutEngine::disk(intptr_t handle) const {
  for (const ModelDisk& each : disks)
    if (each.handle == handle) return &each;
  return nullptr;
}

const ModelPartition* LayoutEngine::partition(intptr_t handle) const {
  for (const ModelDisk& each : disks)
    for (const ModelPartition& part : each.partitions)
      if (part.handle == handle) return &part;
  return nullptr;
}

uint32_t LayoutEngine::startOnSource(intptr_t handle) const {
  for (const ModelDisk& each : disks) {
    uint32_t start = 63;
    for (const ModelPartition& part : each.partitions) {
      if (part.handle == handle) return start;
      start += part.size;
    }
  }
  return 0;
}

int32_t LayoutEngine::indexOf(intptr_t handle) const {
  for (const ModelDisk& each : disks)
    for (size_t i = 0; i < each.partitions.size(); ++i)
      if (each.partitions[i].handle == handle) return int32_t(i);
  return -1;
}

void LayoutEngine::step() {
  const ModelDisk* walked = disk(cursorDisk);
  if (walked == nullptr || walked->partitions.empty()) {
    entry = 0;
    return;
  }
  if (entry == 0) {
    entry = walked->partitions.front().handle;
    return;
  }
  const int32_t index = indexOf(entry);
  entry = index >= 0 && size_t(index + 1) < walked->partitions.size()
              ? walked->partitions[size_t(index + 1)].handle
              : 0;
}

void LayoutEngine::recompute() {
  const ModelPartition* source = partition(pending.source);
  const ModelDisk* target = disk(pending.target);
  pending.error = 0;
  bool placed = source != nullptr && target != nullptr && (pending.fsKind == 0 || source->handled);
  if (placed && pending.sizeGiven) {
    const uint64_t capacity = uint64_t(target->lastSector) + 1;
    if (pending.size == 0)
      pending.size = uint32_t(std::max<int64_t>(
          0, int64_t(capacity) - int64_t(pending.start) - int64_t(chosenSlack)));
    if (pending.refusedNow || uint64_t(pending.start) + pending.size > capacity) {
      placed = false;
      pending.error = pending.refusedNow ? refusalError : 5;
    }
  }
  pending.placed = placed;
}

int LayoutEngine::Command(int code, intptr_t value) {
  const int answer = ScriptedEngine::Command(code, value);
  switch (code) {
    case da_cmd::kSelectDisk:
      selectedDisk = value;
      break;
    case da_cmd::kListDiskFilter:
      cursorDisk = value;
      break;
    case da_cmd::kSelectPartition:
    case da_cmd::kSelectPartitionByHandle:
      entry = value;
      break;
    case da_cmd::kNextPartitionOnDisk:
      step();
      break;
    case da_cmd::kBeginCopy:
      pending = Pending{};
      pending.open = true;
      pending.source = entry;
      break;
    case da_cmd::kTargetDisk:
      pending.target = value;
      recompute();
      break;
    case da_cmd::kFsType:
      pending.fsKind = int32_t(value);
      recompute();
      break;
    case da_cmd::kRequestedStart:
      pending.start = uint32_t(value);
      recompute();
      break;
    case da_cmd::kRequestedSize:
      pending.size = uint32_t(value);
      pending.sizeGiven = true;
      if (refusals > 0 && pending.source == refused) {
        --refusals;
        pending.refusedNow = true;
      }
      recompute();
      break;
    case da_cmd::kSetUserValue:
      if (pending.open && pending.placed)
        journal.push_back({pending.source, pending.start, pending.size});
      pending.open = false;
      break;
    case da_cmd::kFinishPending:
      pending.open = false;
      break;
    case da_cmd::kStepMark:
      journal.push_back({-1, 0, 0});
      ++marks;
      break;
    case kUndoToMark: {
      ++undos;
      auto mark = std::find_if(journal.rbegin(), journal.rend(),
                               [](const Placement& each) { return each.source == -1; });
      journal.erase(mark == journal.rend() ? journal.begin() : std::prev(mark.base()),
                    journal.end());
      break;
    }
    default:
      break;
  }
  return answer;
}

intptr_t LayoutEngine::Query(int id) {
  const ModelDisk* selected = disk(selectedDisk);
  const ModelPartition* current = partition(entry);
  switch (id) {
    case da_qry::kCurrentComputer:
      return 1;
    case da_qry::kCurrentDisk:
      return selectedDisk;
    case da_qry::kLastSector:
      return selected != nullptr ? intptr_t(selected->lastSector) : 0;
    case da_qry::kHighestHead:
      return selected != nullptr ? selected->lastHead : 0;
    case da_qry::kSectorsPerTrack:
      return selected != nullptr ? selected->sectorsPerTrack : 0;
    case da_qry::kCanWrite:
      return selected != nullptr && selected->writable ? 1 : 0;
    case da_qry::kCurrentPartition:
    case da_qry::kPartitionHandle:
      return entry;
    case da_qry::kIsPartition:
      return current != nullptr ? 1 : 0;
    case da_qry::kIsPrimary:
      return current != nullptr && current->primary ? 1 : 0;
    case da_qry::kPartitionNumber:
      return indexOf(entry) + 1;
    case da_qry::kStart:
      return pending.open ? intptr_t(pending.start) : intptr_t(startOnSource(entry));
    case da_qry::kSize:
      return pending.open ? intptr_t(pending.size) : current != nullptr ? intptr_t(current->size) : 0;
    case da_qry::kPartitionType:
      return current != nullptr ? current->type : 0;
    case da_qry::kFsType:
      return pending.open ? pending.fsKind : current != nullptr ? current->fsKind : 0;
    case da_qry::kPlaced:
      return pending.open && pending.placed ? 1 : 0;
    case da_qry::kLastError:
      return pending.open ? pending.error : ScriptedEngine::Query(id);
    case da_qry::kMinSize:
      return current != nullptr ? intptr_t(current->smallest) : 0;
    case da_qry::kMaxSize: {
      if (current == nullptr) return 0;
      const ModelDisk* target = disk(pending.target);
      const uint32_t room = target != nullptr ? target->lastSector : 0xFFFFFFFF;
      return intptr_t(std::min(current->largest, room));
    }
    case da_qry::kExtraValue:
      return kRefusalDetail;
    default:
      return ScriptedEngine::Query(id);
  }
}

std::vector<Placement> LayoutEngine::placements() const {
  std::vector<Placement> kept;
  for (const Placement& each : journal)
    if (each.source != -1) kept.push_back(each);
  return kept;
}

}  // namespace layouttest
