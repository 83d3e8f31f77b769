#include "diskadmin/da_browser.h"
#include "diskadmin/da_preview.h"
#include "toolkit/core/message_types.h"

namespace {

// The base panel's own handler: the disk panel answers the same message.
const FXMapEntry daPreviewPanelMap[] = {
    fxmapentry<&FXVPreviewPanel::onCmdActivate>(MsgCommand, FXVPreviewPanel::IdActivate),
};

constexpr int32_t kPanelWidth = 300;
constexpr int32_t kPanelHeight = 400;

}  // namespace

FX_REGISTER_CLASS(FXVDaPreviewPanel, FXVPreviewPanel, daPreviewPanelMap);

FXVDaPreviewPanel::FXVDaPreviewPanel(FXComposite* parent, FXVDaBrowser* browser, uint32_t options)
    : FXVPreviewPanel(parent, browser, options | PreviewHideParent, 0, 0, kPanelWidth,
                      kPanelHeight) {
  // The preview follows the browser at once, with no delay; the base hid the parent.
  setDelay(0);
}

FXVPreviewFactory FXVDaPreviewPanel::factoryFor(const FXVBrowserItem* item) {
  if (item != nullptr)
    getParent()->show();
  else
    getParent()->hide();
  return makeDaPreview;
}

FXVPreview* makeDaPreview(FXVPreviewPanel* panel, FXVBrowser* browser) {
  // The disk panel hands its factory nothing but its own disk browser.
  return new FXVDaPreview(panel, static_cast<FXVDaBrowser*>(browser));
}
