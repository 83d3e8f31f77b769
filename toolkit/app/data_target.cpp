#include "toolkit/app/data_target.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "toolkit/text/unicode_string.h"
#include "toolkit/windows/window.h"

namespace {

// The value entries come last so that they win over the option range for IdValue.
constexpr FXMapEntry kDataTargetMap[] = {
    fxmaprange<&FXDataTarget::onOptionCommand>(MsgCommand, FXDataTarget::IdOptionFirst,
                                               FXDataTarget::IdOptionLast),
    fxmaprange<&FXDataTarget::onOptionUpdate>(MsgUpdate, FXDataTarget::IdOptionFirst,
                                              FXDataTarget::IdOptionLast),
    fxmapentry<&FXDataTarget::onValueCommand>(MsgCommand, FXDataTarget::IdValue),
    fxmapentry<&FXDataTarget::onValueCommand>(MsgChanged, FXDataTarget::IdValue),
    fxmapentry<&FXDataTarget::onValueUpdate>(MsgUpdate, FXDataTarget::IdValue),
};

// The option identifier's value: unsigned 16-bit identifier minus IdOption.
int32_t optionValue(uint32_t selector) {
  return int32_t(fxselid(selector)) - int32_t(FXDataTarget::IdOption);
}

// Towards zero; values beyond the 32-bit range stop at its ends and NaN counts as 0, so that no
// stored value makes the conversion undefined.
int32_t truncated(double value) {
  if (std::isnan(value)) return 0;
  const double limited = std::clamp(std::trunc(value), double(INT32_MIN), double(INT32_MAX));
  return int32_t(limited);
}

uint32_t dataTargetCommand(uint32_t identifier) { return fxsel(MsgCommand, identifier); }

}  // namespace

FX_REGISTER_CLASS(FXDataTarget, FXObject, kDataTargetMap);

void FXDataTarget::tellTarget(uint32_t selector) {
  if (target != nullptr) target->handle(this, fxsel(fxseltype(selector), fxselid(message)), data);
}

int32_t FXDataTarget::valueAsInt() const {
  switch (type) {
    case DataChar:
      return *static_cast<int8_t*>(data);
    case DataUChar:
      return *static_cast<uint8_t*>(data);
    case DataShort:
      return *static_cast<int16_t*>(data);
    case DataUShort:
      return *static_cast<uint16_t*>(data);
    case DataInt:
    case DataUInt:
      return *static_cast<int32_t*>(data);
    case DataFloat:
      return truncated(*static_cast<float*>(data));
    case DataDouble:
      return truncated(*static_cast<double*>(data));
    default:
      return 0;
  }
}

void FXDataTarget::exchangeValue(FXObject* sender, bool fetch) {
  const uint32_t intCommand =
      dataTargetCommand(fetch ? FXWindow::IdGetIntValue : FXWindow::IdSetIntValue);
  const uint32_t realCommand =
      dataTargetCommand(fetch ? FXWindow::IdGetRealValue : FXWindow::IdSetRealValue);
  switch (type) {
    case DataChar:
    case DataUChar:
    case DataShort:
    case DataUShort: {
      int32_t value = valueAsInt();
      sender->handle(this, intCommand, &value);
      if (!fetch) break;
      if (type == DataChar || type == DataUChar)
        *static_cast<uint8_t*>(data) = uint8_t(value);
      else
        *static_cast<uint16_t*>(data) = uint16_t(value);
      break;
    }
    case DataInt:
    case DataUInt:
      sender->handle(this, intCommand, data);
      break;
    case DataFloat: {
      double value = *static_cast<float*>(data);
      sender->handle(this, realCommand, &value);
      if (fetch) *static_cast<float*>(data) = float(value);
      break;
    }
    case DataDouble:
      sender->handle(this, realCommand, data);
      break;
    case DataString:
      sender->handle(this, dataTargetCommand(fetch ? FXWindow::IdGetStringValue
                                                   : FXWindow::IdSetStringValue),
                     data);
      break;
    default:
      break;
  }
}

int32_t FXDataTarget::onValueCommand(FXObject* sender, uint32_t selector, void*) {
  exchangeValue(sender, true);
  tellTarget(selector);
  return 1;
}

int32_t FXDataTarget::onValueUpdate(FXObject* sender, uint32_t, void*) {
  exchangeValue(sender, false);
  return 1;
}

int32_t FXDataTarget::onOptionCommand(FXObject*, uint32_t selector, void*) {
  const int32_t value = optionValue(selector);
  switch (type) {
    case DataChar:
    case DataUChar:
      *static_cast<uint8_t*>(data) = uint8_t(value);
      break;
    case DataShort:
    case DataUShort:
      *static_cast<uint16_t*>(data) = uint16_t(value);
      break;
    case DataInt:
    case DataUInt:
      *static_cast<int32_t*>(data) = value;
      break;
    case DataFloat:
      *static_cast<float*>(data) = float(value);
      break;
    case DataDouble:
      *static_cast<double*>(data) = double(value);
      break;
    default:
      break;
  }
  tellTarget(selector);
  return 1;
}

int32_t FXDataTarget::onOptionUpdate(FXObject* sender, uint32_t selector, void*) {
  const bool current = optionValue(selector) == valueAsInt();
  sender->handle(this, dataTargetCommand(current ? FXWindow::IdCheck : FXWindow::IdUncheck),
                 nullptr);
  return 1;
}
