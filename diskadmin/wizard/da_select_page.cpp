// The selection page: built from its descriptor's user data over the disk browser, the size line
// and Next from the browser's pick set, and the browser's change notices passed on to the
// target the page took over.
#include "diskadmin/wizard/da_select_page.h"

#include <memory>
#include <vector>

#include "appframe/processor.h"
#include "appframe/shell/explorer_button.h"
#include "appframe/shell/explorer_toolbar.h"
#include "appframe/shell/explorer_toolbar_panel.h"
#include "appframe/wizard/wizard_button.h"
#include "appframe/wizard/wizard_dialog.h"
#include "appframe/wizard/wizard_item_info.h"
#include "core/size_text.h"
#include "diskadmin/da_browser.h"
#include "diskadmin/da_color_control.h"
#include "diskadmin/da_graph_view.h"
#include "diskadmin/da_items.h"
#include "diskadmin/da_partition_list.h"
#include "diskadmin/da_texts.h"
#include "toolkit/app/app.h"
#include "toolkit/controls/label.h"
#include "toolkit/core/message_types.h"
#include "toolkit/draw/embedded_art.h"
#include "toolkit/layout/packer.h"
#include "toolkit/text/catalogue_text.h"
#include "widgets/richtext/text_view.h"

extern const FXEmbeddedArt fxart_select_view_modes_16;
extern const FXEmbeddedArt fxart_select_columns_16;

namespace {

constexpr uint32_t kSelectFillBoth = 0xC00;
constexpr uint32_t kSelectLineFrameFillBoth = 0x3C00;
constexpr uint32_t kSelectUniformFillWidth = 0x10400;
constexpr uint32_t kSelectFillWidth = 0x400;
constexpr uint32_t kSelectDescriptionOptions = 0x100400;
constexpr uint32_t kSelectToolbarPanelOptions = 0x800004;
constexpr uint32_t kSelectToolbarButtonOptions = 0x2000000;
constexpr int32_t kSelectToolbarButtonPadding = 6;
constexpr uint32_t kSelectSizeLineLabelOptions = 0x100000;
constexpr int32_t kSelectSizeLinePadding = 2;
constexpr int32_t kSelectContentMargin = 4;
constexpr int32_t kSelectSpacing = 4;

constexpr uint32_t kSelectListOptions = 0x80000C00;
constexpr uint32_t kSelectListWideBit = 0x04000000;
constexpr uint32_t kSelectListDetailsBit = 0x00800000;
constexpr int32_t kSelectListViewMode = 2;
constexpr uint32_t kSelectPanelViewMode = 1;

// The list's view-mode menu and column chooser.
constexpr uint32_t kSelectListViewModeMenu = 1078;
constexpr uint32_t kSelectListColumnChooser = 1079;

// Catalogue slots.
constexpr int32_t kSelectSizeLineText = 1983;
constexpr int32_t kSelectViewModesCaption = 1493;
constexpr int32_t kSelectColumnsCaption = 1494;
constexpr int32_t kSelectPropertiesCaption = 405;
constexpr int32_t kSelectViewModesWindowText = 264;
constexpr int32_t kSelectColumnsWindowText = 270;
constexpr int32_t kSelectPropertiesWindowText = 271;

// Keys of the page's windows in the shell's window-text table.
constexpr int32_t kSelectListKey = 1;
constexpr int32_t kSelectViewModesKey = 2;
constexpr int32_t kSelectColumnsKey = 3;
constexpr int32_t kSelectPropertiesKey = 4;

constexpr uint32_t kSelectPageIconOptions = 0x210;
constexpr uint32_t kSelectPageIconClearColour = 0xff000000;
constexpr char kSelectPropertiesIconName[] = "icon_operation_show_properties_16.png";

// Automatic unit and decimals of the size line.
constexpr int32_t kSelectAutomaticUnit = 5;
constexpr int32_t kSelectAutomaticDecimals = -1;
constexpr int32_t kSelectSizeLineFont = 1;

// Legend entries: primary, logical, unallocated.
constexpr int32_t kSelectLegendEntries = 3;

FXIcon* selectPageBuiltInIcon(FXApp* application, const FXEmbeddedArt& art) {
  if (application == nullptr) return nullptr;
  return application->loadIcon(art.bytes, art.size, kSelectPageIconOptions, kSelectPageIconClearColour, 0);
}

FXIcon* selectPageResourceIcon(FXApp* application, const char* name) {
  if (application == nullptr) return nullptr;
  return application->loadIconShared(reinterpret_cast<const uint8_t*>(name), 0, kSelectPageIconOptions,
                                     kSelectPageIconClearColour, 0);
}

bool selectPageHasProperties(const FXVDaBrowser* browser) {
  const auto* processor = dynamic_cast<const FXVProcessor*>(browser->getProcessor());
  return processor != nullptr &&
         processor->hasOperation(FXVWizardDaSelectPage::PropertiesOperation);
}

}  // namespace

