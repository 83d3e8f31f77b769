#pragma once
// The small button beside a tool bar (or any window) that collapses (hides) and expands (shows)
// its neighbour: the next sibling, or the previous one when it is last. It follows the
// neighbour's state on each update pass. Its skins are loaded on first paint and kept for its
// life. Owned by its parent. GUI thread only.

#include <cstdint>

#include "toolkit/layout/frame.h"

class FXImage;

// The tab stands beside a vertical neighbour.
inline constexpr uint32_t ToolbarTabVertical = 0x8000;

class FXToolbarTab : public FXFrame {
  FX_CLASS(FXToolbarTab)

 public:
  enum : uint32_t {
    IdCollapse = FXWindow::IdLast,
    IdUncollapse,
    IdLast,
  };

  FXToolbarTab();
  FXToolbarTab(FXComposite* parent, FXObject* target, uint32_t message, uint32_t options, int32_t x,
               int32_t y, int32_t width, int32_t height);
  ~FXToolbarTab() override;

  // After the frame's fields: the active colour as a 64-bit item.
  void save(FXStream& stream) const override;
  void load(FXStream& stream) override;
  int32_t getDefaultWidth() override;
  int32_t getDefaultHeight(int32_t width) override;
  bool canFocus() const override { return false; }
  void enable() override;
  void disable() override;
  // The frame, ridges and arrow in the frame's colours.
  void paint(FXPaintDevice* device, const FXRectangle& rectangle) override;
  // A horizontal tab draws its skin and grip dots; a vertical one paints as above.
  void paintEvent(FXPaintDevice* device, const FXRectangle& rectangle) override;

  // Hides (true) or shows the neighbour; nothing when unchanged.
  void collapse(bool fold);
  bool isCollapsed() const { return collapsed; }
  bool isDown() const { return down; }
  void setTabStyle(uint32_t style);
  uint32_t getTabStyle() const { return options & ToolbarTabVertical; }
  void setActiveColor(uint32_t colour);
  uint32_t getActiveColor() const { return activeColor.getColor(); }
  // The sibling the tab folds: the next one, else the previous one.
  FXWindow* neighbour() const;

  int32_t onUpdate(FXObject* sender, uint32_t selector, void* data);
  int32_t onEnter(FXObject* sender, uint32_t selector, void* data);
  int32_t onLeave(FXObject* sender, uint32_t selector, void* data);
  int32_t onLeftButtonPress(FXObject* sender, uint32_t selector, void* data);
  int32_t onLeftButtonRelease(FXObject* sender, uint32_t selector, void* data);
  int32_t onUngrabbed(FXObject* sender, uint32_t selector, void* data);
  int32_t onKeyPress(FXObject* sender, uint32_t selector, void* data);
  int32_t onKeyRelease(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdCollapse(FXObject* sender, uint32_t selector, void* data);
  int32_t onUpdCollapse(FXObject* sender, uint32_t selector, void* data);

 private:
  bool vertical() const { return (options & ToolbarTabVertical) != 0; }
  bool pressed() const { return (flags & FlagPressed) != 0; }
  // Pressed (down, FlagPressed set, updates off) or released.
  void press(bool on);
  // Collapses or expands and tells the target (data 1 when now collapsed).
  void toggle();
  void loadSkins();
  void paintSkin(FXPaintDevice* device, bool direct);
  void paintDots(FXPaintDevice* device);
  void paintRidgesAndArrow(FXPaintDevice* device);

  FXColorValue activeColor;
  bool collapsed = false;
  bool down = false;
  FXImage* expandedSkin = nullptr;
  FXImage* collapsedSkin = nullptr;
  FXImage* dotsImage = nullptr;
};

// The tab's skins, embedded from art/: the expanded strip (four 9 x 23 states), the collapsed
// strip (four 23 x 9 states) and the grip dot.
struct FXEmbeddedArt;
extern const FXEmbeddedArt fxart_toolbar_tab_expanded;
extern const FXEmbeddedArt fxart_toolbar_tab_collapsed;
extern const FXEmbeddedArt fxart_toolbar_tab_dot;
