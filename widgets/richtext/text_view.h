#pragma once
// The widget that shows rich text in every dialog, message box, banner and preview: a scroll
// area with a margin on each side around one rich-text layout. It wraps the text to its width,
// reports the text's natural size to the parent's layout, scrolls with the keyboard, shows the
// pointing hand over links, tells its target about link clicks and jumps to anchors of its own
// text. The text is laid out lazily: on the first size query or layout after a change. GUI thread
// only.

#include <cstdint>
#include <memory>

#include "toolkit/layout/scroll_area.h"
#include "widgets/richtext/text_layout.h"

class FXVTextView;

// The view's layout: repaints go to the view, moved by its scroll position and margins.
class FXVTextLayoutView : public FXVTextLayout {
 public:
  FXVTextLayoutView(FXApp* application, uint32_t options, FXVTextView* owner);
  void updateRect(const FXRectangle& area) override;
  void updateArea(const area& changed) override;
  FXVTextView* getOwner() const { return owner; }

 private:
  FXVTextView* owner;
};

// Options read by the view itself; the rest go to the scroll area.
// The text is drawn on the base colour instead of the back colour.
inline constexpr uint32_t TextViewBaseColor = 0x100000;
// The text is spread over the width by default.
inline constexpr uint32_t TextViewSpread = 0x200000;

class FXVTextView : public FXScrollArea {
  FX_CLASS(FXVTextView)

 public:
  static constexpr int32_t DefaultMargin = 4;
  // Window flag: the text must be laid out again.
  static constexpr uint32_t FlagTextDirty = FlagRecalc;
  // Window flag: the view has the focus.
  static constexpr uint32_t FlagFocusShown = FlagActive;
  // Command: jump to the anchor named by the data (UTF-16, terminated).
  static constexpr uint32_t IdJumpToAnchor = 62;
  // The message type the layout's hot key is forwarded to the shell as.
  static constexpr uint32_t MsgHotKeyToShell = 66;

  FXVTextView(FXComposite* parent, FXObject* target, uint32_t selector, uint32_t options,
              int32_t x, int32_t y, int32_t width, int32_t height);
  ~FXVTextView() override;

  void create() override;
  void destroy() override;
  void resize(int32_t width, int32_t height) override;
  void position(int32_t x, int32_t y, int32_t width, int32_t height) override;
  void layout() override;
  int32_t getDefaultWidth() override;
  int32_t getDefaultHeight(int32_t width) override;
  bool canFocus() const override;
  void paint(FXPaintDevice* device, const FXRectangle& rectangle) override;
  int32_t contentWidth() override;
  int32_t contentHeight() override;
  // The colour the text is drawn on; the window's own back colour stays.
  void setBackColor(const FXColorValue& colour) override;

  // The view's own virtual operations, in their fixed order.
  // Lays the text out for layoutWidth.
  virtual void relayoutText();
  // The room for the text in a window of `width`: less both side margins and a shown vertical
  // bar.
  virtual int32_t textWidthFor(int32_t width);
  // Window to layout coordinates and back.
  virtual void toContent(int32_t& x, int32_t& y);
  virtual void fromContent(int32_t& x, int32_t& y);
  // Scrolls so that the layout point lies inside the viewport.
  virtual void makeVisible(int32_t x, int32_t y);

  // Parses the markup; always 1.
  int32_t setText(const FXUnicodeString& markup);
  void setTextColor(uint32_t colour);
  void setLinkColor(uint32_t colour);
  void setMargins(int32_t left, int32_t right, int32_t top, int32_t bottom);

  FXVTextLayoutView* getLayout() const { return textLayout.get(); }
  int32_t getLayoutWidth() const { return layoutWidth; }
  int32_t getMarginLeft() const { return marginLeft; }
  int32_t getMarginRight() const { return marginRight; }
  int32_t getMarginTop() const { return marginTop; }
  int32_t getMarginBottom() const { return marginBottom; }

  int32_t onMotion(FXObject* sender, uint32_t selector, void* data);
  int32_t onFocusIn(FXObject* sender, uint32_t selector, void* data);
  int32_t onFocusOut(FXObject* sender, uint32_t selector, void* data);
  int32_t onLeftButtonPress(FXObject* sender, uint32_t selector, void* data);
  int32_t onLeftButtonRelease(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdJumpToAnchor(FXObject* sender, uint32_t selector, void* data);
  int32_t onKeyPress(FXObject* sender, uint32_t selector, void* data);
  int32_t onKeyRelease(FXObject* sender, uint32_t selector, void* data);
  int32_t onHotKeyPress(FXObject* sender, uint32_t selector, void* data);
  int32_t onHotKeyRelease(FXObject* sender, uint32_t selector, void* data);
  int32_t onChangeList(FXObject* sender, uint32_t selector, void* data);

 private:
  // Lays the text out for `width` when it differs from layoutWidth or the text is dirty.
  void layoutFor(int32_t width);
  // The new scroll position for a scrolling key; false for other keys and hidden bars.
  bool scrollForKey(uint32_t code, int32_t& x, int32_t& y) const;
  void repaintShownBars();

  int32_t layoutWidth = 0;
  int32_t marginLeft = DefaultMargin;
  int32_t marginRight = DefaultMargin;
  int32_t marginTop = DefaultMargin;
  int32_t marginBottom = DefaultMargin;
  std::unique_ptr<FXVTextLayoutView> textLayout;
};
