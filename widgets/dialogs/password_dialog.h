#pragma once
// The password dialog: a password, optionally with a user name, or a new password typed twice
// (with or without the current one), chosen by option bits. GUI thread.

#include <cstdint>

#include "toolkit/windows/dialog_box.h"

class FXIcon;
class FXTextField;

// Options beside the window's own.
inline constexpr uint32_t PasswordUserName = 0x10000000;
inline constexpr uint32_t PasswordChange = 0x20000000;
inline constexpr uint32_t PasswordNoCurrent = 0x40000000;

class FXVPasswordDialog : public FXDialogBox {
  FX_CLASS(FXVPasswordDialog)

 public:
  FXVPasswordDialog() = default;
  FXVPasswordDialog(FXWindow* parent, const FXUnicodeString& title, const FXUnicodeString& text,
                    uint32_t options);
  ~FXVPasswordDialog() override;

  FXUnicodeString getUserName() const;
  // A non-empty name moves the focus to the password, where typing goes on.
  void setUserName(const FXUnicodeString& name);
  // Empty when the dialog has no password field.
  FXUnicodeString getPassword() const;
  // A non-empty password moves the focus to the new password.
  void setPassword(const FXUnicodeString& password);
  FXUnicodeString getNewPassword() const;

  FXTextField* getUserField() const { return userField; }
  FXTextField* getPasswordField() const { return passwordField; }
  FXTextField* getNewField() const { return newField; }
  FXTextField* getConfirmField() const { return confirmField; }

  // In change mode refuses, with an error box, two new passwords that differ.
  int32_t onCmdAccept(FXObject* sender, uint32_t selector, void* data);

 private:
  FXTextField* userField = nullptr;
  FXTextField* passwordField = nullptr;
  FXTextField* newField = nullptr;
  FXTextField* confirmField = nullptr;
  FXIcon* banner = nullptr;
};
