#pragma once
// A menu bar session on the headless screen: a shell with an accelerator table (standing in for
// the main window) holding a bar with the titles File, Edit (disabled) and View, each posting a
// pane of commands, and a plain window below the bar that receives what the menu re-delivers.
// The graphics layer's pointer stays where the screen put it, so each test places the shell to
// have the pointer over the bar or away from it. Keys and buttons go through the dispatcher.

#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/core/accel_table.h"
#include "toolkit/menus/menu_command.h"
#include "toolkit/menus/menu_pane.h"
#include "toolkit/menus/menu_title.h"
#include "toolkit/menus/menubar.h"
#include "toolkit/tests/windows/window_events_probe.h"

namespace menutest {

inline constexpr uint32_t KeyLeft = 0xFF51;
inline constexpr uint32_t KeyRight = 0xFF53;
inline constexpr uint32_t KeyUp = 0xFF52;
inline constexpr uint32_t KeyDown = 0xFF54;
inline constexpr uint32_t KeyReturn = 0xFF0D;
inline constexpr uint32_t KeyEscape = 0xFF1B;
inline constexpr uint32_t KeyF10 = 0xFFC7;
inline constexpr uint32_t KeyAltLeft = 0xFFE9;
inline constexpr uint32_t KeyAltRight = 0xFFEA;

// A plain text as the toolkit's string.
FXUnicodeString textOf(const char* ascii);
// The text's units as bytes, for comparing plain texts.
std::string ascii(const FXUnicodeString& text);

// Where the fixed pointer lies once the shell is placed.
enum class Pointer { OverBar, OverReceiver };

class MenuBarTest : public wintest::WindowEventsTest {
 protected:
  // The bar's row is 300 x 20 at the shell's top; the receiver is 200 x 100 at 20, 100.
  static constexpr int32_t BarHeight = 20;

  void SetUp() override;
  void TearDown() override;
  // Moves the shell so that the graphics layer's pointer lies over the bar's empty end or over
  // the receiver, and creates and shows everything.
  void realise(Pointer pointer);

  // A pane with a command for each name (its identifier: its index + 1, user data 100 + index).
  FXMenuPane* paneOf(const std::vector<const char*>& names);
  // Key records through the dispatcher.
  void press(uint32_t code, int modifiers = 0, int character = 0);
  void release(uint32_t code, int modifiers = 0, int character = 0);
  void tap(uint32_t code, int modifiers = 0, int character = 0);
  // Button and motion records at a point of a window (its own coordinates).
  void pointer(int code, const FXWindow* window, int x, int y);
  void moveTo(const FXWindow* window, int x, int y) { pointer(GrEventMotion, window, x, y); }
  void click(const FXWindow* window, int x = 5, int y = 5);

  // "File", "Edit", "View" or "none"; with the pane's state: "File open".
  std::string barState() const;
  // The highlighted entry of the title's pane, "none" without one.
  std::string highlighted(const FXMenuTitle* title) const;
  FXWindow* keyboardGrab() { return core().keyboardGrabWindow; }
  FXWindow* mouseGrab() { return core().mouseGrabWindow; }
  // The identifiers and data of the commands fired, as "1:100".
  std::vector<std::string> fired() const;

  FXAccelTable table;
  wintest::RecordingTarget commands;
  wintest::RecordingTarget receiverTarget;
  FXWindow* receiver = nullptr;
  FXMenubar* bar = nullptr;
  FXMenuTitle* file = nullptr;
  FXMenuTitle* edit = nullptr;
  FXMenuTitle* view = nullptr;
  std::vector<FXMenuTitle*> titles;
};

}  // namespace menutest
