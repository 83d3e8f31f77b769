#include "diskadmin/da_spinner.h"

#include <algorithm>

#include "disk/da_ids.h"
#include "operations/engine_seam.h"
#include "toolkit/controls/text_field.h"
#include "toolkit/core/message_types.h"

namespace {

using DaProcessor::Engine;

constexpr int64_t kLargestPlainValue = 2147483647;

}  // namespace

FX_REGISTER_CLASS(FXVSpinnerDA, FXVSpinner, nullptr);

int64_t FXVSpinnerDA::ask(int id) { return int64_t(Engine().Query(id)); }

FXVSpinnerDA::FXVSpinnerDA(FXComposite* parent, int32_t columns, int32_t command, int32_t query,
                           FXObject* target, uint32_t selector, uint32_t options, int32_t x,
                           int32_t y, int32_t width, int32_t height, int32_t padLeft,
                           int32_t padRight, int32_t padTop, int32_t padBottom)
    : FXVSpinner(parent, columns, target, selector, options, x, y, width, height, padLeft,
                 padRight, padTop, padBottom),
      command(command),
      query(query) {}

void FXVSpinnerDA::create() {
  FXVSpinner::create();
  if (command == 0) disable();
}

int64_t FXVSpinnerDA::getValue() { return ask(query); }

int64_t FXVSpinnerDA::getCurrentValue() {
  const int64_t raw = getValue();
  return sizeMode() ? raw * ask(da_qry::kSectorSize) : raw;
}

int64_t FXVSpinnerDA::minimumValue() {
  if (command != da_cmd::kRequestedSize) return 0;
  const int64_t sectors = ask(da_qry::kMinSize);
  return sizeMode() ? sectors * ask(da_qry::kSectorSize) : sectors;
}

int64_t FXVSpinnerDA::maximumValue() {
  if (command != da_cmd::kRequestedSize) return kLargestPlainValue;
  const int64_t sectors = ask(da_qry::kMaxSize);
  return sizeMode() ? sectors * ask(da_qry::kSectorSize) : sectors;
}

void FXVSpinnerDA::setValue(int64_t wanted) {
  wanted = std::max(std::min(wanted, maximumValue()), minimumValue());
  if (sizeMode()) {
    // Without a disk there is no sector size to turn bytes into sectors: the value stays.
    const int64_t sectorSize = ask(da_qry::kSectorSize);
    if (sectorSize == 0) return;
    wanted /= sectorSize;
  }
  storeValue(wanted);
}

void FXVSpinnerDA::storeValue(int64_t wanted) {
  // The engine's values are sectors of a disk it can address, 32 bits wide.
  const auto low32 = uint32_t(uint64_t(wanted));
  if (command == 0) return;
  Engine().Command(command, intptr_t(low32));
  notifyTarget(MsgChanged, reinterpret_cast<void*>(intptr_t(int32_t(low32))));
}

void FXVSpinnerDA::updateFromTarget(uint32_t) {
  const int64_t shown = getCurrentValue();
  step = cylinderStep() ? (ask(da_qry::kHighestHead) + 1) * ask(da_qry::kSectorsPerTrack) *
                              ask(da_qry::kSectorSize)
                        : 1;
  if (hasArrows()) {
    minReached = shown <= minimumValue();
    maxReached = shown >= maximumValue();
  }
  // An invalid result keeps the last text (and the unit a typed number is read in).
  if (ask(da_qry::kPlaced) != 0) textField->setText(formatValue(shown));
  setDefault(0);
}
