#include "toolkit/controls/tree_list.h"
#include "toolkit/controls/tree_list_checks.h"

#include <algorithm>

#include "toolkit/app/app.h"
#include "toolkit/core/diagnostics.h"
#include "toolkit/draw/embedded_art.h"
#include "toolkit/draw/font.h"
#include "toolkit/draw/image.h"
#include "toolkit/draw/png_image.h"
#include "toolkit/io/stream.h"
#include "toolkit/layout/colour_items.h"
#include "toolkit/layout/scrollbar.h"

extern const FXEmbeddedArt fxart_tree_boxes;
extern const FXEmbeddedArt fxart_tree_checks;

// clang-format off
static const FXMapEntry treeListMap[] = {
    fxmapentry<&FXTreeList::onMotion>(MsgMotion, 0),
    fxmapentry<&FXTreeList::onAutoScroll>(MsgTimeout, FXWindow::IdAutoScroll),
    fxmapentry<&FXTreeList::onTipTimer>(MsgTimeout, FXTreeList::IdTipTimer),
    fxmapentry<&FXTreeList::onLookupTimer>(MsgTimeout, FXTreeList::IdLookupTimer),
    fxmapentry<&FXTreeList::onLeftBtnPress>(MsgLeftButtonPress, 0),
    fxmapentry<&FXTreeList::onLeftBtnRelease>(MsgLeftButtonRelease, 0),
    fxmapentry<&FXTreeList::onRightBtnPress>(MsgRightButtonPress, 0),
    fxmapentry<&FXTreeList::onRightBtnRelease>(MsgRightButtonRelease, 0),
    fxmapentry<&FXTreeList::onUngrabbed>(MsgUngrabbed, 0),
    fxmapentry<&FXTreeList::onKeyPress>(MsgKeyPress, 0),
    fxmapentry<&FXTreeList::onKeyRelease>(MsgKeyRelease, 0),
    fxmapentry<&FXTreeList::onEnter>(MsgEnter, 0),
    fxmapentry<&FXTreeList::onLeave>(MsgLeave, 0),
    fxmapentry<&FXTreeList::onFocusIn>(MsgFocusIn, 0),
    fxmapentry<&FXTreeList::onFocusOut>(MsgFocusOut, 0),
    fxmapentry<&FXTreeList::onForwarded>(MsgSelected, 0),
    fxmapentry<&FXTreeList::onForwarded>(MsgDeselected, 0),
    fxmapentry<&FXTreeList::onForwarded>(MsgOpened, 0),
    fxmapentry<&FXTreeList::onForwarded>(MsgClosed, 0),
    fxmapentry<&FXTreeList::onExpanded>(MsgExpanded, 0),
    fxmapentry<&FXTreeList::onForwarded>(MsgCollapsed, 0),
    fxmapentry<&FXTreeList::onForwarded>(MsgClicked, 0),
    fxmapentry<&FXTreeList::onDoubleClicked>(MsgDoubleClicked, 0),
    fxmapentry<&FXTreeList::onTripleClicked>(MsgTripleClicked, 0),
    fxmapentry<&FXTreeList::onForwarded>(MsgCommand, 0),
    fxmapentry<&FXTreeList::onQueryTip>(MsgUpdate, FXWindow::IdQueryTip),
    fxmapentry<&FXTreeList::onQueryHelp>(MsgUpdate, FXWindow::IdQueryHelp),
    fxmapentry<&FXTreeList::onChanged>(MsgChanged, 0),
};
// clang-format on

FX_REGISTER_CLASS(FXTreeList, FXScrollArea, treeListMap);

namespace {

// The pictures are decoded with these image options and created at once.
constexpr uint32_t BuiltInImageOptions = 0x18;

FXColorValue ownedColour(uint32_t colour) { return FXColorValue(colour, FXColorValue::OwnedCell); }

}  // namespace

FXTreeList::FXTreeList()
    : textColor(0xff000000u),
      selBackColor(0xff000000u),
      selTextColor(0xff000000u),
      inactiveSelBackColor(0xff000000u),
      inactiveSelTextColor(0xff000000u),
      lineColor(0xff000000u) {}

