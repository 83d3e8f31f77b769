#pragma once
// FXVPasswordPage: the wizard page on which the user types an archive password, either once
// (an existing archive) or twice with a confirmation (a new archive). The page never owns the
// password: the wizard owns a string and hands the page a pointer to it through the descriptor's
// user data; the page writes the accepted password there when Next is pressed. The password is
// never logged nor written to the settings. GUI thread only.

#include <cstddef>
#include <cstdint>

#include "appframe/wizard/wizard_item_info.h"
#include "appframe/wizard/wizard_page.h"

class FXTextField;

class FXVPasswordPage : public FXVWizardPage {
  FX_CLASS(FXVPasswordPage)

 public:
  // Flag bits of the user data.
  enum : uint32_t {
    SingleEntry = 0x1,        // no confirmation field
    SecondExplanation = 0x2,  // single entry: the second explanation text
  };
  // Catalogue slots.
  static constexpr int32_t kConfirmExplanationText = 211;
  static constexpr int32_t kSingleExplanationText = 2146;
  static constexpr int32_t kSecondExplanationText = 2147;
  static constexpr int32_t kPasswordLabelText = 209;
  static constexpr int32_t kConfirmLabelText = 213;
  static constexpr int32_t kSingleLabelText = 2144;
  static constexpr int32_t kMismatchText = 830;
  static constexpr int32_t kTooLongText = 841;
  // The longest password, in bytes of its UTF-8 form, that the archive jobs take whole.
  static constexpr size_t kMaxPasswordBytes = 256;
  // Field options: masked entry, sunken frame.
  static constexpr uint32_t FieldOptions = 0x801000;
  static constexpr int32_t FieldColumns = 15;

  // The configuration a wizard attaches to the page's descriptor: the wizard-owned string and the
  // flags word. The page also takes the framework's plain {pointer, value} user data.
  class UserData : public FXVWizardItemInfo::UserData {
   public:
    UserData(FXUnicodeString* password, uint32_t flags)
        : FXVWizardItemInfo::UserData(password, static_cast<intptr_t>(flags)) {}
  };

  // Declares a password page on the descriptor: kind 1, the class (FXVPasswordPage or a subclass)
  // and new user data in place of the previous.
  static void declare(FXVWizardItemInfo& descriptor, FXUnicodeString* password, uint32_t flags,
                      const FXClassSlot* pageClass = &classSlot);

  FXVPasswordPage();
  ~FXVPasswordPage() override;

  // Whether a typed password may be accepted. Single entry: any text; with confirmation: an
  // empty text, or one equal to the confirmation field's (else message 830). Subclasses replace it.
  virtual bool validate(const FXUnicodeString& text);

  int32_t setup(const FXVWizardSetup& record) override;
  // Next: the password is stored when it fits and validates; otherwise the page stays with the
  // texts selected for retyping.
  int32_t canGoForward() override;
  // Shows the stored password (in both fields) and focuses the password field.
  void onShown() override;
  void setUserData(Processor::RefObject* data) override;

  // Whether the text's UTF-8 form fits in kMaxPasswordBytes.
  static bool fitsPasswordLimit(const FXUnicodeString& text);

  FXUnicodeString* getPasswordText() const { return passwordText; }
  uint32_t getFlags() const { return flags; }
  FXTextField* getPasswordField() const { return passwordField; }
  FXTextField* getConfirmField() const { return confirmField; }
  bool isSingleEntry() const { return (flags & SingleEntry) != 0; }

 protected:
  // Error box with the text, parented to the page window.
  void showError(const FXUnicodeString& text);
  // Selects the fields' texts and focuses the password field.
  void selectForRetyping();

  // Fields in the order of the data model.
  FXUnicodeString* passwordText = nullptr;
  uint32_t flags = 0;
  FXTextField* passwordField = nullptr;
  FXTextField* confirmField = nullptr;

 private:
  void buildSingleEntry(FXComposite* column);
  void buildWithConfirmation(FXComposite* column);
};
