#pragma once
// A framed window that shows a text, an icon or both: the base of the push, check and radio
// buttons. The label measures its text (one line cut to fit, or wrapped by words), measures its
// icon, places both inside the frame by its alignment and icon-placement options and keeps those
// positions until the size, text, font or placement changes. It answers the tool tip's and the
// status line's queries, and a letter marked with "&" becomes a hot key that hands the focus to
// the next focusable window after the label. Icon and font are not owned; the parent owns the
// label. GUI thread only.

#include <cstdint>
#include <memory>

#include "toolkit/layout/frame.h"
#include "toolkit/text/unicode_string.h"

class FXComposite;
class FXFont;
class FXIcon;
class FXPaintDevice;
class FXTextMask;
class FXWordLayout;

// Alignment of text and icon, in the option word: neither horizontal bit centres, both push icon
// and text to opposite edges (likewise vertically).
inline constexpr uint32_t JustifyLeft = 0x8000;
inline constexpr uint32_t JustifyRight = 0x10000;
inline constexpr uint32_t JustifyTop = 0x20000;
inline constexpr uint32_t JustifyBottom = 0x40000;
inline constexpr uint32_t JustifyMask = 0x78000;

// Where the icon goes relative to the text; with none of them each is placed on its own.
inline constexpr uint32_t IconAfterText = 0x80000;
// Wins over IconAfterText.
inline constexpr uint32_t IconBeforeText = 0x100000;
// Wins over IconBelowText.
inline constexpr uint32_t IconAboveText = 0x200000;
inline constexpr uint32_t IconBelowText = 0x400000;
inline constexpr uint32_t IconPlacementMask = 0x780000;
// The placements that put the icon beside the text.
inline constexpr uint32_t IconBesideText = IconAfterText | IconBeforeText;

// Label style bits (setLabelStyle). With neither the text is always wrapped by words; with
// either, a text without a line feed stays on one line and is cut when too wide.
inline constexpr uint32_t LabelCut = 0x1;
// The cut text ends with "...".
inline constexpr uint32_t LabelEllipsis = 0x2;

// Label state bits.
inline constexpr uint32_t LabelEllipsisShown = 0x1;
// Underline the whole text instead of the hot-key letter (a link button under the pointer).
inline constexpr uint32_t LabelUnderlineAll = 0x2;
inline constexpr uint32_t LabelWordLayoutMode = 0x4;

// Answers a tip or help query from `sender` with `text` while the window allows it (`allowed`):
// MsgCommand with FXWindow::IdSetStringValue; 0 when there is nothing to tell.
int32_t fxanswerquery(FXObject* self, FXObject* sender, const FXUnicodeString& text, bool allowed);

class FXLabel : public FXFrame {
  FX_CLASS(FXLabel)

 public:
  // Message identifiers; derived classes number theirs from IdLast.
  enum : uint32_t {
    IdLast = FXWindow::IdLast,
  };

  // Object loading: empty strings, text colour 0, icon and font marked as not yet loaded.
  FXLabel();
  // `text` is "shown\ttip\thelp"; every "&" leaves the shown text, the first single one marks
  // the hot key. Font 0 and colour 6 of the application; word-layout mode.
  FXLabel(FXComposite* parent, const FXUnicodeString& text, FXIcon* icon, uint32_t options,
          int32_t x, int32_t y, int32_t width, int32_t height, int32_t padLeft, int32_t padRight,
          int32_t padTop, int32_t padBottom);
  ~FXLabel() override;

  // The frame, text, icon and font references, hot key, hot-key offset, text colour, tip, help.
  void save(FXStream& stream) const override;
  void load(FXStream& stream) override;
  // Registers the hot key, then creates the window, the font and the icon.
  void create() override;
  void detach() override;
  // Unregisters the hot key, then destroys the window.
  void destroy() override;
  void resize(int32_t width, int32_t height) override;
  void layout() override;
  int32_t getDefaultWidth() override;
  // A negative width means the current one.
  int32_t getDefaultHeight(int32_t width) override;
  void paint(FXPaintDevice* device, const FXRectangle& rectangle) override;
  void enable() override;
  void disable() override;
  void position(int32_t x, int32_t y, int32_t width, int32_t height) override;
  void requestLayout() override;

  // The label's own virtual operations, in their fixed order.

  // The room for the text at `width` (negative: the current width): inside pads and border,
  // less the icon and the gap of 4 when the icon sits beside the text.
  virtual int32_t getTextAreaWidth(int32_t width);
  // The icon's width, 0 without one; the check and radio buttons answer their box.
  virtual int32_t getIconSize();
  // Fills the text block's size, the shown length and the ellipsis state for `width`.
  virtual void measureText(int32_t width);
  // Measures and places text and icon for `width`; the cached positions are then valid.
  virtual void layoutContents(int32_t width);
  virtual void setLabelStyle(uint32_t style);
  virtual int32_t getMaxDefaultWidth();
  virtual int32_t getMaxDefaultHeight();
  virtual int32_t getIconWidth();
  virtual int32_t getIconHeight();

