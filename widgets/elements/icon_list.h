#pragma once
// The program's list and icon view: a browser view that shows the browser's items as icon items
// in icon groups, stacked vertically, in one of six view modes, with a column header in the
// details mode, fonts and colours per mode, an optional background picture in the bottom-right
// corner, a context menu and its choices kept in the registry. GUI thread only.

#include <cstdint>
#include <map>
#include <vector>

#include "appframe/browser/browser_view.h"
#include "toolkit/draw/colour_value.h"
#include "widgets/elements/column_info.h"
#include "widgets/elements/icon_item.h"

struct FXEvent;
class FXFont;
class FXImage;
class FXMenuPane;
class FXVHeader;
class FXVIconGroup;
class FXVIconListEditFiled;

// Fonts and colours of one view mode.
struct FXVIconListStyle {
  // Colour slots.
  enum : int32_t {
    Back = 0,
    Text = 1,
    GroupText = 2,
    SelectionBack = 3,
    SelectionBackUnfocused = 4,
    SelectionText = 5,
    SelectionTextUnfocused = 6,
    EditorSelectionBack = 7,
    EditorSelectionText = 8,
    DisabledText = 9,
    ColorCount = 10,
  };

  FXFont* font = nullptr;      // not owned
  FXFont* boldFont = nullptr;  // not owned
  FXColorValue colors[ColorCount] = {};
  // CATEGORY item columns per group row; 0 computed.
  int32_t columnsPerRow = 0;
  // TILES and CATEGORY cell width in character widths; 0: 196 pixels.
  int32_t tileWidthChars = 0;
};

class FXVIconList : public FXVBrowserView, public FXVIconListHost {
  FX_CLASS(FXVIconList)

 public:
  // View modes; the menu command of a mode is IdModeBase + mode.
  enum : int32_t {
    ModeNone = 0,
    ModeList = 1,
    ModeDetails = 2,
    ModeIcons = 3,
    ModeThumbnails = 4,
    ModeTiles = 5,
    ModeCategory = 6,
  };
  // List options.
  enum : uint32_t {
    ListKeysScroll = 0x100000,
    ListSelectionNavigates = 0x200000,
    ListGroupCheckAll = 0x800000,
    ListKeepOrder = 0x1000000,
    ListGroupChecks = 0x4000000,
    ListSelectsOnFocus = 0x20000000,
    ListCollapsible = 0x10000000,
    ListDefaultColumns = 0x40000000,
  };
  // Window flags.
  enum : uint32_t {
    FlagMeasure = 0x40,
    FlagAutoSize = 0x8000,
  };
  // listFlags.
  enum : uint32_t { ListFormattedText = 0x2 };
  // editFlags.
  enum : uint32_t { EditRenaming = 0x1 };
  // Message ids.
  enum : uint32_t {
    IdHeader = 70,
    IdModeBase = 70,
    IdModeFirst = 71,
    IdModeLast = 76,
    IdSortBase = 77,
    IdSortLast = 1077,
    IdSortMenu = 1078,
    IdChooseDetails = 1079,
    IdSelectAll = 1080,
    IdSelectNone = 1081,
    IdRefresh = 1082,
    IdToggleCollapse = 1083,
    IdRenameEditor = 1084,
    IdCommitRename = 1085,
  };
  // Bits of a group's hit-test answer that presses read.
  enum : int32_t {
    HitCheckBit = 0x2,
    HitCollapseBit = 0x4,
  };
  // Strip image options.
  enum : uint32_t {
    CheckStripOptions = 0x10,
    CollapseStripOptions = 0x18,
  };

  FXVIconList();
  FXVIconList(FXComposite* parent, FXVBrowser* browser, uint32_t options);
  ~FXVIconList() override;

