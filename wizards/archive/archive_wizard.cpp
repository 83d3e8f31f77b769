#include "wizards/archive/archive_wizard.h"

#include <memory>
#include <vector>

#include "app/bridge/archive_session.h"
#include "app/browsers/place_items.h"
#include "app/browsers/service_pits_list.h"
#include "app/browsers/tape_items.h"
#include "app/browsing/select_drive_browser.h"
#include "app/files/file_browser_item.h"
#include "appframe/wizard/wizard_button.h"
#include "disk/da_ids.h"
#include "diskadmin/da_app.h"
#include "imaging/servpart/service_partition.h"
#include "operations/backup_place.h"
#include "operations/engine_seam.h"
#include "toolkit/text/catalogue_text.h"
#include "widgets/dialogs/message_arg.h"
#include "wizards/framework/engine_beside_gui.h"
#include "wizards/framework/wizard_box.h"

namespace {

using DaProcessor::Engine;
using Entry = backupmedia::ServicePartitionArchiveEntry;

// The engine's answer to query 34 after the last disk.
constexpr intptr_t kEndOfDisks = -1;

}  // namespace

static const FXMapEntry archiveWizardMap[] = {
    fxmapentry<&FXVArchiveWizard::onLocationChanged>(MsgChanged,
                                                     FXVSubwizardDialog::IdLocationChanged),
};
FX_REGISTER_ABSTRACT_CLASS(FXVArchiveWizard, FXVSubwizardDialog, archiveWizardMap);

FXVArchiveWizard::FXVArchiveWizard(FXWindow* owner, uint32_t flags)
    : FXVSubwizardDialog(owner, flags) {}

FXVArchiveWizard::~FXVArchiveWizard() {
  closeArchive();
  // The typed password goes with the wizard: nothing of it is kept.
  password = FXUnicodeString();
}

FXVBrowserItem* FXVArchiveWizard::currentLocation() const {
  return locationBrowser != nullptr ? locationBrowser->getCurrentItem() : nullptr;
}

ArchiveSession& FXVArchiveWizard::renewSession() {
  delete session;
  session = new ArchiveSession(dynamic_cast<FXVDaApp*>(getApp()));
  // The safehold's files live as long as its volume is open, which the place keeps.
  openedPlace.reset();
  return *session;
}

bool FXVArchiveWizard::closeArchive() {
  if (session != nullptr) {
    session->close();
    delete session;
  }
  session = nullptr;
  openedPlace.reset();
  archiveComputer = 0;
  entryName = FXUnicodeString();
  diskFilter = kNoDiskFilter;
  entryCount = 0;
  entryId = 0;
  return true;
}

bool FXVArchiveWizard::acceptsLocation(int32_t) { return true; }

intptr_t FXVArchiveWizard::openArchive() {
  const FXVBrowserItem* item = currentLocation();
  if (item == nullptr) return 0;
  bool opened = false;
  if (const auto* place = dynamic_cast<const FXVBackupPlaceItem*>(item))
    opened = openSafeholdEntry(*place);
  else if (const auto* file = dynamic_cast<const FXVFileBrowserItem*>(item))
    opened = openArchiveFile(*file);
  else if (const auto* tape = dynamic_cast<const FXVTapeDriveItem*>(item))
    opened = openTape(*tape);
  if (!opened) {
    closeArchive();
    return 0;
  }
  // Attached or still waiting for its password, the archive is the selected computer now.
  archiveComputer = Engine().Query(da_qry::kCurrentComputer);
  return archiveComputer;
}

const Entry* FXVArchiveWizard::chooseEntry(const Entry* entries, size_t count) const {
  for (size_t k = 1; k <= count; ++k) {
    const Entry& entry = entries[k - 1];
    if (entry.time == entryId || count == 1) return &entry;
    if (entryId == 0 && k == count) return &entry;
  }
  return nullptr;
}

