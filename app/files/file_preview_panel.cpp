// The preview panel of a file browser.
#include "app/files/file_preview.h"

#include "app/files/file_browser.h"
#include "toolkit/app/app.h"

FX_REGISTER_CLASS(FXVFilePreviewPanel, FXVPreviewPanel, nullptr);

FXVFilePreviewPanel::FXVFilePreviewPanel() {
  flags = (flags & ~DroppedFlags) | KeptFlags;
}

FXVFilePreviewPanel::FXVFilePreviewPanel(FXComposite* parent, FXVBrowser* browser,
                                         uint32_t options, int32_t x, int32_t y, int32_t width,
                                         int32_t height)
    : FXVPreviewPanel(parent, browser, options, x, y, width, height) {
  flags = (flags & ~DroppedFlags) | KeptFlags;
  setBackColor(getApp()->getColor(0));
}

FXVBrowserItem* FXVFilePreviewPanel::currentItem() {
  FXVBrowser* const documents = getBrowser();
  const FXVBrowserItem* current = documents != nullptr ? documents->getCurrentItem() : nullptr;
  if (current == nullptr) return nullptr;
  const FXVFileBrowserItem* file = FXVFileBrowser::asFileItem(current);
  if (file != nullptr && !file->exists() && file->targetParentDir() != nullptr)
    return new FXVFileBrowserItem(file->targetParentDir());
  return current->clone();
}

void FXVFilePreviewPanel::updateFromTarget(uint32_t mask) {
  dropTimer();
  FXVBrowserItem* const item = currentItem();
  const FXVFileBrowserItem* file = FXVFileBrowser::asFileItem(item);
  const FXVFileBrowserItem* target = file != nullptr ? file->linkTarget() : nullptr;
  auto* files = dynamic_cast<FXVFileBrowser*>(getBrowser());
  if (target != nullptr && files != nullptr) {
    const FileType* type = files->findFileType(*target);
    const FXVPreviewFactory factory = type != nullptr ? type->previewFactory : nullptr;
    if (type == nullptr || factory != getCurrentFactory()) setPane(factory);
    if (getPreview() != nullptr) startDelay(DelayMs);
  } else {
    FXVPreviewPanel::updateFromTarget(mask);
  }
  delete item;
}