  // Overrides of the bases.
  void create() override;
  void layout() override;
  int32_t getDefaultWidth() override;
  int32_t getDefaultHeight(int32_t width) override;
  void paint(FXPaintDevice* device, const FXRectangle& rectangle) override;
  using FXVBrowserView::update;
  void update(uint32_t flags) override;
  void setBackColor(const FXColorValue& colour) override;
  void writeSettings() override;
  bool readSettings() override;
  int32_t contentWidth() override;
  int32_t contentHeight() override;
  // Keeps the header on top and following x; repaints whole over a background picture.
  void shiftContents(int32_t x, int32_t y) override;
  bool hasBackgroundImage() const override;
  void paintWindowBackground(FXDC* dc, const FXVRect& rect) override;
  // Forgets the hot and renamed items with the elements.
  void clearElements() override;
  bool fillItemMenu(FXMenuPane* pane, const FXVBrowserItem* item, uint32_t flags) override;
  FXVBrowserViewGroup* createGroup(int32_t id, const FXVBrowserItem* item) override;
  FXVBrowserViewItem* createViewItem(FXVBrowserViewGroup* group, FXVBrowserItem* item) override;
  void updateViewItem(FXVBrowserViewItem* element) override;
  void updateGroup(FXVBrowserViewGroup* group) override;
  int32_t compareElements(const FXVBrowserViewItem* a, const FXVBrowserViewItem* b,
                          int32_t column) override;
  int32_t compareGroups(const FXVBrowserViewGroup* a, const FXVBrowserViewGroup* b) override;
  bool isSorted() override;
  // Groups count only by their header.
  FXVTerminal* elementAt(int32_t x, int32_t y) override;
  // The rename editor's focus counts as the list's; scroll-only lists show no focus.
  bool isItemFocused(const FXVBrowserItem* item) override;
  // The header stays clear; a group's first item brings its header along.
  void makeElementVisible(FXVTerminal* element) override;
  void setFocusItem(const FXVBrowserItem* item) override;

  // The list's own names for the framework's calls above.
  virtual bool fillContextMenu(FXMenuPane* pane, const FXVBrowserItem* item, uint32_t flags);
  virtual void fillItem(FXVIconItem* item);
  virtual void fillGroup(FXVIconGroup* group);
  virtual int32_t compareItems(const FXVIconItem* a, const FXVIconItem* b, int32_t column);
  // By the cell texts taken once per sort when the comparison is the list's own and the column
  // is a text column; else item by item through compareElements.
  void sortGroup(FXVBrowserViewGroup* group) override;
  virtual bool sortsOnRebuild();
  // Whether a rebuild brings the CHECK column in: by default when the browser's clicks check.
  virtual bool showsCheckMarks();
  // Outside LIST and DETAILS the current item grows to its whole label.
  virtual void setCurrentElement(const FXVBrowserItem* item);

  // New virtual operations.
  virtual bool fillSortMenu(FXMenuPane* pane);
  // Fills the standard columns; owners describe their own. True when the column is wanted.
  virtual bool describeColumn(FXVColumnInfo& info);
  virtual bool hasSelectionSkin() const;
  virtual void setSort(int32_t columnId, int32_t order);
  virtual void addDefaultColumns();
  // Cell size of the current mode, and the groups stacked for the viewport width.
  virtual void measure();
  virtual void sortByColumnId(int32_t id);
  virtual void sortByColumn(FXVColumnInfo& info);
  virtual void updateGroupCheck(FXVIconGroup* group);
  virtual int32_t groupCheckState(FXVIconGroup* group);
  virtual void setViewModeByName(const FXUnicodeString& name);
  virtual FXUnicodeString getViewModeName(int32_t mode) const;

  // View modes.
  void pushViewMode(int32_t mode);
  void removeViewMode(int32_t mode);
  void clearViewModes();
  void setViewMode(int32_t mode, bool notify);
  int32_t getViewMode() const override { return viewMode; }
  const std::vector<int32_t>& getViewModes() const { return viewModes; }

  // Styles.
  FXVIconListStyle getStyle(int32_t mode) const;
  void setStyle(int32_t mode, const FXVIconListStyle& style);
  const FXVIconListStyle& getCurrentStyle() const { return currentStyle; }
  void setColor(int32_t index, FXColorValue colour);

  // Pictures.
  void setBackgroundImage(FXImage* image);
  FXImage* getBackgroundImage() const { return backgroundImage; }
  FXImage* getBackgroundCache() const { return backgroundCache; }
  FXVRect getBackgroundRect() const override { return backgroundRect; }
  void setSelectionSkin(FXImage* image);
  FXImage* getSelectionSkin() const override { return selectionSkin; }
  FXImage* getCheckStrip() const override { return checkImages; }
  FXImage* getCollapseStrip() const override { return collapseImages; }
  void refreshStrips();

