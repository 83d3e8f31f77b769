#include "widgets/browsing/preview.h"

#include "appframe/browser/browser.h"
#include "toolkit/app/app.h"
#include "toolkit/controls/label.h"
#include "widgets/richtext/text_view.h"

namespace {

const FXMapEntry simplePreviewMap[] = {
    fxmapentry<&FXVSimplePreview::onCmdBody>(MsgCommand, FXVSimplePreview::IdBody),
};

// Hidden and windowless, as a pane inside a windowless subtree.
constexpr uint32_t kPreviewWindowlessPaneFlags = 0x2000040;

}  // namespace

FX_REGISTER_ABSTRACT_CLASS(FXVPreview, FXPacker, nullptr);
FX_REGISTER_CLASS(FXVSimplePreview, FXVPreview, simplePreviewMap);

FXVPreview::FXVPreview() {
  flags |= kPreviewWindowlessPaneFlags;
  flags &= ~uint32_t(FlagShown);
  if (FXApp* app = getApp()) setBackColor(app->getColor(5));
}

FXVPreview::FXVPreview(FXComposite* parent, FXVBrowser* browser, uint32_t options)
    : FXPacker(parent, options, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4), browser(browser) {
  FXApp* const app = getApp();
  setBaseColor(app->getColor(0).getColor());
  setBorderColor(app->getColor(1).getColor());
  setHiliteColor(app->getColor(2).getColor());
  setShadowColor(app->getColor(3).getColor());
  flags &= ~uint32_t(FlagShown);
  setBackColor(parent->getBackColor());
  if (parent->getFlags() & FlagWindowlessSubtree) flags |= kPreviewWindowlessPaneFlags;
}

void FXVSimplePreview::buildContents() {
  auto* row = new FXHorizontalFrame(this, 0x400, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  iconLabel = new FXLabel(row, FXUnicodeString(), nullptr, 0x128000, 0, 0, 0, 0, 2, 2, 2, 2);
  titleLabel = new FXLabel(row, FXUnicodeString(), nullptr, 0x8420, 0, 0, 0, 0, 2, 2, 2, 2);
  titleLabel->setFont(getApp()->getFont(1));
  body = new FXVTextView(this, this, IdBody, 0x100400, 0, 0, 0, 0);
}

void FXVSimplePreview::setItem(const FXVBrowserItem* item) {
  if (item == nullptr) {
    hide();
    return;
  }
  show();
  if (browser == nullptr) return;
  if (titleLabel != nullptr) titleLabel->setText(browser->getItemText(item));
  if (iconLabel != nullptr) iconLabel->setIcon(browser->getItemIcon(item, 1));
  if (body != nullptr) body->setText(browser->getItemLongText(item));
}

int32_t FXVSimplePreview::onCmdBody(FXObject*, uint32_t, void* data) {
  FXObject* const receiver = getTarget();
  if (receiver == nullptr) return 0;
  return receiver->handle(this, fxsel(MsgCommand, getSelector()), data);
}

FXVPreview* makeSimplePreview(FXVPreviewPanel* panel, FXVBrowser* browser) {
  auto* pane = new FXVSimplePreview(panel, browser, 0x400);
  pane->buildContents();
  return pane;
}
