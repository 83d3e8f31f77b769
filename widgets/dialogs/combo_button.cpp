#include "widgets/dialogs/combo_button.h"

#include "toolkit/app/event.h"
#include "toolkit/core/message_types.h"
#include "widgets/controls/shared_pictures.h"
#include "widgets/dialogs/combo_art.h"

namespace {

const FXMapEntry comboButtonMap[] = {
    fxmapentry<&FXVComboButton::onEnter>(MsgEnter, 0),
    fxmapentry<&FXVComboButton::onLeave>(MsgLeave, 0),
    fxmapentry<&FXVComboButton::onLeftButtonPress>(MsgLeftButtonPress, 0),
    fxmapentry<&FXVComboButton::onLeftButtonRelease>(MsgLeftButtonRelease, 0),
    fxmapentry<&FXVComboButton::onCmdUnpost>(MsgCommand, FXWindow::IdUnpost),
    fxmapentry<&FXVComboButton::onCmdForward>(MsgCommand, 0),
};

constexpr uint32_t kComboOptions = 0x200000;
constexpr int32_t kPad = 2;
// Room around the label for the skins' borders.
constexpr int32_t kSkinBorder = 1;
constexpr uint32_t kSkinOptions = 0x18;

enum : size_t { TextSkin, ArrowSkin };

FXVSharedPictures& comboSkins() {
  static FXVSharedPictures skins({&fxart_combo_text_skin, &fxart_combo_arrow_skin}, kSkinOptions);
  return skins;
}

}  // namespace

FX_REGISTER_CLASS(FXVComboButton, FXMenuButton, comboButtonMap);

FXVComboButton::FXVComboButton(FXComposite* parent, const FXUnicodeString& text, FXIcon* icon,
                               FXPopup* pane, FXObject* target, uint32_t messageId)
    : FXMenuButton(parent, text, icon, pane, kComboOptions, 0, 0, 0, 0, kPad, kPad, kPad, kPad) {
  padLeft += kSkinBorder;
  padTop += kSkinBorder;
  padBottom += kSkinBorder;
  padRight += ArrowPart;
  flags |= FlagDoubleBuffered;
  setTarget(target);
  setSelector(messageId);
}

FXVComboButton::~FXVComboButton() {
  if (flags & FlagCreated) comboSkins().release();
}

void FXVComboButton::create() {
  if (!(flags & FlagCreated)) comboSkins().take(getApp());
  FXMenuButton::create();
}

void FXVComboButton::destroy() {
  const bool created = (flags & FlagCreated) != 0;
  FXLabel::destroy();
  if (created) comboSkins().release();
}

void FXVComboButton::setPadding(int32_t left, int32_t right, int32_t top, int32_t bottom) {
  setPadLeft(left + kSkinBorder);
  setPadRight(right + ArrowPart);
  setPadTop(top + kSkinBorder);
  setPadBottom(bottom + kSkinBorder);
}

FXImage* FXVComboButton::textSkin() { return comboSkins().picture(TextSkin); }
FXImage* FXVComboButton::arrowSkin() { return comboSkins().picture(ArrowSkin); }
int32_t FXVComboButton::skinUsers() { return comboSkins().users(); }

int32_t FXVComboButton::onEnter(FXObject* sender, uint32_t selector, void* data) {
  if (state != StatePosted) update();
  return FXMenuButton::onEnter(sender, selector, data);
}

int32_t FXVComboButton::onLeave(FXObject* sender, uint32_t selector, void* data) {
  if (state != StatePosted) update();
  return FXMenuButton::onLeave(sender, selector, data);
}

// The arrow part (and any press while the menu is up) posts or closes the menu; the text part
// acts as a push button.
int32_t FXVComboButton::onLeftButtonPress(FXObject* sender, uint32_t selector, void* data) {
  flags &= ~uint32_t(FlagTip);
  const auto* event = static_cast<const FXEvent*>(data);
  if (state == StatePosted || event->winX >= width - padRight) {
    FXMenuButton::onLeftButtonPress(sender, selector, data);
    if (state != StateNormal) state = StatePosted;
    return 1;
  }
  if (!isEnabled() || (flags & FlagPressed)) return 1;
  grab();
  if (notifyTarget(MsgLeftButtonPress, data)) return 1;
  if (state != StateKept) state = StateTextPressed;
  flags |= FlagPressed;
  flags &= ~uint32_t(FlagUpdate);
  update();
  return 1;
}

int32_t FXVComboButton::onLeftButtonRelease(FXObject* sender, uint32_t selector, void* data) {
  if (!isEnabled() || state != StateTextPressed || !(flags & FlagPressed)) {
    // A press on the text part that the target took keeps its grab until here.
    if (state == StateNormal && grabbed()) ungrab();
    return FXMenuButton::onLeftButtonRelease(sender, selector, data);
  }
  ungrab();
  if (notifyTarget(MsgLeftButtonRelease, data)) return 1;
  flags &= ~uint32_t(FlagPressed);
  flags |= FlagUpdate;
  if (state != StateKept) state = StateNormal;
  update();
  if (FXObject* receiver = getTarget())
    receiver->handle(this, fxsel(MsgCommand, getSelector()), reinterpret_cast<void*>(1));
  return 1;
}

// Also reached through the release of the text part's grab: only a posted menu has a pane to
// close.
int32_t FXVComboButton::onCmdUnpost(FXObject* sender, uint32_t selector, void* data) {
  if (state != StatePosted) state = StateNormal;
  FXMenuButton::onCmdUnpost(sender, selector, data);
  state = StateNormal;
  flags &= ~uint32_t(FlagPressed);
  update();
  return 1;
}

int32_t FXVComboButton::onCmdForward(FXObject*, uint32_t, void* data) {
  FXObject* receiver = getTarget();
  return receiver != nullptr ? receiver->handle(this, fxsel(MsgCommand, getSelector()), data) : 0;
}
