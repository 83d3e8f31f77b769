#include "app/files/file_name_filter.h"

#include "app/files/file_browser.h"

namespace {

// The browser's change bit for new filters or a new filter index.
constexpr uint32_t kFilterChangeBit = 0x10;

const FXMapEntry kNameFilterMap[] = {
    fxmapentry<&FXVFileNameFilter::onCmdSelectFilter>(MsgCommand, 0),
};

}  // namespace

FX_REGISTER_CLASS(FXVFileNameFilter, FXComboBox, kNameFilterMap);

FXVFileNameFilter::FXVFileNameFilter() { flags |= FlagUpdateOnDemand; }

FXVFileNameFilter::FXVFileNameFilter(FXComposite* parent, FXVFileBrowser* browser,
                                     uint32_t options, int32_t x, int32_t y, int32_t width,
                                     int32_t height, int32_t padLeft, int32_t padRight,
                                     int32_t padTop, int32_t padBottom)
    : FXComboBox(parent, 0, 0, nullptr, 0, options, x, y, width, height, padLeft, padRight,
                 padTop, padBottom),
      browser(browser) {
  flags |= FlagUpdateOnDemand;
}

// The window base's destroy runs without this class's part: leave the listeners here too.
FXVFileNameFilter::~FXVFileNameFilter() {
  if (browser != nullptr) browser->handle(this, fxsel(MsgDestroyed, 0), nullptr);
}

void FXVFileNameFilter::create() {
  if (browser != nullptr) browser->handle(this, fxsel(MsgCreated, 0), nullptr);
  FXComboBox::create();
}

void FXVFileNameFilter::destroy() {
  if (browser != nullptr) browser->handle(this, fxsel(MsgDestroyed, 0), nullptr);
  FXComboBox::destroy();
}

void FXVFileNameFilter::updateFromTarget(uint32_t mask) {
  if ((mask & kFilterChangeBit) == 0 || browser == nullptr) return;
  clearItems();
  const std::vector<FileFilter>& filters = browser->getFilters();
  if (filters.empty()) return;
  for (const FileFilter& filter : filters) appendItem(filter.description);
  setCurrentItem(int32_t(browser->getCurrentFilter()));
  setNumVisible(getNumItems());
}

int32_t FXVFileNameFilter::onCmdSelectFilter(FXObject* sender, uint32_t selector, void* data) {
  if (browser != nullptr) browser->setFilterIndex(uint32_t(getCurrentItem()));
  return FXComboBox::onCommand(sender, selector, data);
}
