#pragma once
// FXVCloneWizard: copies the partitions of one hard disk (the source) onto another (the target),
// so that the system can move to a new disk. The automatic clone asks only for the two disks and
// scales every partition to the target; the manual clone also asks what becomes of the source
// disk (new partitions through the mover wizards' creation loop, nothing, or its data destroyed)
// and how the target is laid out (sizes kept, scaled, or set by hand partition by partition).
// Everything lands in the engine's journal behind the base's marks; Finish commits it.
// The main window opens it for the "clone_bootable" item (registerCloneWizard).
//
// Steps: 0 welcome, 4 the mode; the automatic clone 5 source, 6 target, 7 and 8 confirmations,
// 9 the layout overview, 10 the summary; the manual clone 11 source, 12 target, 13 and 14
// confirmations, 15 the source disk's use, 16 the wipe method, 17 and 41 the target layout, then
// the overviews (18, 25, 42, 43), the manual layout (32 to 34, 44 to 46) and the creation loop on
// the source disk in three copies (19 to 24, 26 to 31, 35 to 40). GUI thread only.

#include <cstdint>
#include <memory>

#include "wizards/mover/mover_wizard.h"

class FXVCloneLayout;
class FXVWizardBaseSubitem;
struct FXVCloneLayoutStatus;

class FXVCloneWizard : public FXVMoverWizard {
  FX_CLASS(FXVCloneWizard)

 public:
  enum : int32_t {
    StepMode = 4,
    StepSourceAuto = 5,
    StepTargetAuto = 6,
    StepConfirmAuto = 7,
    StepConfirmLayoutBAuto = 8,
    StepOverviewAuto = 9,
    StepSummaryAuto = 10,
    StepSourceManual = 11,
    StepTargetManual = 12,
    StepConfirmManual = 13,
    StepConfirmLayoutBManual = 14,
    StepSourceUse = 15,
    StepWipeMethod = 16,
    StepTargetLayout = 17,
    StepOverviewKept = 18,
    StepLoopA = 19,
    StepOverviewScaled = 25,
    StepLoopB = 26,
    StepManualLayout = 32,
    StepPartitionChoice = 33,
    StepPartitionSize = 34,
    StepLoopC = 35,
    StepTargetLayoutKeep = 41,
    StepOverviewKeptKeep = 42,
    StepOverviewScaledKeep = 43,
    StepManualLayoutKeep = 44,
    StepPartitionChoiceKeep = 45,
    StepPartitionSizeKeep = 46,
  };
  // The clone's own pages.
  enum : int32_t {
    PageMode = 13,
    PageSourceUse = 14,
    PageWipeMethod = 15,
    PageTargetLayout = 16,
    PageOverview = 17,
    PageManualLayout = 18,
    PagePartitionChoice = 19,
    PagePartitionSize = 20,
    PageSourceDisk = 21,
  };
  enum : int32_t { ModeAutomatic = 0, ModeManual = 1 };
  enum : int32_t { SourceNewPartitions = 0, SourceUntouched = 1, SourceWiped = 2 };
  enum : int32_t { LayoutKept = 0, LayoutScaled = 1, LayoutByHand = 2 };
  // The message id under which sourceBrowser tells the wizard of its changes.
  enum : uint32_t { IdSourceBrowser = 20076 };
  static constexpr int32_t HelpTopic = 100801;
  static constexpr int32_t TitleText = 2589;
  static constexpr int32_t ClonedText = 2588;
  static constexpr int32_t RestartText = 1586;
  static constexpr const char* WizardName = "CloneWizard";

  explicit FXVCloneWizard(FXWindow* owner);
  ~FXVCloneWizard() override;

  // Framework operations.
  int32_t nextPageId(int32_t step) override;
  int32_t mapPageId(int32_t step) override;
  int32_t canGoForward(int32_t targetStep) override;
  bool canGoBack(int32_t targetStep) override;
  void onEnterPage(int32_t step) override;
  int32_t onPageUpdate(FXObject* sender, int32_t step, void* data) override;
  void onFinish() override;

  // Whether the automatic clone can skip the disk pages: the computer has exactly two disks, one
  // empty and one not; those become source and target.
  bool autoPickDisks();
  // The target disk takes over the source disk's geometry (behind mark 255).
  void bindTargetToSource();
  // The source disk's boot information onto the target (behind mark 261).
  void prepareSummary();
  // Queues the destruction of the source disk's data with the chosen method.
  void wipeSourceDisk();
  // Makes the disk's first partition the engine's current object.
  static void selectFirstPartition(intptr_t disk);
  // Sets sourceHasLinux when a partition of the source disk holds a Linux file system.
  void scanSourceForLinux();

  // sourceBrowser's current item as a disk.
  intptr_t sourceDisk() const;
  FXVDaBrowser* getLayoutBrowser() const { return layoutBrowser; }
  FXVCloneLayout& getLayout() { return *layout; }

  // Fields in the order of the data model.
  FXVDaBrowser* layoutBrowser = nullptr;
  int32_t cloneMode = ModeAutomatic;
  int32_t sourceDiskUse = SourceUntouched;
  int32_t wipeMethod = 0;
  int32_t targetLayout = LayoutScaled;
  FXVWizardBaseSubitem* layoutNotice = nullptr;
  int32_t changePartition = 0;
  FXVWizardBaseSubitem* manualNotice = nullptr;
  FXVWizardBaseItem* manualRedoItem = nullptr;
  FXVWizardBaseSubitem* partitionHint = nullptr;
  int32_t manualPassCount = 0;
  uint8_t sourceHasLinux = 0;

 private:
  void addClonePages();
  // The framework operations' bodies; the engine work runs with the GUI lock given up, the
  // layout computation (which dispatches events while its worker runs) with it held.
  int32_t nextStep(int32_t step);
  bool leaveStep(int32_t step);
  int32_t enterStep(int32_t targetStep);
  int32_t enterEngineStep(int32_t targetStep);
  int32_t enterLayoutStep(int32_t targetStep);
  void enterPage(int32_t step);
  int32_t updatePageControl(FXObject* sender, int32_t step, void* data);
  bool goBack(int32_t targetStep);

  bool leaveSourcePage();
  int32_t enterSourcePage();
  void enterTargetPage();
  bool enterLoopPage(int32_t targetStep);
  void enterPartitionChoice();
  void enterPartitionSize();
  // Where a layout's status leads: 1 on to the page, -2 the end page of a failed layout.
  static int32_t layoutAnswer(const FXVCloneLayoutStatus& status);

  std::unique_ptr<FXVCloneLayout> layout;
};

// Adds the wizard to the main window's "start" wizards under "clone_bootable".
void registerCloneWizard();
