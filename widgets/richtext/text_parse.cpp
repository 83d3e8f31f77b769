// Markup into plain text, style map, objects, blocks and anchors.
#include <algorithm>
#include <vector>

#include "widgets/richtext/markup_tokens.h"
#include "widgets/richtext/text_format.h"
#include "widgets/richtext/text_layout.h"

namespace {

constexpr char16_t kLineSeparator = 0x2028;
constexpr char16_t kNoWrapMark = 0x200B;
constexpr char16_t kObjectMark = 0xF805;

enum LineState { InText = 0, AtLineStart = 1, AfterObject = 2, AfterStructure = 4 };

}  // namespace

// The plain text being written: bounded by what was allocated, whatever the codes ask.
struct ParseOutput {
  // The new plain text's own buffer, written in place.
  char16_t* units = nullptr;
  int32_t capacity = 0;
  int32_t length = 0;
  int32_t state = AtLineStart;

  void put(char16_t unit) {
    if (length < capacity) units[length++] = unit;
  }
  void trimBlanks() {
    while (length > 0 && units[length - 1] == u' ') --length;
  }
  void endParagraph() {
    if (state == AfterObject && length > 0 && units[length - 1] == kLineSeparator) --length;
    trimBlanks();
    put(u'\n');
    state = AtLineStart;
  }
  void putVisible(char16_t unit) {
    put(unit);
    state = InText;
  }
  // A run of plain units at once, as putVisible of each.
  void putVisibleRun(const char16_t* run, int32_t count) {
    const int32_t kept = std::min(count, capacity - length);
    std::copy(run, run + kept, units + length);
    length += kept;
    state = InText;
  }
};

namespace {

// The end of the plain run from `at`: the next literal mark, line feed or (outside literal text)
// tag opening.
int32_t plainRunEnd(const char16_t* units, int32_t at, int32_t n, bool literal) {
  while (at < n) {
    const char16_t c = units[at];
    if (c == richtext::kLiteralMark || c == u'\n' || (c == u'<' && !literal)) break;
    ++at;
  }
  return at;
}

// A tag name needs trimming only when it may start or end with white space.
bool mayNeedTrim(const FXUnicodeString& name) {
  const auto plain = [](char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
  };
  const int32_t n = name.length();
  return n > 0 && !(plain(name.array()[0]) && plain(name.array()[n - 1]));
}

}  // namespace

void FXVTextLayout::noteFault(ParseFault kind, int32_t position, const FXUnicodeString& name) {
  if (fault.kind != ParseFault::None) return;
  fault.kind = kind;
  fault.position = position;
  fault.name = name;
}

int32_t FXVTextLayout::parse(const FXUnicodeString& markup) {
  reset();
  fault = parseFault();
  ParseOutput out;
  // Every tag writes at most as many units as it spans, so the markup's length is enough; put()
  // refuses anything beyond it all the same.
  FXUnicodeString plain;
  out.units = plain.getBuffer(markup.length() + 1);
  out.capacity = out.units != nullptr ? markup.length() + 1 : 0;
  const char16_t* units = markup.array();
  const int32_t n = markup.length();
  bool inTag = false;
  bool literal = false;
  int32_t tagStart = 0;
  for (int32_t i = 0; i < n; ++i) {
    const char16_t c = units[i];
    if (c == richtext::kLiteralMark) {
      literal = !literal;
    } else if (inTag) {
      if (c == u'>' && !literal) {
        inTag = false;
        applyTag(units + tagStart, i - tagStart, tagStart - 1, out);
      }
    } else if (c == u'<' && !literal) {
      inTag = true;
      tagStart = i + 1;
    } else if (c == u'\n') {
      if (out.state == AfterStructure) out.state = InText;
      else out.endParagraph();
    } else {
      const int32_t end = plainRunEnd(units, i + 1, n, literal);
      out.putVisibleRun(units + i, end - i);
      i = end - 1;
    }
  }
  if (inTag) noteFault(ParseFault::UnclosedTag, tagStart - 1);
  plain.releaseBuffer(out.length);
  text = std::move(plain);
  finish();
  return 1;
}

void FXVTextLayout::applyTag(const char16_t* units, int32_t length, int32_t at, ParseOutput& out) {
  richtext::TagTokens& tag = *tagTokens;
  richtext::SplitTag(units, length, tag);
  if (tag.overflow) noteFault(ParseFault::TokenOverflow, at);
  FXUnicodeString name = tag.tokens[0];
  if (mayNeedTrim(name)) name.trim();
  const FXVTextFormat* format = richtext::FindTextFormat(name);
  primitive* object = nullptr;
  int32_t code = 15;
  if (format == nullptr) {
    noteFault(ParseFault::UnknownTag, at, name);
  } else {
    FXUnicodeString spare;
    FXUnicodeString catalogueText;
    context ctx;
    ctx.layout = this;
    ctx.currentStyle = &currentStyle;
    ctx.object = &object;
    ctx.spare = &spare;
    ctx.tokens = tag.tokens;
    ctx.lastToken = tag.last;
    ctx.currentBlock = &currentBlock;
    ctx.position = out.length;
    ctx.currentAnchor = &currentAnchor;
    ctx.text = &catalogueText;
    FXVTextFormat* shared = const_cast<FXVTextFormat*>(format);
    code = tag.opening ? shared->open(ctx) : shared->close(ctx);
  }
  applyCode(code, object, out);
}

void FXVTextLayout::applyCode(int32_t code, primitive* object, ParseOutput& out) {
  const int32_t position = out.length;
  switch (code) {
    case 1:
      if (out.state != AtLineStart) out.endParagraph();
      break;
    case 2:
      out.trimBlanks();
      out.putVisible(u'\t');
      return;
    case 3: case 4: case 5: case 6: case 7: case 8: case 11: case 12: case 13:
      out.state = AfterStructure;
      break;
    case 9:
      if (object == nullptr) break;
      if (out.length + 3 > out.capacity) {
        delete object;
        break;
      }
      if (out.state == InText) out.put(kLineSeparator);
      delete objects[out.length];
      objects[out.length] = object;
      out.put(kObjectMark);
      if (object->isBlock()) {
        out.put(u'\n');
        out.state = AfterStructure;
      } else {
        out.put(kLineSeparator);
        out.state = AfterObject;
      }
      break;
    case 10:
      if (out.state == InText) out.put(kLineSeparator);
      out.put(kNoWrapMark);
      out.put(kLineSeparator);
      out.state = AfterObject;
      break;
    default:
      delete object;
      break;
  }
  storeStyle(position);
}
