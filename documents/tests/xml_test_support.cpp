#include "documents/tests/xml_test_support.h"

#include <cstdio>

#include "testing/mem_file.h"

namespace xmltest {

ParseResult ParseBytes(std::string_view bytes) {
  vtest::MemFile input(std::vector<uint8_t>(bytes.begin(), bytes.end()));
  ParseResult result;
  result.accepted = XMLNode::Parse(result.root, input, result.line, result.column);
  return result;
}

std::string SaveBytes(const XMLNode* root, bool pretty) {
  vtest::MemFile output;
  XMLNode::Save(root, output, pretty);
  return std::string(output.bytes().begin(), output.bytes().end());
}

Processor::String U(std::string_view utf8) {
  return Processor::String::fromUTF8(icu::StringPiece(utf8.data(), int32_t(utf8.size())));
}

std::string Utf8(const Processor::String& text) {
  std::string out;
  text.toUTF8String(out);
  return out;
}

namespace {

std::string Quoted(const Processor::String& text) {
  std::string out = "\"";
  for (int32_t at = 0; at < text.length(); ++at) {
    char16_t unit = text[at];
    if (unit >= 0x20 && unit < 0x7F && unit != u'"' && unit != u'\\') {
      out += char(unit);
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04X", unsigned(unit));
      out += escaped;
    }
  }
  return out + "\"";
}

}  // namespace

std::string Dump(const XMLNode& node) {
  std::string out = node.name + "{";
  for (const auto& [name, value] : node.attributes) out += name + "=" + Quoted(value) + " ";
  out += "}[";
  for (size_t k = 0; k < node.texts.size(); ++k) {
    out += Quoted(node.texts[k]);
    if (k >= node.children.size()) continue;
    out += ' ';
    out += Dump(*node.children[k]);
    out += ' ';
    if (node.children[k]->parent != &node) out += "!parent ";
  }
  if (node.texts.size() != node.children.size() + 1) out += " !texts";
  return out + "]";
}

}  // namespace xmltest
