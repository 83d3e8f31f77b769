#include "diskadmin/da_preview.h"

#include <algorithm>
#include <memory>

#include "diskadmin/da_browser.h"
#include "diskadmin/da_color_control.h"
#include "diskadmin/da_disk_graph_view.h"
#include "diskadmin/da_display_texts.h"
#include "diskadmin/da_items.h"
#include "diskadmin/da_texts.h"
#include "toolkit/app/app.h"
#include "toolkit/controls/colour/color_well.h"
#include "toolkit/controls/label.h"
#include "toolkit/draw/icon.h"
#include "toolkit/layout/matrix.h"
#include "widgets/richtext/text_view.h"

namespace {

using Kinds = FXVDaBrowserItem;

constexpr uint32_t kLabelOptions = 0x108400;
constexpr uint32_t kGraphFrameOptions = LayoutMiddleX | LayoutStretchY;
constexpr uint32_t kLegendOptions = MatrixByColumns | LayoutStretchX;
constexpr uint32_t kPieOptions = LayoutMiddleX | LayoutMiddleY;
constexpr uint32_t kLegendLabelOptions = 0x100000;
constexpr uint32_t kLegendWellOptions = 0x3000;
constexpr uint32_t kLegendEntryOptions = LayoutStretchX;
constexpr int32_t kTitleFont = 1;
constexpr int32_t kMediumIcon = 1;
constexpr int32_t kPreviewPad = 2;
constexpr int32_t kFramePad = 4;

// Catalogue texts and item properties the preview shows.
constexpr int kSizeSlot = 602;
constexpr int kFreeSlot = 603;
constexpr int kUsedSlot = 604;
constexpr int kFileSystemPattern = 605;
// Property 0 is the name of every kind of item.
constexpr int32_t kNameProperty = 0;
constexpr int32_t kHolderFileSystem = 6;
constexpr int32_t kHolderCapacity = 8;
constexpr int32_t kHolderFree = 9;
constexpr int32_t kHolderUsed = 11;
constexpr int32_t kDiskCapacity = 1;
constexpr int32_t kDiskModel = 4;
constexpr int32_t kDiskInterface = 5;
constexpr int32_t kDiskInterfacePosition = 6;

// The property's text; empty when the item has no such property.
FXUnicodeString shownProperty(const FXVDaBrowserItem& item, int32_t id) {
  FXUnicodeString text;
  return item.getProperty(id, text) ? text : FXUnicodeString();
}

// "Size: " and a value for the rich text; the value is shown as it is, never read as markup.
FXUnicodeString sizeLine(const FXUnicodeString& value) {
  FXUnicodeString line = FXUnicodeString::concatChar(diskadmin::catalogue(kSizeSlot), u' ');
  return FXUnicodeString::concat(line, literalMarkupText(value));
}

bool fillsWidth(const FXWindow* child) { return (child->getLayoutHints() & LayoutStretchX) != 0; }

}  // namespace

