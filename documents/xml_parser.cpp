// Reading documents: XMLNode::Parse builds the tree from the tokenizer's tokens.

#include "documents/xml_node.h"
#include "documents/xml_tokenizer.h"
#include "files/file_object.h"

namespace {

// At an attribute name: reads "=" and the value's texts, and leaves the token after them.
bool ParseAttribute(XMLTokenizer& tokens, XMLNode& element) {
  std::string attribute = tokens.name();
  if (element.attributes.count(attribute) != 0) return false;
  tokens.Next();
  if (tokens.kind() != XMLToken::kEquals) return false;
  tokens.Next();
  Processor::String value;
  for (; tokens.kind() == XMLToken::kText; tokens.Next()) value.append(tokens.text());
  element.attributes.emplace(std::move(attribute), std::move(value));
  return true;
}

}  // namespace

bool XMLNode::Parse(std::unique_ptr<XMLNode>& root, i_file& input, int& line, int& column) {
  root.reset();
  XMLTokenizer tokens(input);
  bool accepted = false;
  if (tokens.kind() == XMLToken::kStartTag) {
    root = std::make_unique<XMLNode>(tokens.name());
    tokens.Next();
    // Only white space, comments and processing instructions may follow the root.
    accepted = ParseElement(tokens, *root, 1) && tokens.kind() == XMLToken::kEnd &&
               input.last_error == fe_none;
  }
  line = tokens.line();
  column = tokens.column() + 1;
  return accepted;
}

// At the token after the start tag's name; returns with the token after the element's end.
bool XMLNode::ParseElement(XMLTokenizer& tokens, XMLNode& element, int depth) {
  for (;;) {
    switch (tokens.kind()) {
      case XMLToken::kAttributeName:
        if (!ParseAttribute(tokens, element)) return false;
        break;
      case XMLToken::kEmptyTagEnd:
        tokens.Next();
        return true;
      case XMLToken::kTagClose:
        tokens.Next();
        return ParseContent(tokens, element, depth);
      default:
        return false;
    }
  }
}

bool XMLNode::ParseContent(XMLTokenizer& tokens, XMLNode& element, int depth) {
  for (;;) {
    switch (tokens.kind()) {
      case XMLToken::kText:
        element.texts.back().append(tokens.text());
        tokens.Next();
        break;
      case XMLToken::kStartTag: {
        if (depth >= kXMLMaxDepth) return false;
        auto owned = std::make_unique<XMLNode>(tokens.name());
        XMLNode& child = *owned;
        child.parent = &element;
        element.children.push_back(std::move(owned));
        element.texts.emplace_back();
        tokens.Next();
        if (!ParseElement(tokens, child, depth + 1)) return false;
        break;
      }
      case XMLToken::kEndTag:
        if (tokens.name() != element.name) return false;
        tokens.Next();
        if (tokens.kind() != XMLToken::kTagClose) return false;
        tokens.Next();
        return true;
      default:
        return false;
    }
  }
}
