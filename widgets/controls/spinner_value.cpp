// FXVSpinner: the value, its range and step, and its texts.

#include <unicode/numfmt.h>

#include <cstdint>
#include <memory>
#include <string>

#include "core/size_text.h"
#include "toolkit/controls/text_field.h"
#include "widgets/controls/spinner.h"

namespace {

// Whether the text names a unit above bytes by its letter, as ParseSize reads it.
bool namesLargerUnit(const icu::UnicodeString& text) {
  for (int32_t unit = 1; unit < Processor::kSizeUnitCount; ++unit) {
    const UChar32 upper = Processor::GetUnitLetterUpper(unit);
    const UChar32 lower = Processor::GetUnitLetterLower(unit);
    if (upper != Processor::kNoUnitLetter && text.indexOf(upper) >= 0) return true;
    if (lower != Processor::kNoUnitLetter && text.indexOf(lower) >= 0) return true;
  }
  return false;
}

// A number typed in the default locale's number format, in 64 bits; 0 when it does not read.
int64_t parseNumber(const icu::UnicodeString& text) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::NumberFormat> format(icu::NumberFormat::createInstance(status));
  if (U_FAILURE(status)) return 0;
  format->setParseIntegerOnly(true);
  icu::Formattable number;
  format->parse(text.tempSubString().trim(), number, status);
  if (U_FAILURE(status)) return 0;
  const int64_t parsed = number.getInt64(status);
  return U_FAILURE(status) ? 0 : parsed;
}

// A parsed size as a value, saturated where a double leaves the 64-bit range.
int64_t toValue(double bytes) {
  constexpr double kLimit = 9223372036854775807.0;
  if (!(bytes > -kLimit)) return bytes < 0 ? INT64_MIN : 0;
  return bytes >= kLimit ? INT64_MAX : int64_t(bytes);
}

}  // namespace

FX_REGISTER_CLASS(FXVSpinner, FXVBaseSpinner, nullptr);

FXVSpinner::FXVSpinner() = default;

FXVSpinner::FXVSpinner(FXComposite* parent, int32_t columns, FXObject* target,
                       uint32_t selector, uint32_t options, int32_t x, int32_t y, int32_t width,
                       int32_t height, int32_t padLeft, int32_t padRight, int32_t padTop,
                       int32_t padBottom)
    : FXVBaseSpinner(parent, columns, target, selector, options, x, y, width, height, padLeft,
                     padRight, padTop, padBottom) {}

int64_t FXVSpinner::getValue() { return value; }
int64_t FXVSpinner::getCurrentValue() { return value; }

void FXVSpinner::storeValue(int64_t newValue) {
  value = newValue;
  // Only the low 32 bits fit the data word; listeners read the whole value with getValue().
  const auto low32 = int32_t(uint32_t(uint64_t(newValue)));
  notifyTarget(MsgChanged, reinterpret_cast<void*>(intptr_t(low32)));
}

void FXVSpinner::setValue(int64_t newValue) {
  if (newValue > maximum) newValue = maximum;
  if (newValue < minimum) newValue = minimum;
  storeValue(newValue);
}

void FXVSpinner::increment() { setValue(int64_t(uint64_t(getCurrentValue()) + uint64_t(step))); }
void FXVSpinner::decrement() { setValue(int64_t(uint64_t(getCurrentValue()) - uint64_t(step))); }
void FXVSpinner::applyText(const FXUnicodeString& text) { setValue(parseText(text)); }

FXUnicodeString FXVSpinner::formatValue(int64_t number) {
  if (!sizeMode())
    return FXUnicodeString::fromUnicodeString(icu::UnicodeString::fromUTF8(std::to_string(number)));
  const double bytes = double(number);
  sizeUnit = Processor::ChooseSizeUnit(bytes, 0);
  sizeDecimals = Processor::ChooseSizeDecimals(bytes, sizeUnit, 1000);
  return FXUnicodeString::fromUnicodeString(Processor::FormatSize(bytes, sizeUnit, sizeDecimals));
}

int64_t FXVSpinner::parseText(const FXUnicodeString& text) {
  const icu::UnicodeString& typed = text.unicodeString();
  if (!sizeMode()) return text.empty() ? minimum : parseNumber(typed);
  // A bare number is read in the unit shown last.
  icu::UnicodeString sized(typed);
  const char16_t* unitName = Processor::GetUnitName(sizeUnit);
  if (sizeUnit > 0 && unitName != nullptr && !namesLargerUnit(typed)) sized.append(unitName);
  return toValue(Processor::ParseSize(sized));
}

void FXVSpinner::updateFromTarget(uint32_t) {
  const int64_t current = getCurrentValue();
  step = current / 100;
  if (step == 0) step = 1;
  if (hasArrows()) {
    minReached = current <= minimum;
    maxReached = current >= maximum;
  }
  textField->setText(formatValue(current));
  setDefault(0);
}
