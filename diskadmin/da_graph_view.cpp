// The disk bar graph's window: lines by disk, sizes and layout, colour changes and screen
// changes, and the tooltips of its blocks.
#include "diskadmin/da_graph_view.h"

#include <algorithm>

#include "diskadmin/da_browser.h"
#include "diskadmin/da_graph_items.h"
#include "diskadmin/da_items.h"
#include "toolkit/app/app.h"
#include "toolkit/app/event.h"
#include "toolkit/core/message_types.h"
#include "toolkit/draw/font.h"
#include "toolkit/layout/scrollbar.h"

namespace {

const FXMapEntry kGraphViewMap[] = {
    fxmapentry<&FXVDaGraphView::onKeyPress>(MsgKeyPress, 0),
    fxmapentry<&FXVDaGraphView::onKeyRelease>(MsgKeyRelease, 0),
    fxmapentry<&FXVDaGraphView::onQueryTip>(MsgUpdate, FXWindow::IdQueryTip),
    fxmapentry<&FXVDaGraphView::onScreenChanged>(MsgScreenChange, 0),
};

// The group id of items that belong to no line.
constexpr int32_t kNoLine = 0x7fffffff;

}  // namespace

FX_REGISTER_CLASS(FXVDaGraphView, FXVBrowserView, kGraphViewMap);

FXVDaGraphView::FXVDaGraphView() = default;

FXVDaGraphView::FXVDaGraphView(FXComposite* parent, FXVDaBrowser* shownBrowser,
                               uint32_t viewOptions)
    : FXVBrowserView(parent, shownBrowser, viewOptions),
      font(getApp()->getFont(0)),
      graphBackColor(getApp()->getColor(0)) {
  backColor = graphBackColor;
}

FXVDaGraphView::~FXVDaGraphView() {
  // The blocks go while the images they were drawn from are still there.
  clearElements();
  if (getApp() != nullptr) detachImages(getApp());
}

void FXVDaGraphView::create() {
  if (font != nullptr) font->create();
  attachImages(getApp());
  if (checkImage == nullptr)
    checkImage = sharedImage((options & BoxedChecks) ? ImageCheckBoxed : ImageCheck);
  FXVBrowserView::create();
}

void FXVDaGraphView::destroy() {
  FXVBrowserView::destroy();
  // A shared check image goes with the images; the next create takes the reloaded one.
  if (checkImage == sharedImage(ImageCheckBoxed) || checkImage == sharedImage(ImageCheck))
    checkImage = nullptr;
  detachImages(getApp());
}

FXVDaBrowser* FXVDaGraphView::daBrowser() const { return static_cast<FXVDaBrowser*>(browser); }

int32_t FXVDaGraphView::lineHeight() const {
  return 2 * (font != nullptr ? font->getFontHeight() : 0) + 28;
}

int32_t FXVDaGraphView::preferredContentWidth() {
  int32_t widest = 0;
  for (FXVTerminal* line : root.getElements()) widest = std::max(widest, line->getDefaultWidth());
  return widest;
}

// The lines stretch to the visible width at layout; the bars follow the preferred width.
int32_t FXVDaGraphView::contentWidth() { return preferredContentWidth(); }

int32_t FXVDaGraphView::contentHeight() {
  return lineHeight() * int32_t(root.getElements().size());
}

int32_t FXVDaGraphView::getDefaultWidth() { return preferredContentWidth(); }

int32_t FXVDaGraphView::getDefaultHeight(int32_t forWidth) {
  int32_t total = contentHeight();
  if (forWidth < preferredContentWidth() && horizontal != nullptr)
    total += horizontal->getDefaultHeight(0);
  return total;
}

