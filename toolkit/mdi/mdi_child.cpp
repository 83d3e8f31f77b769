#include "toolkit/mdi/mdi_child.h"

#include <algorithm>

#include "toolkit/app/app.h"
#include "toolkit/core/diagnostics.h"
#include "toolkit/draw/font.h"
#include "toolkit/draw/theme.h"
#include "toolkit/io/stream.h"
#include "toolkit/layout/colour_items.h"
#include "toolkit/mdi/mdi_buttons.h"
#include "toolkit/mdi/mdi_client.h"
#include "toolkit/mdi/mdi_window_button.h"

namespace {

// The application colours and fonts the frame starts with.
constexpr int32_t BaseColourIndex = 0;
constexpr int32_t BorderColourIndex = 1;
constexpr int32_t HiliteColourIndex = 2;
constexpr int32_t ShadowColourIndex = 3;
constexpr int32_t TitleBackColourIndex = 7;
constexpr int32_t TitleColourIndex = 8;
constexpr int32_t NormalFont = 0;
constexpr int32_t BoldFont = 1;
constexpr int32_t BorderWithDecoration = 5;

// A frame made already minimised or maximised has no normal size of its own: two thirds of the
// client, or a fixed size when that is too small to use.
int32_t twoThirds(int32_t size, int32_t fallback) {
  const int32_t part = 2 * size / 3;
  return part <= 7 ? fallback : part;
}

}  // namespace

FXMDIChild::FXMDIChild() = default;

FXMDIChild::FXMDIChild(FXMDIClient* client, const FXUnicodeString& text, FXIcon* icon,
                       FXPopup* menu, uint32_t opts, int32_t x, int32_t y, int32_t w, int32_t h)
    : FXComposite(client, opts, x, y, w, h), title(text) {
  flags |= FlagShown | FlagEnabled;
  linkIntoClient(client);
  if (!(options & MdiTopFrame)) options |= DecorMask;
  makeButtons(icon, menu);
  FXApp* app = getApp();
  baseColor = app->getColor(BaseColourIndex);
  hiliteColor = app->getColor(HiliteColourIndex);
  shadowColor = app->getColor(ShadowColourIndex);
  borderColor = app->getColor(BorderColourIndex);
  titleColor = app->getColor(TitleColourIndex);
  titleBackColor = app->getColor(TitleBackColourIndex);
  font = app->getFont((options & MdiNormalFont) ? NormalFont : BoldFont);
  minimizedX = normalX = x;
  minimizedY = normalY = y;
  minimizedWidth = normalWidth = w;
  minimizedHeight = normalHeight = h;
  if (options & (MdiMaximized | MdiMinimized)) {
    normalWidth = twoThirds(client->getWidth(), 200);
    normalHeight = twoThirds(client->getHeight(), 160);
  }
  borderWidth = (options & MdiBorder) ? BorderWithDecoration : 0;
}

void FXMDIChild::makeButtons(FXIcon* icon, FXPopup* menu) {
  windowButton = new FXMDIWindowButton(this, this, IdMdiWindow, 0);
  windowButton->setMenu(menu);
  windowButton->setIcon(icon);
  minimizeButton = new FXMDIMinimizeButton(this, this, IdMdiMinimize, FrameOutset);
  restoreButton = new FXMDIRestoreButton(this, this, IdMdiRestore, FrameOutset);
  maximizeButton = new FXMDIMaximizeButton(this, this, IdMdiMaximize, FrameOutset);
  closeButton = new FXMDIDeleteButton(this, this, IdMdiClose, FrameOutset);
}

void FXMDIChild::linkIntoClient(FXMDIClient* client) {
  prevChild = client->lastChild;
  nextChild = nullptr;
  if (prevChild != nullptr)
    prevChild->nextChild = this;
  else
    client->firstChild = this;
  client->lastChild = this;
}

FXMDIClient* FXMDIChild::getClient() const {
  // While the client itself is being deleted it is no longer one: its list is gone already.
  if (parent == nullptr || parent == deletedMark()) return nullptr;
  if (!parent->isMemberOf(&FXMDIClient::classSlot)) return nullptr;
  return static_cast<FXMDIClient*>(parent);
}

void FXMDIChild::unlinkFromClient() {
  FXMDIClient* client = getClient();
  if (prevChild != nullptr)
    prevChild->nextChild = nextChild;
  else if (client != nullptr && client->firstChild == this)
    client->firstChild = nextChild;
  if (nextChild != nullptr)
    nextChild->prevChild = prevChild;
  else if (client != nullptr && client->lastChild == this)
    client->lastChild = prevChild;
  if (client != nullptr && client->activeChild == this) client->activeChild = nullptr;
  nextChild = prevChild = nullptr;
}

