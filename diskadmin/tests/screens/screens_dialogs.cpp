#include "diskadmin/tests/screens/screens_dialogs.h"

#include "diskadmin/tests/screens/screens_app.h"
#include "diskadmin/tests/screens/screens_report.h"
#include "toolkit/text/unicode_string.h"
#include "toolkit/windows/root_window.h"
#include "widgets/dialogs/operation_dialog.h"

namespace screens {
namespace {

constexpr int32_t kCentred = 4;

bool runDialog(ScreensApp& application, FXVOperationDialog& dialog) {
  dialog.build(OperationAcceptButton | OperationCancelButton, OperationAcceptButton);
  application.report = [&dialog] { sayBox("dialog", dialog); };
  return dialog.execute(kCentred) != 0;
}

}  // namespace

bool runCreateDialog(ScreensApp& application, FXVDaProcessor&) {
  FXVOperationDialog dialog(application.getRootWindow(),
                            FXUnicodeString::fromUtf16(u"Create partition"), FXUnicodeString(),
                            nullptr, 0);
  return runDialog(application, dialog);
}

bool runResizeDialog(ScreensApp& application, FXVDaProcessor&) {
  FXVOperationDialog dialog(application.getRootWindow(),
                            FXUnicodeString::fromUtf16(u"Resize partition"), FXUnicodeString(),
                            nullptr, 0);
  return runDialog(application, dialog);
}

}  // namespace screens
