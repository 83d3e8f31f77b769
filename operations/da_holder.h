#pragma once
// Browser items of the disk model: a computer, a disk, a partition or a free block named by the
// engine's handles only, so an item survives the engine's recomputations and can be kept in lists
// and compared. Select makes the named object the engine's current selection again; the
// operations that read the engine (DiskFlag, a partition's DiskHandle, GetText) leave the
// selection as they found it. Engine thread.

#include <cstdint>

#include "core/browser_item.h"

namespace DaProcessor {

class Holder : public Processor::BrowserItem {};

// The defaults of every kind; a kind overrides what it knows.
class DaHolder : public Holder {
 public:
  DaHolder* Clone() const override = 0;
  // The engine's identifier text of the object; false (text untouched) when it has none, as for
  // an object that vanished.
  bool GetText(Processor::String& text) override;

  virtual bool IsComputer() const { return false; }
  virtual bool IsDisk() const { return false; }
  virtual bool DiskFlag() const { return false; }
  virtual bool IsFlaggedBlock() const { return false; }
  virtual bool IsPartition() const { return false; }
  virtual bool IsPlainBlock() const { return false; }
  virtual uint32_t Handle() const { return 0; }
  virtual uint32_t ComputerHandle() const { return 0; }
  virtual uint32_t DiskHandle() const { return 0; }
  virtual uint32_t StartSector() const { return 0; }
  // Makes the object the engine's current selection; false when it is not found.
  virtual bool Select() const = 0;
  // Deletes the item.
  virtual void Release() { delete this; }
};

// Releases item unless it is null.
void Release(DaHolder* item);

class DaComputer : public DaHolder {
 public:
  explicit DaComputer(uint32_t computer) : computer_(computer) {}

  int Compare(const Processor::BrowserItem* other) const override;
  DaComputer* Clone() const override { return new DaComputer(*this); }
  bool IsComputer() const override { return true; }
  uint32_t Handle() const override { return computer_; }
  uint32_t ComputerHandle() const override { return computer_; }
  bool Select() const override;

 private:
  uint32_t computer_;
};

class DaDisk : public DaHolder {
 public:
  DaDisk(uint32_t computer, uint32_t disk) : computer_(computer), disk_(disk) {}

  int Compare(const Processor::BrowserItem* other) const override;
  DaDisk* Clone() const override { return new DaDisk(*this); }
  bool IsDisk() const override { return true; }
  // Query 14 of the disk, read inside a saved selection.
  bool DiskFlag() const override;
  uint32_t Handle() const override { return disk_; }
  uint32_t ComputerHandle() const override { return computer_; }
  uint32_t DiskHandle() const override { return disk_; }
  bool Select() const override;

 private:
  uint32_t computer_;
  uint32_t disk_;
};

class DaPartition : public DaHolder {
 public:
  explicit DaPartition(uint32_t partition) : partition_(partition) {}

  int Compare(const Processor::BrowserItem* other) const override;
  DaPartition* Clone() const override { return new DaPartition(*this); }
  bool IsPartition() const override { return true; }
  uint32_t Handle() const override { return partition_; }
  // The disk the partition lies on, read inside a saved selection.
  uint32_t DiskHandle() const override;
  bool Select() const override;

 private:
  uint32_t partition_;
};

// A block of a disk that is not a partition, named by its start sector.
class DaAnything : public DaHolder {
 public:
  // Kind 0 is a block the engine flags (query 233), 1 a plain one.
  DaAnything(uint32_t computer, uint32_t disk, uint32_t start, uint32_t kind)
      : computer_(computer), disk_(disk), start_(start), kind_(kind) {}

  int Compare(const Processor::BrowserItem* other) const override;
  DaAnything* Clone() const override { return new DaAnything(*this); }
  bool IsFlaggedBlock() const override { return kind_ == 0; }
  bool IsPlainBlock() const override { return kind_ == 1; }
  uint32_t ComputerHandle() const override { return computer_; }
  uint32_t DiskHandle() const override { return disk_; }
  uint32_t StartSector() const override { return start_; }
  // Walks the disk's entries to the one at the start sector; false, with the walk at its end,
  // when no entry starts there any more.
  bool Select() const override;

 private:
  uint32_t computer_;
  uint32_t disk_;
  uint32_t start_;
  uint32_t kind_;
};

}  // namespace DaProcessor
