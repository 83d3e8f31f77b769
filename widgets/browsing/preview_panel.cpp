#include "widgets/browsing/preview.h"

#include "appframe/browser/browser.h"
#include "toolkit/app/app.h"

namespace {

const FXMapEntry previewPanelMap[] = {
    fxmapentry<&FXVPreviewPanel::onTimeout>(MsgTimeout, FXVPreviewPanel::IdDelay),
    fxmapentry<&FXVPreviewPanel::onCmdActivate>(MsgCommand, FXVPreviewPanel::IdActivate),
};

}  // namespace

FX_REGISTER_CLASS(FXVPreviewPanel, FXComposite, previewPanelMap);

FXVPreviewPanel::FXVPreviewPanel() {
  flags |= PanelFlags;
  if (FXApp* app = getApp()) setBackColor(app->getColor(5));
}

FXVPreviewPanel::FXVPreviewPanel(FXComposite* parent, FXVBrowser* browser, uint32_t options,
                                 int32_t x, int32_t y, int32_t width, int32_t height)
    : FXComposite(parent, options, x, y, width, height), browser(browser) {
  flags |= PanelFlags;
  setBackColor(parent->getBackColor());
  if (options & PreviewHideParent) parent->hide();
}

FXVPreviewPanel::~FXVPreviewPanel() { dropTimer(); }

void FXVPreviewPanel::dropTimer() {
  if (timer) getApp()->removeTimeout(timer);
  timer = {};
}

void FXVPreviewPanel::create() {
  if (browser != nullptr) browser->handle(this, fxsel(MsgCreated, 0), nullptr);
  FXComposite::create();
  if (flags & FlagRecalc) updateFromTarget(0xffffffff);
}

void FXVPreviewPanel::destroy() {
  dropTimer();
  if (browser != nullptr) browser->handle(this, fxsel(MsgDestroyed, 0), nullptr);
  FXComposite::destroy();
}

void FXVPreviewPanel::layout() {
  if (preview != nullptr) preview->position(0, 0, width, height);
  flags &= ~uint32_t(FlagNeedsLayout);
}

int32_t FXVPreviewPanel::getDefaultWidth() {
  return preview != nullptr ? preview->getDefaultWidth() : 0;
}

int32_t FXVPreviewPanel::getDefaultHeight(int32_t forWidth) {
  return preview != nullptr ? preview->getDefaultHeight(forWidth) : 0;
}

FXVBrowserItem* FXVPreviewPanel::currentItem() {
  if (browser == nullptr) return nullptr;
  const FXVBrowserItem* current = browser->getCurrentItem();
  return current != nullptr ? current->clone() : nullptr;
}

FXVPreviewFactory FXVPreviewPanel::factoryFor(const FXVBrowserItem* item) {
  if (options & PreviewHideParent) {
    if (item == nullptr) {
      getParent()->hide();
      return nullptr;
    }
    getParent()->show();
  }
  return makeSimplePreview;
}

void FXVPreviewPanel::dropPane() {
  if (preview == nullptr) return;
  preview->destroy();
  delete preview;
  preview = nullptr;
}

void FXVPreviewPanel::setPane(FXVPreviewFactory factory) {
  dropPane();
  currentFactory = factory;
  if (factory == nullptr) return;
  preview = factory(this, browser);
  if (flags & FlagCreated) preview->create();
  requestLayout();
}

void FXVPreviewPanel::startDelay(uint32_t milliseconds) {
  dropTimer();
  timer = getApp()->addTimeout(milliseconds, this, IdDelay);
}

void FXVPreviewPanel::replacePane(FXVPreviewFactory factory) {
  currentFactory = factory;
  dropPane();
  preview = factory(this, browser);
  if (getTarget() != nullptr) {
    preview->setTarget(getTarget());
    preview->setSelector(getSelector());
  }
  create();
  preview->show();
  requestLayout();
}

void FXVPreviewPanel::handItem(const FXVBrowserItem* item, uint32_t mask) {
  if ((mask & (MaskItems | MaskCurrent | MaskCurrentAgain)) == 0) return;
  if (delay != 0 && (mask & MaskItems) == 0) {
    timer = getApp()->addTimeout(uint32_t(delay), this, IdDelay);
    return;
  }
  // A refill of the same item first empties the pane, so it does not keep stale contents.
  if (mask & MaskCurrentAgain) preview->setItem(nullptr);
  preview->setItem(item);
}

void FXVPreviewPanel::updateFromTarget(uint32_t mask) {
  dropTimer();
  FXVBrowserItem* const item = currentItem();
  if (item != nullptr) {
    const FXVPreviewFactory factory = factoryFor(item);
    if (factory != nullptr && (preview == nullptr || factory != currentFactory))
      replacePane(factory);
    if (preview != nullptr) handItem(item, mask);
  } else {
    dropPane();
  }
  if (preview != nullptr) {
    show();
    preview->create();
  } else if (options & PreviewHideParent) {
    getParent()->hide();
  }
  flags &= ~uint32_t(FlagRecalc);
  delete item;
}

int32_t FXVPreviewPanel::onTimeout(FXObject*, uint32_t, void*) {
  timer = {};
  if (preview == nullptr) return 1;
  FXVBrowserItem* const item = currentItem();
  if (item != nullptr) {
    FXApp* const app = getApp();
    app->beginWaitCursor();
    preview->setItem(item);
    preview->create();
    preview->show();
    app->endWaitCursor();
  }
  delete item;
  return 1;
}

int32_t FXVPreviewPanel::onCmdActivate(FXObject* sender, uint32_t selector, void* data) {
  if (options & PreviewHideParent) return 0;
  return FXComposite::onCmdAncestorShown(sender, selector, data);
}
