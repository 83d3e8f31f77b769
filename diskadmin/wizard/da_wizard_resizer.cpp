#include "diskadmin/wizard/da_wizard_resizer.h"

#include "diskadmin/da_resizer.h"
#include "toolkit/layout/packer.h"

namespace {

constexpr uint32_t kResizerFrame = 0x1C00;
constexpr int32_t kResizerSpacing = 4;
constexpr int32_t kResizerPadding = 2;

}  // namespace

FXVWizardDaResizer::FXVWizardDaResizer(uint32_t widgetOptions)
    : FXVWizardDABaseSubitem(FXUnicodeString(), widgetOptions) {}

FXWindow* FXVWizardDaResizer::createWidget(FXComposite* parent, FXObject* target,
                                           uint32_t messageId) {
  auto* frame = new FXPacker(parent, kResizerFrame, 0, 0, 0, 0, 0, 0, 0, 0, kResizerSpacing, kResizerSpacing);
  widget = new FXVDaResizer(frame, target, messageId, widgetOptions, 0, 0, 0, 0, kResizerPadding,
                            kResizerPadding, kResizerPadding, kResizerPadding);
  return widget;
}

void FXVWizardDaResizer::writeValue(int32_t flag) {
  if (widget != nullptr) resizer()->updateFromTarget(uint32_t(flag) | FXVDaResizer::UpdateAfterStep);
}

FXVDaResizer* FXVWizardDaResizer::resizer() const { return static_cast<FXVDaResizer*>(widget); }
