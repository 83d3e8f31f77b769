#include "app/browsers/service_pits_list.h"

#include <iterator>
#include <string>

#include "app/bridge/archive_session.h"
#include "app/browsers/place_items.h"
#include "appframe/browser/browser.h"
#include "core/log.h"
#include "disk/da_ids.h"
#include "diskadmin/da_app.h"
#include "imaging/servpart/service_partition.h"
#include "operations/backup_place.h"
#include "operations/engine_seam.h"
#include "toolkit/text/catalogue_text.h"
#include "widgets/dialogs/message_arg.h"
#include "widgets/elements/simple_list.h"
#include "widgets/richtext/text_view.h"

namespace {

using DaProcessor::Engine;
using ServiceRecord = backupmedia::ServicePartitionArchiveEntry;

constexpr size_t kServiceNameUnits = std::size(ServiceRecord{}.name);
// The backup wizards' log module, and the entry of a refused safehold name.
constexpr uint16_t kWizardLogModule = 100;
constexpr uint16_t kSkippedNameLog = 2;

// A copy of the place that the subject's current item stands for, or null.
std::unique_ptr<DaProcessor::BackupPlace> currentPlace(const FXVBrowser* subject) {
  if (subject == nullptr) return nullptr;
  const auto* item = dynamic_cast<const FXVBackupPlaceItem*>(subject->getCurrentItem());
  const DaProcessor::BackupPlace* place = item != nullptr ? item->getPlace() : nullptr;
  return std::unique_ptr<DaProcessor::BackupPlace>(place != nullptr ? place->Clone() : nullptr);
}

}  // namespace

FX_REGISTER_CLASS(FXVServicePitsList, FXPacker, nullptr);

bool serviceRecordName(const ServiceRecord& record, FXUnicodeString& name) {
  std::u16string units;
  for (size_t at = 0; at < kServiceNameUnits && record.name[at] != u'\0'; ++at)
    units.push_back(record.name[at]);
  // The name is opened under the safehold's folder: anything that could lead elsewhere (a
  // separator, a drive colon, a step up) is no archive of the safehold.
  const bool special = units.empty() || units == u"." || units.find(u"..") != std::u16string::npos;
  if (special || units.find_first_of(u"/\\:") != std::u16string::npos) {
    Processor::LogMessageWithText(Processor::kLogWarning, kWizardLogModule, kSkippedNameLog, 0,
                                  u"Skipped a safehold entry whose name is no plain file name: {0}",
                                  Processor::String(units.data(), int32_t(units.size())));
    return false;
  }
  name = FXUnicodeString::fromUtf16N(units.data(), int32_t(units.size()));
  return true;
}

FXVServicePitsList::FXVServicePitsList() = default;

FXVServicePitsList::FXVServicePitsList(FXComposite* parent, FXVBrowser* subject,
                                       FXObject* target, uint32_t messageId, uint32_t options)
    : FXPacker(parent, options, 0, 0, 0, 0, PitsPanelSpacing, PitsPanelSpacing, PitsPanelSpacing,
               PitsPanelSpacing, PitsPanelSpacing, PitsPanelSpacing),
      subject(subject) {
  setTarget(target);
  setSelector(messageId);
  parts.diskBrowser = makePitsDiskBrowser(this);
  FXIcon* icon = pitsHeaderIcon(subject);
  computerBefore = Engine().Query(da_qry::kCurrentComputer);
  session = new ArchiveSession(dynamic_cast<FXVDaApp*>(getApp()));
  place = currentPlace(subject);
  placeDirectory = place != nullptr ? place->Directory() : nullptr;
  buildPitsPanel(this, subject, icon, options, target, messageId, parts);
}

FXVServicePitsList::~FXVServicePitsList() {
  Engine().Command(da_cmd::kPushValue, kStackMarker);
  if (Engine().Query(da_qry::kIsArchiveComputer) != 0)
    Engine().Command(da_cmd::kPushValue, da_cmd::kSetBackupSetFilter);
  Engine().Command(da_cmd::kPushValue, da_cmd::kSelectComputer);
  releasePitsPanel(parts);
  delete session;
  session = nullptr;
  Engine().Command(da_cmd::kPopValue, kStackMarker);
  // The selection saved above was the point's archive, closed with the session: the engine would
  // be left with no computer. The one selected before the panel opened anything comes back.
  if (Engine().Query(da_qry::kCurrentComputer) == 0 && computerBefore != 0)
    Engine().Command(da_cmd::kSelectComputer, computerBefore);
}

void FXVServicePitsList::create() {
  FXPacker::create();
  fill();
}

std::vector<ServiceRecord> FXVServicePitsList::records() const {
  std::vector<ServiceRecord> list;
  if (placeDirectory != nullptr) backupmedia::ListServicePartitionArchives(placeDirectory, list);
  return list;
}

void FXVServicePitsList::fill() {
  if (placeDirectory == nullptr) return;
  const std::vector<ServiceRecord> list = records();
  for (size_t i = 0; i < list.size(); ++i) {
    const FXUnicodeString text = timeText(list[i].time);
    if (text.empty()) continue;
    rowWords.add(list[i].time);
    FXVIconItem* row = parts.list->addItem(text);
    if (selectedTime == 0 && i + 1 == list.size()) selectedTime = list[i].time;
    if (list[i].time == selectedTime) {
      parts.list->setCurrentItem(row, false);
      parts.list->setItemSelected(row, true, true);
    } else {
      parts.list->setItemSelected(row, false, true);
    }
  }
  updateFromTarget(0);
}

void FXVServicePitsList::updateFromTarget(uint32_t) {
  if (selectedTime == 0 || placeDirectory == nullptr) return;
  for (const ServiceRecord& record : records()) {
    FXUnicodeString name;
    if (record.time != selectedTime) continue;
    if (!serviceRecordName(record, name)) break;
    session->close();
    session->openFile(*placeDirectory, name);
    Engine().Command(da_cmd::kSetBackupSetFilter, intptr_t(record.item));
    const MessageArg arguments[] = {MessageArg(timeText(record.time)),
                                    MessageArg(unsigned(record.item))};
    FXUnicodeString text = formatMessage(fxcataloguetext(PointText), arguments, 2);
    text.append(FXUnicodeString::fromUtf16(u"\n\n"));
    text.append(pointCommentMarkup(
        reinterpret_cast<const char*>(Engine().Query(da_qry::kBackupSetText))));
    parts.comment->setText(text);
    break;
  }
  tellPitsChanged(this, parts);
}

uint32_t FXVServicePitsList::getSelectedTime() {
  FXVBrowser* rows = parts.list->getBrowser();
  for (FXVIconItem* row = parts.list->firstItem(); row != nullptr; row = parts.list->nextItem()) {
    if (!rows->isSelected(row->getItem())) continue;
    const auto time = uint32_t(rowWords.of(row));
    if (time != 0) selectedTime = time;
    return selectedTime;
  }
  return 0;
}
