#include "core/message_subformats.h"

namespace Processor {

namespace {

int32_t AppendedLength(const String& out, int32_t before) {
  return out.length() > before ? out.length() : 0;
}

// The argument through a number formatter, appended when the formatter writes anything.
void AppendNumber(NumberFormat& format, const FormatArgument& argument, String& out) {
  String text;
  format.Format(text, argument, 0);
  out.append(text);
}

int32_t DateStyleCode(const String& style) {
  if (style == u"full") return 3;
  if (style == u"medium") return 1;
  if (style == u"long") return 2;
  return 0;
}

}  // namespace

int32_t SubformatSimple::Format(const FormatArgument& argument, String& out, const FieldParts&) {
  const int32_t before = out.length();
  switch (argument.kind()) {
    case kArgumentDate:
      if (!date_) date_ = CreateDateFormat(0);
      date_->FormatDate(out, argument.AsDouble());
      break;
    case kArgumentString:
      out.append(*argument.AsString());
      break;
    case kArgumentReal:
    case kArgumentInt32:
    case kArgumentInt64:
      if (!number_) number_ = CreateNumberFormat(0);
      AppendNumber(*number_, argument, out);
      break;
    default:
      break;
  }
  return AppendedLength(out, before);
}

NumberFormat& SubformatNumber::FormatterFor(const String& style) {
  if (style == u"integer") {
    // The locale's symbols and grouping with no fraction digits.
    if (!integer_) integer_ = CreatePatternNumberFormat(u"#,##0");
    return *integer_;
  }
  if (!number_) number_ = CreateNumberFormat(0);
  return *number_;
}

int32_t SubformatNumber::Format(const FormatArgument& argument, String& out,
                                const FieldParts& parts) {
  const int32_t before = out.length();
  AppendNumber(FormatterFor(parts[kPartStyle]), argument, out);
  return AppendedLength(out, before);
}

DateFormat& SubformatDate::FormatterFor(const String& style) {
  const int32_t code = DateStyleCode(style);
  if (code != style_) {
    date_.reset();
    style_ = code;
  }
  if (!date_) {
    switch (kind_) {
      case kDate:
        date_ = CreateDateOnlyFormat(style_);
        break;
      case kTime:
        date_ = CreateTimeFormat(style_);
        break;
      case kDateTime:
        date_ = CreateDateFormat(style_);
        break;
    }
  }
  return *date_;
}

int32_t SubformatDate::Format(const FormatArgument& argument, String& out,
                              const FieldParts& parts) {
  const int32_t before = out.length();
  switch (argument.kind()) {
    case kArgumentDate:
    case kArgumentReal:
      FormatterFor(parts[kPartStyle]).FormatDate(out, argument.AsDouble());
      break;
    case kArgumentInt32:
      FormatterFor(parts[kPartStyle]).FormatSeconds(out, argument.AsInt32());
      break;
    case kArgumentInt64:
      FormatterFor(parts[kPartStyle]).FormatDate(out, static_cast<double>(argument.AsInt64()));
      break;
    case kArgumentString:
      out.append(*argument.AsString());
      break;
    default:
      break;
  }
  return AppendedLength(out, before);
}

}  // namespace Processor
