// Message arguments and the one formatting entry of the screens.

#include "widgets/dialogs/message_arg.h"

#include <memory>

#include "core/thread_message_format.h"

using Processor::FormatArgument;

MessageArg::MessageArg(FormatArgument&& cell) : cell_(new FormatArgument(std::move(cell))) {}

MessageArg::MessageArg(int value) : MessageArg(FormatArgument::Int32(value)) {}

// The bit pattern is kept; the formatter reads it as a signed 32-bit cell.
MessageArg::MessageArg(unsigned int value)
    : MessageArg(FormatArgument::Int32(static_cast<int32_t>(value))) {}

MessageArg::MessageArg(long value) : MessageArg(FormatArgument::Int64(value)) {}

MessageArg::MessageArg(unsigned long value)
    : MessageArg(FormatArgument::Int64(static_cast<int64_t>(value))) {}

MessageArg::MessageArg(int16_t value) : MessageArg(FormatArgument::Int32(value)) {}

MessageArg::MessageArg(uint16_t value) : MessageArg(FormatArgument::Int32(value)) {}

MessageArg::MessageArg(double value) : MessageArg(FormatArgument::Real(value)) {}

MessageArg::MessageArg(float value) : MessageArg(FormatArgument::Real(value)) {}

MessageArg::MessageArg(const Processor::String& text) : MessageArg(FormatArgument::Text(text)) {}

MessageArg::MessageArg(const FXUnicodeString& text)
    : MessageArg(FormatArgument::Text(text.unicodeString())) {}

MessageArg::MessageArg(const char16_t* text)
    : MessageArg(FormatArgument::Text(Processor::String(text))) {}

MessageArg MessageArg::date(double milliseconds) {
  return MessageArg(FormatArgument::Date(milliseconds));
}

MessageArg::MessageArg(const MessageArg& other)
    : cell_(other.cell_ ? new FormatArgument(copyCell(*other.cell_)) : nullptr) {}

MessageArg& MessageArg::operator=(const MessageArg& other) {
  if (this != &other) {
    MessageArg copy(other);
    std::swap(cell_, copy.cell_);
  }
  return *this;
}

MessageArg::~MessageArg() { delete cell_; }

FormatArgument copyCell(const FormatArgument& cell) {
  switch (cell.kind()) {
    case Processor::kArgumentDate: return FormatArgument::Date(cell.AsDouble());
    case Processor::kArgumentReal: return FormatArgument::Real(cell.AsDouble());
    case Processor::kArgumentInt32: return FormatArgument::Int32(cell.AsInt32());
    case Processor::kArgumentString: return FormatArgument::Text(*cell.AsString());
    case Processor::kArgumentInt64: return FormatArgument::Int64(cell.AsInt64());
    default: return FormatArgument::OfKind(cell.kind());
  }
}

FXUnicodeString formatMessage(const FXUnicodeString& pattern, const MessageArg* arguments,
                              int count) {
  const int cells = count > 0 ? count : 0;
  // A null handle leaves its cell unknown, so its field writes nothing.
  std::unique_ptr<FormatArgument[]> working(new FormatArgument[size_t(cells)]);
  for (int i = 0; i < cells; ++i) {
    const FormatArgument* cell = arguments[i].cell();
    working[size_t(i)] = cell ? copyCell(*cell) : FormatArgument::OfKind(~0u);
  }
  Processor::String output;
  Processor::FormatWithThreadFormatter(output, pattern.unicodeString(), working.get(), cells);
  return FXUnicodeString::fromUnicodeString(output);
}
