#include "diskadmin/engine_selection.h"

#include "operations/engine_seam.h"

namespace diskadmin {
namespace {

constexpr int kPopValue = 59;
constexpr int kPushValue = 60;
constexpr int kMarker = 139;
constexpr int kDiskFilter = 34;
constexpr int kFilterSet = 6;
constexpr int kComputer = 36;
constexpr int kDisk = 42;
constexpr int kPartition = 50;
constexpr int kSelectPartitionByHandle = 51;

}  // namespace

void saveEngineSelection() {
  auto& engine = DaProcessor::Engine();
  engine.Command(kPushValue, kMarker);
  if (engine.Query(kFilterSet) != 0) engine.Command(kPushValue, kDiskFilter);
  engine.Command(kPushValue, kComputer);
  engine.Command(kPushValue, kDisk);
  engine.Command(kPushValue, kPartition);
}

void restoreEngineSelection() { DaProcessor::Engine().Command(kPopValue, kMarker); }

void selectPartition(intptr_t partition) {
  DaProcessor::Engine().Command(kSelectPartitionByHandle, partition);
}

}  // namespace diskadmin
