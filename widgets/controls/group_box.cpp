#include "widgets/controls/group_box.h"

#include <algorithm>

#include "toolkit/app/app.h"
#include "toolkit/app/event.h"
#include "toolkit/draw/font.h"
#include "toolkit/draw/image.h"
#include "toolkit/io/registry.h"
#include "widgets/controls/group_box_skins.h"

namespace {

constexpr FXMapEntry groupBoxMap[] = {
    fxmapentry<&FXVGroupBox::onMotion>(MsgMotion, 0),
    fxmapentry<&FXVGroupBox::onLeave>(MsgLeave, 0),
    fxmapentry<&FXVGroupBox::onLeftBtnPress>(MsgLeftButtonPress, 0),
    fxmapentry<&FXVGroupBox::onLeftBtnRelease>(MsgLeftButtonRelease, 0),
    fxmapentry<&FXVGroupBox::onScreenChange>(MsgScreenChange, 0),
    fxmapentry<&FXVGroupBox::onUpdate>(MsgUpdate, 0),
};

constexpr uint32_t BoxArrowCursor = 0;
constexpr uint32_t BoxHandCursor = 1;
constexpr int32_t BoxMinimumWidth = 200;
constexpr int32_t BoxWidthInEms = 21;

const FXEvent* boxEventOf(void* data) { return static_cast<const FXEvent*>(data); }

FXUnicodeString groupStateKey() { return FXUnicodeString::fromUtf16(u"GroupState"); }

}  // namespace

FX_REGISTER_CLASS(FXVGroupBox, FXPacker, groupBoxMap);

FXVGroupBox::FXVGroupBox() = default;

FXVGroupBox::FXVGroupBox(FXComposite* parent, const FXUnicodeString& title, uint32_t options,
                         int32_t x, int32_t y, int32_t width, int32_t height, int32_t padLeft,
                         int32_t padRight, int32_t padTop, int32_t padBottom, int32_t hSpacing,
                         int32_t vSpacing)
    : FXPacker(parent, options, x, y, width, height, padLeft, padRight, padTop, padBottom,
               hSpacing, vSpacing),
      title(title) {
  this->padTop += TitleHeight;
  flags |= FlagEnabled | FlagWindowlessSubtree;
  flags &= ~FlagAnimating;
  FXCursor* arrow = getApp()->getCursor(BoxArrowCursor);
  setDefaultCursor(arrow);
  setDragCursor(arrow);
  titleFont = getApp()->getFont(1);
}

FXVGroupBox::~FXVGroupBox() {
  if (sharedTaken) FXVGroupBoxSkins::release();
  dropCaches();
}

void FXVGroupBox::create() {
  if (!sharedTaken) {
    FXVGroupBoxSkins::take(getApp());
    sharedTaken = true;
  }
  FXPacker::create();
  if (titleFont != nullptr) titleFont->create();
}

void FXVGroupBox::destroy() {
  FXPacker::destroy();
  if (sharedTaken) {
    FXVGroupBoxSkins::release();
    sharedTaken = false;
  }
  dropCaches();
}

void FXVGroupBox::dropCaches() {
  delete titleCache;
  titleCache = nullptr;
  delete bodyCache;
  bodyCache = nullptr;
}

void FXVGroupBox::layout() {
  if (!(flags & FlagAnimating)) {
    if (titleCache != nullptr && titleCache->getWidth() != width) {
      delete titleCache;
      titleCache = nullptr;
    }
    if (bodyCache != nullptr &&
        (bodyCache->getWidth() != width || bodyCache->getHeight() != height - TitleHeight)) {
      delete bodyCache;
      bodyCache = nullptr;
    }
    FXPacker::layout();
  }
  flags &= ~FlagNeedsLayout;
}

void FXVGroupBox::paintTree(const FXRectangle& rectangle, FXPaintDevice* device) {
  if (flags & FlagAnimating) return;
  FXWindow* owner = getParent();
  if (owner != nullptr && owner->handle(this, fxsel(MsgCommand, 25), nullptr) != 0) {
    FXPacker::paintTree(FXRectangle(0, 0, int16_t(width), int16_t(height)), device);
    return;
  }
  FXPacker::paintTree(rectangle, device);
}

int32_t FXVGroupBox::getDefaultWidth() {
  // Measured once per run: the normal font does not change under a running program.
  static int32_t emWidth = -1;
  if (emWidth < 0) {
    FXFont* font = getApp()->getFont(0);
    emWidth = font != nullptr ? font->getTextWidth(FXUnicodeString::fromUtf16(u"M")) : 0;
  }
  return std::max(BoxMinimumWidth, BoxWidthInEms * emWidth);
}

