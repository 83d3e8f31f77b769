#include "widgets/dialogs/dialog_creators.h"

#include <vector>

#include "appframe/message_box_params.h"
#include "appframe/widget_creators.h"
#include "toolkit/controls/text_field.h"
#include "widgets/dialogs/message_arg.h"
#include "widgets/dialogs/message_box.h"
#include "widgets/dialogs/password_dialog.h"
#include "widgets/dialogs/progress_dialog.h"

namespace {

// The application's logon prompt over the password dialog, which it owns.
class PasswordPrompt : public FXVPasswordPrompt {
 public:
  explicit PasswordPrompt(FXVPasswordDialog* dialog) : dialog(dialog) {}
  ~PasswordPrompt() override { delete dialog; }
  PasswordPrompt(const PasswordPrompt&) = delete;
  PasswordPrompt& operator=(const PasswordPrompt&) = delete;

  FXWindow* window() override { return dialog; }
  void setUserName(const FXUnicodeString& name) override { dialog->setUserName(name); }
  FXUnicodeString userName() override { return dialog->getUserName(); }
  FXUnicodeString password() override { return dialog->getPassword(); }
  void clearPassword() override {
    if (FXTextField* field = dialog->getPasswordField()) field->setText(FXUnicodeString());
  }
  int32_t execute(uint32_t placement) override { return dialog->execute(placement); }

 private:
  FXVPasswordDialog* dialog;
};

}  // namespace

void registerDialogCreators(FXVWidgetCreators& creators) {
  creators.splashWindow = [](FXWindow* owner, const FXUnicodeString& title, FXImage* image,
                             uint32_t options) -> FXVProgressBase* {
    return new FXVSplashDialog(owner, title, image, options);
  };
  creators.progressDialog = [](FXWindow* owner, const FXUnicodeString& title, uint32_t options,
                               int32_t x, int32_t y, int32_t width,
                               int32_t height) -> FXVProgressBase* {
    return new FXVProgressDialog(owner, title, options, x, y, width, height);
  };
  // The messenger calls it holding the GUI: the box runs at once on the calling thread.
  creators.messageBox = [](const FXVMessageBoxParams& params) {
    FXVMessageBoxParams request = params;
    return uint32_t(runMessageBox(&request));
  };
  creators.passwordDialog = [](FXWindow* owner, const FXUnicodeString& caption,
                               const FXUnicodeString& message,
                               uint32_t options) -> FXVPasswordPrompt* {
    return new PasswordPrompt(new FXVPasswordDialog(owner, caption, message, options));
  };
  creators.formatMessage = [](const char16_t* pattern, const FXUnicodeString* arguments,
                              int32_t count) {
    const std::vector<MessageArg> cells(arguments, arguments + (count > 0 ? count : 0));
    return formatMessage(FXUnicodeString::fromUtf16(pattern), cells.data(), int(cells.size()));
  };
}
