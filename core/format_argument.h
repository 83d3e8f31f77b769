#pragma once
// One argument of a formatter or of the log: an 8-byte value and the kind that says how to read it.
// A string cell owns its string.

#include <cstdint>

#include "core/string.h"

namespace Processor {

enum FormatArgumentKind : uint32_t {
  kArgumentDate = 0,    // double: ICU milliseconds since 1970-01-01 00:00 UTC
  kArgumentReal = 1,    // double
  kArgumentInt32 = 2,   // int32_t
  kArgumentString = 3,  // owned String*
  kArgumentInt64 = 4,   // int64_t
};

class FormatArgument {
 public:
  FormatArgument() = default;
  ~FormatArgument() { Reset(); }
  FormatArgument(const FormatArgument&) = delete;
  FormatArgument& operator=(const FormatArgument&) = delete;
  FormatArgument(FormatArgument&& other) noexcept;
  FormatArgument& operator=(FormatArgument&& other) noexcept;

  static FormatArgument Date(double milliseconds);
  static FormatArgument Real(double value);
  static FormatArgument Int32(int32_t value);
  static FormatArgument Int64(int64_t value);
  static FormatArgument Text(const String& text);
  // A cell of a kind no formatter knows: every formatter writes nothing for it.
  static FormatArgument OfKind(uint32_t kind);

  uint32_t kind() const { return kind_; }
  double AsDouble() const { return value_.real; }  // kinds 0 and 1
  int32_t AsInt32() const { return value_.int32; }
  int64_t AsInt64() const { return value_.int64; }
  const String* AsString() const { return kind_ == kArgumentString ? value_.string : nullptr; }
  // The value as a number, as choice fields read it; 0 for an unknown kind.
  double NumberValue() const;

 private:
  void Reset();

  union Value {
    double real;
    int32_t int32;
    int64_t int64;
    String* string;
  } value_{.int64 = 0};
  uint32_t kind_ = kArgumentInt32;
};

}  // namespace Processor
