#include "core/choice_subformat.h"

#include <cmath>
#include <limits>

#include "core/plural_rule.h"

namespace Processor {

namespace {

enum EntryState { kLimit, kRelation, kText };

constexpr char16_t kLessOrEqual = 0x2264;

String& PartOf(ChoiceEntry& entry, EntryState state) {
  switch (state) {
    case kLimit:
      return entry.limit;
    case kRelation:
      return entry.relation;
    default:
      return entry.text;
  }
}

// 1 when value is above the limit, -1 below it, 0 otherwise (a NaN included).
int Compare(double value, int32_t limit) {
  if (value > limit) return 1;
  if (value < limit) return -1;
  return 0;
}

bool RelationHolds(const String& relation, int comparison) {
  for (int32_t i = 0; i < relation.length(); ++i) {
    switch (relation.charAt(i)) {
      case u'#':
      case kLessOrEqual:
        if (comparison == 0) return true;
        break;
      case u'<':
        if (comparison == 1) return true;
        break;
      case u'>':
        if (comparison == -1) return true;
        break;
      default:
        break;
    }
  }
  return false;
}

int32_t TruncateToInt32(double value) {
  if (std::isnan(value)) return 0;
  if (value >= std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (value <= std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

}  // namespace

int32_t SubformatChoice::ParseLimit(const String& limit) {
  if (!limit_reader_) limit_reader_ = CreateNumberFormat(0);
  int32_t end = 0;
  const double value = limit_reader_->Parse(limit, &end);
  return end > 0 ? TruncateToInt32(value) : 0;
}

bool SubformatChoice::MatchEntry(const FormatArgument& argument, String& out,
                                 const ChoiceEntry& entry) {
  const int comparison = Compare(argument.NumberValue(), ParseLimit(entry.limit));
  if (!RelationHolds(entry.relation, comparison)) return false;
  out.append(entry.text);
  return true;
}

bool SubformatChoice::MatchStyle(const FormatArgument& argument, String& out, const String& style) {
  ChoiceEntry entry;
  EntryState state = kLimit;
  bool quoted = false;
  for (int32_t i = 0; i < style.length(); ++i) {
    const char16_t unit = style.charAt(i);
    if (unit == kPatternQuote) {
      quoted = !quoted;
      if (state == kRelation) state = kText;
      continue;
    }
    if (quoted) {
      PartOf(entry, state).append(unit);
      continue;
    }
    switch (unit) {
      case u'|':
        // A limit goes on over "|", so an empty entry does not end.
        if (state == kLimit) {
          entry.limit.append(unit);
          break;
        }
        if (MatchEntry(argument, out, entry)) return true;
        entry = ChoiceEntry();
        state = kLimit;
        break;
      case u'#':
      case u'>':
      case kLessOrEqual:
        if (state == kText) {
          entry.text.append(unit);
        } else {
          entry.relation.append(unit);
          state = kRelation;
        }
        break;
      case u'<':
        if (state == kLimit) {
          entry.relation.append(unit);
          state = kRelation;
        } else {
          entry.text.append(unit);
          state = kText;
        }
        break;
      case u' ':
        if (state == kLimit) break;
        entry.text.append(unit);
        state = kText;
        break;
      default:
        if (state == kRelation) state = kText;
        PartOf(entry, state).append(unit);
        break;
    }
  }
  return MatchEntry(argument, out, entry);
}

int32_t SubformatChoice::Format(const FormatArgument& argument, String& out,
                                const FieldParts& parts) {
  return MatchStyle(argument, out, parts[kPartStyle]) ? out.length() : 0;
}

bool SubformatConcord::MatchEntry(const FormatArgument&, String& out, const ChoiceEntry& entry) {
  if (ParseLimit(entry.limit) != category_) {
    fallback_ = entry.text;
    return false;
  }
  out.append(entry.text);
  return true;
}

int32_t SubformatConcord::Format(const FormatArgument& argument, String& out,
                                 const FieldParts& parts) {
  fallback_.remove();
  category_ = PluralCategory(argument.NumberValue());
  if (!MatchStyle(argument, out, parts[kPartStyle])) out.append(fallback_);
  return out.length();
}

}  // namespace Processor
