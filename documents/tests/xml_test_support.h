#pragma once
// Reading and writing documents through in-memory files, and a readable dump of a tree so that
// a mismatch shows where two trees differ.

#include <memory>
#include <string>
#include <string_view>

#include "core/string.h"
#include "documents/xml_node.h"

namespace xmltest {

struct ParseResult {
  bool accepted = false;
  std::unique_ptr<XMLNode> root;
  int line = 0;
  int column = 0;
};

ParseResult ParseBytes(std::string_view bytes);
std::string SaveBytes(const XMLNode* root, bool pretty);

// UTF-8 to and from the 16-bit strings of the tree.
Processor::String U(std::string_view utf8);
std::string Utf8(const Processor::String& text);

// name{attribute="value" ...}["text" child "text" ...], with units outside printable ASCII as
// \uXXXX.
std::string Dump(const XMLNode& node);

}  // namespace xmltest
