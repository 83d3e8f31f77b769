#include "appframe/shell/layout_build_context.h"

#include "appframe/shell/expand_item_attributes.h"
#include "appframe/shell/shell_category_view.h"
#include "appframe/shell/verb_descriptor.h"
#include "appframe/shell/xml_shell_window.h"
#include "documents/xml_node.h"
#include "toolkit/app/app.h"
#include "toolkit/draw/font.h"
#include "toolkit/draw/font_desc.h"
#include "toolkit/menus/menu_pane.h"

namespace {

// The description of the application font registered under the name; the normal font's when
// no font bears it.
void readStockFont(FXVXMLShellWindow& window, const std::string& name, FXFontDesc& description) {
  FXApp* application = window.getApp();
  int32_t id = application->findFont(name.c_str(), false);
  FXFont* font = id >= 0 ? application->getFont(id) : nullptr;
  if (font != nullptr) {
    font->getFontDesc(description);
  } else {
    window.getDefaultFontDesc(description);
  }
}

}  // namespace

bool LayoutBuildContext::prepareElement(XMLNode& element) {
  if (!templatesLooked) {
    templates =
        findLayoutTemplates(templateDocument != nullptr ? templateDocument->root.get() : nullptr);
    templatesLooked = true;
  }
  expandItemAttributes(&element, templates);
  return !isLayoutElementForOtherSystem(element);
}

FXVShellCategoryGroup* LayoutBuildContext::createGroup(XMLNode& element) {
  FXVShellCategoryGroup* group = window->addCategoryGroup(
      element.GetAttribute("verb"),
      FXUnicodeString::fromUnicodeString(element.GetAttributeText("title")),
      element.GetAttributeEnum("flags", kLayoutGroupFlags, 0));
  XMLNode* font = element.FindChild("font");
  if (group == nullptr || font == nullptr) return group;
  // A font is never filtered out by its "os".
  prepareElement(*font);
  FXFontDesc description;
  std::string stock = font->GetAttribute("stock");
  if (stock.empty()) {
    window->readFontDesc(*font, description);
  } else {
    readStockFont(*window, stock, description);
  }
  window->setCategoryGroupFont(group, description);
  return group;
}

FXObject* LayoutBuildContext::addGroupItem(FXVShellCategoryGroup* group, XMLNode& element,
                                           const FXVVerbDescriptor& descriptor) {
  std::string verb = descriptor.verb.empty() ? element.GetAttribute("verb") : descriptor.verb;
  int32_t id = descriptor.id != 0 ? descriptor.id
                                  : static_cast<int32_t>(element.GetAttributeUnsigned("id", 0));
  if (XMLNode* menu = element.FindChild("menu")) {
    prepareElement(*menu);
    window->buildMenu(window->createVerbMenu(verb), document, menu, true);
  }
  FXVVerbRecord* record = window->createVerbRecord(verb, id);
  // In name order; the element's own "verb" and "id" replace the record's.
  for (const auto& attribute : element.attributes)
    record->setProperty(attribute.first, FXUnicodeString::fromUnicodeString(attribute.second));
  return window->addVerbToGroup(group, record);
}
