#include "toolkit/windows/window.h"

#include "graphics/region.h"
#include "graphics/window.h"
#include "toolkit/app/app.h"
#include "toolkit/core/diagnostics.h"
#include "toolkit/draw/cursor.h"
#include "toolkit/draw/image.h"
#include "toolkit/io/stream.h"
#include "toolkit/windows/root_window.h"

namespace {

// The object-loading application mark of the drawable's default form.
bool boundApp(const FXApp* application) {
  return application != nullptr && application != reinterpret_cast<FXApp*>(UINTPTR_MAX);
}

}  // namespace

// clang-format off
constexpr FXMapEntry FXWindowMap[] = {
    fxmapentry<&FXWindow::onUpdate>(MsgUpdate, 0),
    fxmapentry<&FXWindow::onAnswerZero>(MsgMotion, 0),
    fxmapentry<&FXWindow::onToTarget>(MsgUnmapped, 0),
    fxmapentry<&FXWindow::onToTarget>(MsgMapped, 0),
    fxmapentry<&FXWindow::onToTarget>(MsgConfigure, 0),
    fxmapentry<&FXWindow::onMouseWheel>(MsgMouseWheel, 0),
    fxmapentry<&FXWindow::onToTarget>(MsgBeginDrag, 0),
    fxmapentry<&FXWindow::onToTarget>(MsgEndDrag, 0),
    fxmapentry<&FXWindow::onToTarget>(MsgDragged, 0),
    fxmapentry<&FXWindow::onEnter>(MsgEnter, 0),
    fxmapentry<&FXWindow::onLeave>(MsgLeave, 0),
    fxmapentry<&FXWindow::onDestroyed>(MsgDestroyed, 0),
    fxmapentry<&FXWindow::onFocusIn>(MsgFocusIn, 0),
    fxmapentry<&FXWindow::onFocusOut>(MsgFocusOut, 0),
    fxmapentry<&FXWindow::onFocusSelf>(MsgFocusSelf, 0),
    fxmapentry<&FXWindow::onButtonPress>(MsgLeftButtonPress, 0),
    fxmapentry<&FXWindow::onButtonRelease>(MsgLeftButtonRelease, 0),
    fxmapentry<&FXWindow::onButtonPress>(MsgMiddleButtonPress, 0),
    fxmapentry<&FXWindow::onButtonRelease>(MsgMiddleButtonRelease, 0),
    fxmapentry<&FXWindow::onButtonPress>(MsgRightButtonPress, 0),
    fxmapentry<&FXWindow::onButtonRelease>(MsgRightButtonRelease, 0),
    fxmapentry<&FXWindow::onUngrabbed>(MsgUngrabbed, 0),
    fxmapentry<&FXWindow::onKeyPress>(MsgKeyPress, 0),
    fxmapentry<&FXWindow::onKeyRelease>(MsgKeyRelease, 0),
    fxmapentry<&FXWindow::onUpdToggleShown>(MsgUpdate, FXWindow::IdToggleShown),
    fxmapentry<&FXWindow::onUpdDelete>(MsgUpdate, FXWindow::IdDelete),
    fxmapentry<&FXWindow::onCmdShow>(MsgCommand, FXWindow::IdShow),
    fxmapentry<&FXWindow::onCmdHide>(MsgCommand, FXWindow::IdHide),
    fxmapentry<&FXWindow::onCmdToggleShown>(MsgCommand, FXWindow::IdToggleShown),
    fxmapentry<&FXWindow::onCmdRaise>(MsgCommand, FXWindow::IdRaise),
    fxmapentry<&FXWindow::onCmdLower>(MsgCommand, FXWindow::IdLower),
    fxmapentry<&FXWindow::onCmdEnable>(MsgCommand, FXWindow::IdEnable),
    fxmapentry<&FXWindow::onCmdDisable>(MsgCommand, FXWindow::IdDisable),
    fxmapentry<&FXWindow::onCmdRedraw>(MsgCommand, FXWindow::IdRedraw),
    fxmapentry<&FXWindow::onCmdDelete>(MsgCommand, FXWindow::IdDelete),
    fxmapentry<&FXWindow::onAnswerZero>(MsgCommand, FXWindow::IdContextMenu),
    fxmapentry<&FXWindow::onAnswerZero>(MsgCommand, FXWindow::IdQueryHelpTopic),
    fxmapentry<&FXWindow::onCmdContextHelp>(MsgCommand, FXWindow::IdContextHelp),
    fxmapentry<&FXWindow::onCmdQueryShellValue>(MsgCommand, FXWindow::IdQueryShellValue),
    fxmapentry<&FXWindow::onCmdAncestorShown>(MsgCommand, FXWindow::IdAncestorShown),
    fxmapentry<&FXWindow::onChgPendingUpdate>(MsgChanged, FXWindow::IdPendingUpdate),
    fxmapentry<&FXWindow::onScreenChange>(MsgScreenChange, 0),
    fxmapentry<&FXWindow::onChangeList>(MsgChangeList, 0),
    fxmapentry<&FXWindow::onKeyboardLayout>(MsgKeyboardLayout, 0),
    fxmapentry<&FXWindow::onOwnershipChange>(MsgSelectionLost, 0),
    fxmapentry<&FXWindow::onOwnershipChange>(MsgSelectionGained, 0),
    fxmapentry<&FXWindow::onToTarget>(MsgSelectionRequest, 0),
    fxmapentry<&FXWindow::onOwnershipChange>(MsgClipboardLost, 0),
    fxmapentry<&FXWindow::onOwnershipChange>(MsgClipboardGained, 0),
    fxmapentry<&FXWindow::onToTarget>(MsgClipboardRequest, 0),
    fxmapentry<&FXWindow::onToTarget>(MsgDndEnter, 0),
    fxmapentry<&FXWindow::onToTarget>(MsgDndLeave, 0),
    fxmapentry<&FXWindow::onToTarget>(MsgDndDrop, 0),
    fxmapentry<&FXWindow::onToTarget>(MsgDndMotion, 0),
    fxmapentry<&FXWindow::onToTarget>(MsgDndRequest, 0),
};
// clang-format on

