#pragma once
// The icon item and group tests' fixture: a browser view on the view tests' application (640x480,
// 32 bits, deterministic font, fake clock) that answers the items' and groups' questions from
// fields a test sets: view mode, columns, cell size, pictures and each item's state. GUI thread.

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "widgets/elements/icon_group.h"
#include "widgets/elements/icon_item.h"
#include "widgets/tests/view/view_fixture.h"

class FXIcon;

namespace itemtest {

// Style colours 0-9: back, text, header text, selection back and text with and without focus,
// (7, 8 unused), disabled text.
inline constexpr uint32_t kPictureColour = 0xff00c000;
inline constexpr uint32_t kStyleColours[10] = {0xffffffff, 0xff000000, 0xff8b3d1c, 0xffc56a31,
                                               0xffffffff, 0xffd8d8d8, 0xff000000, 0xff0000ff,
                                               0xff00ff00, 0xff808080};

struct Column {
  int32_t id;
  int32_t offset;
  int32_t width;
  uint32_t flags = 0;
};

// The list side of the items and groups, its answers set by the test.
class ItemHost : public FXVBrowserView, public FXVIconListHost {
 public:
  ItemHost(FXComposite* parent, FXVBrowser* browser);
  ~ItemHost() override;

  int32_t getViewMode() const override { return mode; }
  FXFont* getStyleFont() const override;
  FXFont* getStyleBoldFont() const override { return getStyleFont(); }
  uint32_t getStyleColor(int32_t index) const override { return kStyleColours[index]; }
  FXImage* getCheckStrip() const override { return checkStrip.get(); }
  FXImage* getCollapseStrip() const override { return collapseStrip.get(); }
  FXImage* getSelectionSkin() const override { return withSkin ? skin.get() : nullptr; }
  // The picture, when on, is one green area over the whole window.
  bool paintsBackgroundImage() const override { return picture; }
  bool hasBackgroundImage() const override { return picture; }
  FXVRect getBackgroundRect() const override { return {0, 0, width, height}; }
  void paintWindowBackground(FXDC* dc, const FXVRect& rect) override;
  const FXVTerminal* getHotElement() const override { return hot; }
  const FXVTerminal* getRenameElement() const override { return renamed; }
  bool usesFormattedText() const override { return formatted; }
  bool hasColumn(int32_t column) const override { return find(column) != nullptr; }
  int32_t getColumnOffset(int32_t column) const override;
  int32_t getColumnWidth(int32_t column) const override;
  uint32_t getColumnFlags(int32_t column) const override;
  int32_t getIconSizeIndex() const override { return fxviconsizeindex(mode); }
  bool listHasFocus() const override { return focused; }
  int32_t getCellWidth() const override { return cellWidth; }
  int32_t getCellHeight() const override { return cellHeight; }
  int32_t getColumnsPerRow() const override { return perRow; }

  // Item states by the view element.
  bool isItemSelected(const FXVBrowserItem* item) override { return selected.count(item) != 0; }
  bool isItemEnabled(const FXVBrowserItem* item) override { return disabled.count(item) == 0; }
  bool isItemFocused(const FXVBrowserItem* item) override { return focusedItems.count(item) != 0; }
  bool isItemChecked(const FXVBrowserItem* item) override { return checked.count(item) != 0; }
  int32_t contentWidth() override { return width; }
  int32_t contentHeight() override { return height; }
  // Records the animation notices with the time they came.
  int32_t handleUnmapped(FXObject* sender, uint32_t selector, void* data) override;

  struct Notice {
    uint32_t type;
    uint64_t microseconds;
  };

  int32_t mode = ViewModeDetails;
  bool formatted = false;
  bool focused = true;
  bool withSkin = false;
  bool picture = false;
  int32_t cellWidth = 120;
  int32_t cellHeight = 20;
  int32_t perRow = 0;
  const FXVTerminal* hot = nullptr;
  const FXVTerminal* renamed = nullptr;
  std::vector<Column> columns;
  std::set<const FXVBrowserItem*> selected, disabled, focusedItems, checked;
  std::vector<Notice> notices;
  std::unique_ptr<FXImage> checkStrip, collapseStrip, skin;

 private:
  const Column* find(int32_t column) const;
};

class ItemTest : public viewtest::ViewTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The host filling a top shell of the size, created and shown.
  ItemHost* makeHost(int32_t width = 300, int32_t height = 200);
  FXVIconGroup* makeGroup(int32_t id = 1);
  // An item named `text` with its name in cell 0 (no cell without a text).
  FXVIconItem* makeItem(FXVIconGroup* group, const char16_t* text);
  // A square icon of one colour (an overlay paints only its lower right quarter).
  FXIcon* makeIcon(int32_t size, uint32_t colour, bool overlay = false);
  // Repaints the host window now.
  void paintHost();
  // The screen's colour at a point of the host window.
  uint32_t hostColour(int32_t x, int32_t y);
  // Whether the 16 x 16 block at (x, y) of the host shows frame `frame` of the check-box strip
  // drawn over white.
  bool showsCheckFrame(int32_t x, int32_t y, int32_t frame);

  ItemHost* host = nullptr;
  FXVBrowser* browser = nullptr;
  std::vector<std::unique_ptr<FXIcon>> icons;
};

}  // namespace itemtest
