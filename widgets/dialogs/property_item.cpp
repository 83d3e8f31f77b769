#include "widgets/dialogs/property_item.h"

#include "toolkit/controls/label.h"
#include "toolkit/windows/composite.h"
#include "widgets/dialogs/message_box_buttons.h"
#include "widgets/elements/icon_item.h"
#include "widgets/elements/simple_list.h"

namespace {

// Left-justified, the icon before the text.
constexpr uint32_t kCaptionLabelOptions = 0x108000;
// Fill both ways, and the details list's own option 0x1000000.
constexpr uint32_t kDetailsListOptions = 0x1000c00;
// A click on a row also checks it: the rows stay plain text.
constexpr uint32_t kDetailsBrowserMode = 16;
constexpr int32_t kValueColumn = 1;

}  // namespace

FX_REGISTER_ABSTRACT_CLASS(FXVPropertyItem, FXObject, nullptr);

FXVPropertyItem::FXVPropertyItem(FXVBrowser* owner, const FXUnicodeString& caption)
    : caption(caption), owner(owner) {}

FXVPropertyItem::~FXVPropertyItem() {
  for (FXVPropertyItem* child : children) delete child;
}

FXUnicodeString FXVPropertyItem::getCaption() { return caption; }

FXIcon* FXVPropertyItem::getIcon() { return icon; }

void FXVPropertyItem::attach(FXComposite* pageArea) {
  pageFrame = pageArea;
  detailsList = nullptr;
}

void FXVPropertyItem::createPage(FXComposite* parent) {
  new FXLabel(parent, getCaption(), getIcon(), kCaptionLabelOptions, 0, 0, 0, 0, 2, 2, 2, 2);
}

bool FXVPropertyItem::canLeave() {
  for (FXVPropertyItem* child : children)
    if (!child->canLeave()) return false;
  return true;
}

bool FXVPropertyItem::apply() {
  for (FXVPropertyItem* child : children)
    if (!child->apply()) return false;
  return true;
}

FXVSimpleList* FXVPropertyItem::createDetailsList(FXComposite* parent) {
  auto* list = new FXVSimpleList(parent, kDetailsListOptions, nullptr, 0);
  list->addColumn(catalogueText(DetailNameText), DetailColumnFlags, 0);
  list->addColumn(catalogueText(DetailValueText), DetailColumnFlags, kValueColumn);
  list->setMode(kDetailsBrowserMode);
  list->setBackColor(parent->getBackColor());
  return list;
}

void FXVPropertyItem::addChild(FXVPropertyItem* child) { children.push_back(child); }

void FXVPropertyItem::addDetail(const FXUnicodeString& name, const FXUnicodeString& value) {
  if (detailsList == nullptr && pageFrame != nullptr) detailsList = createDetailsList(pageFrame);
  if (detailsList == nullptr) return;
  FXVIconItem* row = detailsList->addItem(name);
  if (row != nullptr) row->setCellText(kValueColumn, value);
}