FXTreeList::FXTreeList(FXComposite* parentWindow, int32_t rows, FXObject* targetObject,
                       uint32_t selector, uint32_t optionBits, int32_t x, int32_t y, int32_t w,
                       int32_t h)
    : FXScrollArea(parentWindow, optionBits, x, y, w, h),
      font(getApp()->getFont(0)),
      sortFunction(&FXTreeList::ascendingByText),
      textColor(getApp()->getColor(6)),
      selBackColor(getApp()->getColor(7)),
      selTextColor(getApp()->getColor(8)),
      inactiveSelBackColor(getApp()->getColor(0)),
      inactiveSelTextColor(ownedColour(textColor.getColor())),
      lineColor(getApp()->getColor(3)),
      visibleRows(std::max(rows, 0)) {
  flags |= FlagEnabled;
  setTarget(targetObject);
  setSelector(selector);
}

FXTreeList::~FXTreeList() {
  if (tipTimer) getApp()->removeTimeout(tipTimer);
  if (lookupTimer) getApp()->removeTimeout(lookupTimer);
  // Nothing slides into the current place while everything goes.
  anchorItem = currentItem = extentItem = cursorItem = nullptr;
  while (firstRoot != nullptr) removeSubtree(firstRoot, false);
  for (FXImage** picture : {&boxImage, &checkImage}) {
    if (*picture != nullptr) (*picture)->destroy();
    delete *picture;
    *picture = nullptr;
  }
  font = nullptr;
}

void FXTreeList::save(FXStream& stream) const {
  FXScrollArea::save(stream);
  stream.saveObject(firstRoot);
  stream.saveObject(lastRoot);
  stream.saveObject(anchorItem);
  stream.saveObject(currentItem);
  stream.saveObject(extentItem);
  stream.saveObject(font);
  fxsavecolouritem(stream, textColor);
  fxsavecolouritem(stream, inactiveSelBackColor);
  fxsavecolouritem(stream, inactiveSelTextColor);
  fxsavecolouritem(stream, lineColor);
  stream.save32(treeWidth);
  stream.save32(treeHeight);
  stream.save32(visibleRows);
  stream.save32(indent);
  FXUnicodeString::save(stream, helpText);
}

void FXTreeList::load(FXStream& stream) {
  FXScrollArea::load(stream);
  fxtreeloadreference(stream, firstRoot);
  fxtreeloadreference(stream, lastRoot);
  fxtreeloadreference(stream, anchorItem);
  fxtreeloadreference(stream, currentItem);
  fxtreeloadreference(stream, extentItem);
  fxtreeloadreference(stream, font);
  fxloadcolouritem(stream, textColor);
  fxloadcolouritem(stream, inactiveSelBackColor);
  fxloadcolouritem(stream, inactiveSelTextColor);
  fxloadcolouritem(stream, lineColor);
  stream.load32(treeWidth);
  stream.load32(treeHeight);
  stream.load32(visibleRows);
  stream.load32(indent);
  helpText.clear();
  FXUnicodeString::load(stream, helpText);
}

void FXTreeList::makeBuiltInImages(const FXEmbeddedArt& boxes, const FXEmbeddedArt& checks) {
  // Made here rather than through the application's loader, which may hand out a shared picture:
  // the tree owns these and deletes them with itself.
  auto decode = [this](const FXEmbeddedArt& art) {
    FXImage* picture = new FXPNGImage(getApp(), art.bytes, art.size, BuiltInImageOptions);
    picture->create();
    return picture;
  };
  if (boxImage == nullptr) boxImage = decode(boxes);
  if (checkImage == nullptr) checkImage = decode(checks);
}

void FXTreeList::create() {
  makeBuiltInImages(fxart_tree_boxes, fxart_tree_checks);
  FXScrollArea::create();
  for (FXTreeItem* item = firstRoot; item != nullptr; item = item->getBelow()) item->create();
  if (font != nullptr) font->create();
}

void FXTreeList::detach() {
  FXScrollArea::detach();
  for (FXTreeItem* item = firstRoot; item != nullptr; item = item->getBelow()) item->detach();
  if (font != nullptr) font->detach();
  if (boxImage) boxImage->detach();
  if (checkImage) checkImage->detach();
}

bool FXTreeList::canFocus() const { return true; }

int32_t FXTreeList::contentWidth() {
  ensureMeasured();
  return treeWidth;
}

int32_t FXTreeList::contentHeight() {
  ensureMeasured();
  return treeHeight;
}

void FXTreeList::layout() {
  FXScrollArea::layout();
  if (firstRoot != nullptr) {
    const int32_t rowHeight = firstRoot->getHeight(this);
    vertical->setLine(rowHeight);
    horizontal->setLine(firstRoot->getWidth(this) / 10);
  }
  update();
  flags &= ~FlagNeedsLayout;
}

