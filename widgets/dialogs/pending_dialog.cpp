#include "widgets/dialogs/pending_dialog.h"

#include "appframe/velmora_app.h"
#include "core/message_catalogue.h"
#include "core/monotonic_clock.h"
#include "toolkit/app/app.h"
#include "toolkit/controls/button.h"
#include "toolkit/controls/label.h"
#include "toolkit/controls/progress_bar.h"
#include "toolkit/draw/icon.h"
#include "toolkit/layout/packer.h"
#include "toolkit/layout/switcher.h"
#include "toolkit/windows/root_window.h"
#include "widgets/dialogs/message_arg.h"
#include "widgets/dialogs/message_box.h"
#include "widgets/richtext/text_view.h"

namespace {

const FXMapEntry pendingDialogMap[] = {
    fxmapentry<&FXVPendingDialog::onKeyPress>(MsgKeyPress, 0),
    fxmapentry<&FXVPendingDialog::onClose>(MsgClose, 0),
    fxmapentry<&FXVPendingDialog::onClose>(MsgCommand, FXVPendingDialog::IdCloseButton),
    fxmapentry<&FXVPendingDialog::onCmdCancel>(MsgCommand, FXDialogBox::IdCancel),
    fxmapentry<&FXVPendingDialog::onCmdSetText>(MsgCommand, FXVPendingDialog::IdSetText),
    fxmapentry<&FXVPendingDialog::onCmdStepProgress>(MsgCommand,
                                                     FXVPendingDialog::IdSetStepProgress),
    fxmapentry<&FXVPendingDialog::onCmdStepTotal>(MsgCommand, FXVPendingDialog::IdSetStepTotal),
    fxmapentry<&FXVPendingDialog::onCmdCaption>(MsgCommand, FXVPendingDialog::IdSetCaption),
    fxmapentry<&FXVPendingDialog::onCmdSetState>(MsgCommand, FXVPendingDialog::IdSetState),
    fxmapentry<&FXVPendingDialog::onCmdOverallProgress>(MsgCommand,
                                                        FXVPendingDialog::IdSetOverallProgress),
    fxmapentry<&FXVPendingDialog::onCmdOverallTotal>(MsgCommand,
                                                     FXVPendingDialog::IdSetOverallTotal),
    fxmapentry<&FXVPendingDialog::onCmdElapsed>(MsgCommand, FXVPendingDialog::IdSetElapsed),
    fxmapentry<&FXVPendingDialog::onCmdEnableCancel>(MsgCommand,
                                                     FXVPendingDialog::IdEnableCancel),
    fxmapentry<&FXVPendingDialog::onCmdConfirm>(MsgCommand, FXVPendingDialog::IdConfirm),
};

constexpr int kWaitCaption = 1915;
constexpr int kNotice1 = 1914;
constexpr int kTimeCaption = 1916;
constexpr int kNotice2 = 1918;
constexpr int kRemainingPattern = 1778;
constexpr int kDaysPattern = 2379;
constexpr int kHoursPattern = 2380;
constexpr int kMinutesPattern = 2382;
constexpr int kSecondsPattern = 2384;
constexpr int kCancelText = 267;
constexpr int kCloseOnRootText = 272;
constexpr int kCloseText = 291;
constexpr int kQuestionCaption = 351;
constexpr int kQuestionText = 352;
constexpr uint32_t kQuestionKind = 3;
constexpr uint32_t kYesNoButtons = 0x4 | 0x8;
constexpr uint32_t kShowPlaced = 4;

// Refreshing a higher estimate waits this long, so the text does not jump up and down.
constexpr int64_t kRefreshSeconds = 10;

FXUnicodeString catalogue(int slot) {
  const char16_t* text = CatalogText(slot);
  return FXUnicodeString::fromUtf16(text != nullptr ? text : u"");
}

int64_t nowMs() { return int64_t(Processor::MonotonicMicroseconds() / 1000); }
int64_t nowSeconds() { return nowMs() / 1000; }

uint32_t asValue(void* data) { return uint32_t(reinterpret_cast<uintptr_t>(data)); }
void* asData(uint32_t value) { return reinterpret_cast<void*>(uintptr_t(value)); }

}  // namespace

FX_REGISTER_CLASS(FXVPendingDialog, FXDialogBox, pendingDialogMap);

FXVPendingDialog::FXVPendingDialog() = default;

FXVPendingDialog::FXVPendingDialog(FXWindow* parent, const FXUnicodeString& title,
                                   uint32_t options, int32_t x, int32_t y, int32_t width,
                                   int32_t height, int32_t padLeft, int32_t padRight,
                                   int32_t padTop, int32_t padBottom, int32_t hSpacing,
                                   int32_t vSpacing)
    : FXDialogBox(parent, title, options | PendingCancelButton, x, y, width, height, padLeft,
                  padRight, padTop, padBottom, hSpacing, vSpacing) {}

