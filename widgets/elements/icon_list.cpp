// The icon list's life, view modes, styles, pictures, context menu and the filling of its items.
#include "widgets/elements/icon_list.h"

#include <algorithm>

#include "core/message_catalogue.h"
#include "toolkit/app/app.h"
#include "toolkit/core/message_types.h"
#include "toolkit/draw/font.h"
#include "toolkit/draw/image.h"
#include "toolkit/draw/png_image.h"
#include "toolkit/menus/menu_cascade.h"
#include "toolkit/menus/menu_command.h"
#include "toolkit/menus/menu_pane.h"
#include "toolkit/menus/menu_separator.h"
#include "widgets/elements/column_header.h"
#include "widgets/elements/icon_group.h"
#include "widgets/elements/icon_list_edit_field.h"

namespace {

// The notice a window gives its target when it is mapped.
constexpr uint32_t kEditorShown = 20;

const FXMapEntry iconListMap[] = {
    fxmaprange<&FXVIconList::onUpdViewMode>(MsgUpdate, FXVIconList::IdModeFirst,
                                            FXVIconList::IdModeLast),
    fxmaprange<&FXVIconList::onCmdViewMode>(MsgCommand, FXVIconList::IdModeFirst,
                                            FXVIconList::IdModeLast),
    fxmapentry<&FXVIconList::onCmdRefresh>(MsgCommand, FXVIconList::IdRefresh),
    fxmapentry<&FXVIconList::onScreenChanged>(MsgScreenChange, 0),
    fxmapentry<&FXVIconList::onChangeList>(MsgChangeList, 0),
    fxmapentry<&FXVIconList::onHeaderChanged>(MsgChanged, FXVIconList::IdHeader),
    fxmapentry<&FXVIconList::onHeaderInserted>(MsgInserted, FXVIconList::IdHeader),
    fxmapentry<&FXVIconList::onHeaderDeleted>(MsgDeleted, FXVIconList::IdHeader),
    fxmapentry<&FXVIconList::onCmdChooseDetails>(MsgCommand, FXVIconList::IdChooseDetails),
    fxmapentry<&FXVIconList::onLeftButtonPress>(MsgLeftButtonPress, 0),
    fxmapentry<&FXVIconList::onMotion>(MsgMotion, 0),
    fxmapentry<&FXVIconList::onLeave>(MsgLeave, 0),
    fxmapentry<&FXVIconList::onFocusIn>(MsgFocusIn, 0),
    fxmapentry<&FXVIconList::onFocusOut>(MsgFocusOut, 0),
    fxmapentry<&FXVIconList::onItemEntered>(MsgSelected, FXVDocument::IdNotice),
    fxmapentry<&FXVIconList::onItemLeft>(MsgDeselected, FXVDocument::IdNotice),
    fxmapentry<&FXVIconList::onClicked>(MsgClicked, 0),
    fxmapentry<&FXVIconList::onQueryTip>(MsgUpdate, FXWindow::IdQueryTip),
    fxmapentry<&FXVIconList::onQueryHelp>(MsgUpdate, FXWindow::IdQueryHelp),
    fxmapentry<&FXVIconList::onUpdHeader>(MsgUpdate, FXVIconList::IdHeader),
    fxmapentry<&FXVIconList::onCmdHeader>(MsgCommand, FXVIconList::IdHeader),
    fxmaprange<&FXVIconList::onUpdSortColumn>(MsgUpdate, FXVIconList::IdSortBase,
                                              FXVIconList::IdSortLast),
    fxmaprange<&FXVIconList::onCmdSortColumn>(MsgCommand, FXVIconList::IdSortBase,
                                              FXVIconList::IdSortLast),
    fxmapentry<&FXVIconList::onCmdSortMenu>(MsgCommand, FXVIconList::IdSortMenu),
    fxmapentry<&FXVIconList::onCmdSelectAll>(MsgCommand, FXVIconList::IdSelectAll),
    fxmapentry<&FXVIconList::onUpdAlwaysEnabled>(MsgUpdate, FXVIconList::IdSelectAll),
    fxmapentry<&FXVIconList::onCmdSelectNone>(MsgCommand, FXVIconList::IdSelectNone),
    fxmapentry<&FXVIconList::onUpdAlwaysEnabled>(MsgUpdate, FXVIconList::IdSelectNone),
    fxmapentry<&FXVIconList::onCmdToggleGroupCheck>(MsgCommand, FXVBrowserView::IdToggleGroupCheck),
    fxmaprange<&FXVIconList::onCmdItemCheckChanged>(MsgCommand, FXVBrowserView::IdItemChecked,
                                                    FXVBrowserView::IdItemUnchecked),
    fxmaprange<&FXVIconList::onCmdGroupCheckChanged>(MsgCommand, FXVBrowserView::IdGroupChecked,
                                                     FXVBrowserView::IdGroupUnchecked),
    fxmapentry<&FXVIconList::onCmdSelectElement>(MsgCommand, FXVBrowserView::IdSelectElement),
    fxmapentry<&FXVIconList::onCmdGroupClicked>(MsgCommand, FXVBrowserView::IdGroupClicked),
    fxmapentry<&FXVIconList::onCmdToggleCollapse>(MsgCommand, FXVIconList::IdToggleCollapse),
    fxmapentry<&FXVIconList::onAnimationStarts>(MsgCollapsed, 0),
    fxmapentry<&FXVIconList::onAnimationEnds>(MsgExpanded, 0),
    fxmapentry<&FXVIconList::onKeyPress>(MsgKeyPress, 0),
    fxmapentry<&FXVIconList::onKeyRelease>(MsgKeyRelease, 0),
    fxmapentry<&FXVIconList::onFocusSelf>(MsgFocusSelf, 0),
    fxmapentry<&FXVIconList::onEditorChanged>(MsgChanged, FXVIconList::IdRenameEditor),
    fxmapentry<&FXVIconList::onEditorMapped>(kEditorShown, FXVIconList::IdRenameEditor),
    fxmapentry<&FXVIconList::onCmdCommitRename>(MsgCommand, FXVIconList::IdCommitRename),
};

struct ModeRow {
  const char16_t* name;
  int32_t captionSlot;
};

// By mode - 1. TILES and CATEGORY have captions of their own so that the menu tells them apart.
constexpr ModeRow kModes[] = {
    {u"LIST", 1497},       {u"DETAILS", 1495}, {u"ICONS", 1496},
    {u"THUMBNAILS", 1499}, {u"TILES", 1500},   {u"CATEGORY", 1501},
};

constexpr int32_t kViewSlot = 9;
constexpr int32_t kSortSlot = 1493;
constexpr int32_t kChooseDetailsSlot = 1494;
constexpr int32_t kRefreshSlot = 1498;

// Application fonts and colours the styles start from.
constexpr int32_t kNormalFont = 0;
constexpr int32_t kBoldFont = 1;
constexpr int32_t kBaseColour = 0;
constexpr int32_t kBackColour = 5;
constexpr int32_t kForeColour = 6;
constexpr int32_t kSelBackColour = 7;
constexpr int32_t kSelForeColour = 8;
constexpr int32_t kGreyColour = 11;

constexpr uint32_t kHeaderOptions = 0x28400;
constexpr uint32_t kHeaderKeepOrderOptions = 0x20400;
constexpr uint32_t kMenuEntryOptions = 0x4000000;
constexpr uint32_t kCascadeOptions = 0x6000000;
constexpr uint32_t kSubPaneFlag = 0x2;
constexpr uint32_t kEditorOptions = 0x253000;

bool validMode(int32_t mode) {
  return mode >= FXVIconList::ModeList && mode <= FXVIconList::ModeCategory;
}

// The look of CATEGORY mode: white on blue, bold throughout.
FXVIconListStyle categoryStyle(FXApp* app) {
  FXVIconListStyle style;
  style.font = style.boldFont = app->getFont(kBoldFont);
  const uint32_t colours[] = {0xffd67563, 0xffffffff, 0xfff5dfd6, 0xffd67563, 0xffd67563,
                              app->getColor(kSelForeColour).getColor(), 0xffffffff,
                              app->getColor(kBaseColour).getColor(),
                              app->getColor(kSelBackColour).getColor(), 0xffc8c8c8};
  for (int32_t i = 0; i < FXVIconListStyle::ColorCount; ++i)
    style.colors[i] = FXColorValue(colours[i]);
  return style;
}

}  // namespace

