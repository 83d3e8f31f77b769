#include "appframe/wizard/wizard_subitem_texts.h"

#include "toolkit/controls/label.h"
#include "toolkit/controls/text/text.h"
#include "toolkit/controls/text_field.h"
#include "toolkit/draw/colour_value.h"
#include "toolkit/layout/packer.h"
#include "widgets/richtext/text_view.h"

namespace {

constexpr int32_t kTextWidgetPadding = 2;
constexpr uint32_t kFrameStyles = 0x1000 | 0x2000;
// The outer frame keeps the styles and hints but the text's own bits, and fills both ways.
constexpr uint32_t kOuterKeptBits = 0xFBF;
constexpr uint32_t kOuterFill = 0x3000;
// Inside the frame the text fills it and drops the frame's hints.
constexpr uint32_t kInnerDroppedBits = 0x1C00;
constexpr uint32_t kInnerFill = 0xC00;

// Changes the string when `text` differs; 1 when it did.
int32_t takeText(FXUnicodeString* variable, const FXUnicodeString& text) {
  if (variable == nullptr || *variable == text) return 0;
  *variable = text;
  return 1;
}

}  // namespace

FXVWizardTextFrame makeWizardTextFrame(FXComposite* parent, uint32_t widgetOptions) {
  if ((widgetOptions & kFrameStyles) == 0) return {parent, widgetOptions};
  auto* frame = new FXVerticalFrame(parent, (widgetOptions & kOuterKeptBits) | kOuterFill, 0, 0, 0,
                                    0, 0, 0, 0, 0, 0, 0);
  return {frame, (widgetOptions & ~kInnerDroppedBits) | kInnerFill};
}

FXVWizardTextField::FXVWizardTextField(FXUnicodeString* valuePointer, int32_t columns,
                                       const FXUnicodeString& caption, uint32_t widgetOptions)
    : FXVWizardBaseSubitem(-1, caption, FXUnicodeString(), widgetOptions, valuePointer),
      columns(columns) {}

FXWindow* FXVWizardTextField::createWidget(FXComposite* parent, FXObject* target,
                                           uint32_t messageId) {
  widget = new FXTextField(parent, columns, target, messageId, widgetOptions, 0, 0, 0, 0,
                           kTextWidgetPadding, kTextWidgetPadding, kTextWidgetPadding, kTextWidgetPadding);
  return widget;
}

int32_t FXVWizardTextField::readValue(void* valuePointer) {
  if (widget == nullptr) return 0;
  return takeText(static_cast<FXUnicodeString*>(valuePointer),
                  static_cast<FXTextField*>(widget)->getText());
}

void FXVWizardTextField::writeValue(int32_t) {
  if (widget == nullptr || valuePointer == nullptr) return;
  static_cast<FXTextField*>(widget)->setText(*static_cast<FXUnicodeString*>(valuePointer));
}

FXVWizardStatic::FXVWizardStatic(const FXUnicodeString& text, FXIcon* icon, uint32_t widgetOptions,
                                 uint32_t textColour, uint32_t backColour)
    : FXVWizardBaseSubitem(-1, FXUnicodeString(), FXUnicodeString(), widgetOptions, nullptr),
      text(text),
      icon(icon),
      textColour(textColour),
      backColour(backColour) {}

FXWindow* FXVWizardStatic::createWidget(FXComposite* parent, FXObject*, uint32_t) {
  auto* label = new FXLabel(parent, text, icon, widgetOptions, 0, 0, 0, 0, kTextWidgetPadding,
                            kTextWidgetPadding, kTextWidgetPadding, kTextWidgetPadding);
  if (textColour != NoColour) label->changeTextColor(FXColorValue(textColour, FXColorValue::OwnedCell));
  if (backColour != NoColour) label->setBackColor(FXColorValue(backColour, FXColorValue::OwnedCell));
  widget = label;
  return widget;
}

FXVWizardText::FXVWizardText(FXUnicodeString* valuePointer, uint32_t widgetOptions)
    : FXVWizardBaseSubitem(-1, FXUnicodeString(), FXUnicodeString(), widgetOptions, valuePointer) {}

FXWindow* FXVWizardText::createWidget(FXComposite* parent, FXObject* target, uint32_t messageId) {
  FXVWizardTextFrame place = makeWizardTextFrame(parent, widgetOptions);
  widget = new FXText(place.parent, target, messageId, place.textOptions, 0, 0, 0, 0);
  widget->setInitial(true);
  return widget;
}

int32_t FXVWizardText::readValue(void* valuePointer) {
  if (widget == nullptr) return 0;
  return takeText(static_cast<FXUnicodeString*>(valuePointer),
                  static_cast<FXText*>(widget)->getText());
}

int32_t FXVWizardText::initWidget() {
  if (widget != nullptr && valuePointer != nullptr) {
    static_cast<FXText*>(widget)->setText(*static_cast<FXUnicodeString*>(valuePointer));
  }
  return 0;
}

void FXVWizardText::enable() {
  if (widget != nullptr && (widgetOptions & ReadOnly) == 0) {
    static_cast<FXText*>(widget)->allowEditing(true);
  }
}

void FXVWizardText::disable() {
  if (widget != nullptr) static_cast<FXText*>(widget)->allowEditing(false);
}

FXVWizardTextView::FXVWizardTextView(const FXUnicodeString& text, uint32_t widgetOptions)
    : FXVWizardBaseSubitem(-1, FXUnicodeString(), FXUnicodeString(), widgetOptions, nullptr),
      text(text) {}

FXWindow* FXVWizardTextView::createWidget(FXComposite* parent, FXObject* target,
                                          uint32_t messageId) {
  FXVWizardTextFrame place = makeWizardTextFrame(parent, widgetOptions);
  auto* view = new FXVTextView(place.parent, target, messageId, place.textOptions, 0, 0, 0, 0);
  view->setText(text);
  widget = view;
  return widget;
}

void FXVWizardTextView::setText(const FXUnicodeString& newText) {
  if (text == newText) return;
  text = newText;
  if (widget != nullptr) static_cast<FXVTextView*>(widget)->setText(text);
}
