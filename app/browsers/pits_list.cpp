#include "app/browsers/pits_list.h"

#include "app/browsers/point_time.h"
#include "app/browsers/tape_items.h"
#include "app/files/file_browser.h"
#include "core/date_format.h"
#include "appframe/browser/browser.h"
#include "disk/da_ids.h"
#include "diskadmin/da_browser.h"
#include "operations/engine_seam.h"
#include "toolkit/core/message_types.h"
#include "widgets/elements/simple_list.h"
#include "widgets/richtext/text_view.h"

namespace {

using DaProcessor::Engine;

constexpr intptr_t kPitsNoPoint = -1;
constexpr intptr_t kPitsAllPoints = -1;
constexpr uint32_t kPitsListOptions = 0xc00;

// Only an archive named by a file or a tape has an icon worth the header.
bool pitsSubjectNamesArchive(const FXVBrowser* subject) {
  if (subject == nullptr) return false;
  const FXVBrowserItem* item = subject->getCurrentItem();
  return FXVFileBrowser::asFileItem(item) != nullptr ||
         dynamic_cast<const FXVTapeDriveItem*>(item) != nullptr;
}

const FXMapEntry kPitsListMap[] = {
    fxmapentry<&FXVPitsList::onPointChanged>(PitsChangedMessage, FXVPitsList::IdList),
};

}  // namespace

FX_REGISTER_CLASS(FXVPitsList, FXPacker, kPitsListMap);

FXVPitsList::FXVPitsList(FXComposite* parent, FXVBrowser* subject, FXObject* target,
                         uint32_t messageId, uint32_t options)
    : FXPacker(parent, options, 0, 0, 0, 0, PitsPanelSpacing, PitsPanelSpacing, PitsPanelSpacing,
               PitsPanelSpacing, PitsPanelSpacing, PitsPanelSpacing),
      subject(subject) {
  setTarget(target);
  setSelector(messageId);
  parts.diskBrowser = makePitsDiskBrowser(this);
  FXIcon* icon = pitsSubjectNamesArchive(subject) ? pitsHeaderIcon(subject) : nullptr;
  buildPitsPanel(this, subject, icon, kPitsListOptions, this, IdList, parts);
}

FXVPitsList::~FXVPitsList() { releasePitsPanel(parts); }

void FXVPitsList::create() {
  if (flags & FlagCreated) return;
  FXPacker::create();
  fill();
}

void FXVPitsList::fill() {
  // The walk's own selection reports back before the list's current row follows it: that report
  // would move the engine's cursor off the walk.
  filling = true;
  const intptr_t remembered = Engine().Query(da_qry::kBackupSetFilter);
  Engine().Command(da_cmd::kPushValue, kStackMarker);
  Engine().Command(da_cmd::kPushValue, da_cmd::kSetBackupSetFilter);
  Engine().Command(da_cmd::kSetBackupSetFilter, kPitsAllPoints);
  const std::unique_ptr<Processor::DateFormat> format = pointDateFormat();
  for (;;) {
    Engine().Command(da_cmd::kNextBackupSet, 0);
    const intptr_t point = Engine().Query(da_qry::kBackupSetFilter);
    if (point == kPitsNoPoint) break;
    rowWords.add(point);
    FXVIconItem* row = parts.list->addItem(
        pointDateText(format.get(), Engine().Query(da_qry::kBackupSetTime)));
    if (point != remembered) continue;
    parts.list->selectItem(row, true);
    showComment();
  }
  Engine().Command(da_cmd::kPopValue, kStackMarker);
  filling = false;
}

void FXVPitsList::showComment() {
  const auto* bytes = reinterpret_cast<const char*>(Engine().Query(da_qry::kBackupSetText));
  parts.comment->setText(pointCommentMarkup(bytes));
}

int32_t FXVPitsList::onPointChanged(FXObject*, uint32_t, void*) {
  FXVIconItem* row = parts.list->getCurrentItem();
  if (row == nullptr || filling) return 1;
  Engine().Command(da_cmd::kSetBackupSetFilter, intptr_t(rowWords.of(row)));
  showComment();
  tellPitsChanged(this, parts);
  return 1;
}

int32_t FXVPitsList::getSelectedPoint() const {
  const FXVIconItem* row = parts.list->getCurrentItem();
  return row != nullptr ? int32_t(rowWords.of(row)) : -1;
}