FX_REGISTER_CLASS(FXVIconList, FXVBrowserView, iconListMap);

FXUnicodeString fxviconlisttext(int32_t slot) { return FXUnicodeString::fromUtf16(CatalogText(slot)); }

int32_t shellIconSetIndex(int32_t sizeIndex) {
  if (sizeIndex == 1) return 2;
  if (sizeIndex == 2) return 3;
  return 0;
}

FXVIconList::FXVIconList() = default;

FXVIconList::FXVIconList(FXComposite* parent, FXVBrowser* model, uint32_t listOptions)
    : FXVBrowserView(parent, model, listOptions) {
  FXApp* app = getApp();
  defaultStyle.font = app->getFont(kNormalFont);
  defaultStyle.boldFont = app->getFont(kBoldFont);
  const int32_t sources[] = {kBackColour, kForeColour,    kForeColour, kSelBackColour,
                             kBaseColour, kSelForeColour, kForeColour, kBaseColour,
                             kSelBackColour, kGreyColour};
  for (int32_t i = 0; i < FXVIconListStyle::ColorCount; ++i)
    defaultStyle.colors[i] = FXColorValue(app->getColor(sources[i]));
  FXVBrowserView::setBackColor(defaultStyle.colors[FXVIconListStyle::Back]);
  // The current style is taken before the editor colours are set.
  currentStyle = defaultStyle;
  defaultStyle.colors[FXVIconListStyle::EditorSelectionBack] = FXColorValue(0xff606060);
  defaultStyle.colors[FXVIconListStyle::EditorSelectionText] = FXColorValue(0xffffffff);
  styles[ModeCategory] = categoryStyle(app);
  header = new FXVHeader(this, this, IdHeader,
                         (options & ListKeepOrder) ? kHeaderKeepOrderOptions : kHeaderOptions, 0,
                         0, 0, 0, 2, 2, 2, 2);
  loadStrips();
  renameEditor = new FXVIconListEditFiled(this, this, IdRenameEditor, kEditorOptions, 0, 0, 0, 0);
  renameEditor->hide();
}

