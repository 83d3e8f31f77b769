// The free-space spinners: the space left before and after the pending partition, in bytes. Both
// move the partition's start (command 76); their probes ask the engine where the partition would
// go at the region's very start and then put the requested start back.

#include <algorithm>

#include "disk/da_ids.h"
#include "diskadmin/da_spinner.h"
#include "operations/engine_seam.h"

namespace {

using DaProcessor::Engine;

// Sectors for a byte count, or false without a disk to say how large a sector is.
bool toSectors(int64_t bytes, int64_t& sectors) {
  const auto sectorSize = int64_t(Engine().Query(da_qry::kSectorSize));
  if (sectorSize == 0) return false;
  sectors = std::max<int64_t>(bytes, 0) / sectorSize;
  return true;
}

// Asks for the partition at the region's first sector, reads, and puts the requested start back.
template <class Read>
int64_t probeAtRegionStart(intptr_t requestedStart, Read read) {
  Engine().Command(da_cmd::kRequestedStart, Engine().Query(da_qry::kRegionStart));
  const int64_t found = read();
  Engine().Command(da_cmd::kRequestedStart, requestedStart);
  return found;
}

}  // namespace

FX_REGISTER_CLASS(FXVSpinnerDAFreeBefore, FXVSpinnerDA, nullptr);
FX_REGISTER_CLASS(FXVSpinnerDAFreeAfter, FXVSpinnerDA, nullptr);

FXVSpinnerDAFreeBefore::FXVSpinnerDAFreeBefore(FXComposite* parent, int32_t columns,
                                               FXObject* target, uint32_t selector,
                                               uint32_t options, int32_t x, int32_t y,
                                               int32_t width, int32_t height, int32_t padLeft,
                                               int32_t padRight, int32_t padTop,
                                               int32_t padBottom)
    : FXVSpinnerDA(parent, columns, da_cmd::kRequestedStart, da_qry::kResultStart, target,
                   selector, options | SpinnerCylinderStep, x, y, width, height, padLeft,
                   padRight, padTop, padBottom) {}

int64_t FXVSpinnerDAFreeBefore::getCurrentValue() {
  return (ask(da_qry::kResultStart) - ask(da_qry::kRegionStart)) * ask(da_qry::kSectorSize);
}

int64_t FXVSpinnerDAFreeBefore::maximumValue() {
  return (ask(da_qry::kRegionSize) - ask(da_qry::kResultSize)) * ask(da_qry::kSectorSize);
}

int64_t FXVSpinnerDAFreeBefore::minimumValue() {
  const intptr_t requested = Engine().Query(da_qry::kPendingStart);
  const intptr_t primary = Engine().Query(da_qry::kIsPrimary);
  if (requested == cachedStart && primary == cachedPrimary) return cachedMinimum;
  cachedStart = requested;
  cachedPrimary = primary;
  cachedMinimum = probeAtRegionStart(requested, [] {
    return (ask(da_qry::kResultStart) - ask(da_qry::kRegionStart)) * ask(da_qry::kSectorSize);
  });
  return cachedMinimum;
}

void FXVSpinnerDAFreeBefore::setValue(int64_t bytes) {
  int64_t sectors = 0;
  if (!toSectors(bytes, sectors)) return;
  storeValue(ask(da_qry::kRegionStart) + std::min(sectors, ask(da_qry::kRegionSize)));
}

FXVSpinnerDAFreeAfter::FXVSpinnerDAFreeAfter(FXComposite* parent, int32_t columns,
                                             FXObject* target, uint32_t selector,
                                             uint32_t options, int32_t x, int32_t y,
                                             int32_t width, int32_t height, int32_t padLeft,
                                             int32_t padRight, int32_t padTop, int32_t padBottom)
    : FXVSpinnerDA(parent, columns, da_cmd::kRequestedStart, da_qry::kResultStart, target,
                   selector, options | SpinnerCylinderStep, x, y, width, height, padLeft,
                   padRight, padTop, padBottom) {}

int64_t FXVSpinnerDAFreeAfter::getCurrentValue() {
  return (ask(da_qry::kRegionStart) + ask(da_qry::kRegionSize) - ask(da_qry::kResultSize) -
          ask(da_qry::kResultStart)) *
         ask(da_qry::kSectorSize);
}

int64_t FXVSpinnerDAFreeAfter::minimumValue() { return 0; }

int64_t FXVSpinnerDAFreeAfter::maximumValue() {
  const intptr_t requested = Engine().Query(da_qry::kPendingStart);
  const intptr_t size = Engine().Query(da_qry::kResultSize);
  const intptr_t primary = Engine().Query(da_qry::kIsPrimary);
  if (requested == cachedStart && size == cachedSize && primary == cachedPrimary)
    return cachedMaximum;
  cachedStart = requested;
  cachedSize = size;
  cachedPrimary = primary;
  cachedMaximum = probeAtRegionStart(requested, [] {
    return (ask(da_qry::kRegionStart) + ask(da_qry::kRegionSize) - ask(da_qry::kResultStart) -
            ask(da_qry::kResultSize)) *
           ask(da_qry::kSectorSize);
  });
  return cachedMaximum;
}

void FXVSpinnerDAFreeAfter::setValue(int64_t bytes) {
  int64_t sectors = 0;
  if (!toSectors(bytes, sectors)) return;
  const int64_t latest =
      ask(da_qry::kRegionStart) + ask(da_qry::kRegionSize) - ask(da_qry::kResultSize);
  storeValue(latest - std::min(sectors, latest));
}
