#include "core/message_format.h"

#include <limits>

#include "core/choice_subformat.h"
#include "core/text_extract.h"

namespace Processor {

namespace {

bool IsStrtolBlank(char16_t unit) { return unit == u' ' || (unit >= u'\t' && unit <= u'\r'); }

// The text of a field left open at the end of the pattern, as written but for the quote markers.
String UnclosedFieldText(const String& pattern, int32_t field_start) {
  String text;
  for (int32_t i = field_start; i < pattern.length(); ++i) {
    if (pattern.charAt(i) != kPatternQuote) text.append(pattern.charAt(i));
  }
  return text;
}

}  // namespace

int64_t FindArgument(const String& text) {
  int32_t i = 0;
  while (i < text.length() && IsStrtolBlank(text.charAt(i))) ++i;
  bool negative = false;
  if (i < text.length() && (text.charAt(i) == u'-' || text.charAt(i) == u'+')) {
    negative = text.charAt(i) == u'-';
    ++i;
  }
  constexpr int64_t kLimit = std::numeric_limits<int64_t>::max();
  int64_t value = 0;
  for (; i < text.length() && text.charAt(i) >= u'0' && text.charAt(i) <= u'9'; ++i) {
    const int digit = text.charAt(i) - u'0';
    value = value > (kLimit - digit) / 10 ? kLimit : value * 10 + digit;
  }
  return negative ? -value : value;
}

MessageFormatICU::MessageFormatICU() {
  AddSubformat(u"number", std::make_unique<SubformatNumber>());
  AddSubformat(u"date", std::make_unique<SubformatDate>(SubformatDate::kDate));
  AddSubformat(u"time", std::make_unique<SubformatDate>(SubformatDate::kTime));
  AddSubformat(u"date_time", std::make_unique<SubformatDate>(SubformatDate::kDateTime));
  AddSubformat(u"choice", std::make_unique<SubformatChoice>());
  AddSubformat(u"concord", std::make_unique<SubformatConcord>());
}

void MessageFormatICU::AddSubformat(const String& type_word,
                                    std::unique_ptr<SubformatBase> subformat) {
  subformats_[type_word] = std::move(subformat);
}

int32_t MessageFormatICU::Format(char16_t* buffer, uint32_t capacity, const char16_t* pattern,
                                 int32_t pattern_length, const FormatArgument* arguments,
                                 int32_t count) {
  // Read-only alias: the pattern is not copied.
  const bool terminated = pattern_length < 0;
  const String text =
      pattern ? String(terminated, pattern, terminated ? -1 : pattern_length) : String();
  String result;
  Format(result, text, arguments, count);
  return ExtractText(result, buffer, capacity);
}

int32_t MessageFormatICU::Format(String& out, const String& pattern,
                                 const FormatArgument* arguments, int32_t count) {
  const Arguments cells =
      arguments && count > 0 ? Arguments(arguments, size_t(count)) : Arguments();
  ParsePattern(pattern, 0, false, out, cells);
  return out.length();
}

int32_t MessageFormatICU::ParsePattern(const String& pattern, int32_t start, bool nested,
                                       String& out, Arguments arguments) {
  FieldParts parts;
  int part = 0;
  bool quoted = false;
  bool in_field = false;
  int32_t field_start = start;
  int32_t i = start;
  while (i < pattern.length()) {
    const char16_t unit = pattern.charAt(i);
    if (unit == kPatternQuote) {
      quoted = !quoted;
      // Inside a field the markers stay, so that a style keeps its quotes for its own grammar.
      if (part != 0) parts[size_t(part)].append(unit);
      ++i;
      continue;
    }
    if (!quoted && unit == u'{') {
      if (in_field) {
        String inner;
        i = ParsePattern(pattern, i, true, inner, arguments);
        parts[size_t(part)].append(inner);
        continue;
      }
      in_field = true;
      field_start = i;
      part = kPartArgument;
      ++i;
      continue;
    }
    if (!quoted && in_field && unit == u',') {
      // A comma inside a style is dropped: a literal one must be quoted.
      if (part < kPartStyle) ++part;
      ++i;
      continue;
    }
    if (!quoted && in_field && unit == u'}') {
      FormatField(parts, part + 1, out, arguments);
      ++i;
      if (nested) return i;
      for (int k = 0; k <= part; ++k) parts[size_t(k)].remove();
      in_field = false;
      part = 0;
      continue;
    }
    parts[size_t(part)].append(unit);
    ++i;
  }
  // A field left open is shown as written rather than dropped with the text before it.
  out.append(parts[0]);
  if (in_field) out.append(UnclosedFieldText(pattern, field_start));
  return i;
}

void MessageFormatICU::FormatField(const FieldParts& parts, int used_parts, String& out,
                                   Arguments arguments) {
  out.append(parts[0]);
  const int64_t index = FindArgument(parts[kPartArgument]);
  if (index < 0 || index >= int64_t(arguments.size())) {
    out.append(u'{').append(parts[kPartArgument]).append(u'}');
    return;
  }
  const FormatArgument& argument = arguments[size_t(index)];
  if (used_parts == 2) {
    if (!simple_) simple_ = std::make_unique<SubformatSimple>();
    simple_->Format(argument, out, parts);
    return;
  }
  String type_word = parts[kPartTypeWord];
  type_word.trim();
  auto found = subformats_.find(type_word);
  if (found != subformats_.end()) found->second->Format(argument, out, parts);
}

std::unique_ptr<MessageFormat> CreateMessageFormat() {
  return std::make_unique<MessageFormatICU>();
}

}  // namespace Processor