bool FXVArchiveWizard::openSafeholdEntry(const FXVBackupPlaceItem& item) {
  const DaProcessor::BackupPlace* place = item.getPlace();
  if (place == nullptr) return false;
  // The item keeps its place constant; a copy of it opens the volume, and stays with the session.
  std::unique_ptr<DaProcessor::BackupPlace> copy(place->Clone());
  rio_dir* directory = copy->Directory();
  if (directory == nullptr) return false;
  std::vector<Entry> listed;
  backupmedia::ListServicePartitionArchives(directory, listed);
  const std::vector<Entry> entries = keepPlainEntries(listed);
  entryCount = int32_t(entries.size());
  const Entry* chosen = chooseEntry(entries.data(), entries.size());
  if (chosen == nullptr) return false;
  FXUnicodeString name;
  serviceRecordName(*chosen, name);
  const bool opened = renewSession().openFile(*directory, name);
  openedPlace = std::move(copy);
  Engine().Command(da_cmd::kSetBackupSetFilter, intptr_t(chosen->item));
  diskFilter = int32_t(chosen->item);
  entryName = name;
  entryId = chosen->time;
  return opened;
}

bool FXVArchiveWizard::openArchiveFile(const FXVFileBrowserItem& item) {
  ArchiveSession& opening = renewSession();
  FXUnicodeString name;
  bool opened = false;
  if (std::unique_ptr<i_dir> directory = openItemDirectory(item, name))
    opened = opening.openFile(*directory, name);
  if (!opened) {
    const MessageArg argument(item.description());
    const int32_t pattern = item.isExpandable() ? kCannotOpenText : kNotArchiveText;
    showError(formatMessage(fxcataloguetext(pattern), &argument, 1));
  }
  return opened;
}

bool FXVArchiveWizard::openTape(const FXVTapeDriveItem& item) {
  ArchiveSession& opening = renewSession();
  const backupmedia::RecorderInfo* drive = item.getParams();
  const bool opened = drive != nullptr && opening.openTape(*drive);
  if (!opened) showError(fxcataloguetext(kTapeFailedText));
  return opened;
}

// A subclass may open archives with the GUI given up: the box's loop needs it held.
void FXVArchiveWizard::showError(const FXUnicodeString& text) {
  wizards::withGuiHeld([&] { return showWizardError(this, text); });
}

bool FXVArchiveWizard::selectArchive() {
  if (session == nullptr) return openArchive() != 0;
  Engine().Command(da_cmd::kSelectComputer, archiveComputer);
  if (diskFilter != kNoDiskFilter) Engine().Command(da_cmd::kSetBackupSetFilter, diskFilter);
  return true;
}

bool FXVArchiveWizard::isPasswordRequired() const {
  return session != nullptr && session->getNeedsPassword();
}

int32_t FXVArchiveWizard::countArchiveDisks() {
  if (isBackupPlace()) return entryCount;
  Engine().Command(da_cmd::kPushValue, kStackMarker);
  Engine().Command(da_cmd::kPushValue, da_cmd::kSetBackupSetFilter);
  Engine().Command(da_cmd::kSetBackupSetFilter, kEndOfDisks);
  int32_t disks = 0;
  for (;;) {
    Engine().Command(da_cmd::kNextBackupSet, 0);
    if (Engine().Query(da_qry::kBackupSetFilter) == kEndOfDisks) break;
    ++disks;
  }
  Engine().Command(da_cmd::kPopValue, kStackMarker);
  return disks;
}

bool FXVArchiveWizard::isAcceptableArchiveFile(const FXVFileBrowserItem* item, bool strict) const {
  if (item == nullptr) return false;
  if (!strict) return item->isPlainFile() || !item->isExpandable();
  if (!item->isExpandable() || !item->isPlainFile()) return false;
  const uint32_t marks = item->getFlags() & kPreviewMarks;
  return marks == 0 || (marks & kArchiveMarks) != 0;
}

int32_t FXVArchiveWizard::onLocationChanged(FXObject*, uint32_t, void*) {
  const FXVBrowserItem* item = currentLocation();
  const auto* file = dynamic_cast<const FXVFileBrowserItem*>(item);
  const bool usable = item != nullptr && (file == nullptr || isAcceptableArchiveFile(file, true));
  if (FXVWizardButton* next = getNextButton()) {
    if (usable)
      next->enable();
    else
      next->disable();
  }
  return 1;
}

std::vector<Entry> keepPlainEntries(const std::vector<Entry>& listed) {
  std::vector<Entry> plain;
  FXUnicodeString name;
  for (const Entry& entry : listed)
    if (serviceRecordName(entry, name)) plain.push_back(entry);
  return plain;
}