FXVIconList::~FXVIconList() {
  delete sortMenu;
  delete checkImages;
  delete collapseImages;
  dropBackgroundCache();
}

void FXVIconList::create() {
  if (flags & FlagCreated) return;
  if (defaultStyle.font != nullptr) defaultStyle.font->create();
  if (defaultStyle.boldFont != nullptr) defaultStyle.boldFont->create();
  if (checkImages != nullptr) checkImages->create();
  if (collapseImages != nullptr) collapseImages->create();
  if (selectionSkin != nullptr) selectionSkin->create();
  FXVBrowserView::create();
  addDefaultColumns();
  readSettings();
}

void FXVIconList::setBackColor(const FXColorValue& colour) {
  FXVBrowserView::setBackColor(colour);
  setColor(FXVIconListStyle::Back, colour);
}

FXVIconListStyle& FXVIconList::styleOf(int32_t mode) {
  auto found = styles.find(mode);
  return found != styles.end() ? found->second : defaultStyle;
}

FXVIconListStyle FXVIconList::getStyle(int32_t mode) const {
  auto found = styles.find(mode);
  return found != styles.end() ? found->second : defaultStyle;
}

void FXVIconList::setStyle(int32_t mode, const FXVIconListStyle& style) {
  styles[mode] = style;
  if (mode != viewMode) return;
  placeWaitingCells();
  applyStyle(style);
}

void FXVIconList::placeWaitingCells() {
  for (FXVIconGroup* group : iconGroups())
    for (FXVTerminal* element : group->getElements())
      if (FXVIconItem* item = fxviconitemof(element)) item->placeCells();
}

void FXVIconList::applyStyle(const FXVIconListStyle& style) {
  currentStyle = style;
  if (flags & FlagCreated) {
    if (currentStyle.font != nullptr) currentStyle.font->create();
    if (currentStyle.boldFont != nullptr) currentStyle.boldFont->create();
  }
  FXVBrowserView::setBackColor(currentStyle.colors[FXVIconListStyle::Back]);
}

void FXVIconList::setColor(int32_t index, FXColorValue colour) {
  if (index < 0 || index >= FXVIconListStyle::ColorCount) return;
  if (currentStyle.colors[index].getColor() == colour.getColor()) return;
  currentStyle.colors[index] = colour;
  styleOf(viewMode).colors[index] = colour;
  FXWindow::update();
}

void FXVIconList::pushViewMode(int32_t mode) {
  if (viewModes.empty()) setViewMode(mode, true);
  viewModes.push_back(mode);
}

void FXVIconList::removeViewMode(int32_t mode) {
  auto found = std::find(viewModes.begin(), viewModes.end(), mode);
  if (found != viewModes.end()) viewModes.erase(found);
}

void FXVIconList::clearViewModes() { viewModes.clear(); }

void FXVIconList::setViewMode(int32_t mode, bool notify) {
  if (mode == viewMode) return;
  viewMode = mode;
  applyStyle(styleOf(mode));
  if (getTarget() != nullptr && notify)
    getTarget()->handle(this, fxsel(MsgChanged, getSelector()), nullptr);
  dropBackgroundCache();
  relayout(true);
  flags |= FlagMeasure;
  FXWindow::update();
}

FXUnicodeString FXVIconList::getViewModeName(int32_t mode) const {
  if (!validMode(mode)) return FXUnicodeString();
  return FXUnicodeString::fromUtf16(kModes[mode - 1].name);
}

void FXVIconList::setViewModeByName(const FXUnicodeString& name) {
  for (int32_t mode : viewModes)
    if (getViewModeName(mode) == name) {
      setViewMode(mode, true);
      return;
    }
}

