#pragma once
// The disk engine the disk-administration benchmarks run over: a computer of 4 disks of 60
// primary partitions each, answered from memory behind the operations layer's seam, so that a
// figure is the views' and items' own cost and not the engine's.

#include <cstdint>
#include <vector>

#include "disk/da_ids.h"
#include "operations/engine_seam.h"

namespace diskbench {

constexpr intptr_t kComputer = 0xC0;
constexpr int kDisks = 4;
constexpr int kPartitions = 60;
constexpr uint32_t kPartitionSectors = 2048;

// A computer of kDisks disks of kPartitions primary partitions; handles are disk * 0x100 + n.
class ModelEngine : public DaProcessor::EngineSeam {
 public:
  int Command(int code, intptr_t value) override {
    ++commands;
    switch (code) {
      case da_cmd::kPushValue:
        stack.push_back({int(value), settingValue(int(value))});
        break;
      case da_cmd::kPopValue:
        popToMarker();
        break;
      case da_cmd::kSelectComputer:
        computer = value;
        break;
      case da_cmd::kSelectDisk:
        disk = value;
        partition = 0;
        break;
      case da_cmd::kListDiskFilter:
        cursorDisk = value;
        break;
      case da_cmd::kNextDisk:
        disk = disk >= kDisks * 0x100 ? 0 : (disk / 0x100 + 1) * 0x100;
        break;
      case da_cmd::kSelectPartition:
      case da_cmd::kSelectPartitionByHandle:
        partition = value;
        if (value != 0) disk = value & ~intptr_t(0xFF);
        break;
      case da_cmd::kNextPartitionOnDisk:
        stepPartition();
        break;
      default:
        break;
    }
    return 1;
  }

  intptr_t Query(int id) override {
    ++queries;
    switch (id) {
      case da_qry::kCurrentComputer:
        return computer;
      case da_qry::kCurrentDisk:
        return disk;
      case da_qry::kCurrentPartition:
      case da_qry::kPartitionHandle:
        return partition;
      case da_qry::kDiskIndex:
        return disk / 0x100;
      case da_qry::kLastSector:
        return kPartitions * kPartitionSectors + 63 - 1;
      case da_qry::kSectorSize:
        return 512;
      case da_qry::kIsPartition:
      case da_qry::kIsPrimary:
      case da_qry::kHasBlocks:
        return partition != 0;
      case da_qry::kStart:
        return partitionNumber() * kPartitionSectors + 63;
      case da_qry::kSize:
        return kPartitionSectors;
      case da_qry::kFsType:
        return 9;
      case da_qry::kPartitionType:
        return 0x0c;
      case da_qry::kPartitionNumber:
        return partitionNumber() + 1;
      case da_qry::kFreeSectors:
        return kPartitionSectors / 2;
      case da_qry::kComputerWord:
        return 1;
      case da_qry::kDriveLetter:
        return 'C' + partitionNumber() % 20;
      default:
        return 0;
    }
  }

  void CommitJournal() override {}
  DaProcessor::EngineHooks GetHooks() override { return hooks; }
  void SetHooks(const DaProcessor::EngineHooks& newHooks) override { hooks = newHooks; }
  int DiskNumber(int handle) override { return handle / 0x100; }
  int InitFlags() override { return 0x200; }
  void UndoToMark() override {}
  uint32_t DiskSectorSize(int) override { return 512; }

  long queries = 0;
  long commands = 0;

 private:
  struct Saved {
    int setting;
    intptr_t value;
  };
  intptr_t settingValue(int setting) const {
    switch (setting) {
      case da_cmd::kSelectComputer:
        return computer;
      case da_cmd::kSelectDisk:
        return disk;
      case da_cmd::kListDiskFilter:
        return cursorDisk;
      case da_cmd::kSelectPartition:
        return partition;
      default:
        return 0;
    }
  }
  void popToMarker() {
    while (!stack.empty()) {
      const Saved saved = stack.back();
      stack.pop_back();
      if (saved.setting == kStackMarker) return;
      if (saved.setting == da_cmd::kSelectComputer) computer = saved.value;
      if (saved.setting == da_cmd::kSelectDisk) disk = saved.value;
      if (saved.setting == da_cmd::kListDiskFilter) cursorDisk = saved.value;
      if (saved.setting == da_cmd::kSelectPartition) partition = saved.value;
    }
  }
  intptr_t partitionNumber() const { return partition == 0 ? 0 : (partition & 0xFF) - 1; }
  void stepPartition() {
    const intptr_t base = cursorDisk & ~intptr_t(0xFF);
    const intptr_t next = partition == 0 ? base + 1 : partition + 1;
    partition = next - base > kPartitions ? 0 : next;
  }

  DaProcessor::EngineHooks hooks;
  std::vector<Saved> stack;
  intptr_t computer = kComputer;
  intptr_t disk = 0;
  intptr_t cursorDisk = 0;
  intptr_t partition = 0;
};

// The model, installed as the engine on first use.
ModelEngine& engine();

}  // namespace diskbench
