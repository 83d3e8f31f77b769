#pragma once
// The numeric parameters of the disk operations: a value the engine's pending edit keeps, written
// with one command and read back with one query, in sectors or (flag kValueInBytes) in bytes.
// Writing does not store the value: IsChanged reads what the engine made of it. The space before
// and after a partition are its start seen from the two ends of the room the edit may take.
// Engine thread (the GUI thread while the user edits).

#include <cstdint>

#include "core/size_control.h"

namespace DaProcessor {

class DaValueControl : public Processor::SizeControl {
 public:
  enum Flags : uint32_t {
    kStepByCylinder = 2,  // spin by one cylinder of the edit's disk
    kValueInBytes = 4,    // the value is shown and set in bytes, not sectors
  };

  // command writes the value (93 size, 76 start), query reads it back (217, 216).
  DaValueControl(Processor::Operation* owner, int32_t command, int32_t query, uint32_t flags);

  void StepUp() override;
  void StepDown() override;
  // Only the size control (93) has limits: the least size its contents need (247) and the most
  // its file system allows (246); any other is never at either.
  virtual bool AtLowest();
  virtual bool AtHighest();
  virtual double GetValue();
  // Without a selected disk (sector size 0) a value in bytes cannot be converted: nothing is sent.
  virtual void SetValue(double value);
  bool IsChanged(int32_t code) override;
  // One cylinder (query 244 + 1 heads of query 245 sectors) with kStepByCylinder, else 1.
  virtual int32_t Step();
  // The share of the value one step takes with kStepByFraction.
  virtual double RelativeStep() { return Processor::SizeControl::GetStepFraction(); }
  int32_t StepFor(double value) { return GetStep(value); }

  // The core control's view of the same value and limits.
  bool CanStepUp() override { return !AtHighest(); }
  bool CanStepDown() override { return !AtLowest(); }
  long double GetNumber() override { return GetValue(); }
  void SetNumber(long double value) override { SetValue(double(value)); }
  int32_t GetMinimumStep() override { return Step(); }
  double GetStepFraction() override { return RelativeStep(); }

  uint32_t value() const { return value_; }

 protected:
  bool InBytes() const { return (flags() & kValueInBytes) != 0; }
  // Sectors as the control shows them.
  double Shown(double sectors) const;
  // A shown value as sectors; false without a sector size to divide by.
  bool ToSectors(double shown, double& sectors) const;
  void Send(double sectors);

 private:
  const int32_t command_;
  const int32_t query_;
  uint32_t value_ = 0;
};

// The free sectors between the room's lowest start and the partition's start.
class DaSpaceBefore : public DaValueControl {
 public:
  DaSpaceBefore(Processor::Operation* owner, uint32_t flags);

  bool AtLowest() override;
  bool AtHighest() override;
  double GetValue() override;
  void SetValue(double value) override;

 protected:
  // Reads the engine's limits again when the lowest start or the primary flag changed, by setting
  // the start to the lowest and back.
  void RefreshCache();

  bool cache_valid_ = false;
  uint32_t cached_lowest_ = 0;
  uint32_t cached_primary_ = 0;
  uint32_t computed_lowest_ = 0;
  uint32_t end_limit_ = 0;
};

// The free sectors between the partition's end and the end of the room.
class DaSpaceAfter : public DaSpaceBefore {
 public:
  DaSpaceAfter(Processor::Operation* owner, uint32_t flags);

  double GetValue() override;
  void SetValue(double value) override;
};

}  // namespace DaProcessor
