#pragma once
// A small XML document kept as a tree of elements. Each element owns its children; between and
// around them it keeps its character data as texts, always one more text than children (text k
// comes before child k, the last one after the last child). The reader takes UTF-8 from an i_file
// and reports where it stopped; the writer produces UTF-8 with a byte-order mark and CR LF line
// ends, pretty-printed with TABs or compact. One thread at a time per tree.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/string.h"

class i_file;
class o_file;
class XMLTokenizer;

// One name of a flag table: tables are arrays ended by an entry whose name is null.
struct XMLEnumName {
  uint32_t value;
  const char* name;
};

// Elements nested deeper than this make a document unreadable: lists read from shares written by
// others must not be able to exhaust the stack.
constexpr int kXMLMaxDepth = 256;

class XMLNode {
 public:
  // An element with no attributes, no children and one empty text.
  explicit XMLNode(std::string element_name);
  // Copies the whole subtree; the copy has no parent.
  XMLNode(const XMLNode& other);
  XMLNode& operator=(const XMLNode&) = delete;
  ~XMLNode();

  // Reads a whole document. root is emptied first. On failure root keeps the partial tree when
  // the first element began, or stays null. line (from 1) and column (from 1, bytes, TAB stops
  // every 8) receive where reading stopped in every case.
  static bool Parse(std::unique_ptr<XMLNode>& root, i_file& input, int& line, int& column);
  // Writes a whole document; a null root writes nothing. Failures are left in output.last_error.
  static void Save(const XMLNode* root, o_file& output, bool pretty);
  // Writes this element and its subtree: depth -1 is the compact form, 0 and more the pretty form
  // at that indentation. False once a write came up short; nothing more is written then.
  bool Write(o_file& output, int depth) const;

  // The first child named exactly name, or null.
  XMLNode* FindChild(std::string_view child_name) const;
  // The first child named exactly child_name whose attribute equals value unit for unit, or null.
  XMLNode* FindChildByAttribute(std::string_view child_name, const std::string& attribute,
                                const Processor::String& value) const;

  // Attribute readers; none changes the element. The 8-bit form keeps the low byte of each unit.
  std::string GetAttribute(const std::string& attribute, std::string_view fallback = {}) const;
  Processor::String GetAttributeText(const std::string& attribute,
                                     const Processor::String& fallback = {}) const;
  // Parsed by the default locale's number format; a value that does not parse gives 0.
  uint32_t GetAttributeUnsigned(const std::string& attribute, uint32_t fallback = 0) const;
  int32_t GetAttributeInt(const std::string& attribute, int32_t fallback = 0) const;
  // A comma-separated list of the table's names, their values ORed; spaces are dropped, unknown
  // names add nothing, and the list ends at its first empty entry.
  uint32_t GetAttributeEnum(const std::string& attribute, const XMLEnumName* table,
                            uint32_t fallback = 0) const;
  bool HasAttribute(const std::string& attribute) const { return attributes.count(attribute) != 0; }
  // Inserts child by text position t: into children at t - 1 (at 0 when t is 0), with an empty
  // text inserted into texts at t. t == texts.size() appends after the last child.
  void InsertChild(size_t text_position, std::unique_ptr<XMLNode> child);
  // Inserts child before children[c], with an empty text inserted into texts at c.
  void InsertChildAt(size_t child_position, std::unique_ptr<XMLNode> child);

  std::string name;  // ASCII name characters only
  // Ordered by byte-wise comparison of the names.
  std::map<std::string, Processor::String> attributes;
  std::vector<std::unique_ptr<XMLNode>> children;
  std::vector<Processor::String> texts;
  XMLNode* parent = nullptr;  // not owned; null for the root

 private:
  // depth counts the root as 1.
  static bool ParseElement(XMLTokenizer& tokens, XMLNode& element, int depth);
  static bool ParseContent(XMLTokenizer& tokens, XMLNode& element, int depth);
};

// Appends the escaped UTF-8 form of text to out. Blanks at the edges and runs of blanks become
// "&#32;" so that they survive the reader's white-space rules.
void XMLEscape(std::string& out, const Processor::String& text, bool in_attribute);
