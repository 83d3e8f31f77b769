#pragma once
// FXVSBShellWindow: the program's main window, a shell window built from the layout "imager.xml"
// (menus, tool bar, task bar and the groups of its category view), with the verbs that open the
// wizards and the settings dialog, a status area that shows progress, and the about box. Its loop
// is the program's event loop. Every verb command holds the disk engine's change notices while
// the verb runs and delivers them after it. GUI thread.

#include <cstdint>

#include "appframe/shell/xml_shell_window.h"

class FXVelmoraApp;

class FXVSBShellWindow : public FXVXMLShellWindow {
  FX_CLASS(FXVSBShellWindow)

 public:
  enum : uint32_t {
    // Chore: the whole window refreshed.
    ChoreRefresh = 20083,
    // Command: the application opens the pending-operations dialog.
    IdOpenPending = 20084,
  };
  static constexpr int32_t DefaultWidth = 700;
  static constexpr int32_t DefaultHeight = 570;
  static constexpr int32_t MinimumWidth = 320;
  static constexpr int32_t MinimumHeight = 200;
  static constexpr uint32_t WindowOptions = 0xe0fe0000;

  // Object loading: an empty main window.
  FXVSBShellWindow() = default;
  explicit FXVSBShellWindow(FXVelmoraApp* application);

  int32_t getMinWidth() override { return MinimumWidth; }
  int32_t getMinHeight() override { return MinimumHeight; }
  // Builds the sections of "imager.xml"; without the resource, or when it does not parse, the
  // window has none of them.
  void populate() override;
  // One about box at a time.
  void showAbout() override;
  // Creates and shows the window centred (both idempotent), switches the disk engine's change
  // notices on and runs the window's modal loop.
  void run();

  // Whether the verb of that id has a handler of its own.
  bool hasVerbHandler(int32_t id) const { return handlers.count(id) != 0; }

  int32_t onChoreRefresh(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdOpenPending(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdWrappedVerb(FXObject* sender, uint32_t selector, void* data);
};

// The title: the product name and the edition words.
FXUnicodeString mainWindowTitle();