FX_REGISTER_CLASS(FXWindow, FXDrawable, FXWindowMap);

FXWindow* FXWindowCore::getWindow() const { return static_cast<FXWindow*>(owner); }

GrContext* FXWindowCore::acquireContext() {
  GrWindow* window = getWindow()->platformWindow();
  return window != nullptr ? window->getContext() : nullptr;
}

void FXWindowCore::releaseContext(GrContext* context) {
  if (GrWindow* window = getWindow()->platformWindow()) window->releaseContext(context);
}

GrContext* FXWindowCore::acquireContextWithChildren() {
  GrWindow* window = getWindow()->platformWindow();
  return window != nullptr ? window->getContextWithChildren() : nullptr;
}

void FXWindowCore::releaseContextWithChildren(GrContext* context) { delete context; }

FXWindow::FXWindow() {
  replaceCore(new FXWindowCore(this, core->getVisual()));
  initialiseFields(deletedMark(), deletedMark(), ChildFlags, 0, 0, 0);
  first = last = next = prev = deletedMark();
  defaultCursor = dragCursor = reinterpret_cast<FXCursor*>(deletedMark());
}

FXWindow::FXWindow(FXApp* application, FXVisual* visual) : FXDrawable(application, 1, 1) {
  replaceCore(new FXWindowCore(this, visual));
  initialiseFields(nullptr, nullptr, RootFlags, 0x33C, 0, 0);
  siblingNumber = 1;
}

FXWindow::FXWindow(FXApp* application, FXWindow* ownerWindow, uint32_t options, int32_t x,
                   int32_t y, int32_t width, int32_t height)
    : FXDrawable(application, width, height) {
  replaceCore(new FXWindowCore(this, application->getDefaultVisual()));
  FXWindow* root = application->getRootWindow();
  initialiseFields(nullptr, ownerWindow, TopLevelFlags, options, x, y);
  linkLastUnder(root);
}

FXWindow::FXWindow(FXWindow* parentWindow, uint32_t options, int32_t x, int32_t y, int32_t width,
                   int32_t height)
    : FXDrawable(parentWindow->getApp(), width, height) {
  replaceCore(new FXWindowCore(this, parentWindow->getVisual()));
  initialiseFields(nullptr, parentWindow, ChildFlags, options, x, y);
  linkLastUnder(parentWindow);
}

void FXWindow::initialiseFields(FXWindow* parentLink, FXWindow* ownerLink, uint32_t initialFlags,
                                uint32_t initialOptions, int32_t x, int32_t y) {
  parent = parentLink;
  owner = ownerLink;
  first = last = next = prev = focus = nullptr;
  siblingNumber = 0;
  const bool bound = boundApp(application);
  defaultCursor = dragCursor = bound ? application->getCursor(0) : nullptr;
  accelTable = nullptr;
  message = 0;
  xpos = x;
  ypos = y;
  if (bound) backColor = application->getColor(0);
  flags = initialFlags;
  options = initialOptions;
  settingsName = nullptr;
  backBuffer = nullptr;
  pendingUpdate = ~uint32_t(0);
}

