// The file previews' panes: the common base and the pane for files.
#include "app/files/file_preview.h"

#include "app/files/file_browser.h"
#include "toolkit/app/app.h"
#include "toolkit/controls/label.h"
#include "toolkit/draw/icon.h"
#include "toolkit/text/catalogue_text.h"

namespace {

// The fixed caption under a file's details.
constexpr int32_t kCaptionText = 1617;

}  // namespace

FX_REGISTER_ABSTRACT_CLASS(FXVFilePreview, FXVSimplePreview, nullptr);
FX_REGISTER_CLASS(FXVFileDefaultPreview, FXVFilePreview, nullptr);

FXVFilePreview::FXVFilePreview(FXComposite* parent, FXVBrowser* browser)
    : FXVSimplePreview(parent, browser, 0xc00) {
  flags |= PaneFlags;
  setBackColor(getApp()->getColor(0));
}

FXVFileBrowser* FXVFilePreview::fileBrowser() const {
  return dynamic_cast<FXVFileBrowser*>(browser);
}

FXVFileDefaultPreview::FXVFileDefaultPreview(FXComposite* parent, FXVBrowser* browser)
    : FXVFilePreview(parent, browser) {
  nameLabel = new FXLabel(this, FXUnicodeString(), nullptr, 0x108400, 0, 0, 0, 0, 2, 2, 2, 2);
  nameLabel->setFont(getApp()->getFont(1));
  nameLabel->setBackColor(getBackColor());
}

void FXVFileDefaultPreview::setItem(const FXVBrowserItem* item) {
  const FXVFileBrowserItem* file = FXVFileBrowser::asFileItem(item);
  FXVFileBrowser* files = fileBrowser();
  if (file != nullptr && files != nullptr && file->exists()) {
    FXIcon* icon = files->itemIcon(file, 0);
    if (icon != nullptr) icon->create();
    nameLabel->setIcon(icon);
    nameLabel->setText(files->itemText(file));
    if (typeLabel != nullptr) typeLabel->setText(files->typeText(file));
  }
  FXVSimplePreview::setItem(item);
}

FXVPreview* makeDefaultFilePreview(FXVPreviewPanel* panel, FXVBrowser* browser) {
  auto* pane = new FXVFileDefaultPreview(panel, browser);
  pane->setTypeLabel(
      new FXLabel(pane, FXUnicodeString(), nullptr, 0x8400, 0, 0, 0, 0, 0, 0, 0, 10));
  new FXLabel(pane, fxcataloguetext(kCaptionText), nullptr, 0x8400, 0, 0, 0, 0, 2, 2, 2, 2);
  return pane;
}
