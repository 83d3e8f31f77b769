#include "documents/xml_script.h"

namespace Processor {

namespace {

String UpToFirstZero(const String& value) {
  int32_t zero = value.indexOf(char16_t(0));
  return zero < 0 ? value : String(value, 0, zero);
}

bool DeliverAttributes(BaseScript& script, std::string_view section, const XMLNode& node) {
  for (const auto& [name, value] : node.attributes) {
    if (!script.Process(section, name, UpToFirstZero(value))) return false;
  }
  return true;
}

}  // namespace

XMLScript::XMLScript(PairProcessor* processor) : BaseScript(processor) {}

XMLScript::XMLScript(const ProcessorSet& processors) : BaseScript(processors) {}

bool XMLScript::Store(BaseScript&) { return false; }

bool XMLScript::ProcessNode(const XMLNode& node) {
  if (!DeliverAttributes(*this, "", node)) return false;
  for (const auto& child : node.children) {
    if (!DeliverAttributes(*this, child->name, *child)) return false;
  }
  return true;
}

bool XMLScript::StoreInto(XMLNode* root) {
  root_ = root;
  for (PairProcessor* processor : processors()) {
    if (!processor->Store(*this)) return false;
  }
  return true;
}

ElementIterator* XMLScript::FindFirst(std::string_view name) { return FindFrom(nullptr, name); }

ElementIterator* XMLScript::FindFrom(const ElementIterator* from, std::string_view name) {
  if (!root_) return nullptr;
  size_t position = from ? from->position : 0;
  for (; position < root_->children.size(); ++position) {
    if (name.empty() || root_->children[position]->name == name) {
      return new ElementIterator(position);
    }
  }
  return nullptr;
}

ElementIterator* XMLScript::AddElement(std::string_view name) {
  if (!root_) return nullptr;
  root_->InsertChild(root_->texts.size(), std::make_unique<XMLNode>(std::string(name)));
  return new ElementIterator(root_->children.size() - 1);
}

void XMLScript::RemoveElement(const ElementIterator* element) {
  if (element && ElementAt(*element)) RemoveChild(element->position);
}

void XMLScript::RemoveElements(std::string_view name) {
  if (!root_) return;
  for (size_t position = 0; position < root_->children.size();) {
    if (root_->children[position]->name == name) {
      RemoveChild(position);
    } else {
      ++position;
    }
  }
}

void XMLScript::FreeIterator(ElementIterator* iterator) { delete iterator; }

void XMLScript::SetAttribute(const ElementIterator* element, std::string_view name,
                             const String& value) {
  XMLNode* target = element ? ElementAt(*element) : root_;
  if (!target) return;
  target->attributes[std::string(name)] = UpToFirstZero(value);
}

XMLNode* XMLScript::ElementAt(const ElementIterator& element) const {
  if (!root_ || element.position >= root_->children.size()) return nullptr;
  return root_->children[element.position].get();
}

// Takes the child out together with the text that follows it, so that the root keeps one more
// text than it has children.
void XMLScript::RemoveChild(size_t position) {
  root_->children.erase(root_->children.begin() + ptrdiff_t(position));
  if (position + 1 < root_->texts.size()) {
    root_->texts.erase(root_->texts.begin() + ptrdiff_t(position + 1));
  }
}

}  // namespace Processor
