// The XML shell window's section entry points: each finds its section in a layout document,
// prepares it and builds it as content through the level builders.

#include "appframe/shell/expand_item_attributes.h"
#include "appframe/shell/layout_build_context.h"
#include "appframe/shell/xml_shell_window.h"
#include "documents/xml_node.h"
#include "toolkit/menus/menu_pane.h"

namespace {

XMLNode* rootOf(XMLDocument* document) {
  return document != nullptr ? document->root.get() : nullptr;
}

// The first root child of the kind whose "name" is the name, prepared without the platform
// filter; null when the document has none.
XMLNode* findSection(XMLDocument* document, const char* kind, const std::string& name) {
  XMLNode* root = rootOf(document);
  if (root == nullptr) return nullptr;
  XMLNode* section = root->FindChildByAttribute(kind, "name", fxvwidenbytes(name).unicodeString());
  if (section != nullptr) expandItemAttributes(section, findLayoutTemplates(root));
  return section;
}

}  // namespace

bool FXVXMLShellWindow::buildMenuFromXml(XMLDocument* document, const std::string& name) {
  XMLNode* section = findSection(document, "menu", name);
  return section != nullptr && buildMenu(nullptr, document, section, true);
}

bool FXVXMLShellWindow::buildDefaultMenuFromXml(XMLDocument* document, const std::string& name) {
  XMLNode* section = findSection(document, "menu", name);
  return section != nullptr && buildMenu(createDefaultMenu(), document, section, true);
}

bool FXVXMLShellWindow::buildToolbarsFromXml(XMLDocument* document, const std::string& name) {
  XMLNode* section = findSection(document, "toolbar", name);
  return section != nullptr && buildToolbar(nullptr, document, section, true);
}

bool FXVXMLShellWindow::buildTaskbarFromXml(XMLDocument* document, const std::string& name) {
  XMLNode* section = findSection(document, "taskbar", name);
  return section != nullptr && buildTaskbar(nullptr, document, section, true);
}

bool FXVXMLShellWindow::buildGroupsFromXml(XMLDocument* document, XMLDocument* templateDocument,
                                           const std::string& name) {
  XMLNode* root = rootOf(document);
  if (root == nullptr) return false;
  LayoutBuildContext sections{this, document,
                              templateDocument != nullptr ? templateDocument : document};
  auto buildSection = [&](XMLNode* section) {
    return sections.prepareElement(*section) &&
           buildGroup(nullptr, document, templateDocument, section, false);
  };
  if (!name.empty()) {
    XMLNode* section =
        root->FindChildByAttribute("group", "name", fxvwidenbytes(name).unicodeString());
    return section != nullptr && buildSection(section);
  }
  bool built = false;
  for (size_t index = 0; index < root->children.size(); ++index) {
    XMLNode* section = root->children[index].get();
    if (section->name == "group" && buildSection(section)) built = true;
  }
  return built;
}

bool FXVXMLShellWindow::buildMenu(FXObject* parent, XMLDocument* document, XMLNode* element,
                                  bool asContent) {
  LayoutBuildContext context{this, document, document};
  return buildMenuLevel(parent, element, asContent, context);
}

bool FXVXMLShellWindow::buildToolbar(FXObject* parent, XMLDocument* document, XMLNode* element,
                                     bool asContent) {
  LayoutBuildContext context{this, document, document};
  return buildToolbarLevel(parent, element, asContent, context);
}

bool FXVXMLShellWindow::buildTaskbar(FXObject* parent, XMLDocument* document, XMLNode* element,
                                     bool asContent) {
  LayoutBuildContext context{this, document, document};
  return buildTaskbarLevel(parent, element, asContent, context);
}

bool FXVXMLShellWindow::buildGroup(FXObject* parent, XMLDocument* document,
                                   XMLDocument* templateDocument, XMLNode* element,
                                   bool asContent) {
  LayoutBuildContext context{this, document,
                             templateDocument != nullptr ? templateDocument : document};
  return buildGroupLevel(parent, element, asContent, context);
}
