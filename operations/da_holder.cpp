#include "operations/da_holder.h"

#include "disk/identifier_text.h"
#include "operations/callback.h"
#include "operations/engine_seam.h"
#include "operations/holder_factories.h"

namespace DaProcessor {
namespace {

// The other item's engine view; null for a null item or one that is not of the disk model.
const DaHolder* AsHolder(const Processor::BrowserItem* other) {
  return dynamic_cast<const DaHolder*>(other);
}

// Disk and partition items are the same as any item of the same handle, whatever its kind.
int CompareHandle(const Processor::BrowserItem* other, uint32_t handle) {
  const DaHolder* holder = AsHolder(other);
  return holder && holder->Handle() == handle ? 1 : 0;
}

void AppendIdentifier(const identifier_unit* text, Processor::String& out) {
  out.remove();
  for (const identifier_unit* unit = text; *unit; ++unit) out.append(UChar32(*unit));
}

}  // namespace

void Release(DaHolder* item) {
  if (item) item->Release();
}

bool DaHolder::GetText(Processor::String& text) {
  auto* identifier = WithSavedSelection([this]() -> identifier_unit* {
    // A vanished object leaves the engine on whatever was selected before: no text of that.
    if (!Select() || !IsSame(CurrentPartitionHolder().get())) return nullptr;
    return reinterpret_cast<identifier_unit*>(Engine().Query(da_qry::kSelectionText));
  });
  if (!identifier) return false;
  AppendIdentifier(identifier, text);
  Engine().FreeIdentifierText(identifier);
  return true;
}

int DaComputer::Compare(const Processor::BrowserItem* other) const {
  const DaHolder* holder = AsHolder(other);
  return holder && holder->IsComputer() && holder->Handle() == computer_ ? 1 : 0;
}

bool DaComputer::Select() const {
  Engine().Command(da_cmd::kSelectComputer, computer_);
  Engine().Command(da_cmd::kSelectDisk, 0);
  Engine().Command(da_cmd::kSelectPartition, 0);
  return true;
}

int DaDisk::Compare(const Processor::BrowserItem* other) const {
  return CompareHandle(other, disk_);
}

bool DaDisk::DiskFlag() const {
  return WithSavedSelection([this] {
    Select();
    return Engine().Query(da_qry::kIsVolumeDisk) != 0;
  });
}

bool DaDisk::Select() const {
  Engine().Command(da_cmd::kSelectDisk, disk_);
  Engine().Command(da_cmd::kSelectPartition, 0);
  return true;
}

int DaPartition::Compare(const Processor::BrowserItem* other) const {
  return CompareHandle(other, partition_);
}

uint32_t DaPartition::DiskHandle() const {
  return WithSavedSelection([this] {
    Select();
    return uint32_t(Engine().Query(da_qry::kCurrentDisk));
  });
}

bool DaPartition::Select() const {
  Engine().Command(da_cmd::kSelectPartitionByHandle, partition_);
  return true;
}

int DaAnything::Compare(const Processor::BrowserItem* other) const {
  const DaHolder* holder = AsHolder(other);
  return holder && holder->StartSector() == start_ ? 1 : 0;
}

bool DaAnything::Select() const {
  Engine().Command(da_cmd::kSelectDisk, disk_);
  Engine().Command(da_cmd::kListDiskFilter, disk_);
  Engine().Command(da_cmd::kSelectPartition, 0);
  for (;;) {
    Engine().Command(da_cmd::kNextPartitionOnDisk, 0);
    if (Engine().Query(da_qry::kCurrentPartition) == 0) return false;
    if (uint32_t(Engine().Query(da_qry::kStart)) == start_) return true;
  }
}

}  // namespace DaProcessor
