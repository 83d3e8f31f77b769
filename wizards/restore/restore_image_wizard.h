#pragma once
// FXVRestoreImageWizard: restores disks and partitions of an image archive onto the machine's
// disks. The archive is attached to the disk engine as a computer of its own; the user ticks what
// to restore in the source browser (the archive's disks) and picks a target in the target browser
// (the local disks). Every choice is written into the engine's pending operation and journal as
// the user goes, so the engine's model shows the result before anything is written; Back takes
// each step out again and Cancel throws the whole journal away.
//
// This file holds the wizard's state and its engine side: which targets fit a source, the
// protection of the archive's own partition and of the safehold, and the restore operations each
// page step journals. Steps to keep go into the journal between recording off, a journal mark and
// recording on; trial steps are undone at once. The worker steps (prepareTargets,
// applyTargetChoice, buildDiskRestore) run on a worker thread; their boxes reach the GUI thread
// through the message-box service. Everything else runs on the GUI thread.

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <vector>

#include "wizards/archive/archive_wizard.h"
#include "wizards/restore/restore_item_info.h"

class FXVBrowserItem;
class FXVDaBrowser;
class FXVDaRestoreBrowser;
class FXVRestoreLetterBox;
class FXVRestoreWizardCallback;
class FXVWizardDAFreeAfter;
class FXVWizardDAFreeBefore;
class FXVWizardDANumber;
class FXVWizardRadio;
class FXVWizardResizeParamsFS;

class FXVRestoreImageWizard : public FXVArchiveWizard {
  FX_CLASS(FXVRestoreImageWizard)

 public:
  // The pages. Backup point, safehold entry and password pages are reached only when leaving the
  // archive page asks for them; the letter and check pages are declared but never reached.
  enum : int32_t {
    PageWelcome = 0,
    PageBackupPoint = 1,
    PageSafeholdEntry = 2,
    PageArchive = 3,
    PagePassword = 4,
    PageSource = 5,
    PageNextSource = 6,
    PageRestoreMode = 7,
    PageTargetPartition = 8,
    PageTargetDisk = 9,
    PageOverwrite = 10,
    PageOverwriteLayoutB = 11,
    PagePartitionKind = 12,
    PageFileSystem = 13,
    PageSize = 14,
    PageLetter = 15,
    PageMore = 16,
    PageMount = 17,
    PageCheck = 18,
    PageSummary = 19,
  };
  // The browsers' change notices.
  enum : uint32_t { IdSourceBrowser = 20077, IdTargetBrowser = 20078 };
  static constexpr int32_t HelpTopic = 100101;
  static constexpr int32_t TitleText = 2611;
  // The journal mark of every group of kept steps.
  static constexpr int32_t StepMarkText = 2168;
  // Boxes: the archive's own partition, a safehold partition as target, the archive's disk as
  // target, a disk holding a safehold; placements the engine refuses.
  static constexpr int32_t ArchivePartitionText = 840;
  static constexpr int32_t SafeholdPartitionText = 2545;
  static constexpr int32_t ArchiveDiskText = 838;
  static constexpr int32_t SafeholdDiskText = 2546;
  static constexpr int32_t KindRefusedText = 834;
  static constexpr int32_t PrimaryKindText = 1770;
  static constexpr int32_t LogicalKindText = 1769;
  static constexpr int32_t FileSystemRefusedText = 800;
  static constexpr int32_t ResizeRefusedText = 837;
  // The question boxes' buttons (Yes, No, default No) and the Yes answer.
  static constexpr uint32_t QuestionButtons = 0x1000000c;
  static constexpr uint32_t AnswerYes = 4;
  // The engine's error of a file-system probe and the problem that means the archive is gone.
  static constexpr intptr_t ProbeFailedError = 15;
  static constexpr intptr_t ArchiveGoneProblem = 34;

  FXVRestoreImageWizard(FXWindow* owner, uint32_t subwizardFlags);
  ~FXVRestoreImageWizard() override;
  void destroy() override;

  // The page flow. The framework's hooks; each runs the step of the same meaning below.
  int32_t nextPageId(int32_t id) override;
  int32_t canGoForward(int32_t nextId) override;
  bool canGoBack(int32_t targetId) override;
  void onEnterPage(int32_t id) override;
  void onPageShown(int32_t id) override;
  int32_t onPageUpdate(FXObject* sender, int32_t pageId, void* data) override;

