#include "diskadmin/lock_dialog.h"

#include <algorithm>

#include "diskadmin/da_texts.h"
#include "toolkit/draw/embedded_art.h"
#include "toolkit/app/app.h"
#include "toolkit/controls/button.h"
#include "toolkit/layout/packer.h"
#include "widgets/richtext/text_view.h"

extern const FXEmbeddedArt fxart_lock_force;
extern const FXEmbeddedArt fxart_lock_give_up;
extern const FXEmbeddedArt fxart_lock_other;
extern const FXEmbeddedArt fxart_lock_retry;

namespace {

const FXMapEntry lockDialogMap[] = {
    fxmapentry<&FXVDaLockDialog::onCmdForward>(MsgCommand, FXVDaLockDialog::IdForward),
    fxmaprange<&FXVDaLockDialog::onCmdAnswer>(MsgCommand, FXVDaLockDialog::IdGiveUp,
                                              FXVDaLockDialog::IdLast),
};

constexpr int kTitle = 1314;
constexpr int kBody = 1313;
constexpr int kBodyOther = 1312;
constexpr int kRetryText = 1311;
constexpr int kForceText = 1306;
constexpr int kGiveUpText = 1305;
constexpr uint32_t kTextOptions = 0x140420;
constexpr uint32_t kButtonOptions = 0x210a400;
constexpr uint32_t kIconOptions = 512;
constexpr uint32_t kIconTransparent = 0xff000000;

const FXEmbeddedArt& pictureOf(uint32_t identifier) {
  switch (identifier) {
    case FXVDaLockDialog::IdRetry: return fxart_lock_retry;
    case FXVDaLockDialog::IdForce: return fxart_lock_force;
    case FXVDaLockDialog::IdOther: return fxart_lock_other;
    default: return fxart_lock_give_up;
  }
}

// The text of the extra choice by the options' top three bits; 0 for none.
int otherText(uint32_t options) {
  switch (options & FXVDaLockDialog::OtherMask) {
    case 0x20000000: return 1308;
    case 0x40000000: return 1307;
    case 0x60000000: return 1309;
    case 0x80000000: return 1310;
    default: return 0;
  }
}

}  // namespace

FX_REGISTER_CLASS(FXVDaLockDialog, FXDialogBox, lockDialogMap);

FXVDaLockDialog::FXVDaLockDialog(FXWindow* owner, uint32_t options)
    : FXDialogBox(owner, diskadmin::catalogue(kTitle), options, 0, 0, 0, 0, 10, 10, 10, 10, 4, 4) {
  auto* row = new FXHorizontalFrame(this, 0x400, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4);
  auto* body = new FXVTextView(row, this, IdForward, kTextOptions, 0, 0, 0, 0);
  const bool other = (options & OtherMask) == 0x80000000;
  body->setText(diskadmin::catalogue(other ? kBodyOther : kBody));
  auto* column = new FXVerticalFrame(this, 0x8c00, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4);
  if ((options & OptionRetry) != 0) addButton(column, IdRetry, kRetryText);
  if ((options & OptionForce) != 0) addButton(column, IdForce, kForceText);
  if (const int text = otherText(options); text != 0) addButton(column, IdOther, text);
  if ((options & OptionGiveUp) != 0) addButton(column, IdGiveUp, kGiveUpText);
}

void FXVDaLockDialog::addButton(FXComposite* column, uint32_t identifier, int32_t textSlot) {
  const FXEmbeddedArt& picture = pictureOf(identifier);
  FXIcon* icon =
      getApp()->loadIcon(picture.bytes, picture.size, kIconOptions, kIconTransparent, 0);
  new FXButton(column, diskadmin::catalogue(textSlot), icon, this, identifier, kButtonOptions,
               0, 0, 0, 0, 2, 2, 2, 2);
}

int32_t FXVDaLockDialog::getDefaultWidth() {
  return std::min(FXDialogBox::getDefaultWidth(), MaxWidth);
}

int32_t FXVDaLockDialog::onCmdForward(FXObject*, uint32_t, void*) {
  FXObject* receiver = getTarget();
  if (receiver == nullptr) return 0;
  return receiver->handle(this, fxsel(MsgCommand, getSelector()), nullptr);
}

int32_t FXVDaLockDialog::onCmdAnswer(FXObject*, uint32_t selector, void*) {
  getApp()->stopModal(this, int32_t(fxselid(selector)) - int32_t(IdGiveUp));
  hide();
  return 1;
}
