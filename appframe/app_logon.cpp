// The network logon prompt: the file layer's logon handler while the application's hooks are
// installed. Nested prompts (a logon needed while the dialog of another is up) share one dialog
// and answer false. The credentials live only as long as the control request needs them: the
// copies are overwritten afterwards and nothing of them is logged.

#include <string.h>

#include <memory>
#include <string>

#include "appframe/velmora_app.h"
#include "appframe/widget_creators.h"
#include "core/message_catalogue.h"
#include "files/control_request.h"
#include "files/dir_object.h"
#include "toolkit/windows/window.h"

namespace {

constexpr int kLogonMessageSlot = 428;
constexpr int kLogonCaptionSlot = 429;
constexpr uint32_t kLogonDialogOptions = 0x10320000;
constexpr uint32_t kPlaceOverOwner = 4;

int32_t logonNesting = 0;
FXVPasswordPrompt* logonDialog = nullptr;

struct LogonCall {
  FXVelmoraApp* application;
  i_dir* directory;
  const char16_t* userName;
};

int32_t runLogon(void* argument) {
  const auto& call = *static_cast<LogonCall*>(argument);
  return call.application->askLogon(*call.directory, call.userName) ? 1 : 0;
}

std::u16string unitsOf(const FXUnicodeString& text) {
  return std::u16string(text.array(), size_t(text.length()));
}

void wipe(std::u16string& text) {
  explicit_bzero(text.data(), text.size() * sizeof(char16_t));
  text.clear();
}

// The message names the directory and its parent only as arguments of the pattern, so that
// quotes and braces in the names show as they are.
FXUnicodeString logonMessage(const char16_t* directoryName, const FXUnicodeString& parentName) {
  const auto& format = fxvWidgetCreators().formatMessage;
  if (!format) return FXUnicodeString();
  const FXUnicodeString arguments[] = {FXUnicodeString::fromUtf16(directoryName), parentName};
  return format(CatalogText(kLogonMessageSlot), arguments, 2);
}

// Runs the dialog with the wait cursor suspended; true when accepted.
bool runDialog(FXApp& application) {
  const int32_t kept = application.endWaitCursor(true);
  const bool accepted = logonDialog->execute(kPlaceOverOwner) != 0;
  application.beginWaitCursor(kept);
  return accepted;
}

// Hands the accepted credentials to the directory and overwrites every copy.
void passCredentials(i_dir& directory) {
  std::u16string user = unitsOf(logonDialog->userName());
  std::u16string password = unitsOf(logonDialog->password());
  logonDialog->clearPassword();
  spwd_request request(user.c_str(), password.c_str());
  directory.control(&request);
  wipe(user);
  wipe(password);
  request.user = nullptr;
  request.password = nullptr;
}

}  // namespace

bool FXVelmoraApp::logonHandler(i_dir& directory, const char16_t* userName) {
  FXVelmoraApp* application = current();
  if (application == nullptr) return false;
  LogonCall call{application, &directory, userName};
  return application->callOnGuiThread(&runLogon, &call) != 0;
}

bool FXVelmoraApp::askLogon(i_dir& directory, const char16_t* userName) {
  if (logonNesting == 0) suspend();
  ++logonNesting;
  bool answer = false;
  if (std::unique_ptr<i_dir::iterator> self = directory.self_iterator()) {
    if (std::unique_ptr<i_dir> parent = directory.open_dir(u"..")) {
      if (std::unique_ptr<i_dir::iterator> parentSelf = parent->self_iterator()) {
        FXUnicodeString parentName = FXUnicodeString::fromUtf16(parentSelf->get_display_name());
        parentName.title();
        answer = promptForCredentials(directory, self->get_display_name(), parentName, userName);
      }
    }
  }
  if (--logonNesting == 0) {
    if (logonDialog != nullptr) {
      logonDialog->window()->destroy();
      delete logonDialog;
      logonDialog = nullptr;
    }
    resume();
  }
  return answer;
}

bool FXVelmoraApp::promptForCredentials(i_dir& directory, const char16_t* directoryName,
                                        const FXUnicodeString& parentName,
                                        const char16_t* userName) {
  if (logonDialog == nullptr) {
    const auto& make = fxvWidgetCreators().passwordDialog;
    if (!make) return false;
    logonDialog = make(getActiveWindow(true),
                       FXUnicodeString::fromUtf16(CatalogText(kLogonCaptionSlot)),
                       logonMessage(directoryName, parentName), kLogonDialogOptions);
    if (logonDialog == nullptr) return false;
  }
  // The dialog is up for an outer prompt: this one cannot ask.
  if (logonDialog->window()->id() != nullptr) return false;
  logonDialog->setUserName(FXUnicodeString::fromUtf16(userName));
  if (!runDialog(*this)) return false;
  passCredentials(directory);
  return true;
}