int32_t FXVIconList::getIconSizeIndex() const {
  if (viewMode == ModeList || viewMode == ModeDetails) return 0;
  if (viewMode == ModeIcons) return 1;
  return 2;
}

void FXVIconList::setFormattedText(bool on) {
  if (on)
    listFlags |= ListFormattedText;
  else
    listFlags &= ~ListFormattedText;
}

bool FXVIconList::hasSelectionSkin() const { return selectionSkin != nullptr; }

void FXVIconList::setSelectionSkin(FXImage* image) {
  placeWaitingCells();
  selectionSkin = image;
  if (image != nullptr && (flags & FlagCreated)) image->create();
}

void FXVIconList::setSort(int32_t columnId, int32_t order) { setSortColumn(columnId, order); }

bool FXVIconList::sortsOnRebuild() { return (options & ListKeepOrder) == 0; }
bool FXVIconList::isSorted() { return sortsOnRebuild(); }

int32_t FXVIconList::compareGroups(const FXVBrowserViewGroup*, const FXVBrowserViewGroup*) {
  return 0;
}

// Context menu.

bool FXVIconList::fillItemMenu(FXMenuPane* pane, const FXVBrowserItem* item, uint32_t menuFlags) {
  return fillContextMenu(pane, item, menuFlags);
}

bool FXVIconList::fillContextMenu(FXMenuPane* pane, const FXVBrowserItem* item,
                                  uint32_t menuFlags) {
  if (item != nullptr) return browser->buildItemMenu(pane, const_cast<FXVBrowserItem*>(item));
  const bool offersModes = viewModes.size() >= 2;
  FXMenuPane* modePane = (menuFlags & kSubPaneFlag) ? new FXMenuPane(this, 0) : pane;
  if (offersModes)
    for (int32_t mode : viewModes)
      new FXMenuCommand(modePane, validMode(mode) ? fxviconlisttext(kModes[mode - 1].captionSlot)
                                                  : FXUnicodeString(),
                        nullptr, this, IdModeBase + mode, kMenuEntryOptions);
  auto* sortPane = new FXMenuPane(this, 0);
  fillSortMenu(sortPane);
  if (offersModes) {
    if (menuFlags & kSubPaneFlag)
      new FXMenuCascade(pane, fxviconlisttext(kViewSlot), nullptr, modePane, kCascadeOptions);
    new FXMenuSeparator(pane);
  } else if (modePane != pane) {
    delete modePane;
  }
  if (sortPane->numChildren() > 0)
    new FXMenuCascade(pane, fxviconlisttext(kSortSlot), nullptr, sortPane, kCascadeOptions);
  else
    delete sortPane;
  if (offersChooseDetails())
    new FXMenuCommand(pane, fxviconlisttext(kChooseDetailsSlot), nullptr, this, IdChooseDetails,
                      kMenuEntryOptions);
  new FXMenuCommand(pane, fxviconlisttext(kRefreshSlot), nullptr, this, IdRefresh,
                    kMenuEntryOptions);
  return true;
}

bool FXVIconList::offersChooseDetails() const {
  if (header == nullptr) return false;
  if (std::find(viewModes.begin(), viewModes.end(), ModeDetails) == viewModes.end()) return false;
  for (int32_t i = 0; i < header->getNumItems(); ++i) {
    const uint32_t columnFlags = header->getColumnInfo(i)->flags;
    const bool fixed = (columnFlags & ColumnHidden) && (columnFlags & ColumnAlwaysShown);
    if (!(columnFlags & ColumnNotInMenu) && !fixed) return true;
  }
  return false;
}

// Messages.

int32_t FXVIconList::onUpdViewMode(FXObject* sender, uint32_t selector, void*) {
  const bool current = int32_t(fxselid(selector)) - int32_t(IdModeBase) == viewMode;
  sender->handle(this, fxsel(MsgCommand, current ? IdCheckRadio : IdUncheck), nullptr);
  return 1;
}

int32_t FXVIconList::onCmdViewMode(FXObject*, uint32_t selector, void*) {
  setViewMode(int32_t(fxselid(selector)) - int32_t(IdModeBase), true);
  return 1;
}

int32_t FXVIconList::onCmdRefresh(FXObject*, uint32_t, void*) {
  browser->changed(0xffffffffu);
  return 1;
}

int32_t FXVIconList::onScreenChanged(FXObject* sender, uint32_t selector, void* data) {
  refreshStrips();
  return FXWindow::onScreenChange(sender, selector, data);
}

int32_t FXVIconList::onChangeList(FXObject* sender, uint32_t selector, void* data) {
  refreshStrips();
  return FXVContainerWindow::onChangeList(sender, selector, data);
}
