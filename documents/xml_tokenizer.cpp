#include "documents/xml_tokenizer.h"

#include <string_view>

#include "documents/xml_utf8.h"
#include "files/file_object.h"

namespace {

constexpr uint32_t kReadBlock = 1024;

// How far each state looks ahead before it decides; longer constructs (names, runs, character
// references) pull in more bytes as they go.
constexpr size_t kStartLookAhead = 3;
constexpr size_t kContentLookAhead = 6;
constexpr size_t kTagLookAhead = 2;

bool IsWhiteSpace(uint8_t byte) {
  return byte == ' ' || byte == '\t' || byte == '\n' || byte == '\r';
}

bool IsNameStart(uint8_t byte) {
  return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || byte == '_' || byte == ':';
}

bool IsNameCharacter(uint8_t byte) {
  return IsNameStart(byte) || (byte >= '0' && byte <= '9') || byte == '-' || byte == '.';
}

int DigitValue(uint8_t byte, bool hexadecimal) {
  if (byte >= '0' && byte <= '9') return byte - '0';
  if (!hexadecimal) return -1;
  if (byte >= 'a' && byte <= 'f') return byte - 'a' + 10;
  if (byte >= 'A' && byte <= 'F') return byte - 'A' + 10;
  return -1;
}

// What a character reference may name: a character of the Basic Multilingual Plane that a
// document can carry. Zero is refused too: it would cut texts short further on.
bool IsReferableCode(uint32_t code) {
  return code != 0 && code <= 0xFFFD && !(code >= 0xD800 && code <= 0xDFFF);
}

struct NamedEntity {
  std::string_view body;  // after "&"
  char16_t unit;
};

constexpr NamedEntity kNamedEntities[] = {
    {"lt;", u'<'}, {"gt;", u'>'}, {"amp;", u'&'}, {"apos;", u'\''}, {"quot;", u'"'},
};

}  // namespace

XMLTokenizer::XMLTokenizer(i_file& input) : input_(input) { Next(); }

void XMLTokenizer::Next() {
  name_.clear();
  text_.remove();
  kind_ = Scan();
}

XMLToken XMLTokenizer::Scan() {
  for (;;) {
    StartToken();
    std::optional<XMLToken> token;
    switch (state_) {
      case State::kStart:
        Refill(kStartLookAhead);
        if (Peek(0) == 0xEF && Peek(1) == 0xBB && Peek(2) == 0xBF) Consume(3);
        state_ = State::kContent;
        break;
      case State::kContent:
        token = ScanContent();
        break;
      case State::kTag:
        token = ScanTag();
        break;
      case State::kDoubleQuoted:
        token = ScanValue('"');
        break;
      case State::kSingleQuoted:
        token = ScanValue('\'');
        break;
      case State::kComment:
        token = ScanSkipped("-->");
        break;
      case State::kInstruction:
        token = ScanSkipped("?>");
        break;
      case State::kFailed:
        return XMLToken::kError;
    }
    if (token) return *token;
  }
}

std::optional<XMLToken> XMLTokenizer::ScanContent() {
  Refill(kContentLookAhead);
  uint8_t byte = Peek(0);
  if (TakeWhiteSpace(byte)) return std::nullopt;
  if (byte == 0 && AtEndOfInput()) return XMLToken::kEnd;
  if (byte < 0x20) return Fail();
  if (byte == '<') return ScanMarkup();
  if (byte == '&') return ScanEntity();
  return ScanRun(0);
}

std::optional<XMLToken> XMLTokenizer::ScanMarkup() {
  uint8_t next = Peek(1);
  if (next == '!') {
    if (Peek(2) != '-' || Peek(3) != '-') return Fail();
    Consume(4);
    state_ = State::kComment;
    return std::nullopt;
  }
  if (next == '?') {
    Consume(2);
    state_ = State::kInstruction;
    return std::nullopt;
  }
  if (next == '/') {
    if (!IsNameStart(Peek(2))) return Fail();
    Consume(2);
    ReadName();
    blank_ = Blank::kNone;  // white space before an end tag is dropped
    state_ = State::kTag;
    return XMLToken::kEndTag;
  }
  if (!IsNameStart(next)) return Fail();
  // The pending blank goes out as a text of its own; the "<" is read again on the next call.
  if (blank_ == Blank::kPending) return Text(Processor::String());
  Consume(1);
  ReadName();
  blank_ = Blank::kDropped;
  state_ = State::kTag;
  return XMLToken::kStartTag;
}

std::optional<XMLToken> XMLTokenizer::ScanTag() {
  Refill(kTagLookAhead);
  uint8_t byte = Peek(0);
  if (IsWhiteSpace(byte)) {
    Consume(1);
    return std::nullopt;
  }
  if (byte == '/') {
    if (Peek(1) != '>') return Fail();
    Consume(2);
    state_ = State::kContent;
    blank_ = Blank::kNone;
    return XMLToken::kEmptyTagEnd;
  }
  if (byte == '>') {
    // The blank mode stays: dropped after a start tag, none after an end tag.
    Consume(1);
    state_ = State::kContent;
    return XMLToken::kTagClose;
  }
  if (byte == '=') return ScanEquals();
  if (IsNameStart(byte)) {
    ReadName();
    return XMLToken::kAttributeName;
  }
  return Fail();
}