int32_t FXVGroupBox::getDefaultHeight(int32_t width) {
  if (flags & FlagAnimating) return height;
  if (boxState & BoxCollapsed) return TitleHeight;
  return FXPacker::getDefaultHeight(width);
}

bool FXVGroupBox::routesKeys() const { return !(boxState & BoxCollapsed); }

void FXVGroupBox::writeSettings() {
  if (settingsName == nullptr) return;
  FXRegistry* registry = getApp()->getRegistry();
  if (registry == nullptr) return;
  registry->writeIntEntry(FXUnicodeString::fromUtf16(settingsName), groupStateKey(),
                          int32_t(boxState));
}

bool FXVGroupBox::readSettings() {
  if (settingsName == nullptr) return false;
  FXRegistry* registry = getApp()->getRegistry();
  if (registry == nullptr) return false;
  const int32_t state = registry->readIntEntry(FXUnicodeString::fromUtf16(settingsName),
                                               groupStateKey(), int32_t(boxState));
  setBoxState(uint32_t(state));
  return true;
}

void FXVGroupBox::repaintTitleBar() {
  delete titleCache;
  titleCache = nullptr;
  updateRect(0, 0, width, TitleHeight);
}

void FXVGroupBox::setBoxState(uint32_t state) {
  if (state == boxState) return;
  FXCursor* cursor = getApp()->getCursor((state & BoxHot) ? BoxHandCursor : BoxArrowCursor);
  setDefaultCursor(cursor);
  setDragCursor(cursor);
  const bool created = (flags & FlagCreated) != 0;
  if (((state ^ boxState) & BoxCollapsed) == 0) {
    boxState = state;
    if (created) repaintTitleBar();
    return;
  }
  boxState = state;
  if (state & BoxCollapsed) {
    if (created) animate(true);
    tellChildren(false);
  } else {
    tellChildren(true);
    if (created) animate(false);
  }
}

// Folded-away children stop asking their targets (command 61: 0 deactivates, 1 activates).
void FXVGroupBox::tellChildren(bool active) {
  for (FXWindow* child = getFirst(); child != nullptr; child = child->getNext())
    child->handle(this, fxsel(MsgCommand, IdAncestorShown), active ? reinterpret_cast<void*>(uintptr_t(1)) : nullptr);
}

int32_t FXVGroupBox::onMotion(FXObject*, uint32_t, void* data) {
  const FXEvent* event = boxEventOf(data);
  uint32_t state = boxState & ~uint32_t(BoxHot);
  if (onTitleBar(event->winY))
    state = boxState | ((event->state & FXStateLeftButton) ? (BoxHot | BoxPressed) : BoxHot);
  setBoxState(state);
  return 1;
}

int32_t FXVGroupBox::onLeave(FXObject*, uint32_t, void*) {
  setBoxState(boxState & ~uint32_t(BoxHot | BoxPressed));
  return 1;
}

int32_t FXVGroupBox::onLeftBtnPress(FXObject*, uint32_t, void* data) {
  if (flags & FlagAnimating) return 1;
  if (onTitleBar(boxEventOf(data)->winY)) setBoxState(boxState | BoxHot | BoxPressed);
  return 1;
}

int32_t FXVGroupBox::onLeftBtnRelease(FXObject*, uint32_t, void* data) {
  if (onTitleBar(boxEventOf(data)->winY) && (boxState & BoxPressed)) {
    uint32_t state = boxState & ~uint32_t(BoxPressed | BoxCollapsed);
    if (!(boxState & BoxCollapsed)) state |= BoxCollapsed;
    setBoxState(state);
  } else {
    setBoxState(boxState & ~uint32_t(BoxPressed));
  }
  return 1;
}

int32_t FXVGroupBox::onScreenChange(FXObject* sender, uint32_t selector, void* data) {
  dropCaches();
  update();
  return FXWindow::onScreenChange(sender, selector, data);
}

int32_t FXVGroupBox::onUpdate(FXObject* sender, uint32_t selector, void* data) {
  if (options & GroupBoxFollowChildren) {
    bool anyShown = false;
    for (FXWindow* child = getFirst(); child != nullptr; child = child->getNext())
      anyShown = anyShown || child->isShown();
    if (anyShown)
      show();
    else
      hide();
  }
  return FXWindow::onUpdate(sender, selector, data);
}
