// The client's menu commands: their GUI update on behalf of the active child, closing documents
// and the numbered window list.
#include "toolkit/mdi/mdi_child.h"
#include "toolkit/mdi/mdi_client.h"

namespace {

// Tells a menu entry or button to change its state.
void tell(FXObject* sender, FXObject* from, uint32_t identifier, void* data = nullptr) {
  if (sender != nullptr) sender->handle(from, fxsel(MsgCommand, identifier), data);
}

uint32_t enableIf(bool condition) {
  return condition ? FXWindow::IdEnable : FXWindow::IdDisable;
}

}  // namespace

int32_t FXMDIClient::onUpdNext(FXObject* sender, uint32_t, void*) {
  tell(sender, this, enableIf(nextAvailable() != nullptr));
  return 1;
}

int32_t FXMDIClient::onUpdPrev(FXObject* sender, uint32_t, void*) {
  tell(sender, this, enableIf(prevAvailable() != nullptr));
  return 1;
}

int32_t FXMDIClient::onUpdAnyChildren(FXObject* sender, uint32_t, void* data) {
  tell(sender, this, enableIf(firstChild != nullptr), data);
  return 1;
}

int32_t FXMDIClient::onUpdActiveChild(FXObject* sender, uint32_t selector, void* data) {
  if (activeChild != nullptr) return activeChild->handle(sender, selector, data);
  tell(sender, this, IdDisable);
  return 1;
}

int32_t FXMDIClient::onUpdMenuActiveChild(FXObject* sender, uint32_t selector, void* data) {
  if (activeChild != nullptr) return activeChild->handle(sender, selector, data);
  tell(sender, this, IdHide);
  return 1;
}

int32_t FXMDIClient::onUpdCloseDocument(FXObject* sender, uint32_t, void*) {
  tell(sender, this, enableIf(activeChild != nullptr));
  return 1;
}

int32_t FXMDIClient::onUpdWindowListStart(FXObject* sender, uint32_t, void*) {
  tell(sender, this, firstChild != nullptr ? IdShow : IdHide);
  return 1;
}

FXMDIChild* FXMDIClient::childAtListIndex(int32_t index) const {
  FXMDIChild* child = firstChild;
  while (child != nullptr && index-- > 0) child = child->getNext();
  return child;
}

// The title is escaped so that its "&" shows instead of marking a hot key, and is appended as it
// stands rather than passed through the C formatter with the locale's conversions.
int32_t FXMDIClient::onUpdWindowEntry(FXObject* sender, uint32_t selector, void*) {
  const int32_t position = int32_t(fxselid(selector) - IdWindowListStart);
  FXMDIChild* child = childAtListIndex(position - 1);
  if (child == nullptr) {
    tell(sender, this, IdHide);
    return 1;
  }
  FXUnicodeString title = child->getTitle();
  title.replaceAll(FXUnicodeString::fromUtf16(u"&"), FXUnicodeString::fromUtf16(u"&&"));
  FXUnicodeString label;
  if (position < 10)
    label.format(u"&%d %s", position, L"");
  else
    label.format(u"1&0 %s", L"");
  label.append(title);
  tell(sender, this, IdSetStringValue, &label);
  tell(sender, this, IdShow);
  tell(sender, this, child == activeChild ? IdCheck : IdUncheck);
  return 1;
}

int32_t FXMDIClient::onCmdWindowEntry(FXObject*, uint32_t selector, void*) {
  setActiveChild(childAtListIndex(int32_t(fxselid(selector) - IdWindow1)), true);
  return 1;
}

int32_t FXMDIClient::onCmdCloseDocument(FXObject* sender, uint32_t, void* data) {
  if (activeChild == nullptr) return 0;
  if (!activeChild->handle(this, fxsel(MsgCloseDocument, 0), nullptr)) return 0;
  const uint32_t deleteCommand = fxsel(MsgCommand, IdDelete);
  if (FXObject* document = activeChild->getTarget())
    forAllDocuments(document, sender, deleteCommand, data);
  else
    activeChild->handle(sender, deleteCommand, data);
  return 1;
}

bool FXMDIClient::documentAskedBefore(const FXMDIChild* child, const FXObject* document) const {
  for (FXMDIChild* earlier = firstChild; earlier != child; earlier = earlier->getNext())
    if (earlier->getTarget() == document) return true;
  return false;
}

// Every document is asked once, through its first child; one refusal keeps them all.
int32_t FXMDIClient::onCmdCloseAll(FXObject* sender, uint32_t, void* data) {
  if (firstChild == nullptr) return 1;
  for (FXMDIChild* child = firstChild; child != nullptr; child = child->getNext()) {
    FXObject* document = child->getTarget();
    if (document != nullptr && documentAskedBefore(child, document)) continue;
    if (!child->handle(this, fxsel(MsgCloseDocument, 0), nullptr)) return 0;
  }
  forAllChildren(sender, fxsel(MsgCommand, IdDelete), data);
  return 1;
}