static const FXMapEntry selectPageMap[] = {
    fxmapentry<&FXVWizardDaSelectPage::onBrowserChange>(MsgChanged,
                                                          FXVWizardDaSelectPage::IdBrowserChange),
    fxmapentry<&FXVWizardDaSelectPage::onChoreDropHugeDisks>(
        MsgChore, FXVWizardDaSelectPage::IdDropHugeDisks),
};
FX_REGISTER_CLASS(FXVWizardDaSelectPage, FXVWizardPage, selectPageMap);

FXVWizardDaSelectPage::UserData::UserData(FXVDaBrowser* given, uint32_t pageOptions,
                                          const FXUnicodeString& text)
    : browser(given), options(pageOptions), description(text) {
  if (browser != nullptr) browser->AddRef();
}

FXVWizardDaSelectPage::UserData::~UserData() {
  if (browser != nullptr) browser->Release();
}

void FXVWizardDaSelectPage::attachUserData(FXVWizardItemInfo& info, FXVDaBrowser* browser,
                                           const FXUnicodeString& description, uint32_t options,
                                           const FXClassSlot* pageClass) {
  info.replaceUserData(new UserData(browser, options, description), pageClass);
}

uint32_t FXVWizardDaSelectPage::listOptionsFor(uint32_t pageOptions) {
  uint32_t list = kSelectListOptions;
  if (pageOptions & OptionListWide) {
    list |= kSelectListWideBit;
    if (pageOptions & OptionListDetails) list |= kSelectListDetailsBit;
  }
  if (pageOptions & OptionGroupByDisk) list |= FXVDaListView::GroupByDisk;
  return list;
}

FXVWizardDaSelectPage::~FXVWizardDaSelectPage() { release(); }

void FXVWizardDaSelectPage::setUserData(Processor::RefObject* data) {
  auto* pageData = dynamic_cast<UserData*>(data);
  if (pageData == nullptr) return;
  browser = pageData->browser;
  options = pageData->options;
  description = pageData->description;
}

int32_t FXVWizardDaSelectPage::setup(const FXVWizardSetup& record) {
  if (FXVWizardPage::setup(record) == 0) return 0;
  if (browser == nullptr || pageWindow == nullptr) return 0;
  content = new FXVerticalFrame(pageWindow, kSelectFillBoth, 0, 0, 0, 0, kSelectContentMargin, kSelectContentMargin,
                                kSelectContentMargin, kSelectContentMargin, kSelectSpacing, kSelectSpacing);
  browser->AddRef();
  browser->attachToApplication();
  auto* text = new FXVTextView(content, nullptr, 0, kSelectDescriptionOptions, 0, 0, 0, 0);
  text->setMargins(0, 0, 0, 0);
  text->setText(description);
  if (options & OptionGraph)
    buildGraph();
  else
    buildList();
  if (options & OptionSizeLine) buildSizeLine();
  if (options & OptionGraph) buildLegend();
  return 1;
}

