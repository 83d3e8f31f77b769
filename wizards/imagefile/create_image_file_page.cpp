// The create-image file page: the base page, then the incremental-backup tip once per run.
#include "wizards/imagefile/create_image_file_page.h"

#include "appframe/message_box_params.h"
#include "appframe/wizard/wizard_dialog.h"
#include "toolkit/text/catalogue_text.h"
#include "widgets/dialogs/message_box.h"

namespace {

constexpr int32_t kTextIncrementalTip = 889;
// Information with the offer not to show it again.
constexpr uint32_t kInformationOfferingCheck = 10;

// Process-wide: the tip is shown at most once per program run.
bool incrementalTipShown = false;

}  // namespace

FX_REGISTER_CLASS(FXVCreateImageFilePage, FXVBackupFilePage, nullptr);

void FXVCreateImageFilePage::onShown() {
  FXVBackupFilePage::onShown();
  if (incrementalTipShown) return;
  FXVMessageBoxParams request;
  request.parent = wizard;
  request.kind = kInformationOfferingCheck;
  request.text = fxcataloguetext(kTextIncrementalTip);
  request.settingKey = FXUnicodeString::fromUtf16(u"IncrementalTip");
  showMessageBox(request);
  incrementalTipShown = true;
}

bool FXVCreateImageFilePage::tipShown() { return incrementalTipShown; }

void FXVCreateImageFilePage::setTipShown(bool shown) { incrementalTipShown = shown; }
