#include "documents/xml_node.h"

#include <cassert>

XMLNode::XMLNode(std::string element_name) : name(std::move(element_name)), texts(1) {}

XMLNode::XMLNode(const XMLNode& other)
    : name(other.name), attributes(other.attributes), texts(other.texts) {
  children.reserve(other.children.size());
  for (const auto& child : other.children) {
    children.push_back(std::make_unique<XMLNode>(*child));
    children.back()->parent = this;
  }
}

XMLNode::~XMLNode() = default;

XMLNode* XMLNode::FindChild(std::string_view child_name) const {
  for (const auto& child : children) {
    if (child->name == child_name) return child.get();
  }
  return nullptr;
}

void XMLNode::InsertChild(size_t text_position, std::unique_ptr<XMLNode> child) {
  assert(text_position <= texts.size());
  size_t child_position = text_position == 0 ? 0 : text_position - 1;
  assert(child_position <= children.size());
  child->parent = this;
  children.insert(children.begin() + child_position, std::move(child));
  texts.insert(texts.begin() + text_position, Processor::String());
}

void XMLNode::InsertChildAt(size_t child_position, std::unique_ptr<XMLNode> child) {
  assert(child_position <= children.size());
  child->parent = this;
  children.insert(children.begin() + child_position, std::move(child));
  texts.insert(texts.begin() + child_position, Processor::String());
}
