// The XML shell window's groups written back out as a layout document: a "group" element per
// group with an "item" per verb record, the record's properties as its attributes.

#include "appframe/shell/shell_category_view.h"
#include "appframe/shell/xml_shell_window.h"
#include "files/file_object.h"
#include "widgets/elements/icon_item.h"

bool FXVXMLShellWindow::exportGroups(o_file& output, XMLDocument* templates,
                                     const std::string& groupName, const std::string& verbFilter) {
  FXVShellCategoryView* view = getShellCategoryView();
  if (view == nullptr) return false;
  XMLDocument document{std::make_unique<XMLNode>("resource")};
  XMLDocument* templateDocument = templates != nullptr ? templates : &document;
  for (FXVShellCategoryGroup* group : view->categoryGroups()) {
    if (groupName.empty() || group->getName() == groupName) {
      exportGroup(document.root.get(), templateDocument, group, verbFilter);
    }
  }
  XMLNode::Save(document.root.get(), output, true);
  return true;
}

void FXVXMLShellWindow::exportGroup(XMLNode* parent, XMLDocument* templates,
                                    FXVShellCategoryGroup* group, const std::string& verbFilter) {
  auto element = std::make_unique<XMLNode>("group");
  element->attributes["name"] = fxvwidenbytes(group->getName()).unicodeString();
  XMLNode* groupElement = element.get();
  parent->InsertChild(parent->texts.size(), std::move(element));
  for (FXVTerminal* shown : group->getElements()) {
    const FXVVerbRecord* record = getVerbRecordOfItem(shown);
    if (record == nullptr || (!verbFilter.empty() && record->getVerb() != verbFilter)) continue;
    if (findVerbRecord(record->getVerb(), record->getId()) == record) {
      exportItem(groupElement, templates, *record);
    }
  }
}

void FXVXMLShellWindow::exportItem(XMLNode* groupElement, XMLDocument* templates,
                                   const FXVVerbRecord& record) {
  XMLNode* root = templates != nullptr ? templates->root.get() : nullptr;
  // A template of the verb brings its own icons when the layout is read again.
  const bool templated =
      root != nullptr && root->FindChildByAttribute("template", "name",
                                                    fxvwidenbytes(record.getVerb()).unicodeString());
  auto item = std::make_unique<XMLNode>("item");
  for (const auto& [name, value] : record.getProperties()) {
    if (templated && name.starts_with("icon")) continue;
    item->attributes[name] = value.unicodeString();
  }
  groupElement->InsertChild(groupElement->texts.size(), std::move(item));
}
