#include "appframe/wizard/wizard_subitem.h"

#include "toolkit/controls/label.h"
#include "toolkit/core/diagnostics.h"
#include "toolkit/layout/packer.h"
#include "toolkit/windows/window.h"

namespace {

constexpr int32_t kSubitemCaptionSpacing = 4;
constexpr uint32_t kSubitemCaptionOptions = 0x8000;
constexpr int32_t kSubitemCaptionPadding = 2;

}  // namespace

uint32_t wizardChoiceMessageId(int32_t itemIndex, int32_t subitemIndex) {
  const bool inBytes = itemIndex >= 0 && itemIndex <= 255 && subitemIndex >= 0 && subitemIndex <= 255;
  const uint32_t id = WizardChoiceFirstId + (static_cast<uint32_t>(subitemIndex & 0xff) << 8 |
                                             static_cast<uint32_t>(itemIndex & 0xff));
  if (!inBytes || id > WizardChoiceLastId) {
    fxfatal("FXVWizardChoosePage::setup: item %d or subitem %d out of range.\n", itemIndex,
            subitemIndex);
  }
  return id;
}

FXVWizardBaseSubitem::FXVWizardBaseSubitem(int32_t index, const FXUnicodeString& caption,
                                           const FXUnicodeString& help, uint32_t widgetOptions,
                                           void* valuePointer)
    : index(index),
      caption(caption),
      help(help),
      widgetOptions(widgetOptions),
      valuePointer(valuePointer) {}

FXVWizardBaseSubitem::~FXVWizardBaseSubitem() = default;

FXComposite* FXVWizardBaseSubitem::createFrame(FXComposite* parent) {
  if (caption.empty()) return parent;
  auto* row = new FXHorizontalFrame(parent, captionFrameOptions, 0, 0, 0, 0, 0, 0, 0, 0,
                                    kSubitemCaptionSpacing, kSubitemCaptionSpacing);
  new FXLabel(row, caption, nullptr, kSubitemCaptionOptions, 0, 0, 0, 0, kSubitemCaptionPadding,
              kSubitemCaptionPadding, kSubitemCaptionPadding, kSubitemCaptionPadding);
  return row;
}

FXWindow* FXVWizardBaseSubitem::createWidget(FXComposite*, FXObject*, uint32_t) {
  return widget;
}

void FXVWizardBaseSubitem::onRelease() {}

int32_t FXVWizardBaseSubitem::readValue(void*) { return 0; }

void FXVWizardBaseSubitem::writeValue(int32_t) {}

int32_t FXVWizardBaseSubitem::initWidget() {
  writeValue(0);
  return 0;
}

void FXVWizardBaseSubitem::enable() {
  if (widget != nullptr && (widget->getFlags() & FXWindow::FlagEnabled) == 0) widget->enable();
}

void FXVWizardBaseSubitem::disable() {
  if (widget != nullptr && (widget->getFlags() & FXWindow::FlagEnabled) != 0) widget->disable();
}

FXUnicodeString FXVWizardBaseSubitem::getHelp() const { return help; }

bool FXVWizardBaseSubitem::wantsFocus(const int32_t*) const { return focusFlag != 0; }
