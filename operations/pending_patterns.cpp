#include "operations/pending_patterns.h"

#include "core/size_text.h"
#include "disk/fs_kind.h"

namespace DaProcessor {
namespace {

using Processor::FormatArgument;

constexpr int32_t kQuery78Unit = 1;
constexpr int32_t kQuery83Unit = 0;

struct Builder {
  PatternArguments arguments;

  Builder& Number(intptr_t value) {
    arguments.push_back(FormatArgument::Int32(static_cast<int32_t>(value)));
    return *this;
  }
  Builder& Flag(bool value) { return Number(value ? 1 : 0); }
  Builder& Text(const Processor::String& text) {
    arguments.push_back(FormatArgument::Text(text));
    return *this;
  }
};

Processor::String SizeText(const Processor::SizeFormat& sizes, double bytes, int32_t unit) {
  Processor::String text;
  sizes.Format(text, bytes, unit, Processor::kAutoSizeDecimals);
  return text;
}

Processor::String Query78Text(const Processor::SizeFormat& sizes, const PendingState& state) {
  return SizeText(sizes, state.query78_size, kQuery78Unit);
}

Processor::String Query83Text(const Processor::SizeFormat& sizes, const PendingState& state) {
  return SizeText(sizes, static_cast<double>(state.query83), kQuery83Unit);
}

bool Fits(uint8_t type, int kind) { return part_type_matches_fs_kind(kind, type); }
bool HasLabel(int kind) { return fs_kind_label_length(kind) != 0; }

Builder& TypeArguments(Builder& builder, const PendingState& state) {
  return builder.Number(state.type).Text(state.type_name).Flag(!state.type_name.isEmpty());
}

// A's value differs from B's or from S's.
template <typename Value>
bool AfterDiffers(const Value& b, const Value& s, const Value& a) {
  return a != b || a != s;
}

Builder StartArguments(const PendingItem& item) {
  Builder builder;
  builder.Number(item.number)
      .Text(Processor::String(item.count_marker))
      .Flag(item.query249)
      .Text(item.title);
  return builder;
}

}  // namespace

PatternArguments CommonArguments(const PendingItem& item) {
  return std::move(StartArguments(item).arguments);
}

PatternArguments ShortArguments(const PendingItem& item) {
  const PendingState& b = item.before;
  const PendingState& a = item.after;
  Builder builder = StartArguments(item);
  builder.Text(b.disk_list)
      .Flag(a.disk_list != b.disk_list && b.query6 == 0)
      .Number(item.query256)
      .Flag(item.special)
      .Text(a.disk_list);
  return std::move(builder.arguments);
}

PatternArguments FullArguments(const PendingItem& item, const Processor::SizeFormat& sizes) {
  const PendingState& b = item.before;
  const PendingState& a = item.after;
  PatternArguments head = ShortArguments(item);
  Builder builder{std::move(head)};
  TypeArguments(builder, b);
  TypeArguments(builder, a);
  builder.Flag(a.type != b.type)
      .Text(b.kind_name)
      .Text(a.kind_name)
      .Flag(a.kind != 0 && a.kind_name != b.kind_name)
      .Text(b.label)
      .Text(a.label)
      .Flag(a.label != b.label)
      .Flag(!a.archive && (fs_kind_is_windows(b.kind) || a.letter != 0 || b.letter != 0))
      .Flag(b.type != 0 && (!Fits(a.type, a.kind) || !Fits(b.type, b.kind)))
      .Flag(HasLabel(a.kind) || HasLabel(b.kind))
      .Text(b.size_text)
      .Text(a.size_text)
      .Flag(a.size_text != b.size_text)
      .Text(Query78Text(sizes, b))
      .Text(Query78Text(sizes, a))
      .Flag(fs_kind_is_windows(a.kind))
      .Flag(a.kind == b.kind && fs_kind_resizable(a.kind) && a.query78_size != b.query78_size)
      .Number(b.query81)
      .Number(a.query81)
      .Flag(fs_kind_is_fat(a.kind) && fs_kind_is_fat(b.kind) && a.query81 != b.query81)
      .Text(Query83Text(sizes, b))
      .Text(Query83Text(sizes, a))
      .Flag(fs_kind_is_ext(a.kind) && fs_kind_is_ext(b.kind) && a.query83 != b.query83)
      .Number(b.query92)
      .Number(a.query92)
      .Flag(a.kind == b.kind && a.query92 != b.query92)
      .Flag(b.type != 0)
      .Text(b.letter_text)
      .Text(a.letter_text)
      .Flag(a.letter != b.letter)
      .Flag(a.archive && !b.device_text.isEmpty())
      .Text(b.device_text)
      .Flag(a.device_text != b.device_text)
      .Text(a.device_text)
      .Flag(a.archive);
  return std::move(builder.arguments);
}

PatternArguments JoinedArguments(const PendingItem& item, const Processor::SizeFormat& sizes) {
  const PendingState& b = item.before;
  const PendingState& s = item.second;
  const PendingState& a = item.after;
  bool kinds_equal = a.kind == b.kind && b.kind == s.kind;
  auto all = [&](bool (*test)(int)) { return test(b.kind) && test(s.kind) && test(a.kind); };
  Builder builder = StartArguments(item);
  builder.Text(b.disk_list)
      .Text(s.disk_list)
      .Text(a.disk_list)
      .Flag(AfterDiffers(b.disk_list, s.disk_list, a.disk_list))
      .Number(0)
      .Text(b.letter_text)
      .Text(s.letter_text)
      .Text(a.letter_text)
      .Flag(fs_kind_is_windows(b.kind) || b.letter != 0 || s.letter != 0 || a.letter != 0);
  TypeArguments(builder, b);
  TypeArguments(builder, s);
  TypeArguments(builder, a);
  bool misfit = !Fits(a.type, a.kind) || !Fits(b.type, b.kind) || !Fits(s.type, b.kind);
  builder.Flag(misfit && AfterDiffers(b.type, s.type, a.type))
      .Text(b.kind_name)
      .Text(s.kind_name)
      .Text(a.kind_name)
      .Flag(AfterDiffers(b.kind_name, s.kind_name, a.kind_name))
      .Text(b.label)
      .Text(s.label)
      .Text(a.label)
      .Flag(AfterDiffers(b.label, s.label, a.label))
      .Flag(HasLabel(b.kind) || HasLabel(s.kind) || HasLabel(a.kind))
      .Text(b.size_text)
      .Text(s.size_text)
      .Text(a.size_text)
      .Text(Query78Text(sizes, b))
      .Text(Query78Text(sizes, s))
      .Text(Query78Text(sizes, a))
      .Flag(fs_kind_is_windows(a.kind))
      .Flag(kinds_equal && AfterDiffers(b.query78_size, s.query78_size, a.query78_size))
      .Number(b.query81)
      .Number(s.query81)
      .Number(a.query81)
      .Flag(all(fs_kind_is_fat) && AfterDiffers(b.query81, s.query81, a.query81))
      .Text(Query83Text(sizes, b))
      .Text(Query83Text(sizes, s))
      .Text(Query83Text(sizes, a))
      .Flag(all(fs_kind_is_ext) && AfterDiffers(b.query83, s.query83, a.query83))
      .Number(b.query92)
      .Number(s.query92)
      .Number(a.query92)
      .Flag(kinds_equal && a.kind == 8 && AfterDiffers(b.query92, s.query92, a.query92));
  return std::move(builder.arguments);
}

}  // namespace DaProcessor
