#pragma once
// The "choice" and "concord" fields. Their style is a list of entries separated by "|"; an entry
// is a limit, a relation and a text, as in "0#no files|1#one file|1<{0} files". Choice picks the
// first entry whose relation holds between the argument and the limit: "#" and "≤" equal, "<" the
// argument above the limit, ">" below it. Concord picks the entry whose limit is the plural
// category of the argument, and the last entry when none is.

#include <cstdint>
#include <memory>

#include "core/message_subformats.h"

namespace Processor {

// One entry of a choice style while it is read.
struct ChoiceEntry {
  String limit;
  String relation;
  String text;
};

class SubformatChoice : public SubformatBase {
 public:
  int32_t Format(const FormatArgument& argument, String& out, const FieldParts& parts) override;

 protected:
  // Appends the entry's text and answers true when the entry fits the argument.
  virtual bool MatchEntry(const FormatArgument& argument, String& out, const ChoiceEntry& entry);
  // Offers each entry of the style to MatchEntry until one fits; true when one did.
  bool MatchStyle(const FormatArgument& argument, String& out, const String& style);
  // The limit as a whole number; 0 when it cannot be read.
  int32_t ParseLimit(const String& limit);

 private:
  std::unique_ptr<NumberFormat> limit_reader_;
};

class SubformatConcord : public SubformatChoice {
 public:
  int32_t Format(const FormatArgument& argument, String& out, const FieldParts& parts) override;

 protected:
  bool MatchEntry(const FormatArgument& argument, String& out, const ChoiceEntry& entry) override;

 private:
  int32_t category_ = 0;
  String fallback_;  // the text of the last entry that did not fit
};

}  // namespace Processor