FXMDIChild::~FXMDIChild() { unlinkFromClient(); }

void FXMDIChild::save(FXStream& stream) const {
  FXComposite::save(stream);
  FXUnicodeString::save(stream, title);
  stream.saveObject(windowButton);
  stream.saveObject(minimizeButton);
  stream.saveObject(restoreButton);
  stream.saveObject(maximizeButton);
  stream.saveObject(closeButton);
  stream.saveObject(font);
  for (const FXColorValue* colour :
       {&baseColor, &hiliteColor, &shadowColor, &borderColor, &titleColor, &titleBackColor})
    fxsavecolouritem(stream, *colour);
  for (int32_t item : {minimizedX, minimizedY, minimizedWidth, minimizedHeight, normalX, normalY,
                       normalWidth, normalHeight})
    stream.save32(item);
}

namespace {

template <class T>
void loadFrameReference(FXStream& stream, T*& field) {
  FXObject* object = nullptr;
  stream.loadObject(object);
  field = static_cast<T*>(object);
}

}  // namespace

void FXMDIChild::load(FXStream& stream) {
  FXComposite::load(stream);
  title.clear();
  FXUnicodeString::load(stream, title);
  loadFrameReference(stream, windowButton);
  loadFrameReference(stream, minimizeButton);
  loadFrameReference(stream, restoreButton);
  loadFrameReference(stream, maximizeButton);
  loadFrameReference(stream, closeButton);
  loadFrameReference(stream, font);
  for (FXColorValue* colour :
       {&baseColor, &hiliteColor, &shadowColor, &borderColor, &titleColor, &titleBackColor})
    fxloadcolouritem(stream, *colour);
  for (int32_t* item : {&minimizedX, &minimizedY, &minimizedWidth, &minimizedHeight, &normalX,
                        &normalY, &normalWidth, &normalHeight})
    stream.load32(*item);
}

void FXMDIChild::create() {
  font->create();
  getApp()->getTheme()->mdiBorderWidth(this, borderWidth);
  FXComposite::create();
}

void FXMDIChild::detach() {
  FXComposite::detach();
  font->detach();
}

bool FXMDIChild::canFocus() const { return true; }

void FXMDIChild::getShapeRegion(FXRegion& region) {
  if (getApp()->getTheme()->mdiShape(this, region)) return;
  FXComposite::getShapeRegion(region);
}

bool FXMDIChild::isMaximized(bool eitherKind) const {
  return (options & (eitherKind ? (MdiMaximized | MdiMaximizedFrame) : MdiMaximized)) != 0;
}

FXWindow* FXMDIChild::getContentWindow() const {
  return closeButton != nullptr ? closeButton->FXWindow::getNext() : nullptr;
}

FXRectangle FXMDIChild::getBand() const {
  return FXRectangle(int16_t(bandX), int16_t(bandY), int16_t(bandWidth), int16_t(bandHeight));
}

void FXMDIChild::setTitle(const FXUnicodeString& text) {
  if (title == text) return;
  title = text;
  update();
}

void FXMDIChild::setIcon(FXIcon* icon) { windowButton->setIcon(icon); }
FXIcon* FXMDIChild::getIcon() const { return windowButton->getIcon(); }
void FXMDIChild::setMenu(FXPopup* menu) { windowButton->setMenu(menu); }
FXPopup* FXMDIChild::getMenu() const { return windowButton->getMenu(); }

void FXMDIChild::setFont(FXFont* newFont) {
  if (newFont == nullptr) fxfatal("%s::setFont: NULL font specified.\n", getClassName());
  if (font == newFont) return;
  font = newFont;
  requestLayout();
  update();
}

void FXMDIChild::changeColour(FXColorValue& value, uint32_t colour) {
  if (value.ownsCell())
    value.setColor(colour);
  else
    value = FXColorValue(colour, FXColorValue::OwnedCell);
  update();
}

void FXMDIChild::setBaseColor(uint32_t colour) { changeColour(baseColor, colour); }
void FXMDIChild::setHiliteColor(uint32_t colour) { changeColour(hiliteColor, colour); }
void FXMDIChild::setShadowColor(uint32_t colour) { changeColour(shadowColor, colour); }
void FXMDIChild::setBorderColor(uint32_t colour) { changeColour(borderColor, colour); }
void FXMDIChild::setTitleColor(uint32_t colour) { changeColour(titleColor, colour); }
void FXMDIChild::setTitleBackColor(uint32_t colour) { changeColour(titleBackColor, colour); }

void FXMDIChild::setDecorations(uint32_t decorations) {
  if (((options ^ decorations) & DecorMask) == 0) return;
  options = (options & 0xFF01FFFF) | (decorations & DecorMask);
  updateButtons();
  requestLayout();
}
