#include "diskadmin/wizard/resize_params_fs.h"

#include "diskadmin/da_items_engine.h"
#include "diskadmin/da_texts.h"
#include "disk/da_ids.h"
#include "disk/fs_kind.h"
#include "toolkit/app/app.h"
#include "toolkit/controls/radio_button.h"
#include "toolkit/controls/text/text.h"
#include "toolkit/layout/group_box.h"

namespace {

const FXMapEntry resizeParamsMap[] = {
    fxmapentry<&FXVResizeParamsFS::onCmdKind>(MsgCommand, FXVResizeParamsFS::IdKind),
};

struct KindTexts {
  int32_t caption;
  int32_t description;
};
// By kind: none, ReiserFS, JFS, ext3, ext2, XFS, NTFS, HPFS (no texts), FAT16, FAT32, swap.
constexpr KindTexts kKindTexts[FXVResizeParamsFS::KindCount] = {
    {484, 485}, {490, 491}, {471, 472}, {458, 459}, {456, 457}, {502, 503},
    {486, 487}, {0, 0},     {460, 461}, {462, 463}, {479, 480},
};

constexpr uint32_t kInnerFrame = 0x400;
constexpr int32_t kInnerLeft = 30;
constexpr int32_t kInnerRight = 20;
constexpr int32_t kInnerTop = 10;
constexpr int32_t kInnerBottom = 10;
constexpr int32_t kInnerHSpacing = 4;
constexpr int32_t kInnerVSpacing = 10;
constexpr uint32_t kKindRadioOptions = 0x100000;
constexpr int32_t kRadioPadding = 2;
constexpr int32_t kGroupTitle = 583;
constexpr uint32_t kGroupOptions = 0x4C03;
constexpr int32_t kGroupPadLeft = 4;
constexpr int32_t kPanelSpacing = 4;
constexpr uint32_t kDescriptionOptions = 0x18318C00;
constexpr int32_t kPanelPadding = 4;

FXUnicodeString slotText(int32_t slot) {
  return slot != 0 ? diskadmin::catalogue(slot) : FXUnicodeString();
}

}  // namespace

FX_REGISTER_CLASS(FXVResizeParamsFS, FXVerticalFrame, resizeParamsMap);

FXVResizeParamsFS::FXVResizeParamsFS(FXComposite* parent, FXObject* target, uint32_t selector,
                                     uint32_t options, int32_t x, int32_t y, int32_t width,
                                     int32_t height, int32_t padLeft, int32_t padRight,
                                     int32_t padTop, int32_t padBottom, int32_t hSpacing,
                                     int32_t vSpacing)
    : FXVerticalFrame(parent, options, x, y, width, height, padLeft, padRight, padTop, padBottom,
                      hSpacing, vSpacing),
      kindTarget(target, &chosenKind, 0, KindDataType) {
  setTarget(target);
  setSelector(selector);
  const int current = int(diskadmin::daQuery(da_qry::kPendingFsType));
  auto* inner = new FXVerticalFrame(this, kInnerFrame, 0, 0, 0, 0, kInnerLeft, kInnerRight,
                                    kInnerTop, kInnerBottom, kInnerHSpacing, kInnerVSpacing);
  for (int32_t kind = 0; kind < KindCount; ++kind) {
    auto* button = new FXRadioButton(inner, slotText(captionSlot(kind)), this, IdKind,
                                     kKindRadioOptions, 0, 0, 0, 0, kRadioPadding, kRadioPadding,
                                     kRadioPadding, kRadioPadding);
    if (!fs_kind_compatible(current, kind)) button->hide();
    radioButtons[size_t(kind)] = button;
  }
  auto* group = new FXGroupBox(this, slotText(kGroupTitle), kGroupOptions, 0, 0, 0, 0,
                               kGroupPadLeft, 0, 0, 0, kPanelSpacing, kPanelSpacing);
  description = new FXText(group, this, IdKind, kDescriptionOptions, 0, 0, 0, 0);
  description->setBackColor(getApp()->getColor(0));
  if (current >= 0 && current < KindCount) {
    choose(current);
    radioButtons[size_t(current)]->setFocus();
  }
}

void FXVResizeParamsFS::create() { FXVerticalFrame::create(); }

void FXVResizeParamsFS::updateFromTarget(uint32_t) {}

int32_t FXVResizeParamsFS::onCmdKind(FXObject* sender, uint32_t, void*) {
  for (int32_t kind = 0; kind < KindCount; ++kind) {
    if (radioButtons[size_t(kind)] != sender) continue;
    choose(kind);
    kindTarget.handle(this, fxsel(MsgCommand, FXDataTarget::IdOption + uint32_t(kind)), nullptr);
  }
  return 0;
}

void FXVResizeParamsFS::choose(int32_t kind) {
  for (int32_t other = 0; other < KindCount; ++other) {
    radioButtons[size_t(other)]->setCheck(other == kind ? 1 : 0);
  }
  description->setText(slotText(descriptionSlot(kind)));
  chosenKind = kind;
}

int32_t FXVResizeParamsFS::captionSlot(int32_t kind) {
  return kind >= 0 && kind < KindCount ? kKindTexts[kind].caption : 0;
}

int32_t FXVResizeParamsFS::descriptionSlot(int32_t kind) {
  return kind >= 0 && kind < KindCount ? kKindTexts[kind].description : 0;
}

FXVWizardResizeParamsFS::FXVWizardResizeParamsFS(uint32_t widgetOptions)
    : FXVWizardBaseSubitem(-1, FXUnicodeString(), FXUnicodeString(), widgetOptions, nullptr) {}

FXWindow* FXVWizardResizeParamsFS::createWidget(FXComposite* parent, FXObject* target,
                                                uint32_t messageId) {
  widget = new FXVResizeParamsFS(parent, target, messageId, widgetOptions, 0, 0, 0, 0,
                                 kPanelPadding, kPanelPadding, kPanelPadding, kPanelPadding,
                                 kPanelSpacing, kPanelSpacing);
  return widget;
}

int32_t FXVWizardResizeParamsFS::readValue(void*) { return 0; }

void FXVWizardResizeParamsFS::writeValue(int32_t) {
  if (widget != nullptr) getPanel()->updateFromTarget(0xFFFFFFFF);
}

FXVResizeParamsFS* FXVWizardResizeParamsFS::getPanel() const {
  return static_cast<FXVResizeParamsFS*>(widget);
}
