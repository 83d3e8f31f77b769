#include "wizards/framework/wizard_box.h"

#include "appframe/widget_creators.h"
#include "diskadmin/da_texts.h"
#include "widgets/dialogs/message_box.h"

namespace {

constexpr uint32_t kErrorKind = 1;
constexpr int kLinuxQuestionText = 1304;
constexpr uint32_t kLinuxQuestionKind = 12;
// Two buttons, the second the default.
constexpr uint32_t kLinuxQuestionButtons = 0x10000003;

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

bool confirmLinuxWarning(FXWindow* owner) {
  FXVMessageBoxParams request;
  request.parent = owner;
  request.kind = kLinuxQuestionKind;
  request.text = diskadmin::catalogue(kLinuxQuestionText);
  request.settingKey = FXUnicodeString::fromUtf16(u"LinuxWarning");
  request.buttons = kLinuxQuestionButtons;
  return (showWizardBox(request) & 0x1) != 0;
}
