#include "toolkit/mdi/mdi_client.h"

#include "toolkit/app/app.h"
#include "toolkit/app/app_core.h"
#include "toolkit/io/stream.h"
#include "toolkit/mdi/mdi_child.h"

// clang-format off
static const FXMapEntry mdiClientMap[] = {
    fxmapentry<&FXMDIClient::onChanged>(MsgChanged, 0),
    fxmapentry<&FXMDIClient::onConfigure>(MsgConfigure, 0),
    fxmapentry<&FXMDIClient::onUpdNext>(MsgUpdate, FXWindow::IdMdiNext),
    fxmapentry<&FXMDIClient::onUpdPrev>(MsgUpdate, FXWindow::IdMdiPrev),
    fxmapentry<&FXMDIClient::onUpdAnyChildren>(MsgUpdate, FXWindow::IdMdiTileHorizontal),
    fxmapentry<&FXMDIClient::onUpdAnyChildren>(MsgUpdate, FXWindow::IdMdiTileVertical),
    fxmapentry<&FXMDIClient::onUpdAnyChildren>(MsgUpdate, FXWindow::IdMdiCascade),
    fxmapentry<&FXMDIClient::onUpdActiveChild>(MsgUpdate, FXWindow::IdMdiMaximize),
    fxmapentry<&FXMDIClient::onUpdActiveChild>(MsgUpdate, FXWindow::IdMdiMinimize),
    fxmapentry<&FXMDIClient::onUpdActiveChild>(MsgUpdate, FXWindow::IdMdiRestore),
    fxmapentry<&FXMDIClient::onUpdActiveChild>(MsgUpdate, FXWindow::IdMdiClose),
    fxmapentry<&FXMDIClient::onUpdMenuActiveChild>(MsgUpdate, FXWindow::IdMdiMenuWindow),
    fxmapentry<&FXMDIClient::onUpdMenuActiveChild>(MsgUpdate, FXWindow::IdMdiMenuMinimize),
    fxmapentry<&FXMDIClient::onUpdMenuActiveChild>(MsgUpdate, FXWindow::IdMdiMenuRestore),
    fxmapentry<&FXMDIClient::onUpdMenuActiveChild>(MsgUpdate, FXWindow::IdMdiMenuClose),
    fxmapentry<&FXMDIClient::onUpdCloseDocument>(MsgUpdate, FXWindow::IdMdiCloseDocument),
    fxmapentry<&FXMDIClient::onUpdAnyChildren>(MsgUpdate, FXWindow::IdMdiCloseAll),
    fxmapentry<&FXMDIClient::onUpdWindowListStart>(MsgUpdate, FXMDIClient::IdWindowListStart),
    fxmaprange<&FXMDIClient::onUpdWindowEntry>(MsgUpdate, FXMDIClient::IdWindow1,
                                               FXMDIClient::IdWindow10),
    fxmapentry<&FXMDIClient::onCmdNext>(MsgCommand, FXWindow::IdMdiNext),
    fxmapentry<&FXMDIClient::onCmdPrev>(MsgCommand, FXWindow::IdMdiPrev),
    fxmapentry<&FXMDIClient::onCmdTileHorizontal>(MsgCommand, FXWindow::IdMdiTileHorizontal),
    fxmapentry<&FXMDIClient::onCmdTileVertical>(MsgCommand, FXWindow::IdMdiTileVertical),
    fxmapentry<&FXMDIClient::onCmdCascade>(MsgCommand, FXWindow::IdMdiCascade),
    fxmapentry<&FXMDIClient::onCmdCloseDocument>(MsgCommand, FXWindow::IdMdiCloseDocument),
    fxmapentry<&FXMDIClient::onCmdCloseAll>(MsgCommand, FXWindow::IdMdiCloseAll),
    fxmaprange<&FXMDIClient::onCmdWindowEntry>(MsgCommand, FXMDIClient::IdWindow1,
                                               FXMDIClient::IdWindow10),
};
// clang-format on
FX_REGISTER_CLASS(FXMDIClient, FXScrollArea, mdiClientMap);

FXMDIClient::FXMDIClient() = default;

FXMDIClient::FXMDIClient(FXComposite* parent, uint32_t options, int32_t x, int32_t y,
                         int32_t width, int32_t height)
    : FXScrollArea(parent, options, x, y, width, height) {
  backColor = getApp()->getColor(3);
}

