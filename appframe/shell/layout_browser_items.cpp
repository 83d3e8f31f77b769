// The XML shell window's group items that follow the delegate browser's items: each item finds
// or gets a verb record in the group its "group" text names, and records no item backs any more
// are removed.

#include <algorithm>
#include <memory>
#include <vector>

#include "appframe/browser/browser.h"
#include "appframe/shell/expand_item_attributes.h"
#include "appframe/shell/layout_build_context.h"
#include "appframe/shell/layout_delegate_item.h"
#include "appframe/shell/shell_category_view.h"
#include "appframe/shell/verb_descriptor.h"
#include "appframe/shell/xml_shell_window.h"
#include "toolkit/menus/menu_pane.h"
#include "widgets/elements/icon_item.h"

namespace {

// The document's "item" template of that name, or null.
XMLNode* findItemTemplate(XMLDocument* document, const std::string& name) {
  XMLNode* templates = findLayoutTemplates(document != nullptr ? document->root.get() : nullptr);
  if (templates == nullptr) return nullptr;
  return templates->FindChildByAttribute("item", "name", fxvwidenbytes(name).unicodeString());
}

// Shows the record in the group, taking it out of another group that shows it.
void moveIntoGroup(FXVShellWindow& window, FXVShellCategoryGroup* group, FXVVerbRecord* record) {
  FXVShellCategoryView* view = window.getShellCategoryView();
  FXVIconItem* shown = view != nullptr ? view->findItem(record->getVerb(), record->getId()) : nullptr;
  if (shown != nullptr && shown->getParent() != group) {
    view->removeItem(static_cast<FXVShellCategoryGroup*>(shown->getParent()), *record);
  }
  window.addVerbToGroup(group, record);
}

}  // namespace

void FXVXMLShellWindow::refreshBrowserItems() {
  XMLDocumentHolder document(getLayoutDocument());
  FXVBrowser* browser = getDelegateBrowser();
  if (!document || browser == nullptr) return;
  std::unique_ptr<FXVBrowserIterator> items(browser->createIterator(nullptr, 1));
  if (!items) return;
  std::vector<FXVVerbRecord*> unbacked;
  collectLinkedRecords(unbacked);
  FXVShellCategoryView* view = getShellCategoryView();
  for (; items->isValid(); items->next()) {
    const FXVBrowserItem* item = items->current();
    auto* facts = dynamic_cast<const FXVLayoutDelegateItem*>(item);
    if (facts == nullptr) continue;
    const std::string verb = facts->getVerbName();
    const FXUnicodeString groupName = facts->getGroupName();
    const FXUnicodeString guid = facts->getGuid();
    FXVShellCategoryGroup* group =
        view != nullptr ? view->findGroup(fxvverbnameof(groupName)) : nullptr;
    FXVVerbRecord* record = findRecordForDelegateItem(verb, guid, groupName);
    if (record != nullptr) {
      if (group != nullptr) moveIntoGroup(*this, group, record);
      std::erase(unbacked, record);
    } else {
      record = group != nullptr
                   ? getVerbRecordOfItem(instantiateItemTemplate(group, document.get(), verb))
                   : insertGroupless(document.get(), verb, groupName, guid);
      if (record == nullptr) continue;
      record->setProperty("group", groupName);
      record->setProperty("guid", guid);
    }
    setDelegateLink(record, item->clone());
  }
  items.reset();
  for (FXVVerbRecord* record : unbacked) removeVerbRecord(record);
  refreshCategoryView();
}

// A record in no group for an item whose group the view lacks, its verb menu built from the
// template's "menu" child. Without a template no record is made: one that the window does not
// hold could be neither found again nor freed.
FXVVerbRecord* FXVXMLShellWindow::insertGroupless(XMLDocument* document, const std::string& verb,
                                                  const FXUnicodeString& groupName,
                                                  const FXUnicodeString& guid) {
  XMLNode* itemTemplate = findItemTemplate(document, verb);
  if (itemTemplate == nullptr) return nullptr;
  if (XMLNode* menu = itemTemplate->FindChild("menu")) {
    expandItemAttributes(itemTemplate, findLayoutTemplates(document->root.get()));
    buildMenu(createVerbMenu(verb), document, menu, true);
  }
  FXVVerbRecord* record = createVerbRecord(verb, nextRecordId());
  record->setProperty("group", groupName);
  record->setProperty("guid", guid);
  insertVerbRecord(nullptr, record);
  return record;
}

FXObject* FXVXMLShellWindow::instantiateItemTemplate(FXVShellCategoryGroup* group,
                                                     XMLDocument* document,
                                                     const std::string& templateName) {
  XMLNode* itemTemplate = findItemTemplate(document, templateName);
  if (itemTemplate == nullptr) return nullptr;
  LayoutBuildContext context{this, document, document};
  context.prepareElement(*itemTemplate);
  FXVVerbDescriptor descriptor;
  descriptor.id = nextRecordId();
  FXObject* added = context.addGroupItem(group, *itemTemplate, descriptor);
  if (FXVVerbRecord* record = getVerbRecordOfItem(added)) record->setProperty("template", templateName);
  return added;
}
