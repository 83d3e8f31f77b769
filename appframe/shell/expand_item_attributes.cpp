#include "appframe/shell/expand_item_attributes.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/message_catalogue.h"

const XMLEnumName kLayoutItemFlags[] = {
    {1, "default"}, {2, "autohide"}, {4, "text_always"}, {8, "no_browser"}, {0, nullptr}};
const XMLEnumName kLayoutTaskbarFlags[] = {{2, "autohide"}, {0, nullptr}};
const XMLEnumName kLayoutGroupFlags[] = {{2, "collapsed"}, {4, "autohide"}, {0, nullptr}};
const XMLEnumName kLayoutFontFlags[] = {
    {0x800, "antialiased"}, {0x1000, "nonantialiased"}, {0, nullptr}};
const XMLEnumName kLayoutFontWeights[] = {
    {100, "thin"},     {200, "extralight"}, {300, "light"}, {400, "normal"},
    {400, "regular"},  {500, "medium"},     {600, "demibold"}, {700, "bold"},
    {800, "extrabold"}, {900, "heavy"},     {900, "black"}, {0, nullptr}};
const XMLEnumName kLayoutFontSlants[] = {
    {0, "dontcare"}, {1, "regular"}, {2, "italic"}, {3, "oblique"}, {0, nullptr}};

namespace {

// Each byte one unit.
Processor::String Widen(const std::string& bytes) {
  Processor::String text;
  for (char byte : bytes) text.append(static_cast<char16_t>(static_cast<unsigned char>(byte)));
  return text;
}

const XMLNode* FindTemplate(const XMLNode& templates, const XMLNode& element) {
  auto named = element.attributes.find("template");
  if (named == element.attributes.end()) return nullptr;
  return templates.FindChildByAttribute(element.name, "name", named->second);
}

// Whether an element below `parent` names `target`, directly or through the children of the
// templates it names: merging `target` would then bring it back in below itself. A template's own
// "template" attribute is not followed; a merge copies it as an ordinary value.
bool ChildrenReach(const XMLNode& templates, const XMLNode& parent, const XMLNode* target,
                   std::set<const XMLNode*>& visited) {
  for (const auto& child : parent.children) {
    if (const XMLNode* named = FindTemplate(templates, *child)) {
      if (named == target) return true;
      if (visited.insert(named).second && ChildrenReach(templates, *named, target, visited)) {
        return true;
      }
    }
    if (ChildrenReach(templates, *child, target, visited)) return true;
  }
  return false;
}

void MergeTemplate(XMLNode& element, const XMLNode& templates) {
  const XMLNode* source = FindTemplate(templates, element);
  if (source == nullptr) return;
  // A template that reaches itself would grow every element built from it without end: it is
  // treated as a template that is not there.
  std::set<const XMLNode*> visited{source};
  if (ChildrenReach(templates, *source, source, visited)) return;
  element.attributes.erase("template");
  for (const auto& [name, value] : source->attributes) element.attributes.emplace(name, value);
  // Copied before any is inserted: the template may be the element itself or one of its
  // ancestors.
  std::vector<std::unique_ptr<XMLNode>> copies;
  for (const auto& child : source->children) copies.push_back(std::make_unique<XMLNode>(*child));
  for (auto& copy : copies) element.InsertChild(element.texts.size(), std::move(copy));
}

void ReplaceCatalogueKeys(XMLNode& element) {
  static const Processor::String kPrefix(u"TEXT_");
  for (auto& [name, value] : element.attributes) {
    if (!value.startsWith(kPrefix)) continue;
    std::string key;
    for (int32_t i = 0; i < value.length(); ++i) key.push_back(static_cast<char>(value.charAt(i)));
    if (const char16_t* text = FindCatalogText(key.c_str())) value = Processor::String(text);
  }
}

void ExpandIconNames(XMLNode& element) {
  static constexpr std::pair<const char*, const char*> kSizes[] = {{"icon_small", "_16.png"},
                                                                   {"icon_medium", "_24.png"},
                                                                   {"icon_large", "_32.png"},
                                                                   {"icon_extra", "_48.png"}};
  if (!element.HasAttribute("icon")) return;
  const std::string base = element.GetAttribute("icon");
  for (const auto& [attribute, suffix] : kSizes) {
    element.attributes.emplace(attribute, Widen(base + suffix));
  }
  element.attributes.erase("icon");
}

void CompleteNameAndVerb(XMLNode& element) {
  auto name = element.attributes.find("name");
  auto verb = element.attributes.find("verb");
  if (name != element.attributes.end() && verb == element.attributes.end()) {
    element.attributes.emplace("verb", name->second);
  } else if (verb != element.attributes.end() && name == element.attributes.end()) {
    element.attributes.emplace("name", verb->second);
  }
}

}  // namespace

void expandItemAttributes(XMLNode* element, const XMLNode* templates) {
  if (element == nullptr) return;
  if (templates != nullptr) MergeTemplate(*element, *templates);
  ReplaceCatalogueKeys(*element);
  ExpandIconNames(*element);
  CompleteNameAndVerb(*element);
}

bool isLayoutElementForOtherSystem(const XMLNode& element) {
  auto os = element.attributes.find("os");
  if (os == element.attributes.end()) return false;
  return os->second == Processor::String(u"windows") || os->second == Processor::String(u"dos");
}

XMLNode* findLayoutTemplates(const XMLNode* root) {
  return root != nullptr ? root->FindChild("template") : nullptr;
}