  // Leaving the current page for nextId: 0 stay, 1 go, -n go to page n instead.
  int32_t canLeave(int32_t nextId);
  // After the page's widgets were made, before they are shown.
  void beforePageShown(int32_t id);
  void afterPageShown(int32_t id);
  // The GUI update of a control of the shown page; only the page counts.
  int32_t updateControl(FXObject* control, int32_t pageId, void* subitem);
  // A disk ticked or unticked in the browser ticks or unticks its partitions. 0.
  int32_t syncCheckedDisk(FXVDaRestoreBrowser* browser);
  // Next follows whether the browser's pick set holds anything.
  void updateNextButton(FXVDaRestoreBrowser* browser);
  int32_t onSourceBrowserChange(FXObject* sender, uint32_t selector, void* data);
  int32_t onTargetBrowserChange(FXObject* sender, uint32_t selector, void* data);

  // Attaches the engine's computer and pushes the callback once; then selects the local
  // computer. False when the computer cannot be attached.
  virtual bool ensureEngine();
  // Cancel: every operation the wizard journaled is discarded.
  int32_t onCancel(FXObject* sender, uint32_t selector, void* data);

  // The restore run: commits the journal, then the closing box (and the halt a restart needs).
  // Its texts: restored, restored from the safehold, the safehold labelled again (a disk copied
  // whole, or not), the restart.
  static constexpr int32_t RestoredText = 2610;
  static constexpr int32_t RestoredFromSafeholdText = 2615;
  static constexpr int32_t SafeholdRelabelledText = 2613;
  static constexpr int32_t SafeholdRelabelledClonedText = 2614;
  static constexpr int32_t RestartText = 1586;
  void onFinish() override;

  // Recording a source partition (the top of the source stack); replace drops the first record.
  bool recordSource(bool replace);
  void applySourceFileSystem();

  // Worker steps: true lets the wizard go on, false keeps the page.
  bool prepareTargets();
  bool applyTargetChoice();
  bool buildDiskRestore();
  // Page steps (GUI thread).
  bool applyPartitionKind();
  bool applyFileSystemChoice();
  bool applyResize();
  bool applyLetterChoice();
  // Back steps; always true.
  bool undoSourceChoice();
  bool undoTargetChoice();
  // Takes the last journal group out; with endEdit the pending edit is ended too.
  void undoLastStep(bool endEdit);

  // The local partitions and free regions that can take the source partition, and the local
  // disks that can take the source disk, are enabled in the target browser; the others disabled.
  bool markPartitionTargets();
  bool markDiskTargets();

  // The fit tests on the engine's pending restore operation.
  bool tryPrimaryToggle(bool keep);
  bool tryFileSystemKinds(bool keep, int32_t kind);
  bool tryTargetPlacement(intptr_t sourceObject, bool keep, int32_t kind);

  // Protection of the archive and of the safehold; true goes on.
  bool checkTargetNotArchiveHolder(const FXVBrowserItem* target);
  bool confirmSafeholdTarget(const FXVBrowserItem* target);
  bool checkTargetDiskNotArchiveHolder(const FXVBrowserItem* target);
  bool confirmSafeholdOnTargetDisk(const FXVBrowserItem* target);
  bool findOverlappingPartition(const FXVBrowserItem* disk, uint64_t start, uint64_t length,
                                bool strict);
  bool isArchiveOnVolume();

  // Tests.
  bool hasFileSystemChoice();
  bool isVolumeTarget();
  static bool hasNoAllocatedPartition(FXVDaBrowser* browser, const FXVBrowserItem* disk);

  // The whole-disk layout, run by the worker steps.
  virtual bool diskFits(intptr_t sourceDisk, intptr_t targetDisk, bool resize);
  virtual bool buildDiskCopy(intptr_t sourceDisk, intptr_t targetDisk, bool resize);

  FXVDaRestoreBrowser* getSourceBrowser() const { return sourceBrowser; }
  FXVDaRestoreBrowser* getTargetBrowser() const { return targetBrowser; }
  std::list<RestoreItemInfo>& getRestoreItems() { return restoreItems; }
  bool isEngineReady() const { return engineReady != 0; }

