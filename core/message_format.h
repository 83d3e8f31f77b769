#pragma once
// The message formatter: builds a sentence from a pattern and an array of argument cells. Literal
// text is copied; each field in braces, "{number}" or "{number,type word,style}", is replaced by
// the text of that argument. Text between two U+F800 markers is taken literally. The type words
// are "number", "date", "time", "date_time", "choice" and "concord" (core/message_subformats.h,
// core/choice_subformat.h). A field whose argument is missing shows its own number in braces; a
// field with an unknown type word shows nothing.
//
// Made by CreateMessageFormat and owned by the caller. One thread at a time per formatter;
// separate formatters may run on separate threads.

#include <cstdint>
#include <map>
#include <memory>
#include <span>

#include "core/format_argument.h"
#include "core/message_subformats.h"
#include "core/string.h"

namespace Processor {

class MessageFormat {
 public:
  virtual ~MessageFormat() = default;

  // Formats into buffer (capacity in UTF-16 units) under ExtractText's rule and returns the full
  // length of the result. A pattern length of -1 means a zero-terminated pattern.
  virtual int32_t Format(char16_t* buffer, uint32_t capacity, const char16_t* pattern,
                         int32_t pattern_length, const FormatArgument* arguments,
                         int32_t count) = 0;
  // Appends the result to out and returns out's length.
  virtual int32_t Format(String& out, const String& pattern, const FormatArgument* arguments,
                         int32_t count) = 0;
};

class MessageFormatICU : public MessageFormat {
 public:
  MessageFormatICU();

  int32_t Format(char16_t* buffer, uint32_t capacity, const char16_t* pattern,
                 int32_t pattern_length, const FormatArgument* arguments, int32_t count) override;
  int32_t Format(String& out, const String& pattern, const FormatArgument* arguments,
                 int32_t count) override;

 private:
  using Arguments = std::span<const FormatArgument>;

  // Registers a subformat under its type word, replacing one registered before.
  void AddSubformat(const String& type_word, std::unique_ptr<SubformatBase> subformat);
  // Walks the pattern from start and appends to out. A nested walk starts at an inner field's
  // brace and returns after that field's closing brace. Returns where the walk stopped.
  int32_t ParsePattern(const String& pattern, int32_t start, bool nested, String& out,
                       Arguments arguments);
  // Appends the literal text before the field and the field's text; used_parts counts the
  // field's parts from the literal text on.
  void FormatField(const FieldParts& parts, int used_parts, String& out, Arguments arguments);

  std::map<String, std::unique_ptr<SubformatBase>> subformats_;  // by UTF-16 units
  std::unique_ptr<SubformatBase> simple_;
};

std::unique_ptr<MessageFormat> CreateMessageFormat();

// A field's argument number, read as strtol reads a decimal number: leading blanks, an optional
// sign, digits up to the first other character; 0 when the text does not start with a number.
// Saturates at the limits of 64 bits.
int64_t FindArgument(const String& text);

}  // namespace Processor