  // Draws the text block at the cached position: glyphs only, or over the background colour.
  void drawLabel(FXPaintDevice* device, const FXRectangle& rectangle, bool glyphsOnly);

  void setText(const FXUnicodeString& text);
  const FXUnicodeString& getText() const { return label; }
  void setIcon(FXIcon* newIcon);
  FXIcon* getIcon() const { return icon; }
  // A null font stops the program.
  void setFont(FXFont* newFont);
  FXFont* getFont() const { return font; }
  void changeTextColor(const FXColorValue& colour);
  uint32_t getTextColor() const { return textColor.getColor(); }
  void setAlignment(uint32_t alignment);
  uint32_t getAlignment() const { return options & JustifyMask; }
  void setIconPlacement(uint32_t placement);
  uint32_t getIconPlacement() const { return options & IconPlacementMask; }
  // Both clear the window's permission to show them until the pointer enters again.
  void setTipText(const FXUnicodeString& text);
  const FXUnicodeString& getTipText() const { return tip; }
  void setHelpText(const FXUnicodeString& text);
  const FXUnicodeString& getHelpText() const { return help; }
  uint32_t getLabelStyle() const { return labelStyle; }
  uint32_t getLabelState() const { return labelState; }
  uint32_t getHotKey() const { return hotKey; }
  // Index of the underlined letter in the shown text, -1 when none.
  int32_t getHotKeyOffset() const { return hotKeyOffset; }

  // The cached text block and icon place (valid after layout).
  int32_t getTextX() const { return textX; }
  int32_t getTextY() const { return textY; }
  int32_t getTextWidth() const { return textWidth; }
  int32_t getTextHeight() const { return textHeight; }
  int32_t getIconX() const { return iconX; }
  int32_t getIconY() const { return iconY; }
  int32_t getShownLength() const { return shownLength; }
  // The word layout in word-layout mode once measured, else none.
  const FXWordLayout* getWordLayout() const { return wordLayout.get(); }

  // The number of leading units of `units` strictly narrower than `available` (less the width of
  // "..." with `ellipsis`), found by halving; the whole length when `width` (the full width)
  // fits. `width` comes back as the width of the answer.
  static int32_t fitText(const char16_t* units, int32_t length, int32_t& width, const FXFont* font,
                         int32_t available, bool ellipsis);

  int32_t onHotKeyPress(FXObject* sender, uint32_t selector, void* data);
  int32_t onHotKeyRelease(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdSetStringValue(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdGetStringValue(FXObject* sender, uint32_t selector, void* data);
  int32_t onQueryTip(FXObject* sender, uint32_t selector, void* data);
  int32_t onQueryHelp(FXObject* sender, uint32_t selector, void* data);

 protected:
  static constexpr char16_t ellipsisText[] = u"...";
  static constexpr int32_t ellipsisLength = 3;

  // Stores the text and re-chooses between one line and word layout by style and line feeds.
  void assignText(const FXUnicodeString& text);
  void createWordLayout();
  // Horizontal and vertical placement of icon and text by the option bits, from the measured
  // sizes.
  void getContentWidthLayout(int32_t width);
  void getContentHeightLayout(int32_t height);
  // The shown hot key and its letter's offset from a constructor or setText text.
  void takeHotKey(const FXUnicodeString& text);
  // Whether the text block and the icon overlap.
  bool textOverIcon() const;
  void fillOutside(FXPaintDevice* device, const FXRectangle& rectangle, bool lessText);
  // The disabled text: in the hilite colour one pixel right and down, then in the shadow colour.
  void drawEtchedLabel(FXPaintDevice* device, const FXRectangle& rectangle, bool glyphsOnly);
  void drawOneLine(FXPaintDevice* device, bool glyphsOnly);
  bool drawKeptText(FXPaintDevice* device, int32_t baseline, int32_t dotsX);
  void drawLines(FXPaintDevice* device, const FXRectangle& rectangle, bool glyphsOnly);
  enum class IconLook { Plain, Shaded, Sunken };
  // The icon at its cached place, its own-window option set as the label's, then restored.
  void drawIconAtPlace(FXPaintDevice* device, IconLook look);
  // The same, drawn over the background colour (opaque) or over what lies below.
  void drawIconAtPlace(FXPaintDevice* device, IconLook look, bool opaque);

  FXUnicodeString label;
  FXIcon* icon = nullptr;
  FXFont* font = nullptr;
  uint32_t hotKey = 0;
  int32_t hotKeyOffset = -1;
  FXColorValue textColor;
  FXUnicodeString tip;
  FXUnicodeString help;
  int16_t textX = 0;
  int16_t textY = 0;
  int16_t textWidth = 0;
  int16_t textHeight = 0;
  int16_t iconX = 0;
  int16_t iconY = 0;
  int16_t iconWidth = 0;
  int16_t iconHeight = 0;
  int32_t shownLength = 0;
  std::unique_ptr<FXWordLayout> wordLayout;
  // The one-line text as a stencil, made at the first paint that can use it.
  std::unique_ptr<FXTextMask> textMask;
  uint32_t labelStyle = 0;
  uint32_t labelState = 0;
};
