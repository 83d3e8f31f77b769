#pragma once
// FXVDaApp: the application of the disk-administration screens and the one road by which queued
// disk operations reach the disks. It is at once the toolkit application, the engine's commit
// object and the engine's callback: `commit` shows the pending dialog, replays the engine's
// journal on a worker while the GUI keeps dispatching, answers the engine's questions on the GUI
// thread and returns one result word.
//
// Threads: every public operation runs on the GUI thread unless its comment says otherwise. The
// engine's callbacks arrive on the commit's worker and are marshalled to the GUI thread through
// runEngineCall (callOnGuiThread), so the engine's callback-stack lock is always taken before the
// GUI lock. Engine calls the GUI would make while a worker replays (the device refresh chore) are
// held back until the commit has finished.

#include <atomic>
#include <cstdint>
#include <set>

#include "appframe/browser/browser.h"
#include "appframe/velmora_app.h"
#include "diskadmin/progress_throttle.h"
#include "operations/da_commit.h"
#include "toolkit/text/unicode_string.h"

class FXVDaPendingDialog;
class FXVMessenger;

// Result words of commit besides the engine's own error codes.
inline constexpr int32_t DaCommitDone = 0;
inline constexpr int32_t DaCommitCancelled = 34;
// The pending dialog could not be shown, so nothing ran; errorText names it.
inline constexpr int32_t DaCommitNotStarted = -2;

class FXVDaApp : public FXVelmoraApp, public DaProcessor::Commit {
  FX_CLASS(FXVDaApp)

 public:
  FXVDaApp() = default;
  enum : uint32_t {
    IdShowPending = 2,
    IdClosePending = 3,
    IdLockDialog = 6,
    ChoreRefreshDevices = 7,
    IdShowHeldProgress = 8,
  };

  FXVDaApp(const FXUnicodeString& applicationName, const FXUnicodeString& vendorName,
           const FXUnicodeString& settingsKey);
  ~FXVDaApp() override;

  // The application operations this class replaces.
  void create() override;
  void exit(int32_t code) override;
  int32_t run() override;
  void installGlobalHooks() override;
  void removeGlobalHooks() override;
  bool onProgress(const Processor::Progress::Record& record) override;

  // Runs the journal (or, in FXVBackupApp, its backup job); see the result words above.
  int32_t commit();
  FXUnicodeString driveLetterText(intptr_t partitionHandle, bool withColon);
  void registerObject(FXVBrowser* object);
  void unregisterObject(FXVBrowser* object);
  void syncDiskEngine();
  void releaseDiskEngine();
  // On the GUI thread the command runs on a worker while the GUI keeps dispatching.
  int32_t runEngineCommand(int32_t code, int32_t value);

  // Virtual operations, in slot order.
  virtual FXUnicodeString errorText(int32_t code, const char* detail);
  virtual uint32_t engineStartFlags();
  virtual bool openComputer(uint32_t flags);
  virtual bool openComputerWithProgress(uint32_t flags);
  virtual bool closeComputer();
  virtual void onPartitionProgress(int32_t partition, int32_t done, int32_t total);
  virtual int32_t onDiskError(int32_t disk, int32_t ioKind, int32_t sector, int32_t extra);
  virtual int32_t onPartitionLocked(int32_t partition, int32_t flags, intptr_t extra);
  virtual int32_t refreshDevices();
  virtual int32_t onDiskBusy(int32_t disk, const char16_t* ownerText);
  virtual const char16_t* diskOwnerText(uint8_t* owned);
  virtual void onStepProgress(int32_t partition, uint8_t flag, int32_t done, int32_t total);
  virtual void onOperationStep(int32_t code);
  virtual void recordError(int32_t value, int32_t partition, int32_t kind, int32_t code,
                           const char* detail, uint8_t flag);
  virtual void onOperationProgress(uint32_t done, uint32_t total);
  virtual int32_t userOperationQuery(int32_t word1, int32_t word2, const int32_t* id);
  virtual void userOperationRelease(intptr_t key);
  virtual void userOperationCall(int32_t word1, intptr_t word2, intptr_t word3, const int32_t* id,
                                 int32_t* out);
  virtual bool acceptsFileSystem(int32_t kind);
  virtual FXVDaPendingDialog* createPendingDialog();
  virtual bool showPendingDialog();
  virtual void closePendingDialog();
  virtual bool prepareCommitHook();
  virtual void finishCommitHook();
  virtual void startDiskEngine();
  virtual void runCommitBody();
  virtual uint32_t isLocked();
  virtual int32_t lockDialogMode();
  virtual int32_t lockDialogOtherAnswer();
  virtual intptr_t runEngineCall(const DaProcessor::EngineCall& call);
  virtual int32_t engineLockMode();
  virtual int32_t engineLockOtherAnswer();
  virtual bool prepareCommit();
  virtual void finishCommit();
  virtual void cancelCommit();

  // The entries through which the engine's callbacks reach the handlers above.
  virtual int32_t engineDiskError(int32_t disk, int32_t ioKind, int32_t sector, int32_t extra);
  virtual int32_t enginePartitionLocked(int32_t partition, int32_t flags, intptr_t extra);
  virtual void enginePartitionProgress(int32_t partition, int32_t done, int32_t total);
  virtual void engineModelChanged();
  virtual void engineStepProgress(int32_t partition, uint8_t flag, int32_t done, int32_t total);
  virtual void engineOperationStep(int32_t code);
  virtual void engineError(int32_t value, int32_t partition, int32_t kind, int32_t code,
                           intptr_t detail, uint8_t flag);
  virtual void engineOperationProgress(uint32_t done, uint32_t total);
  virtual bool engineUserOperationQuery(int32_t word1, int32_t word2, intptr_t id);
  virtual void engineUserOperationRelease(int32_t key);
  virtual void engineUserOperationCall(int32_t word1, intptr_t word2, intptr_t word3, intptr_t id,
                                       intptr_t out);
  virtual bool beginCommit();