std::optional<XMLToken> XMLTokenizer::ScanEquals() {
  size_t ahead = 1;
  while (IsWhiteSpace(Peek(ahead))) ++ahead;
  uint8_t quote = Peek(ahead);
  if (quote != '"' && quote != '\'') return Fail();
  Consume(ahead + 1);
  state_ = quote == '"' ? State::kDoubleQuoted : State::kSingleQuoted;
  blank_ = Blank::kDropped;
  return XMLToken::kEquals;
}

std::optional<XMLToken> XMLTokenizer::ScanValue(uint8_t quote) {
  Refill(kContentLookAhead);
  uint8_t byte = Peek(0);
  if (TakeWhiteSpace(byte)) return std::nullopt;
  if (byte == quote) {
    // Trailing white space of the value is dropped with the pending blank.
    Consume(1);
    state_ = State::kTag;
    blank_ = Blank::kDropped;
    return std::nullopt;
  }
  if (byte < 0x20 || byte == '<') return Fail();
  if (byte == '&') return ScanEntity();
  return ScanRun(quote);
}

std::optional<XMLToken> XMLTokenizer::ScanSkipped(std::string_view closer) {
  Refill(closer.size());
  uint8_t byte = Peek(0);
  if (byte == 0 && AtEndOfInput()) return XMLToken::kEnd;
  if (byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r') return Fail();
  size_t matched = 0;
  while (matched < closer.size() && Peek(matched) == uint8_t(closer[matched])) ++matched;
  if (matched == closer.size()) {
    Consume(matched);
    state_ = State::kContent;
    return std::nullopt;
  }
  Consume(1);
  return std::nullopt;
}

XMLToken XMLTokenizer::ScanEntity() {
  Refill(kContentLookAhead);
  for (const NamedEntity& entity : kNamedEntities) {
    size_t matched = 0;
    while (matched < entity.body.size() && Peek(1 + matched) == uint8_t(entity.body[matched])) {
      ++matched;
    }
    if (matched == entity.body.size()) {
      Consume(1 + matched);
      return Text(Processor::String(entity.unit));
    }
  }
  if (Peek(1) != '#') return Fail();
  bool hexadecimal = Peek(2) == 'x';
  size_t ahead = hexadecimal ? 3 : 2;
  size_t first_digit = ahead;
  uint32_t code = 0;
  for (int digit; (digit = DigitValue(Peek(ahead), hexadecimal)) >= 0; ++ahead) {
    code = code * (hexadecimal ? 16 : 10) + uint32_t(digit);
    if (code > 0x10FFFF) code = 0x110000;  // saturate: far out of range already
  }
  if (ahead == first_digit || Peek(ahead) != ';' || !IsReferableCode(code)) return Fail();
  Consume(ahead + 1);
  return Text(Processor::String(char16_t(code)));
}

XMLToken XMLTokenizer::ScanRun(uint8_t quote) {
  size_t length = 0;
  for (uint8_t byte; (byte = Peek(length)) > 0x20 && byte != '&' && byte != '<' && byte != quote;) {
    ++length;
  }
  Processor::String decoded;
  size_t offending = 0;
  if (!DecodeRun(length, decoded, offending)) {
    // Report the position of the byte that broke the encoding.
    Consume(offending);
    StartToken();
    return Fail();
  }
  Consume(length);
  return Text(decoded);
}

bool XMLTokenizer::TakeWhiteSpace(uint8_t byte) {
  if (!IsWhiteSpace(byte)) return false;
  Consume(1);
  if (blank_ == Blank::kNone) blank_ = Blank::kPending;
  return true;
}

XMLToken XMLTokenizer::Fail() {
  state_ = State::kFailed;
  return XMLToken::kError;
}

XMLToken XMLTokenizer::Text(const Processor::String& text) {
  if (blank_ == Blank::kPending) text_.append(char16_t(' '));
  text_.append(text);
  blank_ = Blank::kNone;
  return XMLToken::kText;
}

bool XMLTokenizer::DecodeRun(size_t length, Processor::String& out, size_t& offending) const {
  return DecodeXMLUtf8(buffer_.data() + scan_, length, out, offending);
}

void XMLTokenizer::ReadName() {
  do {
    name_.push_back(char(Peek(0)));
    Consume(1);
  } while (IsNameCharacter(Peek(0)));
}

void XMLTokenizer::Refill(size_t count) {
  while (!end_of_input_ && buffer_.size() - scan_ < count) {
    buffer_.erase(buffer_.begin(), buffer_.begin() + ptrdiff_t(token_start_));
    scan_ -= token_start_;
    token_start_ = 0;
    size_t kept = buffer_.size();
    buffer_.resize(kept + kReadBlock);
    uint32_t done = 0;
    input_.read(buffer_.data() + kept, kReadBlock, done);
    if (done > kReadBlock) done = 0;
    buffer_.resize(kept + done);
    if (done == 0) {
      end_of_input_ = true;
      buffer_.push_back(0);  // the end-of-input marker
    }
  }
}

uint8_t XMLTokenizer::Peek(size_t ahead) {
  Refill(ahead + 1);
  size_t at = scan_ + ahead;
  return at < buffer_.size() ? buffer_[at] : 0;
}

bool XMLTokenizer::AtEndOfInput() {
  Refill(1);
  return end_of_input_ && scan_ + 1 == buffer_.size();
}

void XMLTokenizer::StartToken() {
  for (size_t at = token_start_; at < scan_; ++at) {
    uint8_t byte = buffer_[at];
    if (byte == '\t') {
      column_ = (column_ | 7) + 1;
    } else if (byte == '\n') {
      ++line_;
      column_ = 0;
    } else {
      ++column_;
    }
  }
  token_start_ = scan_;
}