  void setFormattedText(bool on);
  bool usesFormattedText() const override { return (listFlags & ListFormattedText) != 0; }
  // Measure first when the cell sizes are stale.
  int32_t getCellWidth() const override;
  int32_t getCellHeight() const override;
  // 0 in LIST and DETAILS, 1 in ICONS, 2 in THUMBNAILS, TILES and CATEGORY.
  int32_t getIconSizeIndex() const override;
  FXVHeader* getHeader() const { return header; }
  const FXVTerminal* getHotElement() const override { return hotElement; }
  void setHotElement(FXVTerminal* element) { hotElement = element; }
  bool isRenaming() const { return (editFlags & EditRenaming) != 0; }
  FXVIconItem* getEditItem() const { return editItem; }
  int32_t getEditColumn() const { return editColumn; }
  int32_t getLastStretchWidth() const { return lastStretchWidth; }
  int32_t getSortColumn() const { return sortColumn; }
  int32_t getSortOrder() const { return sortOrder; }
  // Puts an old focus element back to the cell size and grows a new one to its label.
  void relayoutItems(FXVTerminal* previous, FXVTerminal* next);
  // Every item of the group in or out of the checked set (with option 0x800000), then the box.
  void setItemsChecked(FXVIconGroup* group, bool on);
  // Opens the rename editor on the item's cell of the column; false while a rename runs.
  bool beginEdit(FXVIconItem* item, int32_t columnId);
  // Ends renaming; accepting commits through command 1085.
  void endEdit(bool accept);
  FXVIconListEditFiled* getRenameEditor() const { return renameEditor; }
  // The icon groups in stacking order.
  std::vector<FXVIconGroup*> iconGroups() const;

  // Columns.
  void addColumnById(int32_t id);
  void appendColumn(const FXVColumnInfo& info);
  int32_t getColumnOffset(int32_t id) const override;
  int32_t getColumnWidth(int32_t id) const override;

  // What items and groups ask of their list.
  FXFont* getStyleFont() const override { return currentStyle.font; }
  FXFont* getStyleBoldFont() const override { return currentStyle.boldFont; }
  uint32_t getStyleColor(int32_t index) const override;
  bool paintsBackgroundImage() const override { return hasBackgroundImage(); }
  const FXVTerminal* getRenameElement() const override;
  bool hasColumn(int32_t id) const override;
  uint32_t getColumnFlags(int32_t id) const override;
  bool listHasFocus() const override { return hasFocus(); }
  int32_t getColumnsPerRow() const override { return currentStyle.columnsPerRow; }
  void autoSizeColumns();
  void stretchColumns();
  void fitLastColumn();

