#include "widgets/dialogs/password_dialog.h"

#include "toolkit/app/app.h"
#include "toolkit/draw/icon.h"
#include "toolkit/controls/button.h"
#include "toolkit/controls/label.h"
#include "toolkit/controls/text_field.h"
#include "toolkit/layout/matrix.h"
#include "toolkit/layout/packer.h"
#include "widgets/dialogs/message_art.h"
#include "widgets/dialogs/message_box.h"
#include "widgets/dialogs/message_box_buttons.h"

namespace {

const FXMapEntry passwordDialogMap[] = {
    fxmapentry<&FXVPasswordDialog::onCmdAccept>(MsgCommand, FXDialogBox::IdAccept),
};

constexpr uint32_t kHasHelp = 0x2000000;
constexpr uint32_t kUserFieldOptions = 0x1401;
// Masked.
constexpr uint32_t kPasswordFieldOptions = 0x801401;
constexpr int kMismatchSlot = 1613;

FXTextField* addRow(FXComposite* matrix, int labelSlot, uint32_t options, int helpSlot) {
  new FXLabel(matrix, catalogueText(labelSlot), nullptr, 0x100000, 0, 0, 0, 0, 2, 2, 2, 2);
  auto* field = new FXTextField(matrix, 0, nullptr, 0, options, 0, 0, 0, 0, 2, 2, 2, 2);
  if (helpSlot != 0) field->setHelpText(catalogueText(helpSlot));
  return field;
}

FXUnicodeString textOf(const FXTextField* field) {
  return field != nullptr ? field->getText() : FXUnicodeString();
}

uint32_t withHelp(FXWindow* parent, uint32_t options) {
  return parent->getApp()->hasHelp() ? options | kHasHelp : options;
}

}  // namespace

FX_REGISTER_CLASS(FXVPasswordDialog, FXDialogBox, passwordDialogMap);

FXVPasswordDialog::FXVPasswordDialog(FXWindow* parent, const FXUnicodeString& title,
                                     const FXUnicodeString& text, uint32_t options)
    : FXDialogBox(parent, title, withHelp(parent, options), 0, 0, 0, 0, 0, 0, 0, 0, 4, 4) {
  banner = getApp()->loadIcon(fxart_password_banner.bytes, fxart_password_banner.size, 24,
                              0xff000000, 0);
  new FXLabel(this, FXUnicodeString(), banner, 0x100000, 0, 0, 0, 0, 0, 0, 0, 0);
  auto* column = new FXVerticalFrame(this, 0xc00, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4);
  new FXLabel(column, text, nullptr, 0x108480, 0, 0, 0, 0, 2, 2, 2, 2);
  auto* matrix = new FXMatrix(column, 2, 0x20400, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4);
  if ((options & PasswordUserName) != 0) userField = addRow(matrix, 2488, kUserFieldOptions, 0);
  if ((options & PasswordChange) == 0) {
    passwordField = addRow(matrix, 1771, kPasswordFieldOptions, 1840);
  } else {
    if ((options & PasswordNoCurrent) == 0)
      passwordField = addRow(matrix, 1633, kPasswordFieldOptions, 1843);
    newField = addRow(matrix, 1614, kPasswordFieldOptions, 1842);
    confirmField = addRow(matrix, 2169, kPasswordFieldOptions, 1841);
  }
  auto* buttons = new FXHorizontalFrame(column, 0x10014, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4);
  auto* ok = new FXButton(buttons, catalogueText(300), nullptr, this, FXDialogBox::IdAccept,
                          0x4106000, 0, 0, 0, 0, 20, 20, 2, 2);
  ok->setHelpText(catalogueText(1792));
  auto* cancel = new FXButton(buttons, catalogueText(267), nullptr, this, FXDialogBox::IdCancel,
                              0x106000, 0, 0, 0, 0, 20, 20, 2, 2);
  cancel->setHelpText(catalogueText(1788));
  if (userField != nullptr) userField->setFocus();
}

FXVPasswordDialog::~FXVPasswordDialog() {
  if (banner != nullptr) getApp()->releaseObject(banner);
}

FXUnicodeString FXVPasswordDialog::getUserName() const { return textOf(userField); }

void FXVPasswordDialog::setUserName(const FXUnicodeString& name) {
  if (userField != nullptr) userField->setText(name);
  if (!name.empty() && passwordField != nullptr)
    passwordField->handle(this, fxsel(MsgFocusSelf, 0), nullptr);
}

FXUnicodeString FXVPasswordDialog::getPassword() const { return textOf(passwordField); }

void FXVPasswordDialog::setPassword(const FXUnicodeString& password) {
  if (passwordField != nullptr) passwordField->setText(password);
  if (!password.empty() && newField != nullptr)
    newField->handle(this, fxsel(MsgFocusSelf, 0), nullptr);
}

FXUnicodeString FXVPasswordDialog::getNewPassword() const { return textOf(newField); }

int32_t FXVPasswordDialog::onCmdAccept(FXObject* sender, uint32_t selector, void* data) {
  if (newField != nullptr && confirmField != nullptr &&
      newField->getText() != confirmField->getText()) {
    FXVMessageBoxParams request;
    request.parent = this;
    request.kind = 1;
    request.text = catalogueText(kMismatchSlot);
    showMessageBox(request);
    return 1;
  }
  return FXDialogBox::onCmdAccept(sender, selector, data);
}
