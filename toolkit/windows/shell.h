#pragma once
// A composite that can stand at top level: top-level windows, dialogs, pop-ups and tool tips
// derive from it. It takes the application's focus as a whole, lays itself out from the GUI
// update instead of asking its parent, wraps focus moves around, sends Return to its default
// window and keeps a help topic and a table of values for its windows (context help). It may
// belong to an owner window; hide, show, destroy and raise of the owner's shell reach the
// top-level windows it owns. GUI thread only.

#include <cstdint>
#include <map>
#include <memory>

#include "toolkit/windows/composite.h"
#include "toolkit/windows/help_request.h"

class FXShell : public FXComposite {
  FX_CLASS(FXShell)

 public:
  static constexpr uint32_t IdHelp = FXWindow::IdLast;
  static constexpr uint32_t IdLast = IdHelp + 1;

  // The data of MsgCommand with FXWindow::IdOwnedWindows: what to do to the owned top-level
  // windows.
  enum OwnedWindowsAction : uintptr_t {
    HideOwned = 0,
    ShowOwned = 1,
    DestroyOwned = 2,
    RaiseOwned = 3,
    SelectOwned = 4,
    DeselectOwned = 5,
  };

  // Object loading.
  FXShell();
  // A top-level shell without owner.
  FXShell(FXApp* application, uint32_t options, int32_t x, int32_t y, int32_t width,
          int32_t height);
  // A top-level shell that belongs to `owner`, in the owner's application.
  FXShell(FXWindow* owner, uint32_t options, int32_t x, int32_t y, int32_t width, int32_t height);
  ~FXShell() override;
  FXShell(const FXShell&) = delete;
  FXShell& operator=(const FXShell&) = delete;

  // Creates the window and its children, then sizes itself (a side below 2 counts as unset and
  // takes the default) and gives the initial window the focus.
  void create() override;
  void setFocus() override;
  void killFocus() override;
  void raise() override;
  // Marks this shell and starts the next GUI-update walk here; the parent is not asked.
  void requestLayout() override;
  // The window at the end of the focus chain when it holds the focus, else none.
  FXWindow* getFocusWindow() const override;
  int32_t lookupShellValue(FXWindow* window) override;

  // Called by create after the children are created; top-level windows hook in here.
  virtual void onCreateHook();
  // Fits the rectangle into the root window: sizes cut to the root's, then moved inside.
  virtual void clampToRoot(int32_t& x, int32_t& y, int32_t& width, int32_t& height);
  virtual void setHelpTopic(int32_t topic);
  // Sets the key's entry to {window, value}, adding the key when absent.
  virtual void addShellValue(uint32_t key, FXWindow* window, int32_t value);
  // Changes the value of a present key; an unknown key changes nothing.
  virtual void setShellValue(uint32_t key, int32_t value);

  int32_t getHelpTopic() const { return helpTopic; }

  int32_t onConfigure(FXObject* sender, uint32_t selector, void* data);
  int32_t onKeyPress(FXObject* sender, uint32_t selector, void* data);
  int32_t onKeyRelease(FXObject* sender, uint32_t selector, void* data);
  int32_t onFocusNext(FXObject* sender, uint32_t selector, void* data);
  int32_t onFocusPrev(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdOwnedWindows(FXObject* sender, uint32_t selector, void* data);
  int32_t onModalChange(FXObject* sender, uint32_t selector, void* data);
  int32_t onPendingUpdate(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdHelp(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdContextHelp(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdQueryHelpTopic(FXObject* sender, uint32_t selector, void* data);

 private:
  struct ShellValue {
    FXWindow* window;
    int32_t value;
  };

  // Return, and the keypad's Enter that the widgets treat alike, go to the default window when
  // nobody on the way took them.
  int32_t passReturnToDefault(FXObject* sender, uint32_t selector, void* data);
  // Tries the children after (or before) the focus child, then wraps around from the far end.
  int32_t wrapFocus(bool forwards, uint32_t selector, void* data);
  void applyToOwnedWindow(FXWindow* window, uintptr_t action);

  int32_t helpTopic = 0;
  // Made by the first addShellValue.
  std::unique_ptr<std::map<uint32_t, ShellValue>> values;
};
