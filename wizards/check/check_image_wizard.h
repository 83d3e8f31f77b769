#pragma once
// FXVCheckImageWizard: verifies image archives. The user picks an archive file, a tape drive or
// the safehold in the location browser, types the password when the archive needs one, reads a
// summary and starts the check, which the disk engine runs in the application's commit; choosing
// the safehold checks every archive in it in one commit. The main window's "check_image" verb
// makes it, runs it modally and deletes it. GUI thread only.

#include <cstdint>

#include "wizards/archive/archive_wizard.h"

class FXVWizardTextView;

class FXVCheckImageWizard : public FXVArchiveWizard {
  FX_CLASS(FXVCheckImageWizard)

 public:
  // The pages; the forward order is welcome, file, summary, and the password page comes only
  // when the chosen archive needs one.
  enum : int32_t { PageWelcome = 1, PageFile = 3, PagePassword = 6, PageSummary = 8 };
  // Sub-wizard flag: open directly on the summary page.
  static constexpr uint32_t OpenOnSummary = SubwizardSummary;

  FXVCheckImageWizard(FXWindow* owner, uint32_t subwizardFlags);
  ~FXVCheckImageWizard() override;

  int32_t nextPageId(int32_t id) override;
  // 0 stay, 1 go, negative: go to that page instead.
  int32_t canGoForward(int32_t nextId) override;
  // Going back to the file page closes the opened archive.
  bool canGoBack(int32_t targetId) override;
  void onPageShown(int32_t id) override;
  // Next on the summary page runs the check.
  void onFinish() override;

  // Checks what the location browser names and reports it over the owner: 1 when the check
  // succeeded, else 0. The wizard is hidden meanwhile.
  virtual int32_t runCheck();

  // The summary page's text view; null in a nested wizard, which has no summary page.
  FXVWizardTextView* getResultView() const { return resultView; }
  // runCheck's last answer, -1 before the first run.
  int32_t getCheckAnswer() const { return checkAnswer; }

 private:
  void declarePages();
  int32_t decideForward(int32_t nextId);
  int32_t leaveFilePage(int32_t nextId);
  // The summary of what will be checked, into the result view.
  void composeSummary();
  // The owner window, over which the run's boxes stand (the root without one).
  FXWindow* boxParent();
  int32_t checkSafehold();
  int32_t checkChosenArchive();

  FXVWizardTextView* resultView = nullptr;  // the summary page's, owned by its descriptor
  int32_t checkAnswer = -1;
};