  int32_t onUpdViewMode(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdViewMode(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdRefresh(FXObject* sender, uint32_t selector, void* data);
  int32_t onScreenChanged(FXObject* sender, uint32_t selector, void* data);
  int32_t onChangeList(FXObject* sender, uint32_t selector, void* data);
  int32_t onHeaderChanged(FXObject* sender, uint32_t selector, void* data);
  int32_t onHeaderInserted(FXObject* sender, uint32_t selector, void* data);
  int32_t onHeaderDeleted(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdChooseDetails(FXObject* sender, uint32_t selector, void* data);
  int32_t onLeftButtonPress(FXObject* sender, uint32_t selector, void* data);
  int32_t onMotion(FXObject* sender, uint32_t selector, void* data);
  int32_t onLeave(FXObject* sender, uint32_t selector, void* data);
  int32_t onFocusIn(FXObject* sender, uint32_t selector, void* data);
  int32_t onFocusOut(FXObject* sender, uint32_t selector, void* data);
  int32_t onItemEntered(FXObject* sender, uint32_t selector, void* data);
  int32_t onItemLeft(FXObject* sender, uint32_t selector, void* data);
  int32_t onClicked(FXObject* sender, uint32_t selector, void* data);
  int32_t onQueryTip(FXObject* sender, uint32_t selector, void* data);
  int32_t onQueryHelp(FXObject* sender, uint32_t selector, void* data);
  int32_t onUpdHeader(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdHeader(FXObject* sender, uint32_t selector, void* data);
  int32_t onUpdSortColumn(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdSortColumn(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdSortMenu(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdSelectAll(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdSelectNone(FXObject* sender, uint32_t selector, void* data);
  int32_t onUpdAlwaysEnabled(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdToggleGroupCheck(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdItemCheckChanged(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdGroupCheckChanged(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdSelectElement(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdGroupClicked(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdToggleCollapse(FXObject* sender, uint32_t selector, void* data);
  int32_t onAnimationStarts(FXObject* sender, uint32_t selector, void* data);
  int32_t onAnimationEnds(FXObject* sender, uint32_t selector, void* data);
  int32_t onKeyRelease(FXObject* sender, uint32_t selector, void* data);
  int32_t onKeyPress(FXObject* sender, uint32_t selector, void* data);
  int32_t onFocusSelf(FXObject* sender, uint32_t selector, void* data);
  int32_t onEditorChanged(FXObject* sender, uint32_t selector, void* data);
  int32_t onEditorMapped(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdCommitRename(FXObject* sender, uint32_t selector, void* data);

 protected:
  void applyStyle(const FXVIconListStyle& style);
  // Lays out the cells that placements left waiting, before a change that lays nothing out again
  // (fonts, strips, skin): they keep the answers of the state they were placed in.
  void placeWaitingCells();
  // Whether the context menu offers the choose-details entry.
  bool offersChooseDetails() const;
  // The stored style of a mode, or the default one.
  FXVIconListStyle& styleOf(int32_t mode);
  // Viewport width less the vertical bar while that bar is shown.
  int32_t measureWidth() const;
  // Viewport width less the vertical bar's default width, shown or not.
  int32_t stretchWidth() const;
  int32_t headerHeight();
  void dropBackgroundCache();
  // The picture as drawn: itself, or a copy composed onto the back colour.
  void composeBackgroundCache();
  // DETAILS: the header on top, following x; other modes hide it. Then the scroll steps.
  void placeHeader(bool animating);
  void loadStrips();
  // What a key the target left alone does: marks, activates or moves the focus.
  int32_t pressKey(const FXEvent& event);
  // Arrow 0 to 3 (left, up, right, down): the nearest item, or a row in DETAILS.
  int32_t moveByArrow(uint32_t arrow, const FXEvent& event);
  // Scroll-only lists: arrow or page key (0 to 3, or 99 for none) scrolls a page.
  int32_t scrollByKey(uint32_t arrow, uint32_t pageKey);
  // Whether compareElements and compareItems are the icon list's own, not a subclass's.
  bool comparesAsIconList();
  // Home and End: the first and the last enabled item in view order, or null.
  FXVTerminal* firstEnabledItem();
  FXVTerminal* lastEnabledItem();
  // Delete and Insert: the browser's processor runs the operation when it has it.
  int32_t runProcessorOperation(uint32_t operationId);
  // DETAILS rows: enabled items, and group headers with collapsible or checkable groups.
  FXVTerminal* rowBelow();
  FXVTerminal* rowAbove();
  // The item a page key moves to; null when the key only scrolled (or found nothing).
  FXVTerminal* pageTarget(bool down);
  Position pageWalkStart(bool down);
  bool headerTakesFocus(FXVIconGroup* group);
  // Where the rename editor goes over the item's label, or hidden when no rename runs.
  void placeRenameEditor();
  void paintRenameFrame(FXPaintDevice* device);
  // Default and drag cursor from the application's cursor set.
  void setPointerCursor(uint32_t index);
  // Whether a selection notice names the focus item.
  bool isNoticeForFocus(void* data) const;
  // Whether the current event's pointer lies over the shown CHECK column of the header.
  bool pointerOverCheckColumn() const;
  // The measured width of a column over every item of the view.
  int32_t contentWidthOf(int32_t columnId);
  void growColumns(int64_t extra, int64_t stretch);
  void shrinkColumns(int64_t extra, int64_t stretch);
  void readColumnOrder(const FXUnicodeString& list);
  void readColumnVisibility(const FXUnicodeString& list);
  void showColumnInGroups(int32_t columnId);
  void repaintColumnInGroups(int32_t columnId);

  // Fields in the order of the data model.
  FXVHeader* header = nullptr;
  int32_t cellWidth = 0;
  int32_t cellHeight = 0;
  FXImage* backgroundImage = nullptr;
  FXImage* selectionSkin = nullptr;
  FXImage* backgroundCache = nullptr;
  FXVRect backgroundRect;
  int32_t viewMode = ModeNone;
  std::vector<int32_t> viewModes;
  int32_t lastStretchWidth = 0;
  std::map<int32_t, FXVIconListStyle> styles;
  FXVIconListStyle defaultStyle;
  FXVIconListStyle currentStyle;
  FXVTerminal* hotElement = nullptr;
  FXImage* checkImages = nullptr;
  FXImage* collapseImages = nullptr;
  FXMenuPane* sortMenu = nullptr;
  FXVIconListEditFiled* renameEditor = nullptr;
  FXVIconItem* editItem = nullptr;
  int32_t editColumn = 0;
  uint32_t editFlags = 0;
  uint32_t listFlags = 0;

  // Each column's place, measured once a paint: every cell of every row asks for its column,
  // and the header answers by walking its columns. Kept only while a paint runs.
  struct ColumnPlace {
    int32_t id;
    int32_t offset;
    int32_t width;
  };
  std::vector<ColumnPlace> paintColumns;
  // For the small ids most columns have: 1 + the index of the id's place, 0 for none.
  static constexpr int32_t SmallColumnIds = 64;
  int32_t placeOfSmallId[SmallColumnIds] = {};
  bool paintColumnsKept = false;
  void keepColumnPlaces();
  // The kept place of the first column with the id, or none.
  const ColumnPlace* keptColumn(int32_t id) const;
};

// A text of the message catalogue.
FXUnicodeString fxviconlisttext(int32_t slot);

// For browsers whose items carry four icon sets: the set for an icon-size index of the list.
int32_t shellIconSetIndex(int32_t sizeIndex);
