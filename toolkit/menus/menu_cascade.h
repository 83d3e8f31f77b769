#pragma once
// The menu entry that opens a sub-pane at its right edge once the pointer has rested on it for
// the menu pause, on a click, or on Right or Return. Leaving it towards the open sub-pane keeps
// it highlighted; leaving elsewhere closes the sub-pane. The arrow picture is shared by every
// cascade and released with the last created one. The pane owns the cascade; the cascade owns
// its sub-pane only with MenuOwnsPane. GUI thread only.

#include <cstdint>

#include "toolkit/app/loop_queue.h"
#include "toolkit/core/weak_handle.h"
#include "toolkit/menus/menu_caption.h"
#include "toolkit/menus/menu_marks.h"

class FXPopup;

// The arrow's picture, drawn by art/make_menu_marks.py.
extern const FXEmbeddedArt fxart_menu_arrow;

class FXMenuCascade : public FXMenuCaption {
  FX_CLASS(FXMenuCascade)

 public:
  enum : uint32_t {
    IdMenuTimer = FXMenuCaption::IdLast,
    IdLast,
  };

  // Object loading.
  FXMenuCascade();
  // Enabled, right pad 16, no timer pending.
  FXMenuCascade(FXComposite* parent, const FXUnicodeString& text, FXIcon* icon = nullptr,
                FXPopup* pane = nullptr, uint32_t options = 0);
  // Cancels the timer; with MenuOwnsPane deletes the pane.
  ~FXMenuCascade() override;

  // The caption part, then the pane.
  void save(FXStream& stream) const override;
  void load(FXStream& stream) override;
  // The entry, the arrow's count and the pane.
  void create() override;
  void detach() override;
  void destroy() override;
  // The label's placement, then the arrow at the right edge.
  void layoutContents(int32_t width) override;
  // The 22-pixel icon column, or the icon when wider.
  int32_t getIconWidth() override;
  // Inside the entry, or inside its open sub-pane.
  bool contains(int32_t x, int32_t y) const override;
  void paint(FXPaintDevice* device, const FXRectangle& rectangle) override;

  FXPopup* getMenu() const { return pane; }
  // Where the arrow goes (valid after layout).
  FXRectangle getArrowRect() const;
  bool timerPending() const { return bool(timer); }

  // The shared arrow (image 0) with its count of created cascades.
  static const FXMenuMarkSet& marks();

  int32_t onEnter(FXObject* sender, uint32_t selector, void* data);
  int32_t onLeave(FXObject* sender, uint32_t selector, void* data);
  int32_t onTimeout(FXObject* sender, uint32_t selector, void* data);
  int32_t onButtonPress(FXObject* sender, uint32_t selector, void* data);
  int32_t onButtonRelease(FXObject* sender, uint32_t selector, void* data);
  int32_t onKeyPress(FXObject* sender, uint32_t selector, void* data);
  int32_t onKeyRelease(FXObject* sender, uint32_t selector, void* data);
  int32_t onHotKeyPress(FXObject* sender, uint32_t selector, void* data);
  int32_t onHotKeyRelease(FXObject* sender, uint32_t selector, void* data);
  int32_t onActivate(FXObject* sender, uint32_t selector, void* data);
  int32_t onDeactivate(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdPost(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdUnpost(FXObject* sender, uint32_t selector, void* data);

 protected:
  void cancelTimer();
  bool paneShown() const;
  // Posts itself with data 0.
  void post();
  // Closes the pane and whatever its highlighted entry has open.
  void popPaneDown();
  void forgetCreated();

  FXPopup* pane = nullptr;
  // Reads as none once the pane is deleted: the root may delete it before the cascade.
  FXWeakHandle paneAlive;
  // No handle while no menu pause is pending.
  FXTimer timer;
  int16_t arrowX = 0;
  int16_t arrowY = 0;
  int16_t arrowWidth = 0;
  int16_t arrowHeight = 0;
};