void FXVDaGraphView::layout() {
  for (int32_t round = 0; round < 2; ++round) {
    const bool barShown = vertical->isShown();
    FXScrollArea::layout();
    const int32_t lineWidth = std::max(shownWidth, preferredContentWidth());
    const int32_t high = lineHeight();
    root.position(0, 0, lineWidth, std::max(contentHeight(), shownHeight));
    int32_t top = 0;
    for (FXVTerminal* line : root.getElements()) {
      line->position(0, top, lineWidth, high);
      line->layout();
      top += high;
    }
    if (vertical->isShown() == barShown) break;
  }
  horizontal->setLine(HorizontalLine);
  if ((scrollDeferred & 1u) && focus != nullptr) {
    makeElementVisible(focus);
    clearScrollDeferred();
  }
  flags &= ~FlagNeedsLayout;
}

bool FXVDaGraphView::populatesRecursively() { return true; }

int32_t FXVDaGraphView::groupIdOf(const FXVBrowserItem* item) {
  if (const auto* disk = daItemAs<FXVDaDisk>(item);
      disk != nullptr && FXVDaBrowserItem::isDiskKind(disk->kind))
    return int32_t(disk->disk);
  if (const auto* holder = daItemAs<FXVDaHolder>(item)) return int32_t(holder->disk);
  return kNoLine;
}

FXVBrowserViewGroup* FXVDaGraphView::createGroup(int32_t id, const FXVBrowserItem* item) {
  auto* line = new FXVDaGraphViewLine(this, id, nullptr);
  const FXVDaBrowserItem* daItem = daItemOf(item);
  const FXVDaBrowserItem* disk = daItem != nullptr && !FXVDaBrowserItem::isDiskKind(daItem->kind)
                                     ? daItem->getParent()
                                     : daItem;
  if (disk != nullptr) {
    FXVBrowserItem* copy = disk->clone();
    createGraphItem(daBrowser(), line, copy);
  }
  return line;
}

FXVBrowserViewItem* FXVDaGraphView::createViewItem(FXVBrowserViewGroup* group,
                                                   FXVBrowserItem* item) {
  return createGraphItem(daBrowser(), group, item);
}

void FXVDaGraphView::emptyFolder(const FXVBrowserItem* folder) {
  if (folder == nullptr || !FXVDaBrowserItem::isDiskKind(folder->getKind())) return;
  const int32_t id = groupIdOf(folder);
  if (findGroup(id) != nullptr) return;
  FXVBrowserViewGroup* line = createGroup(id, folder);
  updateGroup(line);
  if (flags & FlagCreated) line->create();
  requestLayout();
}

bool FXVDaGraphView::acceptsItem(const FXVBrowserItem* item) {
  return item != nullptr && FXVDaBrowserItem::isPartitionKind(item->getKind());
}

void FXVDaGraphView::update(uint32_t mask) {
  if (mask & FXVBrowser::ChangeGlobal) {
    for (FXVTerminal* line : root.getElements()) {
      auto* group = static_cast<FXVContainer*>(line);
      for (FXVTerminal* element : group->getElements()) {
        auto* block = static_cast<FXVDaGraphViewItem*>(element);
        if (acceptsItem(block->getItem()))
          block->setColor(daBrowser()->getItemColor(block->getItem()));
      }
    }
  }
  FXVBrowserView::update(mask);
}

int32_t FXVDaGraphView::onQueryTip(FXObject* sender, uint32_t, void* data) {
  const auto* event = static_cast<const FXEvent*>(data);
  if (event == nullptr || sender == nullptr) return 0;
  auto* block = dynamic_cast<FXVDaGraphViewItem*>(elementAt(event->winX, event->winY));
  if (block == nullptr) return 0;
  FXUnicodeString tip = block->getTipText();
  sender->handle(this, fxsel(MsgCommand, FXWindow::IdSetStringValue), &tip);
  return 1;
}

int32_t FXVDaGraphView::onScreenChanged(FXObject* sender, uint32_t selector, void* data) {
  for (FXVTerminal* line : root.getElements())
    for (FXVTerminal* element : static_cast<FXVContainer*>(line)->getElements())
      static_cast<FXVDaGraphViewItem*>(element)->dropCachedImage();
  return FXWindow::onScreenChange(sender, selector, data);
}
