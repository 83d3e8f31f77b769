#include "appframe/wizard/wizard_subitem_description.h"

#include "appframe/wizard/wizard_item.h"
#include "core/message_catalogue.h"
#include "toolkit/app/app.h"
#include "toolkit/layout/group_box.h"
#include "widgets/richtext/text_view.h"

namespace {

constexpr uint32_t kDescriptionViewOptions = 0x318C00;
constexpr int32_t kDescriptionBoxSpacing = 4;

}  // namespace

FXVWizardDescription::FXVWizardDescription(FXVWizardBaseItem* items, int32_t* valuePointer,
                                           uint32_t widgetOptions)
    : FXVWizardBaseSubitem(-1, FXUnicodeString(), FXUnicodeString(), widgetOptions, valuePointer),
      items(items) {}

FXWindow* FXVWizardDescription::createWidget(FXComposite* parent, FXObject* target,
                                             uint32_t messageId) {
  auto* box = new FXGroupBox(parent, FXUnicodeString::fromUtf16(CatalogText(CaptionSlot)),
                             widgetOptions, 0, 0, 0, 0, 4, 0, 0, 0, kDescriptionBoxSpacing, kDescriptionBoxSpacing);
  auto* view = new FXVTextView(box, target, messageId, kDescriptionViewOptions, 0, 0, 0, 0);
  view->setBackColor(view->getApp()->getColor(0));
  widget = view;
  return widget;
}

void FXVWizardDescription::writeValue(int32_t) {
  if (widget == nullptr || valuePointer == nullptr) return;
  int32_t chosen = *static_cast<int32_t*>(valuePointer);
  for (FXVWizardBaseItem* item = items; item != nullptr; item = item->next) {
    if (FXVWizardBaseSubitem* subitem = item->findSubitem(chosen)) {
      static_cast<FXVTextView*>(widget)->setText(subitem->getHelp());
      return;
    }
  }
}
