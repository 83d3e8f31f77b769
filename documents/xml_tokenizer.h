#pragma once
// The XML reader's tokenizer. It reads the input in blocks of 1024 bytes and keeps only the bytes
// from the current token's start onward, normalises white space in character data and attribute
// values, decodes UTF-8 and entities into 16-bit text, and counts the line and column of each
// token's start. Internal to the reader; lives for one parse.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/string.h"

class i_file;

enum class XMLToken {
  kEnd = 0,
  kError = 1,
  kStartTag = 2,     // "<" + name
  kTagClose = 3,     // ">"
  kEmptyTagEnd = 4,  // "/>"
  kEndTag = 5,       // "</" + name
  kAttributeName = 6,
  kEquals = 7,  // "=" and the opening quote
  kText = 8,    // character data, or a part of an attribute value
};

class XMLTokenizer {
 public:
  // Reads the first token.
  explicit XMLTokenizer(i_file& input);
  XMLTokenizer(const XMLTokenizer&) = delete;
  XMLTokenizer& operator=(const XMLTokenizer&) = delete;

  void Next();

  XMLToken kind() const { return kind_; }
  const std::string& name() const { return name_; }
  const Processor::String& text() const { return text_; }
  // Of the current token's start: line from 1, column from 0.
  int line() const { return line_; }
  int column() const { return column_; }

 private:
  enum class State {
    kStart,
    kContent,
    kTag,
    kDoubleQuoted,
    kSingleQuoted,
    kComment,
    kInstruction,
    kFailed
  };
  enum class Blank { kNone, kPending, kDropped };

  XMLToken Scan();
  std::optional<XMLToken> ScanContent();
  std::optional<XMLToken> ScanMarkup();
  std::optional<XMLToken> ScanTag();
  std::optional<XMLToken> ScanEquals();
  std::optional<XMLToken> ScanValue(uint8_t quote);
  // Comments and processing instructions, up to closer.
  std::optional<XMLToken> ScanSkipped(std::string_view closer);
  XMLToken ScanEntity();
  XMLToken ScanRun(uint8_t quote);
  // White space of content and values: consumed, and a blank becomes pending unless blanks are
  // being dropped. False for any other byte.
  bool TakeWhiteSpace(uint8_t byte);
  XMLToken Fail();
  XMLToken Text(const Processor::String& text);
  void ReadName();
  // Decodes length bytes at the scan position; on failure offending receives the offset of the
  // byte that broke the encoding.
  bool DecodeRun(size_t length, Processor::String& out, size_t& offending) const;

  // Makes at least count bytes available from the scan position unless the input ends first.
  void Refill(size_t count);
  // The byte ahead bytes from the scan position, 0 past the end of input.
  uint8_t Peek(size_t ahead);
  bool AtEndOfInput();
  void Consume(size_t count) { scan_ += count; }
  // Counts the bytes consumed since the token start into line and column and starts a new token
  // at the scan position.
  void StartToken();

  State state_ = State::kStart;
  Blank blank_ = Blank::kDropped;
  i_file& input_;
  bool end_of_input_ = false;
  int line_ = 1;
  int column_ = 0;
  std::vector<uint8_t> buffer_;
  size_t token_start_ = 0;
  size_t scan_ = 0;
  XMLToken kind_ = XMLToken::kEnd;
  std::string name_;
  Processor::String text_;
};