FXVPendingDialog::~FXVPendingDialog() { dropConfirmation(); }

void FXVPendingDialog::create() {
  auto* row = new FXHorizontalFrame(this, 0xc00, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4);
  buildBanner(row);
  auto* content = new FXVerticalFrame(row, 0xc00, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  auto* textFrame = new FXVerticalFrame(content, 0x3c03, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4);
  textFrame->setBackColor(getApp()->getColor(5));
  textView = new FXVTextView(textFrame, nullptr, 0, 0xc00, 0, 0, 0, 0);
  buildLowerColumn(content);
  buildButtons(content);
  shownEstimate = 0;
  clockStarted = false;
  estimateShown = false;
  FXTopWindow::create();
}

void FXVPendingDialog::buildBanner(FXComposite* row) {
  FXApp* app = getApp();
  bannerIcon = app->loadIconShared(reinterpret_cast<const uint8_t*>("banner.png"), 0, 0,
                                   0xff000000, 0);
  if (bannerIcon == nullptr) return;
  logoIcon = app->loadIconShared(reinterpret_cast<const uint8_t*>("velmora.png"), 0, 0,
                                 0xff000000, 0);
  bannerColumn = new FXVerticalFrame(row, 0x3900, 0, 0, bannerIcon->getWidth(), 0, 0, 0, 0, 0,
                                     0, 0);
  new FXLabel(bannerColumn, FXUnicodeString(), bannerIcon, 0x8808, 0, 0, 0, 0, 0, 0, 0, 0);
  new FXLabel(bannerColumn, FXUnicodeString(), logoIcon, 0x8808, 0, 0, 0, 0, 0, 0, 0, 0);
  const uint32_t stored = bannerColor;
  bannerColor = 0xff000000;
  setBannerColor(stored);
}

void FXVPendingDialog::buildLowerColumn(FXComposite* content) {
  auto* lower = new FXVerticalFrame(content, 0x403, 0, 0, 0, 0, 0, 0, 4, 4, 4, 4);
  captionLabel = new FXLabel(lower, catalogue(kWaitCaption), nullptr, 0x8400, 0, 0, 0, 0, 2, 2,
                             2, 2);
  captionLabel->setLabelStyle(3);
  switcher = new FXSwitcher(lower, 0xe00, 0, 0, 0, 30, 0, 0, 0, 0);
  stepBar = new FXProgressBar(switcher, nullptr, 0, 0x5c00, 0, 0, 0, 0, 2, 2, 2, 2);
  notice1Label = new FXLabel(switcher, catalogue(kNotice1), nullptr, 0x8400, 0, 0, 0, 0, 2, 2,
                             2, 2);
  notice2Label = new FXLabel(switcher, catalogue(kNotice2), nullptr, 0x8400, 0, 0, 0, 0, 2, 2,
                             2, 2);
  auto* timeRow = new FXHorizontalFrame(lower, 0x400, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  timeCaptionLabel = new FXLabel(timeRow, catalogue(kTimeCaption), nullptr, 0x48800, 0, 0, 0, 0,
                                 2, 2, 2, 2);
  timeLabel = new FXLabel(timeRow, FXUnicodeString(), nullptr, 0x50400, 0, 0, 0, 0, 2, 2, 2, 2);
  overallBar = new FXProgressBar(lower, nullptr, 0, 0x5600, 0, 0, 0, 30, 2, 2, 2, 2);
}

void FXVPendingDialog::buildButtons(FXComposite* content) {
  const uint32_t options = FXWindow::options;
  if ((options & (PendingCancelButton | PendingCloseButton)) == 0) return;
  auto* buttons = new FXHorizontalFrame(content, 0x4, 0, 0, 0, 0, 0, 0, 4, 4, 4, 4);
  if ((options & PendingCancelButton) != 0)
    cancelButton = new FXButton(buttons, catalogue(kCancelText), nullptr, this, IdCancel,
                                0x106300, 0, 0, 80, 25, 0, 0, 0, 0);
  if ((options & PendingCloseButton) != 0) {
    const bool onRoot = getOwner() == getApp()->getRootWindow();
    closeButton = new FXButton(buttons, catalogue(onRoot ? kCloseOnRootText : kCloseText),
                               nullptr, this, IdCloseButton, 0xc106300, 0, 0, 80, 25, 0, 0, 0,
                               0);
  }
}

void FXVPendingDialog::destroy() {
  if (bannerIcon != nullptr) getApp()->releaseObject(bannerIcon);
  if (logoIcon != nullptr) getApp()->releaseObject(logoIcon);
  bannerIcon = logoIcon = nullptr;
  dropConfirmation();
  FXTopWindow::destroy();
}

void FXVPendingDialog::dropConfirmation() {
  if (confirmation == nullptr) return;
  // Shown means running modally (hideConfirmation ends both).
  if (confirmation->isShown()) getApp()->endModal(confirmation);
  confirmation->destroy();
  delete confirmation;
  confirmation = nullptr;
}

int32_t FXVPendingDialog::getDefaultWidth() {
  return 370 + (bannerColumn != nullptr ? bannerColumn->getWidth() : 0);
}

int32_t FXVPendingDialog::getDefaultHeight(int32_t width) {
  if (bannerColumn == nullptr) return 400;
  const int32_t paddings = getPadTop() + getPadBottom();
  return bannerColumn->getDefaultHeight(width - paddings) + paddings;
}

void FXVPendingDialog::setBannerColor(uint32_t colour) {
  if (colour == bannerColor) return;
  bannerColor = colour;
  if (bannerColumn == nullptr) return;
  const FXColorValue value(colour);
  bannerColumn->setBackColor(value);
  for (FXWindow* child = bannerColumn->getFirst(); child != nullptr; child = child->getNext())
    child->setBackColor(value);
}

void FXVPendingDialog::requestCancel() { cancelRequested.store(true, std::memory_order_release); }

void FXVPendingDialog::hideConfirmation() {
  if (confirmation == nullptr || !confirmation->isShown()) return;
  getApp()->endModal(confirmation);
  confirmation->hide();
}

void FXVPendingDialog::setOverallProgress(uint32_t value) {
  overallBar->setProgress(value);
  if ((FXWindow::options & PendingNoEstimate) != 0) return;
  const int64_t now = nowSeconds();
  if (!clockStarted) {
    shownEstimate = 0;
    clockStarted = true;
    clockStartSeconds = now;
    estimateShown = true;
    lastEstimateSeconds = now - kRefreshSeconds;
  }
  if (value != 0 && value < overallBar->getTotal())
    updateEstimate(uint32_t(now - clockStartSeconds));
}

void FXVPendingDialog::updateEstimate(uint32_t elapsedSeconds) {
  const uint64_t progress = overallBar->getProgress();
  if (elapsedSeconds <= 10 || progress == 0) return;
  const uint64_t total = overallBar->getTotal();
  const uint64_t left = total > progress ? total - progress : 0;
  const uint64_t remaining = (left * elapsedSeconds + progress - 1) / progress;
  showRemainingTime(remaining > 0xffffffffu ? 0xffffffffu : uint32_t(remaining));
}

void FXVPendingDialog::showRemainingTime(uint32_t remaining) {
  const int64_t now = nowSeconds();
  if (!estimateShown) {
    estimateShown = true;
    lastEstimateSeconds = now - 11;
  }
  if (!(remaining < shownEstimate) && now - lastEstimateSeconds <= kRefreshSeconds) return;
  const int days = int(remaining / 86400);
  const int hours = int((remaining / 3600) % 24);
  const int minutes = int((remaining / 60) % 60);
  const int seconds = int(remaining % 60);
  const auto part = [](int pattern, int value) {
    const MessageArg argument(value);
    return formatMessage(catalogue(pattern), &argument, 1);
  };
  const MessageArg arguments[8] = {days,
                                   hours,
                                   minutes,
                                   seconds,
                                   part(kDaysPattern, days),
                                   part(kHoursPattern, hours),
                                   part(kMinutesPattern, minutes),
                                   part(kSecondsPattern, seconds)};
  timeLabel->setText(formatMessage(catalogue(kRemainingPattern), arguments, 8));
  shownEstimate = remaining;
  lastEstimateSeconds = now;
}

void FXVPendingDialog::pauseClock() {
  if ((FXWindow::options & PendingNoEstimate) != 0) return;
  clockPaused = true;
  pauseStartMs = nowMs();
}

void FXVPendingDialog::resumeClock() {
  if ((FXWindow::options & PendingNoEstimate) != 0 || !clockPaused) return;
  const int64_t paused = nowMs() - pauseStartMs;
  clockPaused = false;
  pauseStartMs = 0;
  pausedTotalMs += paused;
  clockStartSeconds += paused / 1000;
}

uint32_t FXVPendingDialog::getStepProgress() const { return stepBar->getProgress(); }
uint32_t FXVPendingDialog::getStepTotal() const { return stepBar->getTotal(); }
uint32_t FXVPendingDialog::getOverallProgress() const { return overallBar->getProgress(); }
uint32_t FXVPendingDialog::getOverallTotal() const { return overallBar->getTotal(); }

int32_t FXVPendingDialog::onKeyPress(FXObject* sender, uint32_t selector, void* data) {
  if ((FXWindow::options & PendingCancelButton) == 0) return 0;
  return FXDialogBox::onKeyPress(sender, selector, data);
}

int32_t FXVPendingDialog::onClose(FXObject* sender, uint32_t selector, void* data) {
  if ((FXWindow::options & PendingCloseButton) == 0)
    return FXDialogBox::onClose(sender, selector, data);
  getApp()->stopModal(this, 0);
  return 1;
}

int32_t FXVPendingDialog::onCmdCancel(FXObject*, uint32_t, void*) {
  if (cancelButton != nullptr && !cancelButton->isEnabled()) return 1;
  if (confirmation != nullptr && confirmation->id() == nullptr) dropConfirmation();
  if (confirmation == nullptr) {
    FXVMessageBoxParams request;
    request.kind = kQuestionKind;
    request.parent = this;
    request.caption = catalogue(kQuestionCaption);
    request.text = catalogue(kQuestionText);
    request.buttons = kYesNoButtons;
    confirmation = createMessageBox(request);
    confirmation->create();
    confirmation->setTarget(this);
    confirmation->setSelector(IdConfirm);
    getApp()->runWhileEventsFor(confirmation);
  }
  if (!confirmation->isShown()) {
    confirmation->showPlaced(kShowPlaced);
    getApp()->beginModal(confirmation);
    getApp()->runWhileEventsFor(confirmation);
  }
  return 1;
}

int32_t FXVPendingDialog::onCmdConfirm(FXObject*, uint32_t, void* data) {
  dropConfirmation();
  getApp()->runWhileEventsFor(this);
  if (reinterpret_cast<uintptr_t>(data) == ConfirmYes) requestCancel();
  return 1;
}

int32_t FXVPendingDialog::onCmdSetText(FXObject*, uint32_t, void* data) {
  textView->setText(*static_cast<const FXUnicodeString*>(data));
  return 1;
}

int32_t FXVPendingDialog::onCmdStepProgress(FXObject*, uint32_t, void* data) {
  stepBar->setProgress(asValue(data));
  return 1;
}

int32_t FXVPendingDialog::onCmdStepTotal(FXObject*, uint32_t, void* data) {
  stepBar->setTotal(asValue(data));
  return 1;
}

int32_t FXVPendingDialog::onCmdCaption(FXObject*, uint32_t, void* data) {
  captionLabel->setText(*static_cast<const FXUnicodeString*>(data));
  return 1;
}

int32_t FXVPendingDialog::onCmdSetState(FXObject*, uint32_t, void* data) {
  captionLabel->setText(catalogue(kWaitCaption));
  switcher->setCurrent(int32_t(asValue(data)));
  return 1;
}

int32_t FXVPendingDialog::onCmdOverallProgress(FXObject*, uint32_t, void* data) {
  setOverallProgress(asValue(data));
  return 1;
}

int32_t FXVPendingDialog::onCmdOverallTotal(FXObject*, uint32_t, void* data) {
  overallBar->setTotal(asValue(data));
  return 1;
}

int32_t FXVPendingDialog::onCmdElapsed(FXObject*, uint32_t, void* data) {
  updateEstimate(asValue(data));
  return 1;
}

int32_t FXVPendingDialog::onCmdEnableCancel(FXObject*, uint32_t, void* data) {
  if (data != nullptr)
    cancelButton->enable();
  else
    cancelButton->disable();
  return 1;
}

void FXVPendingDialog::locked(uint32_t identifier, void* data) {
  FXVelmoraApp::lockGui();
  handle(this, fxsel(MsgCommand, identifier), data);
  FXVelmoraApp::unlockGui(true);
}

void FXVPendingDialog::setTextLocked(const FXUnicodeString& markup) {
  locked(IdSetText, const_cast<FXUnicodeString*>(&markup));
}
void FXVPendingDialog::setCaptionLocked(const FXUnicodeString& text) {
  locked(IdSetCaption, const_cast<FXUnicodeString*>(&text));
}
void FXVPendingDialog::setStateLocked0() { locked(IdSetState, asData(0)); }
void FXVPendingDialog::setStateLocked1() { locked(IdSetState, asData(1)); }
void FXVPendingDialog::setStateLocked2() { locked(IdSetState, asData(2)); }
void FXVPendingDialog::setProgressLocked(uint32_t value) {
  locked(IdSetStepProgress, asData(value));
}
void FXVPendingDialog::setTotalLocked(uint32_t value) { locked(IdSetStepTotal, asData(value)); }
void FXVPendingDialog::setOverallProgressLocked(uint32_t value) {
  locked(IdSetOverallProgress, asData(value));
}
void FXVPendingDialog::setOverallTotalLocked(uint32_t value) {
  locked(IdSetOverallTotal, asData(value));
}
void FXVPendingDialog::setElapsedLocked(uint32_t seconds) {
  locked(IdSetElapsed, asData(seconds));
}
void FXVPendingDialog::setCancelEnabledLocked(bool enabled) {
  locked(IdEnableCancel, asData(enabled ? 1 : 0));
}
