// The process-wide table from tag name to its shared format.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "widgets/richtext/text_format.h"

namespace {

class TagTable {
 public:
  TagTable() {
    simple(u"text", 0, 0, 11, 0);
    simple(u"left", 0, 0x3, 1, 0);
    simple(u"center", 0x2, 0x3, 1, 0);
    simple(u"center_y", 0x4, 0x4, 1, 0);
    simple(u"width", 0x3, 0x3, 1, 0);
    simple(u"right", 0x1, 0x1, 1, 0);
    simple(u"bold", 0x20, 0, 0, 0);
    simple(u"b", 0x20, 0, 0, 0);
    simple(u"nowrap", 0x400, 0, 10, 0);
    simple(u"\\n", 0, 0, 0, 1);
    simple(u"endl", 0, 0, 0, 1);
    add<FXVTextFormatIndent>(u"indent");
    add<FXVTextFormatTabpoint>(u"tabpoint");
    add<FXVTextFormatTab>(u"tab");
    add<FXVTextFormatTextColor>(u"textcolor");
    add<FXVTextFormatBackColor>(u"backcolor");
    add<FXVTextFormatForeground>(u"foreground");
    add<FXVTextFormatBackground>(u"background");
    add<FXVTextFormatLink>(u"link");
    add<FXVTextFormatHotkey>(u"hotkey");
    add<FXVTextFormatFont>(u"font");
    own(u"image", std::make_unique<FXVTextFormatIcon>(false));
    own(u"icon", std::make_unique<FXVTextFormatIcon>(true));
    add<FXVTextFormatSeparator>(u"separator");
    add<FXVTextFormatVPad>(u"vpad");
    add<FXVTextFormatTable>(u"table");
    add<FXVTextFormatRow>(u"row");
    const FXVTextFormat* column = add<FXVTextFormatColumn>(u"column");
    names[u"col"] = column;
    add<FXVTextFormatAnchor>(u"anchor");
    add<FXVTextFormatTag>(u"tag");
    for (const auto& [known, format] : names) {
      if (known.size() < kLongestName) byLength[known.size()].emplace_back(known, format);
    }
  }

  const FXVTextFormat* find(const FXUnicodeString& name) const {
    // Looked up by the units themselves, among the few names of the same length: a tree's
    // string comparisons cost more than the name's own units.
    const size_t length = size_t(name.length());
    if (length >= kLongestName) return nullptr;
    const std::u16string_view wanted(name.array(), length);
    for (const auto& [known, format] : byLength[length]) {
      if (known == wanted) return format;
    }
    return nullptr;
  }
  int32_t count() const { return static_cast<int32_t>(names.size()); }

 private:
  void simple(const char16_t* name, uint32_t bits, uint32_t mask, int32_t open, int32_t close) {
    own(name, std::make_unique<FXVTextFormatSimple>(bits, mask, open, close));
  }
  template <class Format>
  const FXVTextFormat* add(const char16_t* name) {
    return own(name, std::make_unique<Format>());
  }
  const FXVTextFormat* own(const char16_t* name, std::unique_ptr<FXVTextFormat> format) {
    names[name] = format.get();
    formats.push_back(std::move(format));
    return formats.back().get();
  }

  // Longer than every name in the table.
  static constexpr size_t kLongestName = 16;
  std::map<std::u16string, const FXVTextFormat*, std::less<>> names;
  // The names again, by length; the views point into the map's keys.
  std::vector<std::pair<std::u16string_view, const FXVTextFormat*>> byLength[kLongestName];
  std::vector<std::unique_ptr<FXVTextFormat>> formats;
};

// Built on first use, never changed afterwards, freed at exit with the other statics.
const TagTable& table() {
  static const TagTable instance;
  return instance;
}

}  // namespace

namespace richtext {

const FXVTextFormat* FindTextFormat(const FXUnicodeString& name) { return table().find(name); }
int32_t TextFormatCount() { return table().count(); }

}  // namespace richtext
