#pragma once
// FXVArchivePasswordPage: the single-entry password page of the wizards that open an existing
// archive. Its Next asks the archive itself: a password that does not open the archive is
// refused with a message, so the wizard's string only ever receives one that does. GUI thread.

#include "wizards/archive/password_page.h"

class FXVArchiveWizard;

class FXVArchivePasswordPage : public FXVPasswordPage {
  FX_CLASS(FXVArchivePasswordPage)

 public:
  // Catalogue text of a password the archive refuses.
  static constexpr int32_t kWrongPasswordText = 831;

  FXVArchivePasswordPage() = default;

  // The owning archive wizard's session checks the text.
  bool validate(const FXUnicodeString& text) override;

 private:
  FXVArchiveWizard* archiveWizard() const;
};
