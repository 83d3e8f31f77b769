// Build tool: compiles the catalogue source (its format is described at the top of messages.txt)
// into the catalogue file read by core/message_catalogue.h.
//
//   catalogue_compiler SOURCE OUTPUT
//
// A fault in the source is reported as "SOURCE:LINE: what" and gives exit status 1, so a broken
// catalogue never reaches the build tree.

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/byte_order.h"
#include "core/message_catalogue.h"

namespace {

struct SourceError {
  int line;
  std::string what;
};

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Decodes one UTF-8 sequence at text[pos], advancing pos; nullopt when it is malformed.
std::optional<char32_t> DecodeUtf8(const std::string& text, size_t& pos) {
  const auto lead = static_cast<unsigned char>(text[pos++]);
  if (lead < 0x80) return lead;
  int extra = lead >= 0xF0 && lead < 0xF5 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC2 ? 1 : -1;
  if (extra < 0 || pos + size_t(extra) > text.size()) return std::nullopt;
  char32_t code = lead & (0x3F >> extra);
  for (int i = 0; i < extra; ++i) {
    const auto next = static_cast<unsigned char>(text[pos++]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    code = (code << 6) | (next & 0x3F);
  }
  static constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
  if (code < kSmallest[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
    return std::nullopt;
  return code;
}

void AppendUnits(std::u16string& out, char32_t code) {
  if (code < 0x10000) {
    out.push_back(char16_t(code));
    return;
  }
  code -= 0x10000;
  out.push_back(char16_t(0xD800 + (code >> 10)));
  out.push_back(char16_t(0xDC00 + (code & 0x3FF)));
}

// Resolves the escapes of a text and decodes it to UTF-16 units.
std::u16string Unescape(const std::string& text, int line) {
  std::u16string out;
  size_t pos = 0;
  while (pos < text.size()) {
    if (text[pos] != '\\') {
      std::optional<char32_t> code = DecodeUtf8(text, pos);
      if (!code) throw SourceError{line, "malformed UTF-8"};
      AppendUnits(out, *code);
      continue;
    }
    if (++pos == text.size()) throw SourceError{line, "backslash at the end of the line"};
    const char escape = text[pos++];
    if (escape == 'n') {
      out.push_back(u'\n');
    } else if (escape == 't') {
      out.push_back(u'\t');
    } else if (escape == '\\') {
      out.push_back(u'\\');
    } else if (escape == 'u') {
      int unit = 0;
      for (int i = 0; i < 4; ++i) {
        int digit = pos < text.size() ? HexValue(text[pos++]) : -1;
        if (digit < 0) throw SourceError{line, "\\u needs four hexadecimal digits"};
        unit = unit * 16 + digit;
      }
      if (unit == 0) throw SourceError{line, "\\u0000 would end the text early"};
      out.push_back(char16_t(unit));
    } else {
      throw SourceError{line, std::string("unknown escape \\") + escape};
    }
  }
  return out;
}

// The stored form of a text with its terminator: UTF-16LE, or 8-bit ASCII for the 8-bit slots.
std::string Encode(int slot, const std::u16string& units, int line) {
  std::string bytes;
  if (IsEightBitCatalogSlot(slot)) {
    for (char16_t unit : units) {
      if (unit >= 0x80)
        throw SourceError{line, "slot " + std::to_string(slot) + " takes ASCII only"};
      bytes.push_back(char(unit));
    }
    bytes.push_back('\0');
    return bytes;
  }
  for (char16_t unit : units) {
    bytes.push_back(char(unit & 0xFF));
    bytes.push_back(char(unit >> 8));
  }
  bytes.append(2, '\0');
  return bytes;
}

std::vector<std::string> ReadSource(std::istream& source) {
  std::vector<std::string> texts(kCatalogSlots);
  std::vector<int> defined_at(kCatalogSlots, 0);
  std::string text;
  for (int line = 1; std::getline(source, text); ++line) {
    if (!text.empty() && text.back() == '\r') text.pop_back();
    if (text.empty() || text.front() == '#') continue;
    size_t digits = 0;
    long slot = 0;
    while (digits < text.size() && digits < 5 && text[digits] >= '0' && text[digits] <= '9')
      slot = slot * 10 + (text[digits++] - '0');
    if (digits == 0) throw SourceError{line, "a line starts with its slot number"};
    if (slot >= kCatalogSlots)
      throw SourceError{line, "slot " + std::to_string(slot) + " out of range"};
    if (digits < text.size() && text[digits] != ' ')
      throw SourceError{line, "one blank separates the slot number from its text"};
    if (defined_at[size_t(slot)] != 0)
      throw SourceError{line, "slot " + std::to_string(slot) + " already given on line " +
                                  std::to_string(defined_at[size_t(slot)])};
    defined_at[size_t(slot)] = line;
    const std::string body = digits < text.size() ? text.substr(digits + 1) : std::string();
    texts[size_t(slot)] = Encode(int(slot), Unescape(body, line), line);
  }
  for (int slot = 0; slot < kCatalogSlots; ++slot)
    if (defined_at[size_t(slot)] == 0) texts[size_t(slot)] = Encode(slot, u"", 0);
  return texts;
}

// Lays out the file; identical texts are stored once and every text starts at an even offset.
std::string BuildCatalogue(const std::vector<std::string>& texts) {
  std::string block;
  std::map<std::string, uint32_t> placed;
  std::vector<uint32_t> offsets;
  for (const std::string& text : texts) {
    auto [where, fresh] = placed.try_emplace(text, uint32_t(block.size()));
    if (fresh) {
      block += text;
      if (block.size() % 2 != 0) block.push_back('\0');
    }
    offsets.push_back(where->second);
  }
  std::string file(8 + 4 * offsets.size(), '\0');
  Processor::StoreLe<uint32_t>(file.data(), uint32_t(offsets.size()));
  Processor::StoreLe<uint32_t>(file.data() + 4, uint32_t(block.size()));
  for (size_t slot = 0; slot < offsets.size(); ++slot)
    Processor::StoreLe<uint32_t>(file.data() + 8 + 4 * slot, offsets[slot]);
  return file + block;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s SOURCE OUTPUT\n", argv[0]);
    return 2;
  }
  std::ifstream source(argv[1], std::ios::binary);
  if (!source) {
    std::fprintf(stderr, "%s: cannot open\n", argv[1]);
    return 1;
  }
  std::string file;
  try {
    file = BuildCatalogue(ReadSource(source));
  } catch (const SourceError& error) {
    std::fprintf(stderr, "%s:%d: %s\n", argv[1], error.line, error.what.c_str());
    return 1;
  }
  std::ofstream output(argv[2], std::ios::binary | std::ios::trunc);
  output.write(file.data(), std::streamsize(file.size()));
  output.close();
  if (!output) {
    std::fprintf(stderr, "%s: cannot write\n", argv[2]);
    std::remove(argv[2]);
    return 1;
  }
  return 0;
}
