#include "appframe/shell/verb_handler.h"

#include "toolkit/core/message_types.h"
#include "toolkit/core/object.h"
#include "toolkit/windows/window.h"

namespace {

void sendState(FXObject* sender, bool flag, uint32_t on, uint32_t off) {
  if (sender != nullptr) sender->handle(nullptr, fxsel(MsgCommand, flag ? on : off), nullptr);
}

}  // namespace

void FXVVerbHandler::setEnabled(FXObject* sender, bool flag) {
  sendState(sender, flag, FXWindow::IdEnable, FXWindow::IdDisable);
}

void FXVVerbHandler::setChecked(FXObject* sender, bool flag) {
  sendState(sender, flag, FXWindow::IdCheck, FXWindow::IdUncheck);
}

void FXVVerbHandler::setRadio(FXObject* sender, bool flag) {
  sendState(sender, flag, FXWindow::IdCheckRadio, FXWindow::IdUncheckRadio);
}

void FXVVerbHandler::setShown(FXObject* sender, bool flag) {
  sendState(sender, flag, FXWindow::IdShow, FXWindow::IdHide);
}
