// Writing documents: XMLNode::Save, XMLNode::Write and XMLEscape. Each element's bytes are
// collected and handed to the output before each child and at the end, so no whole document is
// ever held in memory.

#include <string_view>

#include "documents/xml_node.h"
#include "documents/xml_utf8.h"
#include "files/file_object.h"

namespace {

constexpr std::string_view kDeclaration =
    "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n";

// A short write leaves fe_disk_full (4) behind unless the output already named its own failure.
bool WriteAll(o_file& output, std::string_view bytes) {
  uint32_t done = 0;
  output.write(bytes.data(), uint32_t(bytes.size()), done);
  if (done == bytes.size()) return true;
  if (output.last_error == fe_none) output.last_error = fe_disk_full;
  return false;
}

void AppendLineBreak(std::string& buffer, int tabs) {
  buffer += "\r\n";
  if (tabs > 0) buffer.append(size_t(tabs), '\t');
}

bool EndsWithBlank(const Processor::String& text) {
  return !text.isEmpty() && text[text.length() - 1] == u' ';
}

bool IsEmptyLeaf(const XMLNode& node) {
  return node.children.empty() && node.texts.size() == 1 && node.texts[0].isEmpty();
}

}  // namespace

void XMLNode::Save(const XMLNode* root, o_file& output, bool pretty) {
  if (!root) return;
  if (!WriteAll(output, kDeclaration)) return;
  if (!root->Write(output, pretty ? 0 : -1)) return;
  if (!WriteAll(output, "\r\n")) return;
  output.flush();
}

bool XMLNode::Write(o_file& output, int depth) const {
  std::string buffer = "<" + name;
  for (const auto& [attribute, value] : attributes) {
    buffer += ' ';
    buffer += attribute;
    buffer += "=\"";
    XMLEscape(buffer, value, true);
    buffer += '"';
  }
  if (IsEmptyLeaf(*this)) return WriteAll(output, buffer + " />");
  buffer += '>';

  bool pretty = depth >= 0;
  for (size_t k = 0; k <= children.size(); ++k) {
    bool child_follows = k < children.size();
    Processor::String text = k < texts.size() ? texts[k] : Processor::String();
    // A blank next to a child becomes a line break, which the reader turns back into a blank;
    // not a lone blank right after the start tag, where the reader drops line breaks.
    bool newline_after = pretty;
    bool lone_blank_after_start_tag = k == 0 && text == Processor::String(u' ');
    if (child_follows && EndsWithBlank(text) && !lone_blank_after_start_tag) {
      text.truncate(text.length() - 1);
      newline_after = true;
    }
    if (!text.isEmpty()) {
      bool newline_before = pretty;
      if (k > 0 && text.length() > 1 && text[0] == u' ') {
        text.remove(0, 1);
        newline_before = true;
      }
      if (newline_before) AppendLineBreak(buffer, depth + 1);
      XMLEscape(buffer, text, false);
    }
    if (newline_after) AppendLineBreak(buffer, child_follows ? depth + 1 : 0);
    if (!child_follows) break;
    if (!WriteAll(output, buffer)) return false;
    buffer.clear();
    if (!children[k]->Write(output, pretty ? depth + 1 : -1)) return false;
  }
  if (depth > 0) buffer.append(size_t(depth), '\t');
  buffer += "</" + name + ">";
  return WriteAll(output, buffer);
}

void XMLEscape(std::string& out, const Processor::String& text, bool in_attribute) {
  // Starts set so that a leading blank is escaped.
  bool after_literal_blank = true;
  const int32_t length = text.length();
  for (int32_t at = 0; at < length;) {
    char16_t unit = text[at];
    if (unit == u' ' && !after_literal_blank && at != length - 1) {
      out += ' ';
      after_literal_blank = true;
      ++at;
      continue;
    }
    after_literal_blank = false;
    if (unit != 0 && unit < 33) {
      out += "&#" + std::to_string(unsigned(unit)) + ";";
    } else if (unit == u'<') {
      out += "&lt;";
    } else if (unit == u'&') {
      out += "&amp;";
    } else if (unit == u'"' && in_attribute) {
      out += "&quot;";
    } else {
      at += AppendXMLUtf8(out, text, at);
      continue;
    }
    ++at;
  }
}
