#pragma once
// A heading inside a menu pane: text and icon that cannot be chosen, and the base of every
// labelled menu entry (commands, cascades and the menu bar's titles). It paints its highlight
// from the selection colours, greys or hides itself when its target does not answer the update
// request (by option) and holds its icon in the entries' 22-pixel column. The pane owns it.
// GUI thread only.

#include <cstdint>

#include "toolkit/controls/label.h"

// Options of the menu entries, beside the label's placement bits.
// Disable the entry when its target does not answer the update request.
inline constexpr uint32_t MenuAutoGray = 0x00800000;
// Hide the entry (and lay the pane out again) when its target does not answer.
inline constexpr uint32_t MenuAutoHide = 0x01000000;
// Cascades and titles: the pane is destroyed and deleted with the entry.
inline constexpr uint32_t MenuOwnsPane = 0x02000000;
// One line cut to fit, never wrapped (label style LabelCut).
inline constexpr uint32_t MenuCaptionStyle = 0x04000000;
// Commands: the highlight underlines the text instead of filling the selection background.
inline constexpr uint32_t MenuCommandPressLook = 0x08000000;
// Commands: the bold menu font and the default-entry flag.
inline constexpr uint32_t MenuCommandDefault = 0x10000000;
// Commands: disabling also hides the entry, enabling shows it again.
inline constexpr uint32_t MenuCommandHideDisabled = 0x20000000;

// Label placement of the interactive entries: icon before the text, both at the left and top.
inline constexpr uint32_t MenuEntryPlacement = 0x128000;

class FXMenuCaption : public FXLabel {
  FX_CLASS(FXMenuCaption)

 public:
  enum : uint32_t {
    IdLast = FXLabel::IdLast,
  };

  // Object loading.
  FXMenuCaption();
  // Shown, pads of 2, the parent's back colour, the menu font (application font 2).
  FXMenuCaption(FXComposite* parent, const FXUnicodeString& text, FXIcon* icon = nullptr,
                uint32_t options = 0);
  ~FXMenuCaption() override;

  // The window part, text, help, icon, font, hot-key offset, hot key and the five colours.
  void save(FXStream& stream) const override;
  void load(FXStream& stream) override;
  void enable() override;
  void disable() override;
  void paint(FXPaintDevice* device, const FXRectangle& rectangle) override;
  // The label's placement with the icon at the top pad.
  void layoutContents(int32_t width) override;
  // Highlight on or off: while on, the target's updates pause.
  virtual void setActive(bool active);

  void setSelBackColor(uint32_t colour);
  void setSelTextColor(uint32_t colour);
  uint32_t getSelBackColor() const { return selBackColor.getColor(); }
  uint32_t getSelTextColor() const { return selTextColor.getColor(); }
  // The light edge colour and the disabled text colour are the frame's hilite and shadow
  // colours (setHiliteColor, setShadowColor).
  const FXUnicodeString& getAccelText() const { return accelText; }

  int32_t onUpdate(FXObject* sender, uint32_t selector, void* data);

 protected:
  // The paint steps shared with the commands, cascades and titles. The fill colour is the
  // background of the whole entry; `rest` is what is still to be filled.
  uint32_t highlightFill() const;
  void beginPaint(FXPaintDevice* device, uint32_t fill);
  // The text in the highlight's colours or the entry's own, over the fill already down.
  void paintCaptionText(FXPaintDevice* device, const FXRectangle& rectangle, bool highlighted);
  void paintCaptionIcon(FXPaintDevice* device, FXRegion& rest);
  void fillRest(FXPaintDevice* device, const FXRegion& rest, uint32_t fill);
  // The shared images' state row: 0 normal, 1 highlighted, 2 disabled.
  int32_t markRow() const;

  FXColorValue selBackColor;
  FXColorValue selTextColor;
  FXUnicodeString accelText;
};