FXVDaPreview::FXVDaPreview(FXComposite* parent, FXVDaBrowser* browser)
    : FXVPreview(parent, browser, LayoutStretchX | LayoutStretchY) {
  flags |= FlagWindowlessSubtree;
  titleLabel = new FXLabel(this, FXUnicodeString(), nullptr, kLabelOptions, 0, 0, 0, 0, kPreviewPad,
                           kPreviewPad, kPreviewPad, kPreviewPad);
  titleLabel->setFont(getApp()->getFont(kTitleFont));
  titleLabel->makeWindowless();
  subtitleLabel = new FXLabel(this, FXUnicodeString(), nullptr, kLabelOptions, 0, 0, 0, 0, 4,
                              kPreviewPad, 0, 0);
  textView = new FXVTextView(this, nullptr, 0, 0, 0, 0, 0, 0);
  textView->makeWindowless();
  graphFrame = new FXVerticalFrame(this, kGraphFrameOptions, 0, 0, 0, 0, kFramePad, kFramePad,
                                   kFramePad, kFramePad, kFramePad, kFramePad);
  legend = new FXMatrix(graphFrame, 3, kLegendOptions, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  pie = new FXVDaDiskGraphView(graphFrame, browser, kPieOptions);
  pie->makeWindowless();
}

FXVDaBrowser* FXVDaPreview::daBrowser() const {
  // The constructor takes nothing but a disk browser.
  return static_cast<FXVDaBrowser*>(browser);
}

void FXVDaPreview::layout() {
  int32_t y = 0;
  for (FXWindow* child = getFirst(); child != nullptr; child = child->getNext()) {
    if (!child->isShown()) continue;
    const uint32_t hints = child->getLayoutHints();
    const int32_t childWidth = fillsWidth(child) ? width : child->getDefaultWidth();
    const int32_t childHeight =
        (hints & LayoutStretchY) ? std::max(height - y, 0) : child->getDefaultHeight(childWidth);
    const int32_t x = (hints & LayoutMiddleX) && childWidth < width ? (width - childWidth) / 2 : 0;
    child->position(x, y, childWidth, childHeight);
    y += childHeight;
  }
  flags &= ~uint32_t(FlagNeedsLayout);
}

int32_t FXVDaPreview::getDefaultHeight(int32_t forWidth) {
  int32_t total = 0;
  for (FXWindow* child = getFirst(); child != nullptr; child = child->getNext())
    if (child->isShown()) total += child->getDefaultHeight(forWidth);
  return total;
}

void FXVDaPreview::buildContent() {
  while (FXWindow* entry = legend->getFirst()) {
    entry->destroy();
    delete entry;
  }
}

void FXVDaPreview::createLate(FXWindow* entry) {
  if ((legend->getFlags() & FlagCreated) == 0) return;
  if (legend->getFlags() & (FlagWindowless | FlagWindowlessSubtree)) entry->makeWindowless();
  entry->create();
}

void FXVDaPreview::setItem(const FXVBrowserItem* given) {
  if (given == nullptr) {
    pie->setItem(nullptr, false);
    hide();
    return;
  }
  // Loaded in a copy of the preview's own: the caller's item stays as it was given.
  const std::unique_ptr<FXVBrowserItem> item(given->clone());
  FXVDaBrowserItem* daItem = daItemOf(item.get());
  if (daItem != nullptr) daItem->load();
  showTitle(*item);
  const int32_t kind = item->getKind();
  if (daItem != nullptr && FXVDaBrowserItem::isPartitionKind(kind)) {
    showPartition(*daItem);
  } else if (daItem != nullptr && kind >= Kinds::KindDisk && kind <= Kinds::KindVolumeDisk) {
    showDisk(*daItem);
  } else {
    subtitleLabel->setText(daItem != nullptr
                               ? literalLabelText(shownProperty(*daItem, kNameProperty))
                               : FXUnicodeString());
    // The computer keeps the text of the item before it.
    if (kind != Kinds::KindComputer) textView->hide();
    graphFrame->hide();
  }
  show();
  requestLayout();
  update();
}

void FXVDaPreview::showTitle(const FXVBrowserItem& item) {
  FXIcon* icon = browser->getItemIcon(&item, kMediumIcon);
  if (icon != nullptr) icon->create();
  titleLabel->setIcon(icon);
  titleLabel->setText(literalLabelText(browser->getItemText(&item)));
}

void FXVDaPreview::showPartition(const FXVDaBrowserItem& item) {
  subtitleLabel->setText(literalLabelText(shownProperty(item, kNameProperty)));
  if (item.kind < Kinds::KindPrimary) {
    textView->setText(sizeLine(shownProperty(item, kHolderCapacity)));
    textView->show();
    graphFrame->hide();
    return;
  }
  buildContent();
  legend->setNumColumns(3);
  if (item.flags & FXVDaHolder::FlagSpaceKnown) {
    addSpaceRow(spaceWell(FXVDaDiskGraphView::UsedColour), kUsedSlot,
                shownProperty(item, kHolderUsed));
    addSpaceRow(spaceWell(FXVDaDiskGraphView::FreeColour), kFreeSlot,
                shownProperty(item, kHolderFree));
  }
  addSpaceRow(new FXWindow(legend, 0, 0, 0, 0, 0), kSizeSlot, shownProperty(item, kHolderCapacity));
  pie->setItem(&item, false);
  pie->show();
  const FXUnicodeString fileSystem = literalMarkupText(shownProperty(item, kHolderFileSystem));
  textView->setText(diskadmin::pattern(kFileSystemPattern, {fileSystem}));
  textView->show();
  graphFrame->show();
  legend->show();
}

FXColorWell* FXVDaPreview::spaceWell(uint32_t colour) {
  auto* well = new FXColorWell(legend, colour, nullptr, 0, kLegendWellOptions, 0, 0, 0, 0,
                               kPreviewPad, kPreviewPad, kPreviewPad, kPreviewPad);
  well->disable();
  return well;
}

void FXVDaPreview::addSpaceRow(FXWindow* mark, int textSlot, const FXUnicodeString& value) {
  createLate(mark);
  for (const FXUnicodeString& text : {diskadmin::catalogue(textSlot), value})
    createLate(new FXLabel(legend, text, nullptr, kLegendLabelOptions, 0, 0, 0, 0, kPreviewPad,
                           kPreviewPad, kPreviewPad, kPreviewPad));
}

void FXVDaPreview::showDisk(const FXVDaBrowserItem& item) {
  FXUnicodeString subtitle = shownProperty(item, kDiskModel);
  const FXUnicodeString interfaceName = shownProperty(item, kDiskInterface);
  if (!interfaceName.empty()) {
    subtitle = FXUnicodeString::concat(FXUnicodeString::concatChar(subtitle, u'\n'), interfaceName);
    subtitle = FXUnicodeString::concat(subtitle, shownProperty(item, kDiskInterfacePosition));
  }
  subtitleLabel->setText(literalLabelText(subtitle));
  textView->setText(sizeLine(shownProperty(item, kDiskCapacity)));
  textView->show();
  buildContent();
  legend->setNumColumns(1);
  for (int32_t index :
       {FXVDaBrowser::ColorPrimary, FXVDaBrowser::ColorLogical, FXVDaBrowser::ColorUnallocated})
    createLate(new FXVDaColorControl(legend, daBrowser(), index, kLegendEntryOptions));
  legend->show();
  pie->setItem(&item, false);
  pie->show();
  graphFrame->show();
}
