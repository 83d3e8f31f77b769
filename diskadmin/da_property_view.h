#pragma once
// The properties view of the disk-administration screens: the page tree of the browser's current
// disk, partition or volume, and the examination of a partition's file system that the view
// starts when the engine has not examined it yet. The examination runs on a worker thread while
// the GUI thread goes on dispatching, so OK and Cancel are handled meanwhile; the engine reports
// its progress through the question hook, which the view takes over for the run together with the
// partition-lock hooks and gives back afterwards. One examination runs at a time in the process:
// the hook finds its view through a process-wide pointer. GUI thread, except the hooks, which the
// worker calls holding the GUI.

#include <cstdint>

#include "disk/engine_hooks.h"
#include "toolkit/app/loop_queue.h"
#include "widgets/dialogs/property_view.h"

class FXVDaBrowser;

class FXVDaPropertyView : public FXVPropertyView {
  FX_CLASS(FXVDaPropertyView)

 public:
  static constexpr uint32_t IdCheckTimer = 63;
  static constexpr uint32_t CheckTimerMs = 500;
  // The timer alone never moves the bar past this.
  static constexpr uint32_t TimerProgressLimit = 89;
  // Update bits: rebuild the pages; show the current page again.
  static constexpr uint32_t MaskRebuild = 0x11;
  static constexpr uint32_t MaskReshow = 0x400;

  FXVDaPropertyView() = default;
  FXVDaPropertyView(FXComposite* parent, FXVDaBrowser* browser, uint32_t options, int32_t x,
                    int32_t y, int32_t width, int32_t height);
  // Removes the check timer.
  ~FXVDaPropertyView() override;

  // The view listens to its browser while created.
  void create() override;
  void destroy() override;
  void updateFromTarget(uint32_t mask) override;
  // The dialog's OK and Cancel hide the status row through here: they stop a running check.
  void hideStatus() override;

  // Shows the progress bar and examines the current partition's file system on a worker; returns
  // when the examination has ended. Nothing when an examination runs already.
  virtual void startCheck();
  // Stops the timer, asks a running examination to cancel and hides the progress bar.
  virtual void stopCheck();
  // The engine's progress: the bar never shows more than done of total.
  virtual void onCheckProgress(int32_t handle, int32_t flag, uint32_t done, uint32_t total);

  // The dialog's OK or Cancel while the examination runs: the examination is asked to cancel and
  // the command is carried out once startCheck has returned, so that nothing frees the view
  // under the running check.
  void closeAfterCheck(uint32_t command);
  bool isChecking() const { return checking; }
  bool isClosing() const { return closingCommand != 0; }
  FXVDaBrowser* getDaBrowser() const;

  // The view whose examination runs, or null.
  static FXVDaPropertyView* checkingView();

  int32_t onCheckTimer(FXObject* sender, uint32_t selector, void* data);

 private:
  void rebuildPages();
  void addPartitionPages(const class FXVDaBrowserItem& item);
  void swapEngineHooks();
  void restoreEngineHooks();
  // Hands the command asked for during the examination to the shell.
  void closeIfAsked();
  static int32_t runCheck(void* view);
  static int32_t finishCheck(void* view);

  bool checking = false;
  FXTimer checkTimer;
  StepProgressHook savedQuestionHook = nullptr;
  LockProgressHook savedHook6 = nullptr;
  VolumeLockAnswerHook savedHook5 = nullptr;
  uint32_t closingCommand = 0;
  bool listening = false;
};
