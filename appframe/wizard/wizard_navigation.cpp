// The wizard's navigation: finding pages, Next and Back with the history, and the transition
// from one page to another.
#include <cstdlib>

#include "appframe/wizard/wizard_button.h"
#include "appframe/wizard/wizard_dialog.h"
#include "appframe/wizard/wizard_page.h"
#include "toolkit/app/app.h"
#include "toolkit/layout/packer.h"

namespace {

using Info = FXVWizardItemInfo;

bool hasFlag(const Info* descriptor, uint32_t flag) {
  return descriptor != nullptr && (descriptor->flags & flag) != 0;
}

// The window that should take the focus in the page window's subtree: the first marked initial,
// else the last that can take the focus.
FXWindow* findFocusWindow(FXWindow* top) {
  FXWindow* initial = nullptr;
  FXWindow* focusable = nullptr;
  auto walk = [&](auto& self, FXWindow* window) -> void {
    for (FXWindow* child = window->getFirst(); child != nullptr && initial == nullptr;
         child = child->getNext()) {
      if (child->isInitial()) {
        initial = child;
        return;
      }
      if (child->canFocus()) focusable = child;
      self(self, child);
    }
  };
  walk(walk, top);
  return initial != nullptr ? initial : focusable;
}

}  // namespace

void FXVWizardDialog::appendPage(const FXVWizardItemInfo& descriptor) {
  auto* entry = new Info(descriptor);
  entry->next = pageList;
  if (pageList != nullptr) pageList->previous = entry;
  pageList = entry;
  if (entry->id > highestPageId) highestPageId = entry->id;
  ++pageCount;
}

FXVWizardItemInfo* FXVWizardDialog::findPage(int32_t id) {
  const int32_t mapped = mapPageId(id);
  for (Info* entry = pageList; entry != nullptr; entry = entry->next) {
    if (entry->id == mapped) {
      entry->idAsReached = id;
      return entry;
    }
  }
  return nullptr;
}

int32_t FXVWizardDialog::findNextPage(int32_t start) {
  int32_t id = start == 0 ? nextPageId(currentPageId) : start;
  while (id != AfterLast) {
    // The absolute value of INT_MIN is not representable: no page has that id.
    if (id == INT_MIN) return id;
    if (findPage(std::abs(id)) != nullptr) break;
    id = nextPageId(std::abs(id));
  }
  return id;
}

// The walk never reads past the last history entry: it stops there and answers that entry.
// Entries answer the id under which their page was reached, not the descriptor's: a wizard that
// maps several ids onto one page goes back to the id it came from.
int32_t FXVWizardDialog::backPageId(int32_t id) {
  if (history == nullptr) return id;
  Info* current = id == BeforeFirst || id == AfterLast ? nullptr : findPage(id);
  if (current == nullptr || !hasFlag(current, Info::FlagAnchor)) return history->idAsReached;
  const int32_t reached = current->idAsReached;
  Info* entry = history;
  while (entry->next != nullptr && hasFlag(entry, Info::FlagTransient) &&
         (entry->idAsReached == reached || !hasFlag(entry, Info::FlagAnchor)))
    entry = entry->next;
  return entry->idAsReached;
}

void FXVWizardDialog::holdButtons() {
  for (FXVWizardButton* button : {nextButton, backButton, cancelButton, helpButton})
    if (button != nullptr) button->hold();
}

void FXVWizardDialog::releaseButtons() {
  for (FXVWizardButton* button : {nextButton, backButton, cancelButton, helpButton})
    if (button != nullptr) button->release();
}

void FXVWizardDialog::pushHistory() {
  Info* current = findPage(currentPageId);
  if (current == nullptr) return;
  auto* entry = new Info(*current);
  entry->pageWindow = current->pageWindow;
  entry->pageObject = current->pageObject;
  entry->idAsReached = currentPageId;
  if (hasFlag(current, Info::FlagAnchor))
    anchorPageId = currentPageId;
  else if (!hasFlag(current, Info::FlagTransient))
    anchorPageId = -1;
  entry->anchor = anchorPageId;
  entry->next = history;
  if (history != nullptr) history->previous = entry;
  history = entry;
}

void FXVWizardDialog::popHistory() {
  Info* top = history;
  history = top->next;
  if (history != nullptr) history->previous = nullptr;
  delete top;
}

int32_t FXVWizardDialog::onCmdNext(FXObject* sender, uint32_t selector, void* data) {
  if (activeWizard != this) {
    const int32_t result = activeWizard->onCmdNext(sender, selector, data);
    if (result != 0) return result;
  }
  activeWizard = this;
  FXVWizardPage* page = currentPage();
  if (page != nullptr && page->handle(this, fxsel(MsgCommand, FXVWizardPage::IdNext), nullptr) == 0)
    return 1;
  holdButtons();
  int32_t next = findNextPage(0);
  for (;;) {
    if (next < 0) {
      releaseButtons();
      return -1;
    }
    if (next == AfterLast && !isNested()) {
      switchToPage(AfterLast);
      onFinish();
      const int32_t result = closeOrAccept();
      releaseButtons();
      return result;
    }
    getApp()->beginWaitCursor();
    const int32_t consent = canGoForward(next);
    getApp()->endWaitCursor();
    if (consent == 0) {
      releaseButtons();
      return -1;
    }
    if (consent > 0) break;
    next = findNextPage(-consent);
  }
  if (currentPageId != BeforeFirst && currentPageId != AfterLast) pushHistory();
  getApp()->beginWaitCursor();
  switchToPage(next);
  getApp()->endWaitCursor();
  const int32_t result = currentPageId != AfterLast ? 1 : 0;
  releaseButtons();
  return result;
}

