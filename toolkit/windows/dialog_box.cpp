#include "toolkit/windows/dialog_box.h"

#include "toolkit/app/app.h"
#include "toolkit/app/event.h"
#include "toolkit/core/accel_table.h"
#include "toolkit/windows/top_window_core.h"

namespace {

constexpr uint32_t kEscape = 0xFF1B;
// The input dispatch may mark a key code with the top bit; hot keys are registered without it.
constexpr uint32_t kKeyCodeMark = 0x80000000u;

// A plain key (no Control) is looked up as Alt plus the key, so button hot keys answer to it.
void asAltHotKey(FXEvent& event) {
  event.code &= ~kKeyCodeMark;
  event.state |= FXStateAlt;
}

const FXMapEntry dialogBoxMap[] = {
    fxmapentry<&FXDialogBox::onKeyPress>(MsgKeyPress, 0),
    fxmapentry<&FXDialogBox::onKeyRelease>(MsgKeyRelease, 0),
    fxmapentry<&FXDialogBox::onClose>(MsgClose, 0),
    fxmapentry<&FXDialogBox::onCmdCancel>(MsgCommand, FXDialogBox::IdCancel),
    fxmapentry<&FXDialogBox::onCmdAccept>(MsgCommand, FXDialogBox::IdAccept),
};

}  // namespace

FX_REGISTER_CLASS(FXDialogBox, FXTopWindow, dialogBoxMap);

FXDialogBox::FXDialogBox() = default;

FXDialogBox::FXDialogBox(FXApp* application, const FXUnicodeString& title, uint32_t options,
                         int32_t x, int32_t y, int32_t width, int32_t height, int32_t padLeft,
                         int32_t padRight, int32_t padTop, int32_t padBottom, int32_t hSpacing,
                         int32_t vSpacing)
    : FXTopWindow(application, title, nullptr, nullptr, options, x, y, width, height, padLeft,
                  padRight, padTop, padBottom, hSpacing, vSpacing) {}

FXDialogBox::FXDialogBox(FXWindow* owner, const FXUnicodeString& title, uint32_t options, int32_t x,
                         int32_t y, int32_t width, int32_t height, int32_t padLeft,
                         int32_t padRight, int32_t padTop, int32_t padBottom, int32_t hSpacing,
                         int32_t vSpacing)
    : FXTopWindow(owner, title, nullptr, nullptr, options, x, y, width, height, padLeft, padRight,
                  padTop, padBottom, hSpacing, vSpacing) {}

FXDialogBox::~FXDialogBox() = default;

int32_t FXDialogBox::execute(uint32_t placement) {
  create();
  showPlaced(placement);
  const int32_t code = getApp()->runModalFor(this);
  destroy();
  // The next run reads the geometry this one wrote, so the dialog comes back where it was left.
  topCore()->state &= uint8_t(~FXWindowCore::SettingsRead);
  return code;
}

int32_t FXDialogBox::onKeyPress(FXObject* sender, uint32_t selector, void* data) {
  if (FXShell::onKeyPress(sender, selector, data)) return 1;
  FXEvent* event = static_cast<FXEvent*>(data);
  if (event->code == kEscape) {
    handle(this, fxsel(MsgClose, 0), nullptr);
    return 1;
  }
  FXAccelTable* table = getAccelTable();
  if (table == nullptr) return 0;
  if ((event->state & FXStateControl) == 0 && !event->text.empty() && event->text.unitAt(0) > 0x20)
    asAltHotKey(*event);
  return table->handle(sender, selector, data) != 0 ? 1 : 0;
}

int32_t FXDialogBox::onKeyRelease(FXObject* sender, uint32_t selector, void* data) {
  if (FXShell::onKeyRelease(sender, selector, data)) return 1;
  FXEvent* event = static_cast<FXEvent*>(data);
  if (event->code == kEscape) return 1;
  FXAccelTable* table = getAccelTable();
  if (table == nullptr) return 0;
  if ((event->state & FXStateControl) == 0) asAltHotKey(*event);
  return table->handle(sender, selector, data);
}

int32_t FXDialogBox::onClose(FXObject*, uint32_t, void*) {
  if (notifyTarget(MsgClose, nullptr) == 0) handle(this, fxsel(MsgCommand, IdCancel), nullptr);
  return 1;
}

int32_t FXDialogBox::onCmdCancel(FXObject*, uint32_t, void*) {
  getApp()->stopModal(this, 0);
  hide();
  return 1;
}

int32_t FXDialogBox::onCmdAccept(FXObject*, uint32_t, void*) {
  getApp()->stopModal(this, 1);
  hide();
  return 1;
}
