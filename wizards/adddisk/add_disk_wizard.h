#pragma once
// FXVAddDiskWizard: prepares a hard disk added to the computer. The user picks the disk, confirms
// that its partitions go when it has any, and then cuts it into new partitions one by one with
// the mover wizards' partition creation loop. Apart from its welcome page it shows only the
// shared pages of FXVMoverWizard; everything lands in the engine's journal and Finish commits it.
// The main window opens it for the "clone_additional" item (registerAddDiskWizard).
//
// Steps: 0 welcome, 4 the disk, 5 and 6 the confirmations (6 for a disk of layout letter B),
// 7 to 12 the loop (loop page, free region, file system, type, size, label); 1 to 3 as the base
// maps them. GUI thread only.

#include <cstdint>

#include "wizards/mover/mover_wizard.h"

class FXVAddDiskWizard : public FXVMoverWizard {
  FX_CLASS(FXVAddDiskWizard)

 public:
  enum : int32_t {
    StepDisk = 4,
    StepConfirm = 5,
    StepConfirmLayoutB = 6,
    StepLoop = 7,
    StepFreeRegion = 8,
    StepFsKind = 9,
    StepPartitionType = 10,
    StepSize = 11,
    StepLabel = 12,
  };
  static constexpr int32_t HelpTopic = 100800;
  static constexpr int32_t TitleText = 2574;
  static constexpr int32_t WelcomeText = 2575;
  static constexpr int32_t WelcomeLineText = 2550;
  static constexpr int32_t PreparedText = 2573;
  static constexpr int32_t RestartText = 1586;
  static constexpr const char* WizardName = "AddDiskWizard";

  explicit FXVAddDiskWizard(FXWindow* owner);

  // Framework operations.
  int32_t nextPageId(int32_t step) override;
  int32_t mapPageId(int32_t step) override;
  void onFinish() override;
  int32_t onPageUpdate(FXObject* sender, int32_t step, void* data) override;
  int32_t canGoForward(int32_t targetStep) override;
  bool canGoBack(int32_t targetStep) override;
  void onEnterPage(int32_t step) override;

  // Whether the engine's journal holds an operation to commit (the operation list has an entry).
  static bool journalHoldsOperation();

 private:
  void addWelcomePage();
  // The framework operations' bodies, run with the GUI lock given up.
  int32_t nextStep(int32_t step);
  void enterPage(int32_t step);
  int32_t updatePageControl(FXObject* sender, int32_t step, void* data);
  bool goBack(int32_t targetStep);
  // The actions of leaving the current step, then those of entering the target; false: stay.
  bool leaveStep(int32_t step);
  bool enterStep(int32_t step, int32_t targetStep);
  // The chosen disk becomes the one the loop pages show.
  void showChosenDiskInWorkBrowser();
};

// Adds the wizard to the main window's "start" wizards under "clone_additional".
void registerAddDiskWizard();