// The target is settled and the hooks consent before the history loses anything: a refused Back
// keeps the pages passed, so that the next Back goes where this one would have.
int32_t FXVWizardDialog::onCmdBack(FXObject* sender, uint32_t selector, void* data) {
  FXVWizardPage* page = currentPage();
  if (page != nullptr && page->handle(this, fxsel(MsgCommand, FXVWizardPage::IdBack), nullptr) == 0)
    return 1;
  if (activeWizard != this && activeWizard->onCmdBack(sender, selector, data) != 0) return 1;
  holdButtons();
  if (history == nullptr) {
    int32_t result = 0;
    if (isNested()) {
      if (canGoBack(-1)) {
        switchToPage(BeforeFirst);
        activeWizard = this;
      } else {
        // Refused: the nested page stays, and so must the outer wizard.
        result = 1;
      }
    }
    releaseButtons();
    return result;
  }
  activeWizard = this;
  const int32_t target = backPageId(currentPageId);
  if (!canGoBack(target)) {
    releaseButtons();
    return 0;
  }
  while (history != nullptr && history->idAsReached != target) popHistory();
  if (history != nullptr) popHistory();
  anchorPageId = history != nullptr ? history->anchor : -1;
  if (nextButton != nullptr) nextButton->enable();
  switchToPage(target);
  releaseButtons();
  return 1;
}

void FXVWizardDialog::switchToPage(int32_t id) {
  if (id == currentPageId) return;
  Info* left = currentPageId == BeforeFirst || currentPageId == AfterLast
                   ? nullptr
                   : findPage(currentPageId);
  if (left != nullptr) leaveCurrentPage(left);
  currentPageId = id;
  Info* entered = id == BeforeFirst || id == AfterLast ? nullptr : findPage(id);
  if (entered != nullptr) {
    if (entered->kind == Info::KindNested)
      enterNestedWizard(entered);
    else
      enterPage(entered);
  }
  if (left != nullptr && left != entered && left->pageWindow != nullptr &&
      hasFlag(left, Info::FlagKeep))
    left->pageWindow->hide();
}

void FXVWizardDialog::leaveCurrentPage(FXVWizardItemInfo* left) {
  const bool keep = hasFlag(left, Info::FlagKeep);
  if (left->pageObject != nullptr) {
    onLeavePage(currentPageId);
    left->pageObject->handle(this, fxsel(MsgCommand, FXVWizardPage::IdLeft), nullptr);
    if (keep) return;
    left->pageObject->handle(this, fxsel(MsgCommand, FXVWizardPage::IdRelease), nullptr);
    delete left->pageObject;
    left->pageObject = nullptr;
    setTarget(nullptr);
  }
  // A page whose object could not be made leaves its empty window too.
  if (!keep && left->pageWindow != nullptr) {
    left->pageWindow->destroy();
    delete left->pageWindow;
    left->pageWindow = nullptr;
  }
}

void FXVWizardDialog::enterNestedWizard(FXVWizardItemInfo* descriptor) {
  FXVWizardDialog* nested = descriptor->nestedWizard;
  if (nested == nullptr) return;
  activeWizard = nested;
  if (nested->currentPageId == BeforeFirst) {
    if (nested->handle(this, fxsel(MsgCommand, IdNext), nullptr) < 0)
      handle(this, fxsel(MsgCommand, IdBack), nullptr);
    return;
  }
  nested->handle(this, fxsel(MsgCommand, IdBack), nullptr);
}

void FXVWizardDialog::enterPage(FXVWizardItemInfo* descriptor) {
  activeWizard = this;
  if (descriptor->pageObject == nullptr) {
    if (descriptor->pageWindow != nullptr) {
      descriptor->pageWindow->destroy();
      delete descriptor->pageWindow;
    }
    FXComposite* layout = hasFlag(descriptor, Info::FlagSideLayout)
                              ? static_cast<FXComposite*>(sideLayout)
                              : static_cast<FXComposite*>(bannerLayout);
    descriptor->pageWindow = new FXPacker(layout, 0xC00, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4);
    descriptor->pageObject = createPage(descriptor);
    descriptor->pageWindow->setTarget(descriptor->pageObject);
  } else {
    descriptor->pageWindow->show();
  }
  if (FXWindow* focus = findFocusWindow(descriptor->pageWindow))
    focus->handle(this, fxsel(MsgFocusSelf, 0), nullptr);
  onEnterPage(currentPageId);
  setTarget(descriptor->pageObject);
  updatePageFrame(descriptor);
  bannerRow->requestLayout();
  if (descriptor->pageWindow->getParent()->hasPlatformWindow()) descriptor->pageWindow->create();
  onPageShown(currentPageId);
  if (descriptor->pageObject != nullptr)
    descriptor->pageObject->handle(this, fxsel(MsgCommand, FXVWizardPage::IdShown), nullptr);
  descriptor->pageWindow->requestLayout();
}

void FXVWizardDialog::releasePages() {
  for (Info* entry = pageList; entry != nullptr; entry = entry->next) {
    if (entry->kind == Info::KindNested) {
      if (entry->nestedWizard != nullptr) entry->nestedWizard->releasePages();
      continue;
    }
    if (entry->pageObject != nullptr)
      entry->pageObject->handle(this, fxsel(MsgCommand, FXVWizardPage::IdRelease), nullptr);
    if (entry->pageWindow != nullptr) entry->pageWindow->destroy();
  }
}
