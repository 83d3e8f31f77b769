#pragma once
// The windows of the toolkit demo, shared by the program the rescue medium boots and the
// headless tests that make and check its goldens: the same code draws both pictures. A main
// window with a File menu (Dialog..., Quit), a few framed widgets and a status bar with a drag
// corner, and a dialog with OK and Cancel that the menu runs.

#include <cstdint>
#include <functional>

#include "toolkit/core/object.h"
#include "toolkit/fwd.h"
#include "toolkit/windows/dialog_box.h"
#include "toolkit/windows/main_window.h"

class FXMenuPane;
class FXStatusbar;

class ScreenDemo : public FXObject {
  FX_CLASS(ScreenDemo)

 public:
  enum : uint32_t { IdDialog = 1 };

  // What the demo says: the code of every finished run of the dialog, and where the dialog
  // stands each time it shows (content rectangle and the OK button's centre on the screen).
  struct Reports {
    std::function<void(int32_t code)> finished;
    std::function<void(const FXRectangle& placed, int32_t okX, int32_t okY)> shown;
    // The main window's content size, each time a layout finds it changed.
    std::function<void(int32_t width, int32_t height)> resized;
  };

  ScreenDemo() = default;
  // Makes the windows (not created); the main window becomes the application's.
  ScreenDemo(FXApp& application, Reports reports);
  ~ScreenDemo() override;
  ScreenDemo(const ScreenDemo&) = delete;
  ScreenDemo& operator=(const ScreenDemo&) = delete;

  // Creates the main window and shows it centred on the screen; the application is created.
  void show();

  FXMainWindow* getMainWindow() const { return mainWindow; }
  FXDialogBox* getDialog() const { return dialog; }
  FXWindow* getOkButton() const { return okButton; }
  // The button whose help text the status line shows while the pointer is over it.
  FXWindow* getHelpButton() const { return helpButton; }
  FXStatusbar* getStatusbar() const { return statusbar; }

  // Runs the dialog over the main window and reports how it ended.
  int32_t onCmdDialog(FXObject* sender, uint32_t selector, void* data);

 private:
  void makeMenu();
  void makeStatusbar();
  void makeWidgets();
  void makeDialog();

  Reports reports;
  FXMainWindow* mainWindow = nullptr;
  FXMenuPane* filePane = nullptr;
  FXDialogBox* dialog = nullptr;
  FXWindow* okButton = nullptr;
  FXWindow* helpButton = nullptr;
  FXStatusbar* statusbar = nullptr;
};
