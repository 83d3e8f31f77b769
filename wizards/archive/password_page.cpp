#include "wizards/archive/password_page.h"

#include <string>

#include "core/md5_crypt.h"
#include "operations/backup_job.h"
#include "toolkit/controls/label.h"
#include "toolkit/controls/text_field.h"
#include "toolkit/layout/packer.h"
#include "toolkit/text/catalogue_text.h"
#include "widgets/dialogs/message_arg.h"
#include "widgets/richtext/text_view.h"
#include "wizards/archive/wizard_box.h"

namespace passwordpage {

// Layout hints: fill the width; fill both.
constexpr uint32_t kFillWidth = 0x400;
constexpr uint32_t kFillBoth = 0xC00;
constexpr uint32_t kTextViewOptions = 0x100400;
constexpr uint32_t kLabelOptions = 0x100000;
constexpr int32_t kFramePadding = 4;
constexpr int32_t kFrameSpacing = 4;
constexpr int32_t kWidgetPadding = 2;

FXVerticalFrame* verticalFrame(FXComposite* parent, uint32_t hints) {
  return new FXVerticalFrame(parent, hints, 0, 0, 0, 0, kFramePadding, kFramePadding, kFramePadding,
                             kFramePadding, kFrameSpacing, kFrameSpacing);
}

FXHorizontalFrame* horizontalFrame(FXComposite* parent, uint32_t hints) {
  return new FXHorizontalFrame(parent, hints, 0, 0, 0, 0, kFramePadding, kFramePadding,
                               kFramePadding, kFramePadding, kFrameSpacing, kFrameSpacing);
}

void addLabel(FXComposite* parent, int32_t text) {
  new FXLabel(parent, fxcataloguetext(text), nullptr, kLabelOptions, 0, 0, 0, 0, kWidgetPadding,
              kWidgetPadding, kWidgetPadding, kWidgetPadding);
}

FXTextField* addField(FXComposite* parent) {
  return new FXTextField(parent, FXVPasswordPage::FieldColumns, nullptr, 0,
                         FXVPasswordPage::FieldOptions, 0, 0, 0, 0, kWidgetPadding, kWidgetPadding,
                         kWidgetPadding, kWidgetPadding);
}

void selectWhole(FXTextField* field) {
  if (field == nullptr) return;
  field->placeAnchor(0);
  field->setCursorPos(field->getText().length());
  field->selectWholeText();
}

}  // namespace passwordpage

static_assert(FXVPasswordPage::kMaxPasswordBytes == DaProcessor::kMaxPasswordBytes,
              "the page refuses what the jobs refuse");

FX_REGISTER_CLASS(FXVPasswordPage, FXVWizardPage, nullptr);

void FXVPasswordPage::declare(FXVWizardItemInfo& descriptor, FXUnicodeString* password,
                              uint32_t flags, const FXClassSlot* pageClass) {
  descriptor.replaceUserData(new UserData(password, flags), pageClass);
}

FXVPasswordPage::FXVPasswordPage() = default;
FXVPasswordPage::~FXVPasswordPage() = default;

void FXVPasswordPage::setUserData(Processor::RefObject* data) {
  const auto* given = dynamic_cast<FXVWizardItemInfo::UserData*>(data);
  if (given == nullptr) return;
  passwordText = static_cast<FXUnicodeString*>(given->pointer);
  flags = static_cast<uint32_t>(given->value);
}

int32_t FXVPasswordPage::setup(const FXVWizardSetup& record) {
  if (FXVWizardPage::setup(record) == 0) return 0;
  FXVerticalFrame* column = passwordpage::verticalFrame(pageWindow, passwordpage::kFillBoth);
  auto* explanation =
      new FXVTextView(column, nullptr, 0, passwordpage::kTextViewOptions, 0, 0, 0, 0);
  if (isSingleEntry()) {
    explanation->setText(fxcataloguetext((flags & SecondExplanation) ? kSecondExplanationText
                                                                     : kSingleExplanationText));
    buildSingleEntry(column);
  } else {
    explanation->setText(fxcataloguetext(kConfirmExplanationText));
    buildWithConfirmation(column);
  }
  return 1;
}

void FXVPasswordPage::buildSingleEntry(FXComposite* column) {
  FXHorizontalFrame* row = passwordpage::horizontalFrame(column, passwordpage::kFillWidth);
  passwordpage::addLabel(row, kSingleLabelText);
  passwordField = passwordpage::addField(row);
}

// Labels in one column, fields in the other, so each label stands level with its field.
void FXVPasswordPage::buildWithConfirmation(FXComposite* column) {
  FXHorizontalFrame* row = passwordpage::horizontalFrame(column, passwordpage::kFillWidth);
  FXVerticalFrame* labels = passwordpage::verticalFrame(row, 0);
  FXVerticalFrame* fields = passwordpage::verticalFrame(row, 0);
  passwordpage::addLabel(labels, kPasswordLabelText);
  passwordpage::addLabel(labels, kConfirmLabelText);
  passwordField = passwordpage::addField(fields);
  confirmField = passwordpage::addField(fields);
}

void FXVPasswordPage::onShown() {
  if (passwordField == nullptr || passwordText == nullptr) return;
  passwordField->setText(*passwordText);
  passwordField->setFocus();
  if (confirmField != nullptr) confirmField->setText(*passwordText);
}

int32_t FXVPasswordPage::canGoForward() {
  if (passwordField == nullptr || passwordText == nullptr) return 1;
  const FXUnicodeString text = passwordField->getText();
  // The archive jobs refuse a longer password rather than cut it: refused here, before it is
  // compared, so that creating and checking an archive use the same bytes.
  if (!fitsPasswordLimit(text)) {
    const MessageArg limit(static_cast<unsigned int>(kMaxPasswordBytes));
    showError(formatMessage(fxcataloguetext(kTooLongText), &limit, 1));
    selectForRetyping();
    return 0;
  }
  if (!validate(text)) {
    selectForRetyping();
    return 0;
  }
  if (*passwordText != text) *passwordText = text;
  return 1;
}

bool FXVPasswordPage::validate(const FXUnicodeString& text) {
  if (isSingleEntry()) return true;
  // An empty password means none: the confirmation is not compared.
  if (text.empty()) return true;
  if (confirmField != nullptr && text == confirmField->getText()) return true;
  showError(fxcataloguetext(kMismatchText));
  return false;
}

bool FXVPasswordPage::fitsPasswordLimit(const FXUnicodeString& text) {
  std::string bytes;
  text.unicodeString().toUTF8String(bytes);
  const bool fits = bytes.size() <= kMaxPasswordBytes;
  Processor::WipeBytes(bytes.data(), bytes.size());
  return fits;
}

void FXVPasswordPage::showError(const FXUnicodeString& text) { showWizardError(pageWindow, text); }

void FXVPasswordPage::selectForRetyping() {
  passwordpage::selectWhole(confirmField);
  passwordpage::selectWhole(passwordField);
  if (passwordField != nullptr) passwordField->setFocus();
}
