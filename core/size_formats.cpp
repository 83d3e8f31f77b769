#include "core/size_formats.h"

#include <clocale>
#include <memory>

#include <unicode/decimfmt.h>

#include "core/code_page_converters.h"
#include "core/number_format.h"

namespace Processor {
namespace {

// Written only by InitSizeFormats and FreeSizeFormats, at start-up and exit; read by any thread
// in between through ICU's const operations.
struct ModuleFormats {
  std::unique_ptr<icu::NumberFormat> number;
  std::unique_ptr<icu::NumberFormat> percent;
  std::unique_ptr<icu::NumberFormat> size[kSizeDecimalsCount];
};

ModuleFormats& Formats() {
  static ModuleFormats formats;
  return formats;
}

std::unique_ptr<icu::NumberFormat> MakeFormat(icu::NumberFormat* (*create)(UErrorCode&)) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::NumberFormat> format(create(status));
  if (U_FAILURE(status)) format.reset();
  return format;
}

icu::NumberFormat* CreateNumberInstance(UErrorCode& status) {
  return icu::NumberFormat::createInstance(status);
}

icu::NumberFormat* CreatePercentInstance(UErrorCode& status) {
  return icu::NumberFormat::createPercentInstance(status);
}

// The locale's number format limited to `decimals` fraction digits; trailing zeros are dropped
// because the locale format sets no minimum.
std::unique_ptr<icu::NumberFormat> MakeSizeNumberFormat(int32_t decimals) {
  std::unique_ptr<icu::NumberFormat> format = MakeFormat(CreateNumberInstance);
  auto* decimal = dynamic_cast<icu::DecimalFormat*>(format.get());
  if (decimal == nullptr) return nullptr;
  decimal->setMaximumFractionDigits(decimals);
  return format;
}

}  // namespace

bool InitSizeFormats() {
  FreeSizeFormats();
  std::setlocale(LC_ALL, "");
  ModuleFormats& formats = Formats();
  formats.number = MakeFormat(CreateNumberInstance);
  formats.percent = MakeFormat(CreatePercentInstance);
  bool all_made = formats.number && formats.percent;
  for (int32_t decimals = 0; decimals < kSizeDecimalsCount; ++decimals) {
    formats.size[decimals] = MakeSizeNumberFormat(decimals);
    all_made = all_made && formats.size[decimals];
  }
  SetCatalogCodePageNames();
  return all_made;
}

void FreeSizeFormats() {
  ModuleFormats& formats = Formats();
  formats.number.reset();
  formats.percent.reset();
  for (auto& format : formats.size) format.reset();
  CloseCodePageConverters();
}

const icu::NumberFormat* GetNumberFormat() { return Formats().number.get(); }

const icu::NumberFormat* GetPercentFormat() { return Formats().percent.get(); }

const icu::NumberFormat* GetSizeNumberFormat(int32_t decimals) {
  if (decimals < 0 || decimals >= kSizeDecimalsCount) return nullptr;
  return Formats().size[decimals].get();
}

String FormatDouble(double value, const icu::NumberFormat* format) {
  String text;
  if (format) format->format(value, text);
  return text;
}

String FormatNumber(double value) { return FormatDouble(value, GetNumberFormat()); }

String FormatPercent(double value) { return FormatDouble(value, GetPercentFormat()); }

double ParseWithFormat(const String& text, const icu::NumberFormat* format) {
  if (format == nullptr) return 0;
  icu::Formattable result;
  UErrorCode status = U_ZERO_ERROR;
  format->parse(text, result, status);
  return U_SUCCESS(status) ? ParsedNumber(result) : 0;
}

double ParseNumber(const String& text) { return ParseWithFormat(text, GetNumberFormat()); }

double ParsePercent(const String& text) { return ParseWithFormat(text, GetPercentFormat()); }

uint32_t ParseHex(const String& text) {
  uint32_t result = 0;
  for (int32_t i = 0; i < text.length(); ++i) {
    const char16_t unit = text.charAt(i);
    if (unit <= u'/' || unit == u'X' || unit == u'x') continue;
    uint32_t digit;
    if (unit >= u'0' && unit <= u'9') {
      digit = unit - u'0';
    } else if (unit >= u'A' && unit <= u'F') {
      digit = unit - u'A' + 10;
    } else if (unit >= u'a' && unit <= u'f') {
      digit = unit - u'a' + 10;
    } else {
      break;
    }
    result = result * 16 + digit;
  }
  return result;
}

double ParseNumberOrHex(const String& text) {
  for (const char16_t marker : {u'X', u'x', u'H', u'h'}) {
    const int32_t at = text.indexOf(marker);
    if (at < 0) continue;
    String copy(text);
    copy.setCharAt(at, u' ');
    return ParseHex(copy);
  }
  return ParseNumber(text);
}

}  // namespace Processor
