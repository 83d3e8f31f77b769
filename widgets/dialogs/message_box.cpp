#include "widgets/dialogs/message_box.h"

#include "toolkit/app/app.h"
#include "toolkit/draw/icon.h"
#include "toolkit/controls/button.h"
#include "toolkit/controls/check_button.h"
#include "toolkit/controls/label.h"
#include "toolkit/layout/packer.h"
#include "toolkit/windows/root_window.h"
#include "widgets/dialogs/message_arg.h"
#include "widgets/dialogs/message_box_buttons.h"
#include "widgets/richtext/text_view.h"

namespace {

const FXMapEntry messageBoxImplMap[] = {
    fxmapentry<&FXVMessageBoxImpl::onCmdDontShow>(MsgCommand, FXVMessageBoxImpl::IdDontShow),
    fxmapentry<&FXVMessageBoxImpl::onCmdAnswer>(MsgCommand, FXDialogBox::IdCancel),
    fxmaprange<&FXVMessageBoxImpl::onCmdAnswer>(MsgCommand, FXVMessageBoxImpl::IdButtonBase + 1,
                                                FXVMessageBoxImpl::IdButtonBase + 0x4000),
    fxmapentry<&FXVMessageBoxImpl::onTimeoutCountdown>(MsgTimeout, FXVMessageBoxImpl::IdCountdown),
    fxmapentry<&FXVMessageBoxImpl::onMotion>(MsgMotion, 0),
};

constexpr int kCheckTextSlot = 1512;
constexpr int kCountdownSlot = 2170;
constexpr int kNoButtonCountdownSlot = 1777;
constexpr uint32_t kCountdownMs = 1000;

// The root window keeps the box above everything, as it has no owner to stay above.
uint32_t boxOptions(FXWindow* parent) {
  const bool onRoot = parent == parent->getApp()->getRootWindow();
  return 0x320000 | (onRoot ? 0x800000 : 0);
}

}  // namespace

FX_REGISTER_CLASS(FXVMessageBox, FXDialogBox, nullptr);
FX_REGISTER_CLASS(FXVMessageBoxImpl, FXVMessageBox, messageBoxImplMap);

FXVMessageBox::FXVMessageBox(FXWindow* parent, const FXUnicodeString& title, uint32_t options)
    : FXDialogBox(parent, title, options, 0, 0, 0, 0, 10, 10, 10, 10, 4, 4) {}

int32_t FXVMessageBox::execute(uint32_t placement) { return FXDialogBox::execute(placement); }

FXVMessageBoxImpl::FXVMessageBoxImpl(const FXVMessageBoxParams& params)
    : FXVMessageBox(params.parent, params.caption, boxOptions(params.parent)),
      countdownSeconds(int32_t(params.countdown)),
      noButtonMode((params.kind & MessageBoxNoButtons) != 0) {
  countdownPattern = params.countdownText;
  if (countdownPattern.empty())
    countdownPattern = catalogueText(noButtonMode ? kNoButtonCountdownSlot : kCountdownSlot);
  auto* column = new FXVerticalFrame(this, 0xc00, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4);
  buildBody(params, column);
  if (noButtonMode) return;
  if ((params.kind & MessageBoxOfferCheck) != 0) {
    auto* row = new FXHorizontalFrame(column, 0x400, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4);
    const FXUnicodeString text =
        params.checkText.empty() ? catalogueText(kCheckTextSlot) : params.checkText;
    new FXCheckButton(row, text, this, IdDontShow, 0x100028, 0, 0, 0, 0, 2, 2, 2, 2);
  }
  buildButtons(params, column);
}

void FXVMessageBoxImpl::buildBody(const FXVMessageBoxParams& params, FXComposite* column) {
  auto* body = new FXHorizontalFrame(column, 0x400, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4);
  new FXLabel(body, FXUnicodeString(), params.icon, 0x100020, 0, 0, 0, 0, 2, 2, 2, 2);
  auto* view = new FXVTextView(body, nullptr, 0, 0x140420, 0, 0, 0, 0);
  view->setText(params.text);
  if (countdownSeconds == 0) return;
  auto* row = new FXHorizontalFrame(column, 0x480, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4);
  countdownLabel = new FXLabel(row, FXUnicodeString(), nullptr, 0x100408, 0, 0, 0, 0, 2, 2, 2, 2);
  updateCountdownText();
  countdownTimer = getApp()->addTimeout(kCountdownMs, this, IdCountdown);
}