void FXVWizardDaSelectPage::buildGraph() {
  auto* frame =
      new FXHorizontalFrame(content, kSelectLineFrameFillBoth, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  new FXVDaGraphView(frame, browser, kSelectFillWidth);
}

void FXVWizardDaSelectPage::buildList() {
  auto* column = new FXVerticalFrame(content, kSelectFillBoth, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  auto* panel = new FXVExplorerToolbarPanel(column, kSelectToolbarPanelOptions);
  panel->setViewMode(kSelectPanelViewMode);
  auto* listFrame =
      new FXHorizontalFrame(column, kSelectLineFrameFillBoth, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  FXWindow* list = createList(listFrame);
  if (auto* iconList = dynamic_cast<FXVIconList*>(list)) iconList->pushViewMode(kSelectListViewMode);
  if (list != nullptr) list->setSettingsName(ListSettingsName);
  addWindowText(kSelectListKey, list, 0);
  buildToolbar(panel, list);
}

void FXVWizardDaSelectPage::buildToolbar(FXComposite* panel, FXWindow* list) {
  FXApp* application = pageWindow->getApp();
  auto* bar = new FXVExplorerToolbar(panel, browser, 0);
  auto button = [&](int32_t caption, FXIcon* icon, FXObject* buttonTarget, uint32_t selector,
                    int32_t key, int32_t windowText) {
    auto* made = new FXVExplorerButton(bar, fxcataloguetext(caption), icon, icon, icon,
                                       buttonTarget, selector, kSelectToolbarButtonOptions, 0, 0, 0, 0,
                                       kSelectToolbarButtonPadding, kSelectToolbarButtonPadding,
                                       kSelectToolbarButtonPadding, kSelectToolbarButtonPadding);
    addWindowText(key, made, windowText);
  };
  button(kSelectViewModesCaption, selectPageBuiltInIcon(application, fxart_select_view_modes_16), list,
         kSelectListViewModeMenu, kSelectViewModesKey, kSelectViewModesWindowText);
  button(kSelectColumnsCaption, selectPageBuiltInIcon(application, fxart_select_columns_16), list,
         kSelectListColumnChooser, kSelectColumnsKey, kSelectColumnsWindowText);
  if (selectPageHasProperties(browser))
    button(kSelectPropertiesCaption, selectPageResourceIcon(application, kSelectPropertiesIconName),
           browser->getProcessor(), PropertiesOperation, kSelectPropertiesKey, kSelectPropertiesWindowText);
}

void FXVWizardDaSelectPage::buildSizeLine() {
  auto* line = new FXHorizontalFrame(content, 0, 0, 0, 0, 0, 0, 0, 0, 0, kSelectSpacing, kSelectSpacing);
  auto* caption = new FXLabel(line, fxcataloguetext(kSelectSizeLineText), nullptr,
                              kSelectSizeLineLabelOptions, 0, 0, 0, 0, kSelectSizeLinePadding,
                              kSelectSizeLinePadding, kSelectSizeLinePadding, kSelectSizeLinePadding);
  caption->setFont(pageWindow->getApp()->getFont(kSelectSizeLineFont));
  sizeLabel = new FXLabel(line, FXUnicodeString(), nullptr, kSelectSizeLineLabelOptions, 0, 0, 0, 0,
                          kSelectSizeLinePadding, kSelectSizeLinePadding, kSelectSizeLinePadding, kSelectSizeLinePadding);
}

void FXVWizardDaSelectPage::buildLegend() {
  auto* legend = new FXHorizontalFrame(content, kSelectUniformFillWidth, 0, 0, 0, 0, 0, 0, 0, 0,
                                       kSelectSpacing, kSelectSpacing);
  for (int32_t index = 0; index < kSelectLegendEntries; ++index)
    new FXVDaColorControl(legend, browser, index, kSelectFillWidth);
}

FXWindow* FXVWizardDaSelectPage::createList(FXComposite* parent) {
  return new FXVDaPartitionList(parent, browser, listOptionsFor(options));
}

void FXVWizardDaSelectPage::release() {
  if (dropChore && pageWindow != nullptr) pageWindow->getApp()->removeChore(dropChore);
  dropChore = FXChore{};
  if (browser == nullptr) return;
  onLeave();
  browser->detachFromApplication();
  browser->Release();
  browser = nullptr;
}

void FXVWizardDaSelectPage::onShown() {
  if (browser == nullptr) return;
  if (browser->getTarget() != this) {
    savedTarget = browser->getTarget();
    savedMessageId = browser->getMessageId();
  }
  browser->setTarget(this, IdBrowserChange);
  updateSelectionSize(nullptr);
}

void FXVWizardDaSelectPage::onLeave() {
  if (browser == nullptr || browser->getTarget() != this) return;
  browser->setTarget(savedTarget, savedMessageId);
}

bool FXVWizardDaSelectPage::isHugeDisk(FXVBrowserItem* item) {
  auto* disk = const_cast<FXVDaDisk*>(daItemAs<FXVDaDisk>(item));
  if (disk == nullptr) return false;
  if (!disk->isLoaded()) disk->load();
  return (disk->flags & FXVDaBrowserItem::FlagHugeDisk) != 0;
}

namespace {

// Each part fits 32 bits of sectors times the sector size; the sum needs 64 bits.
uint64_t usedBytes(const FXVDaHolder& holder) {
  return uint64_t(holder.usedSectors()) * holder.sectorSize;
}

}  // namespace

FXVWizardDaSelectPage::PickTotal FXVWizardDaSelectPage::totalPicks() {
  PickTotal total;
  unsummed.clear();
  // Loaded partitions, nearly every pick, are summed in place under the set's lock, their class
  // asked once without a cast's walk. The rest waits until the lock is let go: loading calls the
  // engine, and no engine call is made under a set's lock, which another thread may be waiting
  // for while it holds the engine. Only this thread changes the set: its members outlive the walk.
  browser->visitItemsInState(browser->getActivationSet(), [&](FXVBrowserItem* item) {
    const auto* holder = item->getClassInfo() == &FXVDaHolder::classSlot
                             ? static_cast<const FXVDaHolder*>(item)
                             : nullptr;
    if (holder != nullptr && holder->isLoaded()) {
      total.usedBytes += usedBytes(*holder);
      total.counted = true;
    } else {
      unsummed.push_back(item);
    }
    return true;
  });
  for (FXVBrowserItem* item : unsummed) {
    if (item->getClassInfo() == &FXVDaHolder::classSlot) {
      auto* holder = static_cast<FXVDaHolder*>(item);
      holder->load();
      total.usedBytes += usedBytes(*holder);
      total.counted = true;
    } else if (!isHugeDisk(item)) {
      total.counted = true;
    }
  }
  return total;
}

void FXVWizardDaSelectPage::showNextEnabled(bool enabled) {
  // The wizard may hold its buttons while it switches pages: the call goes through whatever the
  // button shows now.
  FXVWizardButton* next = wizard != nullptr ? wizard->getNextButton() : nullptr;
  if (next == nullptr) return;
  if (enabled)
    next->enable();
  else
    next->disable();
}

void FXVWizardDaSelectPage::updateNextButton() {
  if (browser != nullptr) showNextEnabled(totalPicks().counted);
}

int32_t FXVWizardDaSelectPage::updateSelectionSize(void*) {
  if ((options & OptionSizeLine) == 0 || browser == nullptr) return 1;
  const PickTotal total = totalPicks();
  // Formatting the size costs more than the sum: only a changed sum is shown anew.
  if (sizeLabel != nullptr && (!sizeShown || total.usedBytes != shownBytes)) {
    sizeLabel->setText(diskadmin::fromProcessorString(Processor::FormatSize(
        double(total.usedBytes), kSelectAutomaticUnit, kSelectAutomaticDecimals)));
    shownBytes = total.usedBytes;
    sizeShown = true;
  }
  showNextEnabled(total.counted);
  return 1;
}

int32_t FXVWizardDaSelectPage::onBrowserChange(FXObject* sender, uint32_t, void* data) {
  if (data != nullptr && browser != nullptr) {
    if (!dropChore && isHugeDisk(static_cast<FXVBrowserItem*>(data)) && pageWindow != nullptr)
      dropChore = pageWindow->getApp()->addChore(this, IdDropHugeDisks);
    updateSelectionSize(data);
  }
  if (savedTarget == nullptr) return 0;
  return savedTarget->handle(sender, fxsel(MsgChanged, savedMessageId), data);
}

int32_t FXVWizardDaSelectPage::onChoreDropHugeDisks(FXObject*, uint32_t, void*) {
  dropChore = FXChore{};
  if (browser == nullptr) return 1;
  std::vector<FXVBrowserItem*> picked;
  browser->getItemsInState(browser->getActivationSet(), picked);
  for (FXVBrowserItem* item : picked) {
    if (!isHugeDisk(item)) continue;
    // The set deletes its member: the call works on a copy.
    std::unique_ptr<FXVBrowserItem> copy(item->clone());
    browser->setItemState(browser->getActivationSet(), copy.get(), false, true);
  }
  return 1;
}