int32_t FXTreeList::getDefaultHeight(int32_t width) {
  if (visibleRows > 0) return visibleRows * (font->getFontHeight() + 4);
  return FXScrollArea::getDefaultHeight(width);
}

void FXTreeList::requestLayout() {
  FXScrollArea::requestLayout();
  cursorItem = nullptr;
  flags |= FlagRecalc;
  rowsStale = true;
}

bool FXTreeList::showsExpanded(const FXTreeItem* item) const {
  return (options & TreeListAutoSelect) || item->isExpanded();
}

// The walk of the shown items: into an expanded branch, else to the next sibling of the item or
// of its nearest ancestor that has one, moving the column with each level.
FXTreeItem* FXTreeList::nextShownItem(const FXTreeItem* item, int32_t& column) const {
  if (item->firstChild != nullptr && showsExpanded(item)) {
    column += item->getHeight(this) / 2 + indent;
    return item->firstChild;
  }
  while (item->next == nullptr) {
    item = item->parent;
    if (item == nullptr) return nullptr;
    column -= item->getHeight(this) / 2 + indent;
  }
  return item->next;
}

void FXTreeList::measureItems() {
  treeWidth = treeHeight = 0;
  shownRows.clear();
  int32_t column = (options & TreeListRootBoxes) ? indent + 4 : 0;
  int32_t top = 0;
  for (FXTreeItem* item = firstRoot; item != nullptr;) {
    item->x = column;
    item->y = top;
    shownRows.push_back(item);
    treeWidth = std::max(treeWidth, column + item->getWidth(this));
    top += item->getHeight(this);
    item = nextShownItem(item, column);
  }
  treeHeight = top;
  flags &= ~FlagRecalc;
  rowsStale = false;
}

void FXTreeList::ensureMeasured() {
  if (flags & FlagRecalc) measureItems();
}

void FXTreeList::refreshRows() {
  if (!rowsStale) return;
  const uint32_t stale = flags & FlagRecalc;
  measureItems();
  flags |= stale;
}

FXTreeItem* FXTreeList::shownItemAt(int32_t contentY, int32_t& column) const {
  auto after = std::upper_bound(shownRows.begin(), shownRows.end(), contentY,
                                [](int32_t at, const FXTreeItem* row) { return at < row->y; });
  if (after == shownRows.begin()) return nullptr;
  FXTreeItem* item = *(after - 1);
  column = item->x;
  return item;
}

void FXTreeList::setFont(FXFont* newFont) {
  if (newFont == nullptr) fxfatal("%s::setFont: NULL font specified.\n", getClassName());
  if (font == newFont) return;
  font = newFont;
  requestLayout();
  update();
}

// A changed colour goes into a cell the tree owns, and the tree repaints.
void FXTreeList::storeColour(FXColorValue& slot, uint32_t colour) {
  if (slot.getColor() == colour) return;
  slot = ownedColour(colour);
  update();
}

void FXTreeList::setTextColor(uint32_t colour) { storeColour(textColor, colour); }

void FXTreeList::setSelBackColor(uint32_t colour) { storeColour(selBackColor, colour); }

void FXTreeList::setSelTextColor(uint32_t colour) { storeColour(selTextColor, colour); }

void FXTreeList::setInactiveSelBackColor(uint32_t colour) {
  storeColour(inactiveSelBackColor, colour);
}

void FXTreeList::setInactiveSelTextColor(uint32_t colour) {
  storeColour(inactiveSelTextColor, colour);
}

void FXTreeList::setLineColor(uint32_t colour) { storeColour(lineColor, colour); }

void FXTreeList::setIndent(int32_t pixels) {
  if (indent == pixels) return;
  indent = pixels;
  requestLayout();
}

void FXTreeList::setNumVisible(int32_t rows) {
  rows = std::max(rows, 0);
  if (visibleRows == rows) return;
  visibleRows = rows;
  requestLayout();
}

void FXTreeList::setListOptions(uint32_t bits) {
  const uint32_t changed = (options & ~TreeListOptionMask) | (bits & TreeListOptionMask);
  if (changed == options) return;
  options = changed;
  requestLayout();
}

void FXTreeList::setCheckImage(FXImage* image) {
  if (image == checkImage) return;
  if (checkImage != nullptr) checkImage->destroy();
  delete checkImage;
  checkImage = image;
  if (checkImage != nullptr) checkImage->create();
  requestLayout();
}
