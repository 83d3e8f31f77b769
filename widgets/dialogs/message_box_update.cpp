#include "appframe/velmora_app.h"
#include "toolkit/app/app.h"
#include "toolkit/controls/check_button.h"
#include "toolkit/layout/packer.h"
#include "toolkit/windows/root_window.h"
#include "widgets/dialogs/message_box.h"
#include "widgets/dialogs/message_box_buttons.h"
#include "widgets/richtext/text_view.h"

namespace {

const FXMapEntry updateMessageBoxMap[] = {
    fxmapentry<&FXVUpdateMessageBox::onCmdDontShow>(MsgCommand, FXVMessageBoxImpl::IdDontShow),
    fxmaprange<&FXVUpdateMessageBox::onCmdAnswer>(MsgCommand, 71, 72),
};

constexpr uint32_t kUpdatePlacement = 5;

}  // namespace

FX_REGISTER_CLASS(FXVUpdateMessageBox, FXDialogBox, updateMessageBoxMap);

FXVUpdateMessageBox::FXVUpdateMessageBox(FXWindow* parent, const FXUnicodeString& caption,
                                         const FXUnicodeString& text, bool offerCheck)
    : FXDialogBox(parent, caption,
                  0x320000 | (parent == parent->getApp()->getRootWindow() ? 0x800000 : 0), 0, 0,
                  0, 0, 10, 10, 10, 10, 4, 4) {
  auto* column = new FXVerticalFrame(this, 0xc00, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4);
  auto* inner = new FXVerticalFrame(column, 0x3400, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4);
  auto* view = new FXVTextView(inner, nullptr, 0, 0xc00, 0, 0, 0, 0);
  view->setText(text);
  if (offerCheck)
    new FXCheckButton(column, catalogueText(1512), this,
                      FXVMessageBoxImpl::IdDontShow, 0x100000, 0, 0, 0, 0, 2, 2, 2, 2);
  buttonRow = makeMessageButtonRow(column);
  addMessageButtons(buttonRow, 0x2, FXUnicodeString(), this);
}

void FXVUpdateMessageBox::layout() {
  equaliseButtons();
  FXTopWindow::layout();
  flags &= ~FlagNeedsLayout;
}

int32_t FXVUpdateMessageBox::getDefaultWidth() {
  if (widthsPending) equaliseButtons();
  return limitedBoxWidth(FXTopWindow::getDefaultWidth(), buttonRow);
}

void FXVUpdateMessageBox::equaliseButtons() {
  equaliseButtonRow(buttonRow);
  widthsPending = false;
}

int32_t FXVUpdateMessageBox::onCmdDontShow(FXObject*, uint32_t, void* data) {
  dontShowTicked = data != nullptr;
  return 0;
}

int32_t FXVUpdateMessageBox::onCmdAnswer(FXObject*, uint32_t selector, void*) {
  const uint32_t answer = fxselid(selector) - FXVMessageBoxImpl::IdButtonBase;
  deliverMessageAnswer(this, answer);
  return 1;
}

FXVUpdateMessageBox* createUpdateMessageBox(FXWindow* parent, const FXUnicodeString& caption,
                                            const FXUnicodeString& text, bool offerCheck,
                                            const FXUnicodeString&) {
  return new FXVUpdateMessageBox(parent, caption, text, offerCheck);
}

int32_t runUpdateMessageBox(FXVUpdateMessageBoxParams* params) {
  FXApp* application = params->parent->getApp();
  if (rememberedAnswer(application, params->dontShowKey)) return 2;
  FXVUpdateMessageBox* box =
      createUpdateMessageBox(shownOwner(params->parent), params->caption, params->text,
                             params->offerCheck, params->dontShowKey);
  const int32_t waitCursor = application->endWaitCursor(true);
  const int32_t answer = box->execute(kUpdatePlacement);
  application->beginWaitCursor(waitCursor);
  if (box->isTicked()) rememberAnswer(application, params->dontShowKey);
  delete box;
  return answer;
}

int32_t showUpdateMessageBox(FXVUpdateMessageBoxParams& params) {
  auto* application = dynamic_cast<FXVelmoraApp*>(params.parent->getApp());
  auto run = [](void* request) {
    return runUpdateMessageBox(static_cast<FXVUpdateMessageBoxParams*>(request));
  };
  if (application == nullptr) return run(&params);
  return application->callOnGuiThread(run, &params);
}
