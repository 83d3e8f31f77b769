#pragma once
// The size texts of core/size_text.h behind a formatter interface. Made by CreateSizeFormat and
// owned by the caller; the object has no state of its own.

#include <cstdint>
#include <memory>

#include "core/string.h"

namespace Processor {

class SizeFormat {
 public:
  virtual ~SizeFormat() = default;

  // FormatSize copied into buffer under ExtractText (core/text_extract.h); returns its length.
  virtual int32_t Format(char16_t* buffer, uint32_t capacity, double bytes, int32_t unit,
                         int32_t decimals) const = 0;
  // out becomes FormatSize; returns out's length.
  virtual int32_t Format(String& out, double bytes, int32_t unit, int32_t decimals) const = 0;
  // ParseSize; stores the text's length in end when given.
  virtual double Parse(const String& text, int32_t* end) const = 0;
  virtual int32_t ChooseUnit(double bytes, int32_t minimum_unit) const = 0;
  virtual int32_t ChooseDecimals(double bytes, int32_t unit, uint32_t maximum) const = 0;
};

class SizeFormatICU : public SizeFormat {
 public:
  int32_t Format(char16_t* buffer, uint32_t capacity, double bytes, int32_t unit,
                 int32_t decimals) const override;
  int32_t Format(String& out, double bytes, int32_t unit, int32_t decimals) const override;
  double Parse(const String& text, int32_t* end) const override;
  int32_t ChooseUnit(double bytes, int32_t minimum_unit) const override;
  int32_t ChooseDecimals(double bytes, int32_t unit, uint32_t maximum) const override;
};

std::unique_ptr<SizeFormat> CreateSizeFormat();

}  // namespace Processor
