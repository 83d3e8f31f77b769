#pragma once
// An operation parameter whose value is a byte count, shown and edited as a size text
// (core/size_text.h). The value itself lives in a derived control behind GetNumber and SetNumber.
// Used from one thread at a time, between InitSizeFormats and FreeSizeFormats.

#include <cstdint>

#include "core/control.h"

namespace Processor {

class SizeControl : public Control {
 public:
  enum Flags : uint32_t {
    kStepByFraction = 1,  // spin by a fraction of the value instead of by the minimum step
  };

  SizeControl(Operation* owner, uint32_t flags);

  // The value in the unit and with the decimals that suit it; both are kept for the caller.
  int32_t GetText(String& out) override;
  // Parses a size text, stores it and tells the owner.
  void SetText(const String& text) override;
  virtual int32_t GetMinimumStep();
  virtual double GetStepFraction();

  // The step for spinning from value: the minimum step, or the fraction of value made positive.
  int32_t GetStep(double value);

  uint32_t unit() const { return unit_; }
  uint32_t decimals() const { return decimals_; }
  uint32_t flags() const { return flags_; }

 private:
  uint32_t unit_ = 0;
  uint32_t decimals_ = 0;
  uint32_t flags_;
};

}  // namespace Processor
