#include "appframe/shell/shell_browser.h"

#include "appframe/shell/shell_window.h"
#include "toolkit/core/message_types.h"

namespace {

constexpr FXMapEntry shellBrowserMap[] = {
    fxmapentry<&FXVBrowser::onQueryLongText>(MsgUpdate, FXVBrowser::IdQueryLongText),
};

}  // namespace

FX_REGISTER_CLASS(FXVShellBrowserItem, FXVBrowserItem, nullptr);
FX_REGISTER_CLASS(FXVShellBrowser, FXVBrowser, shellBrowserMap);

const FXVShellBrowserItem* fxvshellitemof(const FXVBrowserItem* item) {
  return dynamic_cast<const FXVShellBrowserItem*>(item);
}

int32_t FXVShellBrowserItem::relation(const FXVBrowserItem* other) const {
  const FXVShellBrowserItem* shellItem = fxvshellitemof(other);
  if (shellItem == nullptr) return Unrelated;
  return shellItem->recordId == recordId && shellItem->verb == verb ? Same : Unrelated;
}

FXVBrowserItem* FXVShellBrowserItem::clone() const {
  auto* copy = new FXVShellBrowserItem(verb, recordId);
  copy->key = key;
  copy->secondWord = secondWord;
  return copy;
}

FXVShellBrowser::FXVShellBrowser(FXVelmoraApp* application, FXVShellWindow* window)
    : FXVBrowser(application), window(window) {}

FXVBrowserItem* FXVShellBrowser::linkedItem(const FXVBrowserItem* item) const {
  const FXVShellBrowserItem* shellItem = fxvshellitemof(item);
  if (window == nullptr || shellItem == nullptr) return nullptr;
  if (window->getDelegateBrowser() == nullptr) return nullptr;
  FXVVerbRecord* record = window->getVerbRecord(shellItem->getVerb(), shellItem->getRecordId());
  return record != nullptr ? window->getDelegateLink(record) : nullptr;
}

int32_t FXVShellBrowser::sizeIndexOf(int32_t sizeKind) {
  switch (sizeKind) {
    case 1: return 2;
    case 2: return 3;
    default: return 0;
  }
}

void FXVShellBrowser::changed(uint32_t mask) {
  if ((mask & ChangeCurrentData) && window != nullptr) {
    if (FXVBrowser* delegate = window->getDelegateBrowser()) delegate->changed(ChangeCurrentData);
  }
  FXVBrowser::changed(mask);
}

FXIcon* FXVShellBrowser::getItemIcon(const FXVBrowserItem* item, int32_t sizeKind) {
  if (FXVBrowserItem* linked = linkedItem(item))
    return window->getDelegateBrowser()->getItemIcon(linked, sizeKind);
  const FXVShellBrowserItem* shellItem = fxvshellitemof(item);
  if (window == nullptr || shellItem == nullptr) return nullptr;
  return window->getVerbIcon(shellItem->getVerb(), shellItem->getRecordId(), sizeIndexOf(sizeKind));
}

FXIcon* FXVShellBrowser::getItemOpenIcon(const FXVBrowserItem* item, int32_t sizeKind) {
  if (FXVBrowserItem* linked = linkedItem(item))
    return window->getDelegateBrowser()->getItemOpenIcon(linked, sizeKind);
  const FXVShellBrowserItem* shellItem = fxvshellitemof(item);
  if (window == nullptr || shellItem == nullptr) return nullptr;
  return window->getVerbAltIcon(shellItem->getVerb(), shellItem->getRecordId(),
                                sizeIndexOf(sizeKind));
}

int32_t FXVShellBrowser::getItemOverlayCount(const FXVBrowserItem* item) {
  if (FXVBrowserItem* linked = linkedItem(item))
    return window->getDelegateBrowser()->getItemOverlayCount(linked);
  return 1;
}

FXIcon* FXVShellBrowser::getItemOverlayIcon(const FXVBrowserItem* item, int32_t index,
                                            int32_t sizeKind) {
  if (FXVBrowserItem* linked = linkedItem(item))
    return window->getDelegateBrowser()->getItemOverlayIcon(linked, index, sizeKind);
  const FXVShellBrowserItem* shellItem = fxvshellitemof(item);
  if (window == nullptr || shellItem == nullptr) return nullptr;
  return window->getVerbOverlay(shellItem->getVerb(), shellItem->getRecordId(),
                                sizeIndexOf(sizeKind));
}

FXUnicodeString FXVShellBrowser::textOf(const FXVBrowserItem* item, DelegateText delegateQuery,
                                        VerbText verbQuery) {
  if (FXVBrowserItem* linked = linkedItem(item))
    return (window->getDelegateBrowser()->*delegateQuery)(linked);
  const FXVShellBrowserItem* shellItem = fxvshellitemof(item);
  if (window == nullptr || shellItem == nullptr) return FXUnicodeString();
  return (window->*verbQuery)(shellItem->getVerb(), shellItem->getRecordId());
}

FXUnicodeString FXVShellBrowser::getItemText(const FXVBrowserItem* item) {
  return textOf(item, &FXVBrowser::getItemText, &FXVShellWindow::getVerbTitle);
}

FXUnicodeString FXVShellBrowser::getItemLongText(const FXVBrowserItem* item) {
  return textOf(item, &FXVBrowser::getItemLongText, &FXVShellWindow::getVerbHelp);
}

FXUnicodeString FXVShellBrowser::getItemDescription(const FXVBrowserItem* item) {
  return textOf(item, &FXVBrowser::getItemDescription, &FXVShellWindow::getVerbDescription);
}

FXUnicodeString FXVShellBrowser::getItemTipText(const FXVBrowserItem* item) {
  return textOf(item, &FXVBrowser::getItemTipText, &FXVShellWindow::getVerbHelp);
}

FXVBrowserItem* FXVShellBrowser::changeCurrentItem(const FXVBrowserItem* item, bool notify,
                                                   uint32_t mask) {
  FXVBrowserItem* made = FXVBrowser::changeCurrentItem(item, notify, mask);
  if (FXVBrowserItem* linked = linkedItem(made))
    window->getDelegateBrowser()->setCurrentItem(linked, notify);
  return made;
}

uint32_t FXVShellBrowser::changeItemState(int32_t set, const FXVBrowserItem* item, bool on,
                                          bool notify) {
  if (FXVBrowserItem* linked = linkedItem(item))
    window->getDelegateBrowser()->setItemState(set, linked, on, notify);
  return FXVBrowser::changeItemState(set, item, on, notify);
}
