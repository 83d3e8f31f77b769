#include "operations/da_value_control.h"

#include <algorithm>
#include <cmath>

#include "operations/engine_seam.h"

namespace DaProcessor {
namespace {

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
  return InBytes() ? sectors * QueryNumber(da_qry::kSectorSize) : sectors;
}

bool DaValueControl::ToSectors(double shown, double& sectors) const {
  if (!InBytes()) {
    sectors = shown;
    return true;
  }
  const double sector_size = QueryNumber(da_qry::kSectorSize);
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
  return command_ == da_cmd::kRequestedSize && value_ <= QueryNumber(da_qry::kMinSize);
}

bool DaValueControl::AtHighest() {
  return command_ == da_cmd::kRequestedSize && value_ >= QueryNumber(da_qry::kMaxSize);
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
  return int32_t((Engine().Query(da_qry::kHighestHead) + 1) *
                 Engine().Query(da_qry::kSectorsPerTrack));
}

DaSpaceBefore::DaSpaceBefore(Processor::Operation* owner, uint32_t flags)
    : DaValueControl(owner, da_cmd::kRequestedStart, da_qry::kResultStart, flags) {}

void DaSpaceBefore::RefreshCache() {
  const auto lowest = uint32_t(Engine().Query(da_qry::kRegionStart));
  const auto primary = uint32_t(Engine().Query(da_qry::kIsPrimary));
  if (cache_valid_ && lowest == cached_lowest_ && primary == cached_primary_) return;
  cache_valid_ = true;
  cached_lowest_ = lowest;
  cached_primary_ = primary;
  const intptr_t pending = Engine().Query(da_qry::kPendingStart);
  Engine().Command(da_cmd::kRequestedStart, lowest);
  computed_lowest_ = uint32_t(Engine().Query(da_qry::kResultStart));
  end_limit_ = lowest + uint32_t(Engine().Query(da_qry::kRegionSize));
  Engine().Command(da_cmd::kRequestedStart, pending);
}

bool DaSpaceBefore::AtLowest() {
  RefreshCache();
  return value() <= computed_lowest_;
}

bool DaSpaceBefore::AtHighest() {
  RefreshCache();
  return double(value()) >= double(end_limit_) - QueryNumber(da_qry::kResultSize);
}

double DaSpaceBefore::GetValue() {
  return Shown(double(value()) - QueryNumber(da_qry::kRegionStart));
}

void DaSpaceBefore::SetValue(double value) {
  RefreshCache();
  double sectors = 0;
  if (!ToSectors(std::max(value, 0.0), sectors)) return;
  const double last = double(cached_lowest_) + QueryNumber(da_qry::kRegionSize) - 1;
  Send(std::min(double(cached_lowest_) + sectors, last));
}

DaSpaceAfter::DaSpaceAfter(Processor::Operation* owner, uint32_t flags)
    : DaSpaceBefore(owner, flags) {}

double DaSpaceAfter::GetValue() {
  return Shown(QueryNumber(da_qry::kRegionStart) + QueryNumber(da_qry::kRegionSize) -
               QueryNumber(da_qry::kResultSize) - double(value()));
}

void DaSpaceAfter::SetValue(double value) {
  double sectors = 0;
  if (!ToSectors(std::max(value, 0.0), sectors)) return;
  const double lowest = QueryNumber(da_qry::kRegionStart);
  const double highest =
      QueryNumber(da_qry::kRegionSize) + lowest - QueryNumber(da_qry::kResultSize);
  // More space than the room leaves puts the partition at the lowest start, not before it.
  Send(highest - std::min(std::trunc(sectors), std::max(highest - lowest, 0.0)));
}

}  // namespace DaProcessor
