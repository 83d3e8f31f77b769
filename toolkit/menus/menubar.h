#pragma once
// The tool bar that holds menu titles. It keeps which title is highlighted or open, carries an
// open menu from title to title while the pointer slides along it, takes the mouse grab while the
// pointer is away from it and its pane so that a click anywhere closes the menu (and still
// reaches the window under the pointer), and owns the keyboard menu mode: Alt pressed and
// released alone, or F10, highlights the first title. The parent owns the bar; the bar owns its
// titles. GUI thread only.

#include <cstdint>

#include "toolkit/layout/toolbar.h"

class FXMenubar : public FXToolbar {
  FX_CLASS(FXMenubar)

 public:
  // The keys of the menu mode: left and right Alt with the Alt bit (as pressed) and without it
  // (as released), and F10.
  static constexpr uint32_t MenuModeKeys[] = {0x8FFE9, 0x8FFEA, 0xFFE9, 0xFFEA, 0xFFC7};

  // Object loading: no current title.
  FXMenubar();
  // Two sites: docked in `parent`, floating in `dock`.
  FXMenubar(FXComposite* parent, FXComposite* dock, uint32_t options, int32_t x, int32_t y,
            int32_t width, int32_t height, int32_t padLeft, int32_t padRight, int32_t padTop,
            int32_t padBottom, int32_t hSpacing, int32_t vSpacing);
  // One site.
  FXMenubar(FXComposite* parent, uint32_t options, int32_t x, int32_t y, int32_t width,
            int32_t height, int32_t padLeft, int32_t padRight, int32_t padTop, int32_t padBottom,
            int32_t hSpacing, int32_t vSpacing);

  // Creates the bar and its titles, then registers the menu-mode keys as hot keys.
  void create() override;
  // Removes the menu-mode keys, then destroys.
  void destroy() override;
  // Inside the bar, or inside the current title and what it has open (the point in the bar's
  // parent's coordinates).
  bool contains(int32_t x, int32_t y) const override;

  // The title highlighted or open now; null while the bar is idle.
  FXWindow* getCurrent() const { return current; }

  int32_t onEnter(FXObject* sender, uint32_t selector, void* data);
  int32_t onLeave(FXObject* sender, uint32_t selector, void* data);
  int32_t onMotion(FXObject* sender, uint32_t selector, void* data);
  int32_t onButtonPress(FXObject* sender, uint32_t selector, void* data);
  int32_t onButtonRelease(FXObject* sender, uint32_t selector, void* data);
  int32_t onFocusNext(FXObject* sender, uint32_t selector, void* data);
  int32_t onFocusPrev(FXObject* sender, uint32_t selector, void* data);
  int32_t onHotKeyPress(FXObject* sender, uint32_t selector, void* data);
  int32_t onHotKeyRelease(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdPost(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdUnpost(FXObject* sender, uint32_t selector, void* data);

 private:
  // Takes the mouse grab when the pointer is away from the bar and its open pane.
  void grabFollowUp();
  // Whether a title answers the post question.
  bool canPost(FXWindow* title);
  // A title other than the current one asks to become current (a question when `question`).
  int32_t switchTo(FXWindow* title, bool question);
  // The first title from `start` on (forwards or backwards) that the bar's post handler accepts
  // as a question; true when one was found.
  bool postFrom(FXWindow* start, FXWindow* stop, bool forwards);

  FXWindow* current = nullptr;
};