FXWindow::~FXWindow() {
  // A platform window left behind would keep a back pointer to freed memory in the graphics
  // layer's tree: it goes with the window.
  dropPendingGeometry();
  if (GrWindow* window = grWindow()) {
    if (boundApp(application) && application->isInitialized()) window->destroy();
    delete window;
    platformHandle = nullptr;
  }
  delete backBuffer;
  backBuffer = nullptr;
  if (parent != nullptr && parent != deletedMark()) {
    if (parent->focus == this) parent->focus = nullptr;
    unlink();
  }
  if (boundApp(application)) application->windowDestroyed(this);
  if (parent != nullptr && parent != deletedMark()) parent->requestLayout();
  parent = owner = first = last = next = prev = focus = deletedMark();
  defaultCursor = dragCursor = reinterpret_cast<FXCursor*>(deletedMark());
  accelTable = reinterpret_cast<FXAccelTable*>(deletedMark());
  target = FXWeakHandle();
  backColor.release();
}

void FXWindow::save(FXStream& stream) const {
  FXDrawable::save(stream);
  for (const FXObject* link :
       {static_cast<const FXObject*>(parent), static_cast<const FXObject*>(owner),
        static_cast<const FXObject*>(first), static_cast<const FXObject*>(last),
        static_cast<const FXObject*>(next), static_cast<const FXObject*>(prev),
        static_cast<const FXObject*>(focus), static_cast<const FXObject*>(defaultCursor),
        static_cast<const FXObject*>(dragCursor)})
    stream.saveObject(link);
  stream.saveObject(nullptr);  // the accelerator table: not an object of the stream yet
  stream.saveObject(target.get());
  stream.save32(message);
  stream.save32(xpos);
  stream.save32(ypos);
  stream.save32(backColor.getColor());
  stream.save32(options);
  stream.save32(siblingNumber);
}

namespace {

// A loaded reference of the wrong class is bad data: the field stays empty.
template <class T>
T* loadReference(FXStream& stream) {
  FXObject* object = nullptr;
  stream.loadObject(object);
  if (object == nullptr) return nullptr;
  if (!object->isMemberOf(&T::classSlot)) {
    stream.setError(StreamBadFormat);
    return nullptr;
  }
  return static_cast<T*>(object);
}

}  // namespace

void FXWindow::load(FXStream& stream) {
  FXDrawable::load(stream);
  for (FXWindow** link : {&parent, &owner, &first, &last, &next, &prev, &focus})
    *link = loadReference<FXWindow>(stream);
  defaultCursor = loadReference<FXCursor>(stream);
  dragCursor = loadReference<FXCursor>(stream);
  FXObject* table = nullptr;
  stream.loadObject(table);
  accelTable = nullptr;
  FXObject* loadedTarget = nullptr;
  stream.loadObject(loadedTarget);
  target = FXWeakHandle(loadedTarget);
  stream.load32(message);
  stream.load32(xpos);
  stream.load32(ypos);
  uint32_t colour = 0;
  stream.load32(colour);
  backColor.setColor(colour);
  stream.load32(options);
  stream.load32(siblingNumber);
}

bool FXWindow::isPopupKind() const { return false; }
int32_t FXWindow::getDefaultWidth() { return 0; }
int32_t FXWindow::getDefaultHeight(int32_t) { return 0; }
int32_t FXWindow::defaultWidthForHeight(int32_t) { return getDefaultWidth(); }
bool FXWindow::canFocus() const { return false; }
bool FXWindow::routesKeys() const { return false; }
bool FXWindow::allowsInputWhenModal() const { return false; }
FXWindow* FXWindow::getFocusWindow() const { return focus; }
void FXWindow::setPopupOpen(bool) {}
FXWindow* FXWindow::childAtPoint(int32_t, int32_t) { return this; }

int32_t FXWindow::lookupShellValue(FXWindow* window) {
  return parent != nullptr ? parent->lookupShellValue(window) : 0;
}

bool FXWindow::contains(int32_t x, int32_t y) const {
  return xpos <= x && ypos <= y && x < xpos + width && y < ypos + height;
}

void FXWindow::setBackColor(const FXColorValue& colour) {
  if (colour.getColor() == backColor.getColor()) return;
  backColor = colour;
  update();
}

// Set in place, so that the region's storage is reused.
void FXWindow::getShapeRegion(FXRegion& region) {
  region.grRegion().setRect(0, 0, width, height);
}

int32_t FXWindow::notifyTarget(uint32_t type, void* data) {
  FXObject* object = target.get();
  return object != nullptr ? object->handle(this, fxsel(type, message), data) : 0;
}
