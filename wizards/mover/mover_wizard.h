#pragma once
// FXVMoverWizard: the common base of the wizards that move a system onto another hard disk (the
// clone and add-disk wizards). It owns the dialog frame, the disk-administration browsers its
// pages show, the engine callback, the attention icon, the twelve shared pages (target disk, two
// confirmations, the six pages of the partition creation loop, the summary and two end pages), the
// clone layout's per-partition records, and the journal marks with which the wizards take out
// what they queued when the user goes back. The wizards never write a disk themselves: every step
// edits the engine's model, Finish hands the journal to the application's commit and Cancel
// throws it away.
//
// Steps: the frame moves over step numbers; mapPageId gives the page that shows a step, so
// several steps share a page. The base maps steps 0 to 3; a subclass maps the rest.
// GUI thread only.

#include <climits>
#include <cstdint>
#include <memory>
#include <vector>

#include "appframe/wizard/wizard_dialog.h"

class FXIcon;
class FXPNGIcon;
class FXVBrowserItem;
class FXVDaBrowser;
class FXVMoverCallback;
class FXVWizardBaseItem;
class ResizePartitionInfo;

class FXVMoverWizard : public FXVWizardDialog {
  FX_CLASS(FXVMoverWizard)

 public:
  // The steps the base maps.
  enum : int32_t {
    StepWelcome = 0,
    StepSummary = 1,
    StepLayoutFailed = 2,
    StepNothingQueued = 3,
  };
  // The shared pages' ids (0, the welcome page, is the subclass's).
  enum : int32_t {
    PageWelcome = 0,
    PageLoop = 1,
    PageFreeRegion = 2,
    PageFsKind = 3,
    PagePartitionType = 4,
    PageSize = 5,
    PageLabel = 6,
    PageTargetDisk = 7,
    PageConfirm = 8,
    PageConfirmLayoutB = 9,
    PageSummary = 10,
    PageLayoutFailed = 11,
    PageNothingQueued = 12,
  };
  // Journal marks: each opens a group of queued operations that going back takes out again.
  enum : int32_t {
    MarkTargetBound = 255,
    MarkDiskCleared = 256,
    MarkLoopEntered = 257,
    MarkLayout = 258,
    MarkLayoutTrial = 259,
    MarkSummary = 261,
    MarkManualResize = 262,
  };
  // Rows of the file-system kind table.
  static constexpr int32_t FsKindRows = 10;
  // What queuePartitionEdit reports: status 1 queued, 4 refused; error the engine's code.
  struct QueueStatus {
    int32_t status = 0;
    int32_t error = 0;
  };
  enum : int32_t { QueueQueued = 1, QueueRefused = 4 };
  // The Cancel command.
  enum : uint32_t { IdMoverCancel = IdCancel };
  // Disks of this many sectors or more cannot take the wizard's partitions.
  static constexpr uint64_t LargestTargetSectors = uint64_t(1) << 32;
  // The message shown for such a disk.
  static constexpr int32_t HugeDiskText = 2026;

  // The banner, side and link images are the subclass's; not owned.
  FXVMoverWizard(FXWindow* owner, const FXUnicodeString& title, FXIcon* bannerImage,
                 FXIcon* sideImage, FXIcon* linkImage);
  ~FXVMoverWizard() override;

  // Framework operations.
  void destroy() override;
  int32_t mapPageId(int32_t step) override;
  bool canGoBack(int32_t targetStep) override;
  void onEnterPage(int32_t step) override;
  // Finish stays possible on the summary.
  virtual bool canFinish();

  // Run when the user leaves step 0: attaches the computer, pushes the callback, checks that the
  // machine has two disks and preselects them. False: stay on step 0.
  bool startWizard();
  // Puts the mark into the journal (recomputing and journaling on for the command).
  void setJournalMark(int32_t mark);
  // Undoes the journal back to and including the mark; the engine's selection is kept.
  void rollBackToMark(int32_t mark);
  // The engine part of rollBackToMark, without the GUI's wait cursor and selection: for work on
  // a worker thread, which keeps its own selection and holds no GUI lock.
  static void undoJournalToMark(int32_t mark);
  // The engine handle of a disk item (kinds 2 to 5), else 0.
  static intptr_t diskOf(const FXVBrowserItem* item);
  // diskBrowser's current item as a disk; workBrowser's location as a disk.
  intptr_t targetDisk() const;
  intptr_t workDisk() const;
  // The disk has no layout letter and no partition.
  bool isDiskEmpty(intptr_t disk);
  // The disk's layout letter is B.
  bool hasLayoutB(intptr_t disk);
  // Locks the disk and queues the deletion of all its partitions behind mark 256; false (and
  // nothing queued) when the lock is refused.
  bool clearDisk(intptr_t disk);
  // The disk has 2^32 sectors or more, which the wizard's sizes cannot address.
  static bool isHugeDisk(const FXVBrowserItem* item);
  // Disables the browser's disks that are too large to be targets; shows the message once when
  // one of them is the current item. Answers whether one was disabled.
  bool disableHugeDisks(FXVDaBrowser* browser);
  // The Linux warning before a commit that moves Linux file systems; whether to go on.
  bool confirmLinuxWarning(FXWindow* owner);

