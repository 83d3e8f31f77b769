#pragma once
// A small button showing a filled triangle; it sends its target a command (data 1) on release,
// or, with auto-repeat, on every tick while held over it. The skinned look's images are shared by
// every arrow button and released with the last one destroyed. Owned by its parent composite.
// GUI thread only.

#include <cstdint>

#include "toolkit/app/loop_queue.h"
#include "toolkit/layout/frame.h"

// Where the triangle sits inside pads and border; centred on an axis without either bit.
inline constexpr uint32_t ArrowJustifyLeft = 0x8000;
inline constexpr uint32_t ArrowJustifyRight = 0x10000;
inline constexpr uint32_t ArrowJustifyTop = 0x20000;
inline constexpr uint32_t ArrowJustifyBottom = 0x40000;
inline constexpr uint32_t ArrowJustifyMask = 0x78000;
// Direction and behaviour bits.
inline constexpr uint32_t ArrowUp = 0x80000;
inline constexpr uint32_t ArrowDown = 0x100000;
inline constexpr uint32_t ArrowLeft = 0x200000;
inline constexpr uint32_t ArrowRight = 0x400000;
inline constexpr uint32_t ArrowRepeat = 0x800000;
inline constexpr uint32_t ArrowAutoGray = 0x1000000;
inline constexpr uint32_t ArrowAutoHide = 0x2000000;
inline constexpr uint32_t ArrowToolbar = 0x4000000;
inline constexpr uint32_t ArrowStyleMask = 0x7f80000;

// The triangle's box inside a button: its size for the interior, its corner for the window.
struct FXArrowGeometry {
  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;
};

class FXArrowButton : public FXFrame {
  FX_CLASS(FXArrowButton)

 public:
  // The timer identifier of the auto-repeat ticks.
  static constexpr uint32_t IdRepeat = 62;

  // Object loading: enabled, the arrow colour an own cell of 0.
  FXArrowButton();
  // Enabled and painted through a back buffer, the arrow in the application's text colour.
  FXArrowButton(FXComposite* parent, FXObject* target, uint32_t selector, uint32_t options,
                int32_t x, int32_t y, int32_t width, int32_t height, int32_t padLeft,
                int32_t padRight, int32_t padTop, int32_t padBottom);
  // Removes an armed repeat timer, so no tick reaches a deleted button.
  ~FXArrowButton() override;

  // After the frame part: the arrow colour as a 64-bit item, the arrow size as 32 bits.
  void save(FXStream& stream) const override;
  void load(FXStream& stream) override;
  void create() override;
  // The last arrow button destroyed releases the shared skin images.
  void destroy() override;
  // 13 under the themed paint operation, else pads, arrow size and border.
  int32_t getDefaultWidth() override;
  int32_t getDefaultHeight(int32_t width) override;
  bool canFocus() const override { return true; }
  void paint(FXPaintDevice* device, const FXRectangle& rectangle) override;
  void paintEvent(FXPaintDevice* device, const FXRectangle& rectangle) override;
  void enable() override;
  void disable() override;

  void setState(bool pressedIn);
  bool getState() const { return down; }
  void setArrowStyle(uint32_t style);
  uint32_t getArrowStyle() const { return options & ArrowStyleMask; }
  void setJustify(uint32_t mode);
  uint32_t getJustify() const { return options & ArrowJustifyMask; }
  void setArrowSize(int32_t size);
  int32_t getArrowSize() const { return arrowSize; }
  void setArrowColor(uint32_t colour);
  uint32_t getArrowColor() const { return arrowColor.getColor(); }

  // The triangle for the button's current size, options and state.
  FXArrowGeometry triangle() const;
  // How many arrow buttons have their windows created.
  static int32_t createdCount();

  int32_t onUpdate(FXObject* sender, uint32_t selector, void* data);
  int32_t onEnter(FXObject* sender, uint32_t selector, void* data);
  int32_t onLeave(FXObject* sender, uint32_t selector, void* data);
  int32_t onLeftButtonPress(FXObject* sender, uint32_t selector, void* data);
  int32_t onLeftButtonRelease(FXObject* sender, uint32_t selector, void* data);
  int32_t onUngrabbed(FXObject* sender, uint32_t selector, void* data);
  int32_t onRepeat(FXObject* sender, uint32_t selector, void* data);
  int32_t onKeyPress(FXObject* sender, uint32_t selector, void* data);
  int32_t onKeyRelease(FXObject* sender, uint32_t selector, void* data);
  int32_t onHotKeyPress(FXObject* sender, uint32_t selector, void* data);
  int32_t onHotKeyRelease(FXObject* sender, uint32_t selector, void* data);

 private:
  // Starts the repeat timer with auto-repeat and shows the button pressed.
  void arm();
  // Stops the repeat timer; answers whether the release still owes the command.
  bool disarm();
  // Back to idle; sends the command when owed, enabled and aimed.
  void finishPress(bool owed);
  void stopRepeat();
  // While created the button holds a share of the skins; the last share releases them.
  void uncountCreated();
  // The skin frame row: 0 normal, 1 under the pointer, 2 down, 3 disabled.
  int32_t skinState() const;
  void paintClassicFrame(FXPaintDevice* device);
  void paintTriangle(FXPaintDevice* device);
  void paintSkin(FXPaintDevice* device);

  FXColorValue arrowColor;
  int32_t arrowSize = 7;
  FXTimer repeatTimer;
  bool down = false;
  bool fired = false;
};

// The triangle of an arrow style in an interior of width x height: width OR 1 capped at
// 2 x height - 1 across (half that high) for up and down, the same turned for left and right.
FXArrowGeometry fxarrowtrianglesize(uint32_t style, int32_t width, int32_t height);
