#pragma once
// One group of the icon list: a windowless container of icon items under a header (title with a
// fading underline, description, check box, collapse button), laid out for the list's view mode.
// Collapsing and expanding run a 700 ms animation inside the call, framed by the notices 48 and
// 47 to the list. Owns its items; the title font and icon are not owned. GUI thread only.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "appframe/browser/browser_view.h"
#include "toolkit/text/unicode_string.h"

class FXDC;
class FXFont;
class FXIcon;
class FXImage;
class FXRegion;
class FXVIconListHost;

class FXVIconGroup : public FXVBrowserViewGroup {
  FX_CLASS(FXVIconGroup)

 public:
  // groupFlags.
  static constexpr uint32_t GroupChecked = 0x2;
  static constexpr uint32_t GroupUnchecked = 0x4;
  static constexpr uint32_t GroupMixed = 0x8;
  static constexpr uint32_t GroupCheckMask = 0xe;
  static constexpr uint32_t GroupCollapsed = 0x10;
  static constexpr uint32_t GroupExpanded = 0x20;
  static constexpr uint32_t GroupCollapseMask = 0x30;
  // hitTest answers.
  static constexpr int32_t HitNone = 0;
  static constexpr int32_t HitHeader = 1;
  static constexpr int32_t HitCheck = 3;
  static constexpr int32_t HitCollapse = 5;
  // The notices that frame the animation, sent to the list (type, id 0).
  static constexpr uint32_t NoticeAnimationEnd = 47;
  static constexpr uint32_t NoticeAnimationStart = 48;
  static constexpr uint32_t AnimationMilliseconds = 700;
  static constexpr int32_t UnderlineLength = 300;

  FXVIconGroup() = default;
  // Takes ownership of the descriptor (may be null).
  FXVIconGroup(FXVContainerWindow* view, int32_t id, FXVBrowserItem* descriptor);
  ~FXVIconGroup() override;

  FXVTerminal* elementAt(int32_t x, int32_t y) override;
  void create() override;
  int32_t getDefaultWidth() override;
  int32_t getDefaultHeight(int32_t width) override;
  void requestLayout() override;
  void layout() override;
  void paint(FXDC* dc, const FXVRect& rect, FXRegion& region) override;
  void paintBackground(FXDC* dc, const FXVRect& rect) override;
  // With the rows in order, only the rows across rect.
  std::pair<size_t, size_t> elementsMeeting(const FXVRect& rect) const override;
  // The rows' memory, over the few rows a paint finds by bisection.
  LookAhead paintLookAhead() const override;

  virtual void ensureColumn(int32_t column);
  virtual void repaintColumn(int32_t column);

  void setTitle(const FXUnicodeString& text);
  void setDescription(const FXUnicodeString& text);
  const FXUnicodeString& getTitle() const { return title; }
  const FXUnicodeString& getDescription() const { return description; }
  void setIcon(FXIcon* value);
  FXIcon* getIcon() const { return icon; }
  void setTitleFont(FXFont* font);
  FXFont* getTitleFont() const;
  FXFont* getDescriptionFont() const;
  // 0 unchecked, 1 checked, 2 mixed.
  void setCheckState(int32_t state);
  int32_t getCheckState() const;
  // 0 expanded, 1 collapsed, 2 no button; animates only when created.
  void setCollapseState(int32_t state, bool animate);
  int32_t getCollapseState() const;
  int32_t hitTest(const FXVPoint& point) const;
  int32_t getHeaderHeight(int32_t width) const;
  int32_t getGridColumnWidth(int32_t width) const;
  int32_t getMaxItemHeight(int32_t width) const;
  int32_t getMaxItemWidth() const;

  bool hasCheckBox() const { return (groupFlags & GroupCheckMask) != 0; }
  bool hasCollapseButton() const { return (groupFlags & GroupCollapseMask) != 0; }
  uint32_t getGroupFlags() const { return groupFlags; }
  FXVRect getHeaderRect() const { return headerRect; }
  FXVRect getCollapseRect() const { return collapseRect; }
  FXVRect getCheckRect() const { return checkRect; }
  FXVRect getTitleRect() const { return titleRect; }
  FXVRect getDescriptionRect() const { return descriptionRect; }
  FXVRect getItemsRect() const { return itemsRect; }

  FXVIconListHost* listHost() const;
  // Whether LIST and DETAILS rows lay their cells out when first needed rather than when placed
  // (the default).
  void setLazyPlacement(bool on) { placesLazily = on; }

 protected:
  FXUnicodeString title;
  FXUnicodeString description;
  FXIcon* icon = nullptr;
  FXFont* titleFont = nullptr;
  FXVRect headerRect;
  FXVRect collapseRect;
  FXVRect checkRect;
  FXVRect titleRect;
  FXVRect descriptionRect;
  FXVRect itemsRect;
  uint32_t groupFlags = 0;

 private:
  // Whether the items' tops and bottoms, as last laid out, never go up from one item to the
  // next: paints then find the rows they cross by bisection. Any layout request drops it.
  bool rowsOrdered = false;
  // The rows' tops and bottoms as last laid out, while rowsOrdered: the bisections read these
  // arrays rather than a row scattered over the heap at each step, then check the answer
  // against the rows themselves.
  std::vector<int32_t> rowTops;
  std::vector<int32_t> rowBottoms;
  void noteRowOrder();
  // The first row from `from` on whose edge (top or bottom) is not above `limit`.
  size_t firstRowReaching(size_t from, int32_t limit, bool byTop) const;
  bool placesLazily = true;
  void placeItem(FXVBrowserView* view, FXVTerminal* element, int32_t x, int32_t y, int32_t w,
                 int32_t h, bool rows);

  // Layout steps: the header's rectangles (answers where the items start), then the items.
  int32_t layoutHeader(int32_t indent);
  void layoutItems(int32_t indent, int32_t start);
  // Header drawing with a state (bit 0 over a picture, bit 1 the group item selected).
  void drawHeader(FXDC* dc, const FXVRect& rect, uint32_t state);
  void drawUnderline(FXDC* dc, int32_t row, uint32_t backColour);
  void animateCollapse(bool expanding);
};

// The pictures of the icon list, made from the art compiled into the program; the caller owns
// them. Check strip and selection skin with options 0x10, collapse strip 0x18.
FXImage* fxvmakecheckstrip(FXApp* application);
FXImage* fxvmakecollapsestrip(FXApp* application);
FXImage* fxvmakeselectionskin(FXApp* application);
