#include "appframe/shell/verb_descriptor.h"

#include "appframe/shell/expand_item_attributes.h"
#include "documents/xml_node.h"

namespace {

void readText(const XMLNode& element, const std::string& name, FXUnicodeString& field) {
  if (element.HasAttribute(name))
    field = FXUnicodeString::fromUnicodeString(element.GetAttributeText(name));
}

}  // namespace

bool readVerbDescriptor(const XMLNode& element, FXVVerbDescriptor& descriptor) {
  // An absent attribute leaves its field as it was.
  descriptor.verb = element.GetAttribute("verb", descriptor.verb);
  readText(element, "title", descriptor.title);
  readText(element, "desc", descriptor.description);
  readText(element, "help", descriptor.help);
  static const char* const kIconNames[] = {"icon_small", "icon_medium", "icon_large"};
  for (int32_t index = 0; index < 3; ++index)
    descriptor.icons[index] = element.GetAttribute(kIconNames[index], descriptor.icons[index]);
  descriptor.flags = element.GetAttributeEnum("flags", kLayoutItemFlags, 0);
  return true;
}
