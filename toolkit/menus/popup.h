#pragma once
// The shell that opens over everything at a given place and closes again when the user clicks or
// types outside it: the base of menu panes and of the application's own pop-ups. It stacks its
// shown children in one column (or one row) without spacing, draws its own border, moves the
// highlight among its entries with the arrow keys and offers plain letters to its accelerator
// table as Alt hot keys. While open it holds the mouse and keyboard grabs, unless its grab owner
// (the window that opened it, such as a menu bar) keeps them; a click outside closes it and goes
// on to the window under the pointer. It belongs to its owner window, whose shell is told while
// it is open; it is deleted like any top-level window, and owns its children. GUI thread only.

#include <cstdint>

#include "toolkit/draw/colour_value.h"
#include "toolkit/windows/shell.h"

class FXPaintDevice;
struct FXRectangle;

// Pop-up options, beside the frame style and PackUniformHeight / PackUniformWidth, which the
// pop-up reads as a packer does.
inline constexpr uint32_t PopupHorizontal = 0x20000;
inline constexpr uint32_t PopupShrinkWrap = 0x40000;

class FXPopup : public FXShell {
  FX_CLASS(FXPopup)

 public:
  // The entries' choices: a range of identifiers, each answered 1.
  static constexpr uint32_t IdChoice = FXShell::IdLast;
  static constexpr uint32_t ChoiceCount = 1000;
  static constexpr uint32_t IdLast = IdChoice + ChoiceCount;

  // Object loading.
  FXPopup();
  // Enabled, a pop-up that belongs to `owner`, with the application's base, hilite and shadow
  // colours and the shadow colour as border colour.
  FXPopup(FXWindow* owner, uint32_t options, int32_t x, int32_t y, int32_t width, int32_t height);
  ~FXPopup() override;
  FXPopup(const FXPopup&) = delete;
  FXPopup& operator=(const FXPopup&) = delete;

  bool isPopupKind() const override;
  // Children in a column (a row with PopupHorizontal) over the inside of the border; stretching
  // children share the free space.
  void layout() override;
  int32_t getDefaultWidth() override;
  int32_t getDefaultHeight(int32_t width) override;
  // Fills inside the border with the back colour, then draws the border; the theme is not asked.
  void paint(FXPaintDevice* device, const FXRectangle& rectangle) override;
  // Tells the owner's shell that a pop-up of it is open and raises it, then raises itself.
  void raise() override;
  bool allowsInputWhenModal() const override;
  // Opens at x, y (screen coordinates) cut and moved into the screen. A width or height below 2,
  // or any size with PopupShrinkWrap, takes the default size. Without a grab owner the pop-up
  // takes the mouse and keyboard grabs itself.
  virtual void popup(FXWindow* grabOwner, int32_t x, int32_t y, int32_t width, int32_t height);
  // Closes: releases its own mouse grab, forgets the grab owner, hides, and tells the owner's
  // shell that the pop-up is closed.
  virtual void popdown();

  // Colour setters store and repaint, also an unchanged colour.
  void setBaseColor(uint32_t colour);
  void setHiliteColor(uint32_t colour);
  void setShadowColor(uint32_t colour);
  void setBorderColor(uint32_t colour);
  uint32_t getBaseColor() const { return baseColor.getColor(); }
  uint32_t getHiliteColor() const { return hiliteColor.getColor(); }
  uint32_t getShadowColor() const { return shadowColor.getColor(); }
  uint32_t getBorderColor() const { return borderColor.getColor(); }
  // PopupHorizontal or 0; a change requests a layout.
  void setOrientation(uint32_t orientation);
  uint32_t getOrientation() const;
  void setShrinkWrap(bool shrinkWrap);
  bool getShrinkWrap() const;
  // Replaces the style bits; a change recomputes the border width (a layout when it changed)
  // and repaints.
  void setFrameStyle(uint32_t style);
  uint32_t getFrameStyle() const;
  int32_t getBorderWidth() const { return border; }
  // The window that keeps the grab while the pop-up is open: the grab owner, else the pop-up.
  FXWindow* getGrabOwner() const;

  int32_t onEnter(FXObject* sender, uint32_t selector, void* data);
  int32_t onLeave(FXObject* sender, uint32_t selector, void* data);
  int32_t onMotion(FXObject* sender, uint32_t selector, void* data);
  int32_t onMapped(FXObject* sender, uint32_t selector, void* data);
  // Moves the highlight to the next (previous) entry that accepts it, wrapping around; 0 when
  // no entry accepts.
  int32_t onFocusNext(FXObject* sender, uint32_t selector, void* data);
  int32_t onFocusPrev(FXObject* sender, uint32_t selector, void* data);
  // Any button: closes; a press outside goes on to the window under the pointer.
  int32_t onButtonPress(FXObject* sender, uint32_t selector, void* data);
  int32_t onButtonRelease(FXObject* sender, uint32_t selector, void* data);
  int32_t onKeyPress(FXObject* sender, uint32_t selector, void* data);
  int32_t onKeyRelease(FXObject* sender, uint32_t selector, void* data);
  int32_t onUngrabbed(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdUnpost(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdChoice(FXObject* sender, uint32_t selector, void* data);

 protected:
  // Null while the pop-up keeps the grabs itself.
  FXWindow* grabOwner = nullptr;
  FXColorValue baseColor;
  FXColorValue hiliteColor;
  FXColorValue shadowColor;
  FXColorValue borderColor;
  // Derived from the frame style.
  int32_t border = 0;

 private:
  bool isRow() const { return (options & PopupHorizontal) != 0; }
  // A child's size along the row (its width) or the column (its height for the inner width)
  // before the share-out: kept, uniform or its default.
  int32_t measureAlong(FXWindow* child, int32_t uniform, int32_t innerWidth);
  // The highlight move: the first child from `start` on (forwards or backwards) up to `stop`
  // (exclusive, none for the end) that accepts the highlight.
  FXWindow* findHighlightable(FXWindow* start, FXWindow* stop, bool forwards);
  int32_t moveHighlight(bool forwards, void* data);
  // A key not taken by the entry or the arrows goes to the accelerator table, as an Alt hot key
  // unless Control is held (for a press only when it types a character above the blank).
  int32_t offerToAccelerators(FXObject* sender, uint32_t selector, void* data, bool pressed);
  void changeColour(FXColorValue& value, uint32_t colour);
  void tellOwnerShell(bool open);
};