void FXVMessageBoxImpl::buildButtons(const FXVMessageBoxParams& params, FXComposite* column) {
  buttonRow = makeMessageButtonRow(column);
  addMessageButtons(buttonRow, params.buttons, params.buttonCaptions, this);
  // An index past the last button marks none.
  if (FXWindow* initial = buttonRow->childAtIndex(int32_t(params.buttons >> 28))) {
    initial->setDefault(1);
    initial->setInitial(true);
  }
}

FXVMessageBoxImpl::~FXVMessageBoxImpl() {
  if (countdownTimer) getApp()->removeTimeout(countdownTimer);
  if (ownedIcon != nullptr) getApp()->releaseObject(ownedIcon);
}

FXButton* FXVMessageBoxImpl::buttonFor(uint32_t flag) const {
  if (buttonRow == nullptr) return nullptr;
  for (FXWindow* child = buttonRow->getFirst(); child != nullptr; child = child->getNext())
    if (child->getSelector() == IdButtonBase + flag) return static_cast<FXButton*>(child);
  return nullptr;
}

void FXVMessageBoxImpl::layout() {
  equaliseButtons();
  FXTopWindow::layout();
  flags &= ~FlagNeedsLayout;
}

int32_t FXVMessageBoxImpl::getDefaultWidth() {
  if (widthsPending) equaliseButtons();
  return limitedBoxWidth(FXTopWindow::getDefaultWidth(), buttonRow);
}

int32_t FXVMessageBoxImpl::execute(uint32_t placement) {
  const int32_t waitCursor = getApp()->endWaitCursor(true);
  int32_t answer = FXDialogBox::execute(placement);
  getApp()->beginWaitCursor(waitCursor);
  if (dontShowTicked) answer |= int32_t(MessageBoxTicked);
  return answer;
}

void FXVMessageBoxImpl::equaliseButtons() {
  if (buttonRow != nullptr) equaliseButtonRow(buttonRow);
  widthsPending = false;
}

void FXVMessageBoxImpl::updateCountdownText() {
  const MessageArg seconds(static_cast<unsigned int>(countdownSeconds));
  countdownLabel->setText(formatMessage(countdownPattern, &seconds, 1));
}

int32_t FXVMessageBoxImpl::onCmdDontShow(FXObject*, uint32_t, void* data) {
  dontShowTicked = data != nullptr;
  return 0;
}

int32_t FXVMessageBoxImpl::onCmdAnswer(FXObject*, uint32_t selector, void*) {
  // The no-button box waits for its countdown whatever is pressed.
  if (noButtonMode && countdownSeconds != 0) return 1;
  const uint32_t identifier = fxselid(selector);
  const uint32_t answer = identifier == FXDialogBox::IdCancel ? 2 : identifier - IdButtonBase;
  deliverMessageAnswer(this, answer);
  return 1;
}

int32_t FXVMessageBoxImpl::onTimeoutCountdown(FXObject*, uint32_t, void*) {
  --countdownSeconds;
  countdownTimer = FXTimer();
  updateCountdownText();
  if (countdownSeconds != 0) {
    countdownTimer = getApp()->addTimeout(kCountdownMs, this, IdCountdown);
  } else {
    handle(this, fxsel(MsgCommand, FXDialogBox::IdCancel), nullptr);
  }
  return 1;
}

int32_t FXVMessageBoxImpl::onMotion(FXObject*, uint32_t, void* data) {
  FXObject* receiver = getTarget();
  if (receiver == nullptr) return 0;
  return receiver->handle(this, fxsel(MsgMotion, getSelector()), data) != 0 ? 1 : 0;
}