  // The file-system kind table: the first row of a kind (10 when none), the kind of a row.
  static int32_t fsKindIndex(int32_t kind);
  static int32_t fsKindAt(int32_t row);
  // The caption and help text of a row, read from the catalogue when the program starts.
  static const FXUnicodeString& fsKindCaption(int32_t row);
  static const FXUnicodeString& fsKindHelp(int32_t row);
  // Reads the attention picture and the kind table's texts once for every mover wizard.
  static void loadStaticData();

  // Finish's commit: lets go of the program's volume handlers on the wizard's disks, activates
  // the callback, runs the application's commit and, when an error report asked for it, powers
  // off after the commit returned. The commit's result word.
  int32_t commitJournal(intptr_t source, intptr_t target);

  // The partition creation loop (defined with the loop pages).
  bool beginPartitionLoop(intptr_t disk);
  void selectFreeRegion();
  bool checkCreatePlace();
  void queuePartitionEdit(bool create, QueueStatus& status);
  void refreshFsKindAllowed();
  // The loop's cases of the framework operations, for a step whose page is a loop page (1 to 6);
  // the loop page's step minus one plus the page id gives the others. loopNextStep takes the
  // step after the loop ends.
  int32_t loopNextStep(int32_t step, int32_t exitStep);
  int32_t loopCanGoForward(int32_t step, int32_t targetStep);
  void loopEnterPage(int32_t step);
  int32_t loopPageUpdate(FXObject* sender, int32_t step, void* data);
  // Back from the loop page takes the loop's journal content out; back to the free-region page
  // ends the pending edit.
  bool loopCanGoBack(int32_t step, int32_t targetStep);

  // Ends the edit a loop pass still holds open, so that nothing of it outlives the wizard.
  void endLoopEdit();
  // Cancel, and the window's close (the Escape key), drop everything the wizard queued.
  int32_t onCancel(FXObject* sender, uint32_t selector, void* data);
  int32_t onCloseWindow(FXObject* sender, uint32_t selector, void* data);

  FXVMoverCallback* getCallback() const { return callback.get(); }
  FXVDaBrowser* getSourceBrowser() const { return sourceBrowser; }
  FXVDaBrowser* getDiskBrowser() const { return diskBrowser; }
  FXVDaBrowser* getWorkBrowser() const { return workBrowser; }
  FXPNGIcon* getAttentionIcon() const { return attentionIcon.get(); }
  bool isCallbackPushed() const { return callbackPushed != 0; }
  bool commitsOnFinish() const { return commitOnFinish != 0; }

 protected:
  // Declares the shared pages, in the catalogue's order.
  void addSharedPages();
  // The size page's items; the minimum size's field takes the options given.
  FXVWizardBaseItem* sizePageItems(uint32_t minimumOptions);
  // A browser of the application without owner; counted, released by the destructor.
  FXVDaBrowser* makeBrowser();
  void releaseBrowser(FXVDaBrowser*& browser);
  // Takes every operation the wizard queued out of the engine, the open edit included.
  void discardQueued();

 public:
  // Fields in the order of the data model.
  std::vector<std::unique_ptr<ResizePartitionInfo>> records;
  std::unique_ptr<FXPNGIcon> attentionIcon;
  int32_t recordCount = 0;
  FXVDaBrowser* sourceBrowser = nullptr;
  FXVDaBrowser* diskBrowser = nullptr;
  FXVDaBrowser* workBrowser = nullptr;
  int32_t createPartition = 1;
  int32_t confirmed = 0;
  int32_t fsKind = 9;
  int32_t primary = 0;
  intptr_t freeRegion = 0;
  uint32_t startSector = 0;
  uint32_t sizeSectors = 0;
  int32_t freeRegionFound = 0;
  int32_t fsKindAllowed[FsKindRows] = {};
  uint8_t typeFixed = 0;
  int32_t labelLength = 0;
  FXUnicodeString labelText;
  FXVWizardBaseItem* noticeItem = nullptr;
  int32_t loopCount = 0;
  // The last pass's queue answer: a refused edit stays open until the loop page is left.
  QueueStatus queueStatus;
  uint8_t callbackPushed = 0;
  uint8_t commitOnFinish = 1;
  std::unique_ptr<FXVMoverCallback> callback;
};
