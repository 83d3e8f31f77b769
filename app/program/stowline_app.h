#pragma once
// StowlineApp: the program's one application object, the last of the application layers. It adds
// the names and the settings key, the theme colours, the start-up order (the start-up thread that
// warms the network list, the disk engine started under the splash, the main window and its loop),
// the commit wrapper with its state word and the archive-event flag that the archive callback
// raises. One exists per process, on the stack of main. GUI thread unless said otherwise.

#include <cstdint>

#include "diskadmin/backup_app.h"

class FXTooltip;
class FXVSBShellWindow;

class StowlineApp : public FXVBackupApp {
  FX_CLASS(StowlineApp)

 public:
  // States of the last commit run through commit.
  enum : int32_t { CommitIdle = 0, CommitSucceeded = 1, CommitRunning = 2, CommitFailed = 3 };
  // Request bits of commit.
  enum : uint32_t { CommitShowBusy = 0x1, CommitSecondPresentation = 0x2 };
  // The disk engine's start: 0x10 and 0x1000 besides the start text.
  static constexpr uint32_t EngineStartFlags = 0x1210;

  StowlineApp();
  ~StowlineApp() override;
  StowlineApp(const StowlineApp&) = delete;
  StowlineApp& operator=(const StowlineApp&) = delete;

  // The toolkit opens the display, then the start-up thread starts.
  void init(int32_t& argc, char** argv) override;
  // With the display open: the engine started on a worker under the splash.
  void create() override;
  // The main window, shown centred, and its loop; 0 at once without a display.
  int32_t run() override;
  void exit(int32_t code) override;
  uint32_t engineStartFlags() override { return EngineStartFlags; }

  using FXVDaApp::commit;
  // Runs the disk-administration layer's commit body on a worker (inline off the GUI thread);
  // false when it failed, which the caller reports.
  bool commit(uint32_t request);
  bool afterCommit();
  // Whether a backup place exists, asked under a busy state.
  bool hasBackupPlaces();

  void setArchiveEventFlag(bool flag) { archiveEvent = flag ? 1 : 0; }
  bool getArchiveEventFlag() const { return archiveEvent != 0; }
  int32_t getCommitState() const { return commitState; }
  FXVSBShellWindow* getMainWindow() const { return mainWindow; }

  int32_t onOpenPendingDialog(FXObject* sender, uint32_t selector, void* data);

  // The start-up thread's body: lists the network folder once so that a later browse finds it
  // filled. Every failure is ignored.
  static int32_t startupThreadMain(void* argument);

 protected:
  // The bodies run by commit and afterCommit; the tests replace them.
  virtual bool commitBody(uint32_t request);
  virtual bool afterCommitBody();
  // Starts the start-up thread, which nobody waits for.
  virtual void startStartupThread();
  // Reports the first full paint of the main window once (the start-up benchmark's mark).
  bool beforeWait() override;

  // Fields in the order of the data model.
  FXTooltip* tooltip = nullptr;  // the toolkit's
  uint8_t archiveEvent = 0;
  int32_t commitState = CommitIdle;
  FXVSBShellWindow* mainWindow = nullptr;  // owned

 private:
  struct Body {
    StowlineApp* application;
    uint32_t request;
    bool answer = false;
  };
  static int32_t commitTrampoline(void* body);
  static int32_t afterCommitTrampoline(void* body);
  // On the GUI thread through the worker runner, directly elsewhere.
  bool runBody(int32_t (*trampoline)(void*), uint32_t request);

  bool paintPending = false;
};
