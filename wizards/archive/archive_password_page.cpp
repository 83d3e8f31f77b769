#include "wizards/archive/archive_password_page.h"

#include "app/bridge/archive_session.h"
#include "toolkit/text/catalogue_text.h"
#include "wizards/archive/archive_wizard.h"

FX_REGISTER_CLASS(FXVArchivePasswordPage, FXVPasswordPage, nullptr);

FXVArchiveWizard* FXVArchivePasswordPage::archiveWizard() const {
  // A nested wizard's pages are made by the wizard that owns their descriptors.
  FXVWizardDialog* owner = getWizard();
  if (owner == nullptr) return nullptr;
  if (auto* archive = dynamic_cast<FXVArchiveWizard*>(owner)) return archive;
  return dynamic_cast<FXVArchiveWizard*>(owner->getActiveWizard());
}

bool FXVArchivePasswordPage::validate(const FXUnicodeString& text) {
  FXVArchiveWizard* owner = archiveWizard();
  ArchiveSession* session = owner != nullptr ? owner->getSession() : nullptr;
  if (session != nullptr && session->checkPassword(text)) return true;
  showError(fxcataloguetext(kWrongPasswordText));
  return false;
}
