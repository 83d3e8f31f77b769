#pragma once
// FXVManageHiddenWizard: creates the safehold (room taken from chosen partitions of one disk, with
// or without the F11 recovery loader), grows, shrinks or deletes it, or removes the partition
// labelled "VELMORA SVC". Alone (sub-wizard flags 0) the main window's "manage_hidden" verb runs
// it; nested, it is one kind-2 page of the F11 wizard (flags 0x11) or of the create-image wizard
// (flags 0x9), starts where the welcome page's rule leads and ends after the size or delete page.
// The pages fill the safehold choices; leaving the last page queues them into the engine's
// journal and Finish commits them. GUI thread; planning, queueing and the commit on workers.
//
// Steps: 0 welcome, 1 action, 2 create or remove, 3 grow or shrink, 10 loader, 4 disk, 5 create
// partitions, 6 grow partitions, 7 shrink partitions, 9 delete partitions, 8 size, 11 summary.

#include <cstdint>
#include <memory>

#include "wizards/archive/subwizard_dialog.h"
#include "wizards/safehold/manage_operations.h"

class FXIcon;
class FXVBrowserItem;
class FXVDaBrowser;
class FXVManageWizardCallback;
class FXVSizeSpinner;
class FXSlider;
class FXVTextView;
class FXVWizardSizeSpinner;
class FXVWizardSlider;
class FXVWizardRadio;
class FXVWizardTextView;

class FXVManageHiddenWizard : public FXVSubwizardDialog {
  FX_CLASS(FXVManageHiddenWizard)

 public:
  enum : int32_t {
    PageWelcome = 0,
    PageAction = 1,
    PageCreateOrRemove = 2,
    PageGrowOrShrink = 3,
    PageDisk = 4,
    PageCreatePartitions = 5,
    PageGrowPartitions = 6,
    PageShrinkPartitions = 7,
    PageSize = 8,
    PageDeletePartitions = 9,
    PageLoader = 10,
    PageSummary = 11,
  };
  // Sub-wizard flags this wizard reads besides SubwizardNested.
  // No loader page: its checks run when the size page is left.
  static constexpr uint32_t NestedInActivation = 0x10;
  // Finish reports nothing.
  static constexpr uint32_t NoResultMessage = 0x8;
  // The disk browser's change notices.
  static constexpr uint32_t IdDiskChanged = 20077;
  static constexpr int32_t HelpTopic = 100600;
  static constexpr const char16_t* WizardName = u"ManageWizard";

  // owner: the main window alone, the outer wizard nested (flags with SubwizardNested).
  FXVManageHiddenWizard(FXWindow* owner, uint32_t flags);
  ~FXVManageHiddenWizard() override;

  // Framework hooks: canGoForward is the wizard's leave check (0 stay, positive go on, negative
  // go to page -answer), onEnterPage prepares a page, onPageUpdate keeps the size row in step.
  void destroy() override;
  int32_t nextPageId(int32_t id) override;
  void onFinish() override;
  int32_t onPageUpdate(FXObject* sender, int32_t pageId, void* data) override;
  int32_t onPageCommand(FXObject* sender, int32_t pageId, void* data) override;
  int32_t canGoForward(int32_t nextId) override;
  bool canGoBack(int32_t targetId) override;
  void onEnterPage(int32_t id) override;

  virtual void createBrowsers();
  // The choices into the journal, and back out; the safehold operations' steps.
  virtual bool queueOperations();
  virtual void undoOperations();

  // Next follows whether the disk browser has a current item; answers 0.
  int32_t updateDiskNextButton(FXObject* sender, uint32_t selector, void* data);
  // Disables the partition items under `item` that cannot give room (allocated kinds only).
  void hidePartitions(const FXVBrowserItem* item);

  wizards::SafeholdChoices& choices() { return choices_; }
  FXVDaBrowser* getPartitionBrowser() const { return partitionBrowser; }
  FXVDaBrowser* getDiskBrowser() const { return diskBrowser; }
  int64_t getSize() const { return size; }
  int32_t getSliderValue() const { return sliderValue; }
  bool isEngineStarted() const { return engineStarted; }
  FXVManageWizardCallback* getCallback() const { return callback.get(); }
  // The size row's widgets while page 8 is shown, else null.
  FXSlider* sliderControl() const;
  FXVSizeSpinner* spinnerControl() const;

 private:
  void addPages();
  void addChoicePages();
  void addBrowserPages();
  void addSizePage();
  void addSummaryPage();
  int32_t leaveWelcome();
  int32_t decideForward(int32_t nextId);
  int32_t checkDisksForCreation();
  int32_t checkLoader();
  void prepareCreation();
  void prepareExisting();
  int32_t planSize();
  void setUpSizeRow();
  void keepSizeRowInStep();
  void showFinishMessage();
  void showCommitError(int32_t result);
  void pushCallback();
  void popCallback();
  // Every push still on the engine's stack.
  void popAllCallbacks();
  void deleteOperation();
  void collectCheckedPartitions();
  FXWindow* boxParent();

  FXVDaBrowser* partitionBrowser = nullptr;  // one reference
  FXVDaBrowser* diskBrowser = nullptr;       // one reference
  FXVWizardSizeSpinner* sizeSpinner = nullptr;
  FXVWizardSlider* sizeSlider = nullptr;
  FXVWizardTextView* minimumText = nullptr;
  FXVWizardTextView* maximumText = nullptr;
  FXVWizardTextView* finalText = nullptr;
  FXVWizardRadio* removalChoice = nullptr;
  int64_t size = 0;
  int32_t sliderValue = 0;
  bool engineStarted = false;
  // Pushes of the callback not yet popped.
  int32_t callbackPushes = 0;
  // action, sub-action, loader choice and the size operation live in the choices.
  wizards::SafeholdChoices choices_;
  std::unique_ptr<FXVManageWizardCallback> callback;
};

// Adds the wizard to the main window's wizards under "manage_hidden".
void registerManageHiddenWizard();
