#pragma once
// The pop-up that holds menu entries (commands, cascades, separators). It always has a one-pixel
// outline, owns an accelerator table of its own so that the entries' hot keys work while it has
// the keyboard, brings every entry's state up to date before it opens, and counts the sub-pane
// its highlighted entry has open as part of itself. Deleted like any pop-up; it owns its entries
// and its table. GUI thread only.

#include <cstdint>

#include "toolkit/menus/popup.h"

class FXMenuPane : public FXPopup {
  FX_CLASS(FXMenuPane)

 public:
  // Object loading: an empty table of its own already.
  FXMenuPane();
  // A pane that belongs to `owner`, with the outline added to `options` and the application's
  // back colour.
  FXMenuPane(FXWindow* owner, uint32_t options);
  ~FXMenuPane() override;

  // The pop-up's fields; the pane keeps its own table (the window's loading clears the field).
  void load(FXStream& stream) override;
  // Inside the pane, or inside what its highlighted entry has open (a cascade's sub-pane); the
  // point is in the root's coordinates, the pane's parent.
  bool contains(int32_t x, int32_t y) const override;
  // Asks every entry for its state first, so that greyed and hidden entries are current.
  void popup(FXWindow* grabOwner, int32_t x, int32_t y, int32_t width, int32_t height) override;
};
