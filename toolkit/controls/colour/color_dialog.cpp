#include "toolkit/controls/colour/color_dialog.h"

#include "toolkit/controls/button.h"
#include "toolkit/controls/colour/color_selector.h"
#include "toolkit/io/stream.h"

namespace {

constexpr FXMapEntry colorDialogMap[] = {
    fxmapentry<&FXColorDialog::onChgColor>(MsgChanged, FXColorDialog::IdColorSelector),
    fxmapentry<&FXColorDialog::onCmdColor>(MsgCommand, FXColorDialog::IdColorSelector),
};

// Added to the caller's options: the dialog's frame decorations.
constexpr uint32_t kDialogOptions = 0x620000;
constexpr uint32_t kSelectorOptions = 0xc00;

}  // namespace

FX_REGISTER_CLASS(FXColorDialog, FXDialogBox, colorDialogMap);

FXColorDialog::FXColorDialog() = default;

FXColorDialog::FXColorDialog(FXWindow* owner, const FXUnicodeString& title, uint32_t options,
                             int32_t x, int32_t y, int32_t width, int32_t height)
    : FXDialogBox(owner, title, options | kDialogOptions, x, y, width, height, 0, 0, 0, 0, 4, 4) {
  colorbox = new FXColorSelector(this, this, IdColorSelector, kSelectorOptions, 0, 0, 0, 0);
  colorbox->acceptButton()->setTarget(this);
  colorbox->acceptButton()->setSelector(IdAccept);
  colorbox->cancelButton()->setTarget(this);
  colorbox->cancelButton()->setSelector(IdCancel);
}

void FXColorDialog::changeColor(uint32_t colour) { colorbox->changeColor(colour); }
uint32_t FXColorDialog::currentColor() const { return colorbox->currentColor(); }
bool FXColorDialog::keepsOpaque() const { return colorbox->keepsOpaque(); }
void FXColorDialog::setKeepOpaque(bool opaque) { colorbox->setKeepOpaque(opaque); }

int32_t FXColorDialog::onChgColor(FXObject*, uint32_t, void* data) {
  return notifyTarget(MsgChanged, data);
}

int32_t FXColorDialog::onCmdColor(FXObject*, uint32_t, void* data) {
  return notifyTarget(MsgCommand, data);
}

void FXColorDialog::save(FXStream& stream) const {
  FXDialogBox::save(stream);
  stream.saveObject(colorbox);
}

void FXColorDialog::load(FXStream& stream) {
  FXDialogBox::load(stream);
  FXObject* object = nullptr;
  stream.loadObject(object);
  colorbox = static_cast<FXColorSelector*>(object);
}
