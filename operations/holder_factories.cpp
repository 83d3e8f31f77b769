#include "operations/holder_factories.h"

#include <vector>

#include "files/mount_manager.h"
#include "operations/callback.h"
#include "operations/engine_seam.h"

namespace DaProcessor {
namespace {

uint32_t QueryWord(int id) { return uint32_t(Engine().Query(id)); }

// The engine's identifier form of a text: one 32-bit unit per character, zero-terminated.
std::vector<uint32_t> IdentifierUnits(const Processor::String& text) {
  std::vector<uint32_t> units;
  for (int32_t i = 0; i < text.length(); i = text.moveIndex32(i, 1))
    units.push_back(uint32_t(text.char32At(i)));
  units.push_back(0);
  return units;
}

}  // namespace

std::unique_ptr<DaHolder> CurrentPartitionHolder() {
  if (Engine().Query(da_qry::kCurrentPartition) != 0) {
    if (Engine().Query(da_qry::kIsPartition) != 0)
      return std::make_unique<DaPartition>(QueryWord(da_qry::kPartitionHandle));
    const uint32_t kind = Engine().Query(da_qry::kIsTable) == 0 ? 1 : 0;
    return std::make_unique<DaAnything>(QueryWord(da_qry::kCurrentComputer),
                                        QueryWord(da_qry::kDiskHandle), QueryWord(da_qry::kStart),
                                        kind);
  }
  if (const uint32_t disk = QueryWord(da_qry::kCurrentDisk))
    return std::make_unique<DaDisk>(QueryWord(da_qry::kCurrentComputer), disk);
  if (const uint32_t computer = QueryWord(da_qry::kCurrentComputer))
    return std::make_unique<DaComputer>(computer);
  return nullptr;
}

std::unique_ptr<DaHolder> HolderForComputer(uint32_t computer) {
  return WithSavedSelection([computer] {
    Engine().Command(da_cmd::kSelectComputer, computer);
    Engine().Command(da_cmd::kTargetDisk, 0);
    Engine().Command(da_cmd::kSelectPartition, 0);
    return CurrentPartitionHolder();
  });
}

std::unique_ptr<DaHolder> HolderForDisk(uint32_t disk) {
  return WithSavedSelection([disk]() -> std::unique_ptr<DaHolder> {
    Engine().Command(da_cmd::kSelectDisk, disk);
    Engine().Command(da_cmd::kSelectPartition, 0);
    std::unique_ptr<DaHolder> item = CurrentPartitionHolder();
    if (!item || !item->IsDisk()) return nullptr;
    return item;
  });
}

std::unique_ptr<DaHolder> FindPartitionByValue(int query, intptr_t value) {
  Engine().Command(da_cmd::kSelectPartition, 0);
  for (;;) {
    Engine().Command(da_cmd::kNextViewNode, 0);
    if (Engine().Query(da_qry::kCurrentPartition) == 0) return nullptr;
    if (Engine().Query(da_qry::kIsPartition) != 0 && Engine().Query(query) == value)
      return CurrentPartitionHolder();
  }
}

std::unique_ptr<DaHolder> HolderForDriveLetter(char16_t letter) {
  const char16_t upper = letter >= u'a' && letter <= u'z' ? char16_t(letter - u'a' + u'A') : letter;
  return WithSavedSelection([upper] { return FindPartitionByValue(54, upper); });
}

std::unique_ptr<DaHolder> HolderForPath(const char16_t* path) {
  MountManager* manager = MountManager::Instance();
  i_dir* computer = manager ? manager->GetRootDirectory() : nullptr;
  if (!computer || !path) return nullptr;
  return WithSavedSelection([computer, path]() -> std::unique_ptr<DaHolder> {
    const char16_t* rest = path;
    std::unique_ptr<i_dir> directory = computer->open_path(&rest);
    if (!directory) return nullptr;
    file_object* object = directory.get();
    Engine().Command(da_cmd::kSelectByObject, reinterpret_cast<intptr_t>(object));
    if (Engine().Query(da_qry::kCurrentPartition) == 0) return nullptr;
    return CurrentPartitionHolder();
  });
}

std::unique_ptr<DaHolder> HolderForIdentifier(const Processor::String& identifier) {
  const std::vector<uint32_t> units = IdentifierUnits(identifier);
  return WithSavedSelection([&units]() -> std::unique_ptr<DaHolder> {
    Engine().Command(da_cmd::kSelectDisk, 0);
    Engine().Command(da_cmd::kSelectPartition, 0);
    Engine().Command(da_cmd::kSelectByText, reinterpret_cast<intptr_t>(units.data()));
    if (Engine().Query(da_qry::kLastError) != 0) return nullptr;
    return CurrentPartitionHolder();
  });
}

}  // namespace DaProcessor
