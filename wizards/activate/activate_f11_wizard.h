#pragma once
// FXVActivateF11Wizard: makes the F11 recovery loader start. Leaving the first page it looks at
// the disks and picks one of three roads: a safehold on a disk the BIOS numbers gets the
// activation queued at once (mode 1); without a safehold a partition labelled "VELMORA SVC" is
// activated in its place (mode 2); with neither the user creates a safehold first in the nested
// safehold management wizard, which queues the activation with it (mode 0). The last page lists
// what is queued and Finish commits it. The main window's "activate_F11" verb makes it, runs it
// modally and deletes it. GUI thread only; the commit runs on a worker.

#include <cstdint>
#include <memory>

#include "appframe/wizard/wizard_dialog.h"
#include "wizards/safehold/activate_op.h"

class FXVManageHiddenWizard;

// What the wizard asks before it queues anything; the recovery loader's and the engine's own
// unless a test puts others in.
struct FXVActivationProbes {
  // The loader's files are on the rescue medium or already in the safehold.
  bool (*canInstall)() = nullptr;
  // The engine handle of the first backup place's partition (the safehold); 0 when none.
  uint32_t (*findSafehold)() = nullptr;
  // The engine handle of the partition labelled "VELMORA SVC"; 0 when none.
  uint32_t (*findLabelled)() = nullptr;
  // A boot manager owns the first BIOS disk's master-boot-record hook.
  bool (*bootManagerOwnsHook)() = nullptr;
  // The installer the queued activation runs at the commit.
  wizards::ActivateOp::Installer installer = nullptr;
};

class FXVActivateF11Wizard : public FXVWizardDialog {
  FX_CLASS(FXVActivateF11Wizard)

 public:
  enum : int32_t { PageIntroduction = 1, PageManage = 3, PageSummary = 5 };
  // The roads, chosen when page 1 is left.
  enum Mode : int32_t { CreateSafehold = 0, ActivateSafehold = 1, ActivateLabelled = 2 };
  // The nested management wizard's sub-wizard flags: nested, inside the F11 wizard.
  static constexpr uint32_t ManageFlags = 17;
  static constexpr int32_t HelpTopic = 100700;
  static constexpr int32_t SummaryHelpTopic = 100710;
  static constexpr char16_t SettingsName[] = u"ActivateWizard";

  explicit FXVActivateF11Wizard(FXWindow* owner);
  ~FXVActivateF11Wizard() override;

  // Drops whatever the wizard queued and did not commit.
  void destroy() override;
  void onFinish() override;
  // 0 stay, positive go on, negative go to that page instead (asked again for it).
  int32_t canGoForward(int32_t nextId) override;
  // Back from the summary takes the queued activation out again.
  bool canGoBack(int32_t targetId) override;

  // Puts the activation of the chosen road into the journal; false when that was refused.
  virtual bool queueActivation();
  virtual void undoActivation();

  int32_t getMode() const { return mode; }
  bool isEngineStarted() const { return engineStarted; }
  FXVManageHiddenWizard* getManageWizard() const { return manageWizard.get(); }
  FXVActivationProbes& getProbes() { return probes; }

 private:
  void addPages();
  // Page 1's decision: the mode, and where the wizard goes. The engine's work runs with the GUI
  // lock given up, as the engine asks its callbacks holding its callback stack.
  int32_t leaveIntroduction();
  int32_t chooseRoad();
  int32_t activateExisting(uint32_t safehold);
  int32_t chooseCreation();
  // Shows a message box of this wizard; the pressed button.
  uint32_t tellUser(uint32_t kind, int32_t slot);
  FXWindow* boxParent();

  std::unique_ptr<FXVManageHiddenWizard> manageWizard;
  int32_t mode = ActivateSafehold;
  bool engineStarted = false;
  // Set while an activation of modes 1 and 2 is in the journal.
  bool activationQueued = false;
  FXVActivationProbes probes;
};
