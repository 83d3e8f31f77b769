#include "diskadmin/da_label_field.h"

#include "disk/da_ids.h"
#include "disk/fs_kind.h"
#include "diskadmin/da_display_texts.h"
#include "diskadmin/da_field_values.h"
#include "diskadmin/da_items_engine.h"
#include "toolkit/controls/text_field.h"

namespace {

const FXMapEntry labelFieldMap[] = {
    fxmapentry<&FXVDaLabelField::onFocusOut>(MsgFocusOut, 0),
    fxmapentry<&FXVDaLabelField::onTextChanged>(MsgChanged, FXVDaLabelField::IdText),
    fxmapentry<&FXVDaLabelField::onTextVerify>(MsgVerify, FXVDaLabelField::IdText),
};

// The update bits after which the field shows the engine's label again.
constexpr uint32_t kReloadMask = 0x411;

}  // namespace

FX_REGISTER_CLASS(FXVDaLabelField, FXComposite, labelFieldMap);

FXVDaLabelField::FXVDaLabelField(FXComposite* parent, FXObject* target, uint32_t message,
                                 uint32_t options)
    : FXComposite(parent, options & LayoutHintMask, 0, 0, 0, 0) {
  flags |= FlagShown;
  setTarget(target);
  setSelector(message);
  textField = new FXTextField(this, TextColumns, this, IdText, options & ~LayoutHintMask, 0, 0, 0,
                              0, 2, 2, 2, 2);
}

int32_t FXVDaLabelField::labelLimit() {
  const int32_t kind = int32_t(diskadmin::daQuery(da_qry::kFsType));
  const int32_t limit = fs_kind_label_length(kind);
  // The engine counts an NTFS label in bytes of UTF-16: half as many characters.
  return fs_kind_is_ntfs(kind) ? limit / 2 : limit;
}

void FXVDaLabelField::create() {
  label = volumeLabelText();
  FXComposite::create();
}

void FXVDaLabelField::layout() {
  textField->position(0, 0, width, height);
  flags &= ~uint32_t(FlagNeedsLayout);
}

int32_t FXVDaLabelField::getDefaultWidth() { return textField->getDefaultWidth(); }

int32_t FXVDaLabelField::getDefaultHeight(int32_t width) {
  return textField->getDefaultHeight(width);
}

void FXVDaLabelField::updateFromTarget(uint32_t mask) {
  const int32_t limit = labelLimit();
  if (limit == 0) {
    textField->setText(FXUnicodeString());
    textField->disable();
  } else {
    if (mask & kReloadMask) {
      textField->setColumnCount(limit);
      textField->setText(label.left(limit));
    }
    textField->enable();
  }
  flags &= ~FlagTyped;
}

int32_t FXVDaLabelField::onTextVerify(FXObject*, uint32_t, void* data) {
  const auto* candidate = static_cast<const char16_t*>(data);
  const int32_t length = candidate != nullptr ? FXUnicodeString::fromUtf16(candidate).length() : 0;
  // Non-zero refuses the edit; the text field beeps.
  return length > labelLimit() ? 1 : 0;
}

int32_t FXVDaLabelField::onTextChanged(FXObject*, uint32_t, void*) {
  label = textField->getText();
  flags |= FlagTyped;
  setVolumeLabelText(label);
  diskadmin::tellFieldTarget(this);
  return 0;
}

int32_t FXVDaLabelField::onFocusOut(FXObject* sender, uint32_t selector, void* data) {
  FXWindow::onFocusOut(sender, selector, data);
  if (flags & FlagTyped) {
    setVolumeLabelText(label);
    diskadmin::tellFieldTarget(this);
    flags &= ~FlagTyped;
  }
  return 0;
}