  // Fields in the order of the data model.
  FXVDaRestoreBrowser* sourceBrowser = nullptr;  // one reference
  FXVDaRestoreBrowser* targetBrowser = nullptr;  // one reference
  int32_t exactCopy = 1;
  FXVWizardRadio* exactCopyRadios[2] = {};
  int32_t overwriteAnswer = 1;
  FXVWizardRadio* overwriteRadios[2] = {};
  std::list<RestoreItemInfo> restoreItems;
  int32_t partitionKindChoice = 2;
  FXVWizardRadio* partitionKindRadios[3] = {};
  FXVWizardResizeParamsFS* resizeParamsItem = nullptr;
  FXVWizardDAFreeBefore* freeBeforeItem = nullptr;
  FXVWizardDANumber* sizeItem = nullptr;
  FXVWizardDAFreeAfter* freeAfterItem = nullptr;
  int32_t letterMode = 1;
  uint8_t letter = 'C';
  FXVRestoreLetterBox* letterBox = nullptr;
  FXVWizardRadio* letterRadios[2] = {};
  int32_t doneAnswer = 1;
  FXVWizardRadio* doneRadios[2] = {};
  std::vector<int32_t> chosenDiskFilters;
  std::vector<int32_t> chosenEntryIds;
  uint8_t engineReady = 0;
  int32_t mountAnswer = 0;
  int32_t checkAnswer = 0;
  std::vector<intptr_t> checkList;
  std::unique_ptr<FXVRestoreWizardCallback> callback;

  // The page steps' inputs that the pages' widgets give: the chosen file-system kind, and the
  // free-before and size spinners' values. Set by the pages, read by the steps.
  int32_t chosenFsKind = 0;
  uint64_t chosenFreeBefore = 0;
  uint64_t chosenSize = 0;

 protected:
  // Where the archive lies on the local computer: its partition and disk (0 when unknown).
  struct ArchiveHolder {
    intptr_t partition = 0;
    intptr_t disk = 0;
  };
  ArchiveHolder findArchiveHolder();
  // A box over the wizard; its answer.
  uint32_t askUser(uint32_t kind, const FXUnicodeString& text, uint32_t buttons = 0);
  // The source browser's and target browser's top of stack 1, null when empty.
  FXVBrowserItem* sourceTop() const;
  FXVBrowserItem* targetTop() const;
  // A group of kept steps: recording off and the mark; end turns recording back on.
  static void beginKeptSteps();
  static void endKeptSteps();
  // The closing box of a commit that ended well, and its parent.
  void tellRestored(bool reboot);
  FXWindow* finishBoxParent();

 private:
  void makeBrowsers();
  void declarePages();
  void declareChoicePages();
  void declarePlacementPages();
  void declareBrowserPages();
  bool isNested() const { return (subwizardFlags & SubwizardNested) != 0; }
  // The flow's pieces.
  int32_t pageAfter(int32_t id);
  int32_t pageAfterSource();
  int32_t leaveCurrentPage(int32_t nextId);
  int32_t enterNextPage(int32_t nextId);
  void goBackFrom(int32_t page);
  void goBackTo(int32_t page);
  int32_t countBeforeMount();
  void offerSourceDisks();
  void showFirstTargetDisk();
  void enablePartitionKinds();
  void queueDiskChecks();
  // A step run on a worker thread while the GUI goes on; its answer.
  bool runOnWorker(bool (FXVRestoreImageWizard::*step)());
  // The location is a file on a local or network file system.
  bool isFileSystemLocation() const;
  void markPartitionPass(bool allocated, std::map<intptr_t, bool>& layoutBDisks);
  void markPartitionEntry(intptr_t partition, bool allocated,
                          std::map<intptr_t, bool>& layoutBDisks);
  void applyPartitionTarget(FXVBrowserItem* target, bool& ok);

  // A disk too large for the engine's sector numbers was left out, and the user told so once.
  bool hugeDiskTold = false;
};

// Adds the wizard to the main window's "start" wizards under "restore_image".
void registerRestoreImageWizard();
