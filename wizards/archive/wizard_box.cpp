#include "wizards/archive/wizard_box.h"

#include "appframe/widget_creators.h"
#include "widgets/dialogs/message_box.h"

namespace {

constexpr uint32_t kErrorKind = 1;

}  // namespace

uint32_t showWizardBox(FXVMessageBoxParams& request) {
  if (const auto& makeBox = fxvWidgetCreators().messageBox) return makeBox(request);
  return showMessageBox(request);
}

uint32_t showWizardError(FXWindow* parent, const FXUnicodeString& text) {
  FXVMessageBoxParams request;
  request.parent = parent;
  request.kind = kErrorKind;
  request.text = text;
  return showWizardBox(request);
}
