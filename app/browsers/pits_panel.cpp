#include "app/browsers/pits_panel.h"

#include "app/browsers/backup_file_preview.h"
#include "app/files/literal_text.h"
#include "appframe/browser/browser.h"
#include "appframe/velmora_app.h"
#include "diskadmin/da_browser.h"
#include "diskadmin/da_graph_view.h"
#include "toolkit/controls/label.h"
#include "toolkit/draw/icon.h"
#include "toolkit/layout/packer.h"
#include "toolkit/text/catalogue_text.h"
#include "widgets/elements/simple_list.h"
#include "widgets/richtext/text_view.h"

namespace {

constexpr int32_t kPitsDiskKind = 5;
constexpr int32_t kPitsIconSizeSmall = 0;
constexpr int32_t kPitsHeaderFont = 1;
constexpr int32_t kPitsListWidth = 200;
constexpr int32_t kPitsHeaderPadding = 2;
constexpr uint32_t kPitsRowOptions = 0x10c00;
constexpr uint32_t kPitsListColumnOptions = 0x3c00;
constexpr uint32_t kPitsRightColumnOptions = 0x63c00;
constexpr uint32_t kPitsUpperOptions = 0xc00;
constexpr uint32_t kPitsHeaderOptions = 0x108400;
constexpr uint32_t kPitsCommentOptions = 0x118c00;
constexpr uint32_t kPitsGraphFrameOptions = 0x1400;
constexpr uint32_t kPitsGraphOptions = 0xc00;
constexpr uint32_t kPitsColumnFlags = 0x1021;
constexpr int32_t kPitsAutomaticId = 0;

}  // namespace

FXVDaBrowser* makePitsDiskBrowser(FXComposite* panel) {
  auto* browser = new FXVDaBrowser(dynamic_cast<FXVelmoraApp*>(panel->getApp()), nullptr, 0);
  browser->setMode(0);
  browser->setKindInSecondSet(kPitsDiskKind, false, false);
  return browser;
}

FXIcon* pitsHeaderIcon(FXVBrowser* subject) {
  if (subject == nullptr || subject->getCurrentItem() == nullptr) return nullptr;
  FXIcon* icon = subject->getItemIcon(subject->getCurrentItem(), kPitsIconSizeSmall);
  if (icon != nullptr) icon->create();
  return icon;
}

void buildPitsPanel(FXPacker* panel, FXVBrowser* subject, FXIcon* icon, uint32_t listOptions,
                    FXObject* listTarget, uint32_t listMessageId, PitsPanelParts& parts) {
  constexpr int32_t s = PitsPanelSpacing;
  auto* row = new FXHorizontalFrame(panel, kPitsRowOptions, 0, 0, 0, 0, 0, 0, 0, 0, s, s);
  auto* left = new FXVerticalFrame(row, kPitsListColumnOptions, 0, 0, kPitsListWidth, 0, 0, 0, 0, 0, s, s);
  auto* right = new FXVerticalFrame(row, kPitsRightColumnOptions, 0, 0, 0, 0, 0, 0, 0, 0, s, s);
  auto* upper = new FXVerticalFrame(right, kPitsUpperOptions, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  FXUnicodeString name;
  if (subject != nullptr && subject->getCurrentItem() != nullptr)
    name = subject->getItemText(subject->getCurrentItem());
  parts.header = new FXLabel(upper, name, icon, kPitsHeaderOptions, 0, 0, 0, 0, kPitsHeaderPadding,
                             kPitsHeaderPadding, kPitsHeaderPadding, kPitsHeaderPadding);
  parts.header->setFont(panel->getApp()->getFont(kPitsHeaderFont));
  parts.header->setBackColor(panel->getBackColor());
  parts.comment = new FXVTextView(upper, nullptr, 0, kPitsCommentOptions, 0, 0, 0, 0);
  parts.comment->setBackColor(panel->getBackColor());
  parts.list = new FXVSimpleList(left, listOptions, listTarget, listMessageId);
  parts.list->addColumn(fxcataloguetext(PitsColumnText), kPitsColumnFlags, kPitsAutomaticId);
  parts.graphFrame =
      new FXVerticalFrame(right, kPitsGraphFrameOptions, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  parts.graph = new FXVDaGraphView(parts.graphFrame, parts.diskBrowser, kPitsGraphOptions);
}

void releasePitsPanel(PitsPanelParts& parts) {
  if (parts.graphFrame != nullptr) {
    parts.graphFrame->destroy();
    delete parts.graphFrame;
  }
  parts.graphFrame = nullptr;
  parts.graph = nullptr;
  if (parts.diskBrowser != nullptr) parts.diskBrowser->Release();
  parts.diskBrowser = nullptr;
}

FXUnicodeString pointCommentMarkup(const char* bytes) {
  if (bytes == nullptr) return archiveCommentText(nullptr);
  return literalMarkup(archiveCommentText(bytes));
}

void tellPitsChanged(FXPacker* panel, const PitsPanelParts& parts) {
  if (parts.diskBrowser != nullptr) parts.diskBrowser->changed(PitsEverythingChanged);
  FXObject* target = panel->getTarget();
  if (target != nullptr)
    target->handle(panel, fxsel(PitsChangedMessage, panel->getSelector()), nullptr);
}

int64_t PitsRowWords::of(const FXVIconItem* row) const {
  const int32_t index = FXVSimpleList::rowIndex(row);
  if (index <= 0 || size_t(index) > words.size()) return 0;
  return words[size_t(index) - 1];
}
