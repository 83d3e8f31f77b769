#include "toolkit/controls/button.h"

#include "toolkit/app/app.h"
#include "toolkit/windows/composite.h"

FX_REGISTER_CLASS(FXButton, FXLabel, nullptr);

FXButton::FXButton() = default;

FXButton::FXButton(FXComposite* parent, const FXUnicodeString& text, FXIcon* icon,
                   FXObject* target, uint32_t selector, uint32_t options, int32_t x, int32_t y,
                   int32_t width, int32_t height, int32_t padLeft, int32_t padRight,
                   int32_t padTop, int32_t padBottom)
    : FXLabel(parent, text, icon, options, x, y, width, height, padLeft, padRight, padTop,
              padBottom) {
  setTarget(target);
  setSelector(selector);
}

FXButton::~FXButton() = default;

void FXButton::create() { FXLabel::create(); }
void FXButton::destroy() { FXLabel::destroy(); }
bool FXButton::canFocus() const { return !(options & ButtonToolbar); }
void FXButton::setFocus() { FXLabel::setFocus(); }
void FXButton::killFocus() { FXLabel::killFocus(); }
void FXButton::paint(FXPaintDevice* device, const FXRectangle& rectangle) {
  FXLabel::paint(device, rectangle);
}
void FXButton::paintEvent(FXPaintDevice* device, const FXRectangle& rectangle) {
  FXLabel::paint(device, rectangle);
}
void FXButton::enable() { FXLabel::enable(); }
void FXButton::disable() { FXLabel::disable(); }
void FXButton::changeState(uint8_t newState) { state = newState; }
void FXButton::setPushStyle(uint32_t) {}
FXImage* FXButton::pushSkin(FXApp*) { return nullptr; }
FXImage* FXButton::toolbarSkin(FXApp*) { return nullptr; }
int32_t FXButton::createdCount() { return 0; }
int32_t FXButton::onUpdate(FXObject*, uint32_t, void*) { return 1; }
int32_t FXButton::onEnter(FXObject*, uint32_t, void*) { return 1; }
int32_t FXButton::onLeave(FXObject*, uint32_t, void*) { return 1; }
int32_t FXButton::onFocusIn(FXObject*, uint32_t, void*) { return 1; }
int32_t FXButton::onFocusOut(FXObject*, uint32_t, void*) { return 1; }
int32_t FXButton::onUngrabbed(FXObject*, uint32_t, void*) { return 1; }
int32_t FXButton::onLeftButtonPress(FXObject*, uint32_t, void*) { return 1; }
int32_t FXButton::onLeftButtonRelease(FXObject*, uint32_t, void*) { return 1; }
int32_t FXButton::onKeyPress(FXObject*, uint32_t, void*) { return 0; }
int32_t FXButton::onKeyRelease(FXObject*, uint32_t, void*) { return 0; }
int32_t FXButton::onHotKeyPress(FXObject*, uint32_t, void*) { return 1; }
int32_t FXButton::onHotKeyRelease(FXObject*, uint32_t, void*) { return 1; }
int32_t FXButton::onCheck(FXObject*, uint32_t, void*) { return 1; }
int32_t FXButton::onUncheck(FXObject*, uint32_t, void*) { return 1; }
int32_t FXButton::onCmdSetValue(FXObject*, uint32_t, void*) { return 1; }
int32_t FXButton::onCmdSetIntValue(FXObject*, uint32_t, void*) { return 1; }
int32_t FXButton::onCmdGetIntValue(FXObject*, uint32_t, void*) { return 1; }
void FXButton::drawContents(FXPaintDevice*, const FXRectangle&) {}
int32_t FXButton::skinFrame() const { return -1; }
void FXButton::sendCommand() {}
void FXButton::endPress() {}
