#pragma once
// The entry of a menu bar that opens (posts) its pane just below itself. It highlights while the
// pointer or the keyboard menu mode is on it, asks the bar before it becomes current, and in the
// menu mode takes the keyboard: arrows move along the bar, Return, Up and Down open the pane,
// Escape closes it and F10 leaves the mode. The bar owns the title; the title owns its pane only
// with MenuOwnsPane. GUI thread only.

#include <cstdint>

#include "toolkit/core/weak_handle.h"
#include "toolkit/menus/menu_caption.h"

class FXPopup;

class FXMenuTitle : public FXMenuCaption {
  FX_CLASS(FXMenuTitle)

 public:
  // Object loading: empty text, no pane.
  FXMenuTitle();
  // Enabled, in the application's fore colour, posting `pane` (may be null).
  FXMenuTitle(FXComposite* parent, const FXUnicodeString& text, FXIcon* icon = nullptr,
              FXPopup* pane = nullptr, uint32_t options = 0);
  // Deletes the pane with MenuOwnsPane.
  ~FXMenuTitle() override;

  // The caption's fields, then the pane as a reference.
  void save(FXStream& stream) const override;
  void load(FXStream& stream) override;
  // The caption's operation, then the pane's.
  void create() override;
  void detach() override;
  // With MenuOwnsPane the pane's platform window goes first.
  void destroy() override;
  // Text and icon side by side with a gap of 5, plus 12.
  int32_t getDefaultWidth() override;
  // The taller of text and icon, plus 4.
  int32_t getDefaultHeight(int32_t width) override;
  // The theme's menu title, else the caption's painting.
  void paintEvent(FXPaintDevice* device, const FXRectangle& rectangle) override;
  // Inside the title, or inside its shown pane (the point in the bar's coordinates).
  bool contains(int32_t x, int32_t y) const override;

  FXPopup* getPane() const { return pane; }

  int32_t onEnter(FXObject* sender, uint32_t selector, void* data);
  int32_t onLeave(FXObject* sender, uint32_t selector, void* data);
  int32_t onLeftButtonPress(FXObject* sender, uint32_t selector, void* data);
  int32_t onLeftButtonRelease(FXObject* sender, uint32_t selector, void* data);
  int32_t onKeyPress(FXObject* sender, uint32_t selector, void* data);
  int32_t onKeyRelease(FXObject* sender, uint32_t selector, void* data);
  int32_t onHotKeyPress(FXObject* sender, uint32_t selector, void* data);
  int32_t onHotKeyRelease(FXObject* sender, uint32_t selector, void* data);
  int32_t onActivate(FXObject* sender, uint32_t selector, void* data);
  int32_t onDeactivate(FXObject* sender, uint32_t selector, void* data);
  int32_t onFocusNext(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdPost(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdUnpost(FXObject* sender, uint32_t selector, void* data);

 private:
  bool paneShown() const;
  // Opens the pane just below the title and tells the bar.
  void post();
  // The key goes to the target, then to the open pane; true when one of them took it.
  bool offerKey(FXObject* sender, uint32_t selector, void* data);
  // A key nobody else took, to the shell's accelerator table as an Alt hot key (unless Control
  // is held; for a press only when it types a character above the blank).
  int32_t offerToShellTable(void* data, uint32_t selector, bool pressed);

  FXPopup* pane = nullptr;
  // Reads as none once the pane is deleted: the root may delete it before the title at teardown.
  FXWeakHandle paneAlive;
};
