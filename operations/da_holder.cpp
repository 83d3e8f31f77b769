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

// Runs read inside a saved engine selection.
template <class Read>
auto WithSavedSelection(Read&& read) {
  PushEngineSelection2();
  auto result = read();
  PopEngineSelection2();
  return result;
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
    return reinterpret_cast<identifier_unit*>(Engine().Query(141));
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
  Engine().Command(36, computer_);
  Engine().Command(42, 0);
  Engine().Command(50, 0);
  return true;
}

int DaDisk::Compare(const Processor::BrowserItem* other) const {
  const DaHolder* holder = AsHolder(other);
  return holder && holder->Handle() == disk_ ? 1 : 0;
}

bool DaDisk::DiskFlag() const {
  return WithSavedSelection([this] {
    Select();
    return Engine().Query(14) != 0;
  });
}

bool DaDisk::Select() const {
  Engine().Command(42, disk_);
  Engine().Command(50, 0);
  return true;
}

int DaPartition::Compare(const Processor::BrowserItem* other) const {
  const DaHolder* holder = AsHolder(other);
  return holder && holder->Handle() == partition_ ? 1 : 0;
}

uint32_t DaPartition::DiskHandle() const {
  return WithSavedSelection([this] {
    Select();
    return uint32_t(Engine().Query(42));
  });
}

bool DaPartition::Select() const {
  Engine().Command(51, partition_);
  return true;
}

int DaAnything::Compare(const Processor::BrowserItem* other) const {
  const DaHolder* holder = AsHolder(other);
  return holder && holder->StartSector() == start_ ? 1 : 0;
}

bool DaAnything::Select() const {
  Engine().Command(42, disk_);
  Engine().Command(133, disk_);
  Engine().Command(50, 0);
  for (;;) {
    Engine().Command(16, 0);
    if (Engine().Query(50) == 0) return false;
    if (uint32_t(Engine().Query(76)) == start_) return true;
  }
}

}  // namespace DaProcessor
