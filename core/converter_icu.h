#pragma once
// Converters on ICU: ConverterICU owns a converter opened by name, ConverterStd borrows one of the
// shared catalogue code-page converters (core/code_page_converters.h) and leaves it open. Without
// a converter (the open failed) nothing is converted.

#include <unicode/ucnv.h>

#include "core/converter.h"

namespace Processor {

class ConverterICU : public Converter {
 public:
  // A null name opens ICU's default converter.
  explicit ConverterICU(const char* name);
  ~ConverterICU() override;

  bool IsOpen() const { return converter_ != nullptr; }

  int32_t EncodedSize(int32_t unit_count) override;
  int32_t EncodedSizeOf(const String& text) override;
  // 0 on any ICU failure, a buffer too small included.
  int32_t Decode(char16_t* out, int32_t room, const char* bytes, int32_t byte_count) override;
  // Replaces out's content; returns its new length.
  int32_t DecodeToString(String& out, const char* bytes, int32_t byte_count) override;
  int32_t Encode(char* out, int32_t room, const char16_t* units, int32_t unit_count) override;
  // Returns the full length ICU reports, which exceeds room when the text did not fit.
  int32_t EncodeString(char* out, int32_t room, const String& text) override;

 protected:
  struct TakeOver {};
  // Takes over an open converter (may be null).
  ConverterICU(UConverter* converter, TakeOver);

  UConverter* converter_;
};

class ConverterStd : public ConverterICU {
 public:
  // shared may be null; it stays open after this converter is gone.
  explicit ConverterStd(UConverter* shared);
  ~ConverterStd() override;
};

}  // namespace Processor
