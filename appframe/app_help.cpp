// The application's help display: popup help beside a window, else the installed help handler.

#include "appframe/velmora_app.h"
#include "appframe/widget_creators.h"
#include "toolkit/windows/help_request.h"
#include "toolkit/windows/window.h"

void FXVelmoraApp::setHelp(const FXUnicodeString& topic, HelpHandler handler) {
  helpTopic_ = topic;
  helpHandler_ = handler;
}

bool FXVelmoraApp::hasHelp() { return helpAvailable(); }

bool FXVelmoraApp::helpAvailable() { return !helpTopic_.empty() && helpHandler_ != nullptr; }

bool FXVelmoraApp::showHelp(void* request) {
  const auto& given = *static_cast<const FXHelpRequest*>(request);
  FXVHelpRequest help;
  help.window = given.shell;
  help.text = given.text.text();
  help.x = given.x;
  help.y = given.y;
  return displayHelp(help);
}

bool FXVelmoraApp::displayHelp(const FXVHelpRequest& request) {
  if (request.flags & FXVHelpRequest::FlagPopup) {
    const auto& make = fxvWidgetCreators().helpPopup;
    if (!make) return false;
    std::unique_ptr<FXVHelpPopupView> popup(make(request.window));
    if (popup == nullptr) return false;
    popup->setText(FXUnicodeString::fromUtf16(request.text));
    popup->window()->create();
    popup->popup(request.x, request.y);
    const int32_t code = runModalWhileShown(popup->window());
    popup->window()->destroy();
    return code == 0;
  }
  if (helpHandler_ == nullptr) return false;
  if (!request.topic.empty() || request.window == nullptr) return helpHandler_(request);
  FXVHelpRequest withTopic = request;
  auto* owner = dynamic_cast<FXVelmoraApp*>(request.window->getApp());
  withTopic.topic = (owner != nullptr ? owner : this)->helpTopic();
  return helpHandler_(withTopic);
}
