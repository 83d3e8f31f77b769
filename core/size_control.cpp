#include "core/size_control.h"

#include <cmath>
#include <limits>

#include "core/size_text.h"

namespace Processor {
namespace {

// Truncates toward zero, saturating where a 64-bit integer cannot hold the value (NaN gives 0).
int64_t TruncateToInt64(double value) {
  constexpr double kLimit = 9223372036854775808.0;  // 2^63
  if (std::isnan(value)) return 0;
  if (value >= kLimit) return std::numeric_limits<int64_t>::max();
  if (value < -kLimit) return std::numeric_limits<int64_t>::min();
  return int64_t(value);
}

}  // namespace

SizeControl::SizeControl(Operation* owner, uint32_t flags) : Control(owner), flags_(flags) {}

int32_t SizeControl::GetText(String& out) {
  const double value = double(GetNumber());
  unit_ = uint32_t(ChooseSizeUnit(value, 0));
  decimals_ = uint32_t(ChooseSizeDecimals(value, int32_t(unit_), 1000));
  out = FormatSize(value, int32_t(unit_), int32_t(decimals_));
  return out.length();
}

void SizeControl::SetText(const String& text) {
  SetNumber(ParseSize(text));
  NotifyOwner(0);
}

int32_t SizeControl::GetMinimumStep() { return 1; }

double SizeControl::GetStepFraction() { return 0.05; }

int32_t SizeControl::GetStep(double value) {
  if ((flags_ & kStepByFraction) == 0) return GetMinimumStep();
  // Only the low 32 bits of the step count; the magnitude of INT32_MIN does not fit and stays at
  // INT32_MAX.
  const auto low = int32_t(uint32_t(uint64_t(TruncateToInt64(value * GetStepFraction()))));
  if (low >= 0) return low;
  if (low == std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::max();
  return -low;
}

}  // namespace Processor
