#include "app/files/file_dialog.h"

#include "app/files/file_selector.h"
#include "toolkit/text/catalogue_text.h"

namespace {

constexpr int32_t kTextTitle = 250;
// Fill both ways, with the accept and cancel buttons.
constexpr uint32_t kSelectorOptions = 0x10000c00;

const FXMapEntry kFileDialogMap[] = {
    fxmapentry<&FXVFileDialog::onCmdSelector>(MsgCommand, FXVFileDialog::ID_SELECTOR),
};

FXUnicodeString titleOr(const FXUnicodeString& caption) {
  return caption.empty() ? fxcataloguetext(kTextTitle) : caption;
}

}  // namespace

FX_REGISTER_CLASS_WITH(FXVFileDialog, &FXDialogBox::classSlot, nullptr, fxmapbegin(kFileDialogMap),
                       fxmapsize(kFileDialogMap));

FXVFileDialog::FXVFileDialog(FXWindow* owner, uint32_t selectorStyle, FXVFileBrowser* browser,
                             const FXUnicodeString& caption, uint32_t options)
    : FXDialogBox(owner, titleOr(caption), options, 0, 0, 0, 0, 10, 10, 10, 10, 4, 4) {
  setSettingsName(u"FileDialog");
  selector = new FXVFileSelector(this, browser, this, ID_SELECTOR, selectorStyle, kSelectorOptions);
  selector->setSettingsName(u"FileSelector");
}

void FXVFileDialog::setFilters(const FXUnicodeString& text) { selector->setFilters(text); }
void FXVFileDialog::setFileName(const FXUnicodeString& path) { selector->setFileName(path); }
FXUnicodeString FXVFileDialog::getFileName() const { return selector->getFileName(); }
void FXVFileDialog::setDefaultName(const FXUnicodeString& name) { selector->setDefaultName(name); }

int32_t FXVFileDialog::onCmdSelector(FXObject* sender, uint32_t, void* data) {
  const uint32_t command = data == nullptr ? IdCancel : IdAccept;
  return handle(sender, fxsel(MsgCommand, command), nullptr);
}
