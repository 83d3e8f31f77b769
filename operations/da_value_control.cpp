#include "operations/da_value_control.h"

#include <algorithm>
#include <cmath>

#include "operations/engine_seam.h"

namespace DaProcessor {
namespace {

constexpr int kLowestStart = 207;
constexpr int kPrimary = 91;
constexpr int kPendingStart = 161;
constexpr int kRoom = 210;
constexpr int kStartCommand = 76;
constexpr int kComputedStart = 216;
constexpr int kComputedSize = 217;
constexpr int kSizeCommand = 93;
constexpr int kLeastSize = 247;
constexpr int kMostSize = 246;
constexpr int kSectorSize = 261;

double QueryNumber(int id) { return double(uint32_t(Engine().Query(id))); }

// A sector number as the engine's commands take it: truncated toward zero, kept within 32 bits.
intptr_t SectorArgument(double sectors) {
  return intptr_t(uint32_t(std::clamp(std::trunc(sectors), 0.0, double(UINT32_MAX))));
}

}  // namespace

DaValueControl::DaValueControl(Processor::Operation* owner, int32_t command, int32_t query,
                               uint32_t flags)
    : Processor::SizeControl(owner, flags), command_(command), query_(query) {}

double DaValueControl::Shown(double sectors) const {
  return InBytes() ? sectors * QueryNumber(kSectorSize) : sectors;
}

bool DaValueControl::ToSectors(double shown, double& sectors) const {
  if (!InBytes()) {
    sectors = shown;
    return true;
  }
  const double sector_size = QueryNumber(kSectorSize);
  if (sector_size == 0) return false;
  sectors = shown / sector_size;
  return true;
}

void DaValueControl::Send(double sectors) { Engine().Command(command_, SectorArgument(sectors)); }

void DaValueControl::StepUp() {
  Send(double(value_) + StepFor(value_));
  NotifyOwner(0);
}

void DaValueControl::StepDown() {
  const double step = StepFor(value_);
  Send(step > value_ ? 0 : value_ - step);
  NotifyOwner(0);
}

bool DaValueControl::AtLowest() {
  return command_ == kSizeCommand && value_ <= QueryNumber(kLeastSize);
}

bool DaValueControl::AtHighest() {
  return command_ == kSizeCommand && value_ >= QueryNumber(kMostSize);
}

double DaValueControl::GetValue() { return Shown(value_); }

void DaValueControl::SetValue(double value) {
  double sectors = 0;
  if (ToSectors(value, sectors)) Send(sectors);
}

bool DaValueControl::IsChanged(int32_t) {
  const auto read = uint32_t(Engine().Query(query_));
  if (read == value_) return false;
  value_ = read;
  return true;
}

int32_t DaValueControl::Step() {
  if ((flags() & kStepByCylinder) == 0) return 1;
  return int32_t((Engine().Query(244) + 1) * Engine().Query(245));
}

DaSpaceBefore::DaSpaceBefore(Processor::Operation* owner, uint32_t flags)
    : DaValueControl(owner, kStartCommand, kComputedStart, flags) {}

void DaSpaceBefore::RefreshCache() {
  const auto lowest = uint32_t(Engine().Query(kLowestStart));
  const auto primary = uint32_t(Engine().Query(kPrimary));
  if (cache_valid_ && lowest == cached_lowest_ && primary == cached_primary_) return;
  cache_valid_ = true;
  cached_lowest_ = lowest;
  cached_primary_ = primary;
  const intptr_t pending = Engine().Query(kPendingStart);
  Engine().Command(kStartCommand, lowest);
  computed_lowest_ = uint32_t(Engine().Query(kComputedStart));
  end_limit_ = lowest + uint32_t(Engine().Query(kRoom));
  Engine().Command(kStartCommand, pending);
}

bool DaSpaceBefore::AtLowest() {
  RefreshCache();
  return value() <= computed_lowest_;
}

bool DaSpaceBefore::AtHighest() {
  RefreshCache();
  return double(value()) >= double(end_limit_) - QueryNumber(kComputedSize);
}

double DaSpaceBefore::GetValue() { return Shown(double(value()) - QueryNumber(kLowestStart)); }

void DaSpaceBefore::SetValue(double value) {
  RefreshCache();
  double sectors = 0;
  if (!ToSectors(std::max(value, 0.0), sectors)) return;
  const double last = double(cached_lowest_) + QueryNumber(kRoom) - 1;
  Send(std::min(double(cached_lowest_) + sectors, last));
}

DaSpaceAfter::DaSpaceAfter(Processor::Operation* owner, uint32_t flags)
    : DaSpaceBefore(owner, flags) {}

double DaSpaceAfter::GetValue() {
  return Shown(QueryNumber(kLowestStart) + QueryNumber(kRoom) - QueryNumber(kComputedSize) -
               double(value()));
}

void DaSpaceAfter::SetValue(double value) {
  double sectors = 0;
  if (!ToSectors(std::max(value, 0.0), sectors)) return;
  const double lowest = QueryNumber(kLowestStart);
  const double highest = QueryNumber(kRoom) + lowest - QueryNumber(kComputedSize);
  // More space than the room leaves puts the partition at the lowest start, not before it.
  Send(highest - std::min(std::trunc(sectors), std::max(highest - lowest, 0.0)));
}

}  // namespace DaProcessor
