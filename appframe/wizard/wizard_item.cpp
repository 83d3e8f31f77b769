#include "appframe/wizard/wizard_item.h"

#include <algorithm>

#include "appframe/wizard/wizard_subitem.h"
#include "toolkit/controls/label.h"
#include "toolkit/windows/composite.h"
#include "widgets/richtext/text_view.h"

namespace {

constexpr uint32_t kItemCaptionViewOptions = 0x340401;
constexpr uint32_t kItemCaptionLabelOptions = 0x8401;
constexpr int32_t kItemCaptionPadding = 2;
// Subitems of index -1 are numbered downwards from here, past the largest given index.
constexpr int32_t kAutomaticIndexTop = 49;

bool hasHotKeyMark(const FXUnicodeString& text) {
  return text.indexOfChar(u'&') >= 0;
}

}  // namespace

FXVWizardBaseItem::FXVWizardBaseItem(FXVWizardBaseItem* previous, int32_t* valuePointer,
                                     const FXUnicodeString& caption)
    : valuePointer(valuePointer), caption(caption) {
  if (previous != nullptr) previous->next = this;
}

FXVWizardBaseItem::~FXVWizardBaseItem() {
  while (firstSubitem != nullptr) {
    FXVWizardBaseSubitem* following = firstSubitem->next;
    delete firstSubitem;
    firstSubitem = following;
  }
  lastSubitem = nullptr;
}

void FXVWizardBaseItem::createCaption(FXComposite* parent) {
  if (caption.empty()) return;
  if (hasHotKeyMark(caption)) {
    captionLabel = new FXLabel(parent, caption, nullptr, kItemCaptionLabelOptions, 0, 0, 0, 0,
                               kItemCaptionPadding, kItemCaptionPadding, kItemCaptionPadding,
                               kItemCaptionPadding);
    return;
  }
  captionView = new FXVTextView(parent, nullptr, 0, kItemCaptionViewOptions, 0, 0, 0, 0);
  captionView->setText(caption);
}

FXComposite* FXVWizardBaseItem::createFrame(FXComposite*) { return nullptr; }

void FXVWizardBaseItem::finishFrame(FXComposite*) {}

void FXVWizardBaseItem::showValues() {
  for (FXVWizardBaseSubitem* subitem = firstSubitem; subitem != nullptr; subitem = subitem->next) {
    subitem->initWidget();
    subitem->writeValue(0);
  }
}

void FXVWizardBaseItem::forgetWidgets() {
  for (FXVWizardBaseSubitem* subitem = firstSubitem; subitem != nullptr; subitem = subitem->next) {
    subitem->widget = nullptr;
  }
  // The frame and caption go with the page window too: enable and setCaption must not reach them.
  frame = nullptr;
  captionLabel = nullptr;
  captionView = nullptr;
}

void FXVWizardBaseItem::enable() {
  if (frame == nullptr) return;
  frame->enable();
  for (FXVWizardBaseSubitem* subitem = firstSubitem; subitem != nullptr; subitem = subitem->next) {
    subitem->enable();
  }
}

void FXVWizardBaseItem::disable() {
  if (frame == nullptr) return;
  frame->disable();
  for (FXVWizardBaseSubitem* subitem = firstSubitem; subitem != nullptr; subitem = subitem->next) {
    subitem->disable();
  }
}

int32_t FXVWizardBaseItem::applyValue(int32_t subitemIndex, void*) {
  FXVWizardBaseSubitem* subitem = findSubitem(subitemIndex);
  if (subitem == nullptr) return 0;
  return subitem->readValue(subitem->valuePointer) & 0xff;
}

int32_t FXVWizardBaseItem::applyOther(int32_t subitemIndex, void* data) {
  return applyValue(subitemIndex, data);
}

int32_t FXVWizardBaseItem::applySelection(int32_t subitemIndex, void* data) {
  return applyValue(subitemIndex, data);
}

int32_t FXVWizardBaseItem::applyDeselection(int32_t subitemIndex, void* data) {
  return applyValue(subitemIndex, data);
}

void FXVWizardBaseItem::refresh() {
  for (FXVWizardBaseSubitem* subitem = firstSubitem; subitem != nullptr; subitem = subitem->next) {
    subitem->writeValue(0);
  }
}

void FXVWizardBaseItem::appendChild(FXVWizardBaseSubitem* subitem) {
  subitem->next = nullptr;
  if (lastSubitem == nullptr) {
    firstSubitem = subitem;
  } else {
    lastSubitem->next = subitem;
  }
  lastSubitem = subitem;
}

FXVWizardBaseSubitem* FXVWizardBaseItem::findSubitem(int32_t subitemIndex) const {
  for (FXVWizardBaseSubitem* subitem = firstSubitem; subitem != nullptr; subitem = subitem->next) {
    if (subitem->index == subitemIndex) return subitem;
  }
  return nullptr;
}

void FXVWizardBaseItem::setCaption(const FXUnicodeString& text) {
  if (captionLabel != nullptr) {
    captionLabel->setText(text);
  } else if (captionView != nullptr) {
    captionView->setText(text);
  }
}

void FXVWizardBaseItem::setPadding(int32_t left, int32_t right, int32_t top, int32_t bottom) {
  leftPadding = left;
  rightPadding = right;
  topPadding = top;
  bottomPadding = bottom;
}

void FXVWizardBaseItem::setLayoutHints(int32_t vertical, int32_t horizontal) {
  verticalSpacing = vertical;
  horizontalSpacing = horizontal;
}

void FXVWizardBaseItem::prepareSubitems() {
  int32_t largest = 0;
  for (FXVWizardBaseSubitem* subitem = firstSubitem; subitem != nullptr; subitem = subitem->next) {
    largest = std::max(largest, subitem->index);
    if (subitem->valuePointer == nullptr) subitem->valuePointer = valuePointer;
  }
  for (FXVWizardBaseSubitem* subitem = firstSubitem; subitem != nullptr; subitem = subitem->next) {
    if (subitem->index != -1) continue;
    subitem->index = kAutomaticIndexTop - largest;
    ++largest;
  }
}

int32_t FXVWizardBaseItem::subitemCount() const {
  int32_t count = 0;
  for (FXVWizardBaseSubitem* subitem = firstSubitem; subitem != nullptr; subitem = subitem->next) {
    ++count;
  }
  return count;
}