  // The engine callback slots, each answered by its entry above.
  int LockQuestionMode() override;
  int LockSkipAnswer() override;
  int OnSectorError(int disk, int operation, int sector, int extra) override;
  int OnLockFailed(int partition, int lock_flags, intptr_t detail) override;
  void OnLockProgress(int partition, int locked, int total) override;
  void OnDisksChanged() override;
  int OnDiskOpenFailed(int disk, intptr_t open_value) override;
  intptr_t GetDiskOpenValue(uint8_t* owned) override;
  void OnStepProgress(int partition, uint8_t flag, int done, int total) override;
  void OnJournalStep(int code) override;
  void OnOperationError(int disk, int partition, int command, int code, intptr_t text,
                        uint8_t flag) override;
  void OnProgress(uint32_t done, uint32_t total) override;
  bool RunUserOperation(int context, int entry, intptr_t id) override;
  void DiscardUserOperation(int entry) override;
  void ModelUserOperation(int context, intptr_t entry, intptr_t value, intptr_t id,
                          intptr_t out) override;
  intptr_t RunCall(const DaProcessor::EngineCall& call) override;
  // Processor::Commit's end and cancel: finishCommit and cancelCommit.
  void End() override;
  void Cancel() override;

  int32_t onCmdLockDialog(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdShowPending(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdClosePending(FXObject* sender, uint32_t selector, void* data);
  int32_t onChoreRefresh(FXObject* sender, uint32_t selector, void* data);
  int32_t onShowHeldProgress(FXObject* sender, uint32_t selector, void* data);

  FXVDaPendingDialog* getPendingDialog() const { return pendingDialog; }
  int32_t getResultWord() const { return resultWord; }
  bool lastErrorWasKind24() const { return lastErrorKind24 != 0; }
  const FXUnicodeString& getLastErrorText() const { return lastErrorText; }
  const FXUnicodeString& getLockedPartitionText() const { return lockedPartitionText; }
  bool hasNoUsableDisk() const { return noUsableDisk != 0; }
  FXVMessenger* getMessenger() const { return messenger; }
  // True while a commit's worker replays.
  bool isCommitting() const { return committing.load(std::memory_order_acquire); }

  // Question frame: hides the busy window and the dialog's pop-up while a question is shown.
  struct QuestionScope {
    explicit QuestionScope(FXVDaApp& application);
    ~QuestionScope();
    FXVDaApp& application;
    bool busyWasShown = false;
  };

  // Called by the pending dialog's cancel: remembered, and sent again before the next replayed
  // step when an engine command has cleared it.
  void requestEngineCancel();

 protected:
  // Progress of a partition or a step: the dialog when shown, else a busy level and a record.
  void showPartitionProgress(const FXUnicodeString& pattern, const FXUnicodeString& text,
                             int32_t done, int32_t total, bool animation);
  bool pendingDialogShown() const;
  // The step animation strip into the record, when the busy window takes ownership of it.
  void attachStepAnimation(FXVProgressRecord& record);
  // The active window (modal ones too), else the root: questions and dialogs always have one.
  FXWindow* dialogParent();
  void flushDisplay();
  void endOpenBusyLevels();
  // The operation's progress into the dialog, as it comes (no repaint): onOperationProgress
  // throttles it.
  void showOperationProgress(uint32_t done, uint32_t total);

  // Fields in the order of the data model.
  FXVDaPendingDialog* pendingDialog = nullptr;  // owned
  uint8_t lastErrorKind24 = 0;
  int32_t resultWord = 0;
  FXUnicodeString lastErrorText;
  uint8_t noUsableDisk = 0;
  FXUnicodeString lockedPartitionText;
  FXVMessenger* messenger = nullptr;  // owned
  std::set<FXVBrowser*> registeredObjects;

 private:
  bool prepareOnGuiThread();
  void finishOnGuiThread();
  static int32_t prepareTrampoline(void* application);
  static int32_t finishTrampoline(void* application);
  // The commit's Begin and End take the commit's lock and ask the engine, whose callback takes the
  // GUI lock: on the GUI thread they run on a worker while this thread dispatches, so neither lock
  // is ever taken under the GUI lock.
  struct EngineStep {
    FXVDaApp* application;
    void (*run)(FXVDaApp&);
  };
  void runBesideGui(void (*run)(FXVDaApp&));
  static int32_t stepTrampoline(void* step);
  static int32_t commitBodyTrampoline(void* application);
  static int32_t rescanTrampoline(void* application);
  // Ends the engine once a device rescan still running on a worker has finished.
  static void shutdownEngine();

  std::atomic<bool> committing{false};
  std::atomic<bool> cancelWanted{false};
  // A device refresh asked while the worker replays: run after finishCommit.
  bool refreshDeferred = false;
  // Busy levels opened by progress callbacks and not closed yet.
  int32_t openBusyLevels = 0;
  // The operation's progress shown at the pace of the screen; the timer shows a held update.
  void holdProgress();
  void dropHeldProgress();
  ProgressThrottle progressThrottle;
  FXTimer heldProgressTimer;
  int32_t waitCursorLevel = 0;
  std::u16string ownerText;
};
