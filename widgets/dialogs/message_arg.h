#pragma once
// A screen's argument to a catalogue pattern: one formatter cell on the heap, owned by the handle.
// Copies are deep (a string cell gets its own string), so an argument array may outlive the
// strings it was made from.

#include <cstdint>

#include "core/format_argument.h"
#include "core/string.h"
#include "toolkit/text/unicode_string.h"

class MessageArg {
 public:
  MessageArg() = default;  // a null cell; formats as a missing argument
  MessageArg(int value);
  MessageArg(unsigned int value);
  // 64-bit cells: a size above 4 GiB keeps its value.
  MessageArg(long value);
  MessageArg(unsigned long value);
  MessageArg(int16_t value);
  MessageArg(uint16_t value);
  MessageArg(double value);
  MessageArg(float value);
  MessageArg(const Processor::String& text);
  MessageArg(const FXUnicodeString& text);
  MessageArg(const char16_t* text);
  MessageArg(const MessageArg& other);
  MessageArg& operator=(const MessageArg& other);
  ~MessageArg();

  // A date cell: milliseconds since 1970-01-01 00:00 UTC, for "{n,date}" and "{n,time}".
  static MessageArg date(double milliseconds);

  // Null for a handle made without a value.
  const Processor::FormatArgument* cell() const { return cell_; }

 private:
  explicit MessageArg(Processor::FormatArgument&& cell);

  Processor::FormatArgument* cell_ = nullptr;
};

// Fills the pattern's numbered fields from arguments[0 .. count - 1]; the arguments are copied,
// never changed. Empty when no formatter can be made.
FXUnicodeString formatMessage(const FXUnicodeString& pattern, const MessageArg* arguments,
                              int count);

// The cell's copy as the formatter's working array holds it.
Processor::FormatArgument copyCell(const Processor::FormatArgument& cell);
