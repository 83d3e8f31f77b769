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

constexpr int32_t kDiskKind = 5;
constexpr int32_t kIconSizeSmall = 0;
constexpr int32_t kHeaderFont = 1;
constexpr int32_t kListWidth = 200;
constexpr int32_t kHeaderPadding = 2;
constexpr uint32_t kRowOptions = 0x10c00;
constexpr uint32_t kListColumnOptions = 0x3c00;
constexpr uint32_t kRightColumnOptions = 0x63c00;
constexpr uint32_t kUpperOptions = 0xc00;
constexpr uint32_t kHeaderOptions = 0x108400;
constexpr uint32_t kCommentOptions = 0x118c00;
constexpr uint32_t kGraphFrameOptions = 0x1400;
constexpr uint32_t kGraphOptions = 0xc00;
constexpr uint32_t kColumnFlags = 0x1021;
constexpr int32_t kAutomaticId = 0;

}  // namespace

FXVDaBrowser* makePitsDiskBrowser(FXComposite* panel) {
  auto* browser = new FXVDaBrowser(dynamic_cast<FXVelmoraApp*>(panel->getApp()), nullptr, 0);
  browser->setMode(0);
  browser->setKindInSecondSet(kDiskKind, false, false);
  return browser;
}

FXIcon* pitsHeaderIcon(FXVBrowser* subject) {
  if (subject == nullptr || subject->getCurrentItem() == nullptr) return nullptr;
  FXIcon* icon = subject->getItemIcon(subject->getCurrentItem(), kIconSizeSmall);
  if (icon != nullptr) icon->create();
  return icon;
}

void buildPitsPanel(FXPacker* panel, FXVBrowser* subject, FXIcon* icon, uint32_t listOptions,
                    FXObject* listTarget, uint32_t listMessageId, PitsPanelParts& parts) {
  constexpr int32_t s = PitsPanelSpacing;
  auto* row = new FXHorizontalFrame(panel, kRowOptions, 0, 0, 0, 0, 0, 0, 0, 0, s, s);
  auto* left = new FXVerticalFrame(row, kListColumnOptions, 0, 0, kListWidth, 0, 0, 0, 0, 0, s, s);
  auto* right = new FXVerticalFrame(row, kRightColumnOptions, 0, 0, 0, 0, 0, 0, 0, 0, s, s);
  auto* upper = new FXVerticalFrame(right, kUpperOptions, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  FXUnicodeString name;
  if (subject != nullptr && subject->getCurrentItem() != nullptr)
    name = subject->getItemText(subject->getCurrentItem());
  parts.header = new FXLabel(upper, name, icon, kHeaderOptions, 0, 0, 0, 0, kHeaderPadding,
                             kHeaderPadding, kHeaderPadding, kHeaderPadding);
  parts.header->setFont(panel->getApp()->getFont(kHeaderFont));
  parts.header->setBackColor(panel->getBackColor());
  parts.comment = new FXVTextView(upper, nullptr, 0, kCommentOptions, 0, 0, 0, 0);
  parts.comment->setBackColor(panel->getBackColor());
  parts.list = new FXVSimpleList(left, listOptions, listTarget, listMessageId);
  parts.list->addColumn(fxcataloguetext(PitsColumnText), kColumnFlags, kAutomaticId);
  auto* lower = new FXVerticalFrame(right, kGraphFrameOptions, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  parts.graph = new FXVDaGraphView(lower, parts.diskBrowser, kGraphOptions);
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