// The frames unlink themselves from the list as they go: they are deleted here, while the
// client is still whole, rather than by the composite part after it.
FXMDIClient::~FXMDIClient() {
  FXMDIChild* child = firstChild;
  while (child != nullptr) {
    FXMDIChild* following = child->getNext();
    delete child;
    child = following;
  }
  firstChild = lastChild = activeChild = nullptr;
}

int32_t FXMDIClient::handleUnmapped(FXObject* sender, uint32_t selector, void* data) {
  return activeChild ? activeChild->handle(sender, selector, data) : 0;
}

void FXMDIClient::save(FXStream& stream) const {
  FXScrollArea::save(stream);
  stream.saveObject(firstChild);
  stream.saveObject(lastChild);
  stream.saveObject(activeChild);
  for (int32_t value : {cascadeX, cascadeY, minX, maxX, minY, maxY}) stream.save32(value);
}

void FXMDIClient::load(FXStream& stream) {
  FXScrollArea::load(stream);
  for (FXMDIChild** link : {&firstChild, &lastChild, &activeChild}) {
    FXObject* object = nullptr;
    stream.loadObject(object);
    *link = static_cast<FXMDIChild*>(object);
  }
  for (int32_t* value : {&cascadeX, &cascadeY, &minX, &maxX, &minY, &maxY}) stream.load32(*value);
}

int32_t FXMDIClient::setActiveChild(FXMDIChild* child, bool notify) {
  if (child == activeChild) return 0;
  FXMDIChild* old = activeChild;
  bool wasMaximized = false;
  if (old != nullptr) {
    wasMaximized = old->isMaximized();
    old->handle(this, fxsel(MsgDeselected, 0), child);
    if (wasMaximized) old->restore(notify);
  }
  if (child != nullptr) {
    child->handle(this, fxsel(MsgSelected, 0), old);
    if (wasMaximized) child->maximize(notify);
  }
  activeChild = child;
  requestLayout();
  return 1;
}

int32_t FXMDIClient::forAllChildren(FXObject* sender, uint32_t selector, void* data) {
  int32_t answers = 0;
  FXMDIChild* child = firstChild;
  while (child != nullptr) {
    FXMDIChild* following = child->getNext();
    answers |= child->handle(sender, selector, data) & 0xFF;
    child = following;
  }
  return answers;
}

int32_t FXMDIClient::forAllDocuments(FXObject* document, FXObject* sender, uint32_t selector,
                                     void* data) {
  if (document == nullptr) return 0;
  int32_t answers = 0;
  FXMDIChild* child = firstChild;
  while (child != nullptr) {
    FXMDIChild* following = child->getNext();
    if (child->getTarget() == document) answers |= child->handle(sender, selector, data) & 0xFF;
    child = following;
  }
  return answers;
}

bool FXMDIClient::takesInput(FXMDIChild* child) const {
  return child->isShown() && getApp()->getCore()->isModalAllowed(child);
}

FXMDIChild* FXMDIClient::nextAvailable() const {
  if (activeChild == nullptr) return nullptr;
  for (FXMDIChild* child = activeChild->getNext(); child; child = child->getNext())
    if (takesInput(child)) return child;
  return nullptr;
}

FXMDIChild* FXMDIClient::prevAvailable() const {
  if (activeChild == nullptr) return nullptr;
  for (FXMDIChild* child = activeChild->getPrev(); child; child = child->getPrev())
    if (takesInput(child)) return child;
  return nullptr;
}

int32_t FXMDIClient::onChanged(FXObject*, uint32_t, void* data) {
  setActiveChild(static_cast<FXMDIChild*>(data), true);
  notifyTarget(MsgChanged, data);
  return 1;
}

int32_t FXMDIClient::onCmdNext(FXObject*, uint32_t, void*) {
  if (FXMDIChild* child = nextAvailable()) handle(this, fxsel(MsgChanged, 0), child);
  return 1;
}

int32_t FXMDIClient::onCmdPrev(FXObject*, uint32_t, void*) {
  if (FXMDIChild* child = prevAvailable()) handle(this, fxsel(MsgChanged, 0), child);
  return 1;
}
