#include "core/format_argument.h"

#include <utility>

namespace Processor {

FormatArgument::FormatArgument(FormatArgument&& other) noexcept
    : value_(other.value_), kind_(other.kind_) {
  other.kind_ = kArgumentInt32;
  other.value_.int64 = 0;
}

FormatArgument& FormatArgument::operator=(FormatArgument&& other) noexcept {
  if (this != &other) {
    Reset();
    value_ = other.value_;
    kind_ = other.kind_;
    other.kind_ = kArgumentInt32;
    other.value_.int64 = 0;
  }
  return *this;
}

FormatArgument FormatArgument::Date(double milliseconds) {
  FormatArgument cell;
  cell.kind_ = kArgumentDate;
  cell.value_.real = milliseconds;
  return cell;
}

FormatArgument FormatArgument::Real(double value) {
  FormatArgument cell;
  cell.kind_ = kArgumentReal;
  cell.value_.real = value;
  return cell;
}

FormatArgument FormatArgument::Int32(int32_t value) {
  FormatArgument cell;
  cell.value_.int32 = value;
  return cell;
}

FormatArgument FormatArgument::Int64(int64_t value) {
  FormatArgument cell;
  cell.kind_ = kArgumentInt64;
  cell.value_.int64 = value;
  return cell;
}

FormatArgument FormatArgument::Text(const String& text) {
  FormatArgument cell;
  cell.value_.string = new String(text);
  cell.kind_ = kArgumentString;
  return cell;
}

FormatArgument FormatArgument::OfKind(uint32_t kind) {
  FormatArgument cell;
  cell.kind_ = kind == kArgumentString ? kArgumentInt32 : kind;
  return cell;
}

double FormatArgument::NumberValue() const {
  switch (kind_) {
    case kArgumentDate:
    case kArgumentReal:
      return value_.real;
    case kArgumentInt32:
      return value_.int32;
    case kArgumentString:
      return value_.string->length();
    case kArgumentInt64:
      return static_cast<double>(value_.int64);
    default:
      return 0;
  }
}

void FormatArgument::Reset() {
  if (kind_ == kArgumentString) delete value_.string;
  kind_ = kArgumentInt32;
  value_.int64 = 0;
}

}  // namespace Processor
