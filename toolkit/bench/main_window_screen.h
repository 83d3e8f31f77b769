#pragma once
// The memory screen with a main window over it, as an application has one, for the benchmarks
// that show dialogs and controls: the main window owns them.

#include <memory>

#include "toolkit/bench/made_font.h"
#include "toolkit/bench/memory_screen_app.h"
#include "toolkit/windows/dialog_box.h"
#include "toolkit/windows/main_window.h"
#include "toolkit/windows/root_window.h"

struct MainWindowScreen {
  std::unique_ptr<MemoryScreenApp> opened;
  FXMainWindow* mainWindow = nullptr;

  // Opens the screen in the classic look the first time; `addChildren(mainWindow)` fills the main
  // window before it is created. The made font comes first: opening the screen loads the
  // application's fonts from the same store. The desktop is painted before any timing.
  template <typename AddChildren>
  void open(const grtest::HeadlessMode& mode, AddChildren addChildren) {
    if (opened) return;
    MadeFont::instance();
    opened = std::make_unique<MemoryScreenApp>(mode, 2);
    mainWindow = new FXMainWindow(&*opened->app, FXUnicodeString::fromUtf16(u"Main"), nullptr,
                                  nullptr, kDecorations, 0, 0, 600, 420, 0, 0, 0, 0, 0, 0);
    addChildren(mainWindow);
    mainWindow->create();
    mainWindow->showPlaced(FXTopWindow::PlaceScreenCentre);
    UpdateAndShowTree(opened->app->getRootWindow());
    MemoryScreenApp::paintExposes();
  }

  // The main window goes before the screen closes.
  void close() {
    if (mainWindow != nullptr) mainWindow->destroy();
    delete mainWindow;
    mainWindow = nullptr;
    opened.reset();
  }

  // The decorations of the main window and of the dialogs the benchmarks make.
  static constexpr uint32_t kDecorations = 0x320000;
};

// Created, placed over its owner, laid out by the update walk and painted.
inline void ShowBenchDialog(FXDialogBox* dialog) {
  dialog->create();
  dialog->showPlaced(FXTopWindow::PlaceOverOwner);
  UpdateAndShowTree(dialog->getApp()->getRootWindow());
  MemoryScreenApp::paintExposes();
}
