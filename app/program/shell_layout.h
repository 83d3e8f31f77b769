#pragma once
// FXVSBShellLayout: the main window's part factory. Its status area starts with a progress row,
// hidden until progress records arrive (it listens to the application's progress), and ends with
// a label naming the computer. GUI thread.

#include <cstdint>

#include "appframe/shell/shell_layout.h"

class FXVProgressStatusBar;
class FXVelmoraApp;

class FXVSBShellLayout : public FXVShellLayoutBase {
 public:
  static constexpr uint32_t Style = 0xfe0000;

  FXVSBShellLayout(FXVShellWindow* window, FXVelmoraApp* application, uint32_t style);
  ~FXVSBShellLayout() override;

  FXWindow* createStatusbar(FXComposite* bottomPanel) override;
  // The progress row stops listening.
  void deactivate() override;

  FXVProgressStatusBar* getProgressBar() const { return progressBar; }

 private:
  void releaseProgressBar();

  FXVelmoraApp* application;
  FXVProgressStatusBar* progressBar = nullptr;  // the window tree's
};
