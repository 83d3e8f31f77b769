// The file-name field's completion: a worker lists the typed folder, and the GUI thread gathers
// matching entries one per loop turn into the drop-down list.
#include "app/files/file_browser_iterator.h"
#include "app/files/file_checks.h"
#include "app/files/file_name_field.h"
#include "app/files/file_name_field_worker.h"
#include "app/files/quiet_logon.h"
#include "files/posix_dir_iterator.h"

namespace {

using Item = FXVFileBrowserItem;

// Start listing at once, with the logon prompt off.
constexpr uint32_t kIteratorFlags = 0x1 | FXVFileBrowserIterator::QuietListing;

// What the worker needs of the GUI thread: the field's text and a clone of the location.
struct FieldSnapshot {
  FXVThreadManager* manager = nullptr;
  FXUnicodeString text;
  std::unique_ptr<FXVBrowserItem> location;
};

// Runs with the GUI held. The proxy lock is taken in here, never across the GUI call, so a
// worker never waits for the GUI while the field waits for the proxy.
int32_t takeSnapshot(void* argument) {
  auto& snapshot = *static_cast<FieldSnapshot*>(argument);
  ScopedMutex proxy(snapshot.manager->ProxyMutex());
  auto* field = dynamic_cast<FXVFileNameField*>(snapshot.manager->Object());
  if (field == nullptr || !snapshot.manager->isAttached()) return 0;
  snapshot.text = field->getText();
  FXVFileBrowser* browser = field->getBrowser();
  const FXVBrowserItem* location = browser->getLocation();
  if (location != nullptr && browser->isListable(location)) snapshot.location.reset(location->clone());
  return 1;
}

bool startListing(FXVThreadManager& manager, FXVFileNameField::choreAutoData& data) {
  FieldBrowserReference reference(manager);
  FXVFileBrowser* browser = reference.get();
  if (browser == nullptr || browser->getApp() == nullptr) return false;
  FieldSnapshot snapshot{&manager, {}, nullptr};
  browser->getApp()->callOnGuiThread(&takeSnapshot, &snapshot);
  if (snapshot.text.empty() || snapshot.location == nullptr || !manager.isAttached()) return false;
  QuietLogon quiet;
  FXUnicodeString rest;
  std::unique_ptr<Item> directory(
      resolveTypedPath(*browser, snapshot.location.get(), snapshot.text, rest));
  if (directory == nullptr || !browser->isListable(directory.get())) return false;
  std::unique_ptr<FXVBrowserIterator> children(browser->createIterator(directory.get(),
                                                                       kIteratorFlags));
  if (children == nullptr || !children->isValid()) return false;
  data.typedDir = snapshot.text.left(snapshot.text.length() - rest.length());
  data.prefix = namefield::upperCopy(rest);
  data.text = namefield::upperCopy(snapshot.text);
  data.plainCapitalI = namefield::capitalIIsPlain();
  data.asciiNamesKept = namefield::localCodePageKeepsAscii();
  data.directory = directory.release();
  data.iterator = children.release();
  data.files = dynamic_cast<FXVFileBrowserIterator*>(data.iterator);
  return true;
}

}  // namespace

FXVFileNameField::choreAutoData::~choreAutoData() {
  delete iterator;
  delete directory;
}

void FXVFileNameField::stopCompletion() { completion.stopTask(this, ID_COMPLETE_STEP); }

void FXVFileNameField::stopFind() { find.stopTask(this, ID_FIND_RESULT); }

int32_t FXVFileNameField::onStartCompletion(FXObject*, uint32_t, void*) {
  stopCompletion();
  auto* data = new choreAutoData;
  if (!completion.startTask(this, &completionWorker, data)) delete data;
  listState = ListCompletions;
  return 1;
}

int32_t FXVFileNameField::completionWorker(void* argument) {
  auto* data = static_cast<choreAutoData*>(static_cast<FXVTaskArgument*>(argument));
  FXVThreadManager& manager = *data->manager;
  if (startListing(manager, *data)) {
    const FXVTaskChore step{ID_COMPLETE_STEP, data};
    postTaskChores(manager, &step, 1);
    return 0;
  }
  delete data;
  const FXVTaskChore close{ID_LIST_CLOSED, nullptr};
  postTaskChores(manager, &close, 1);
  return 0;
}

int32_t FXVFileNameField::onCompletionStep(FXObject*, uint32_t, void* argument) {
  auto& data = *static_cast<choreAutoData*>(static_cast<FXVelmoraApp::choreParam*>(argument));
  if (data.iterator == nullptr || !data.iterator->isValid()) return 1;
  if (gatherStep(data)) return 1;
  data.iterator->next();
  if (data.iterator->isValid() && int32_t(data.candidates.size()) <= MaxShown) return 0;
  finishGathering(data);
  return 1;
}

// An own directory entry is judged by its listed name first, so the many entries that miss the
// prefix never become items. A local entry is judged by its bytes while they are ASCII, which the
// file-name code page keeps as they are (checked once a listing), so most names are never
// converted.
bool FXVFileNameField::ownEntryMayMatch(choreAutoData& data) {
  if (data.files == nullptr || !data.files->hasOwnChild()) return true;
  i_dir::iterator* entry = data.files->dirIterator();
  if (entry != data.castEntry) {
    data.castEntry = entry;
    data.localEntry =
        data.asciiNamesKept ? dynamic_cast<posix_dir::stat_iterator*>(entry) : nullptr;
  }
  if (const char* bytes = data.localEntry != nullptr ? data.localEntry->disk_name() : nullptr) {
    const auto answer = namefield::asciiPrefixAnswer(bytes, data.prefix, data.plainCapitalI);
    if (answer != namefield::PrefixAnswer::Undecided)
      return answer == namefield::PrefixAnswer::Yes;
  }
  const char16_t* name = entry->get_name();
  if (name == nullptr) return true;
  return namefield::upperBeginsWith(name, data.prefix, data.plainCapitalI);
}

// True when there are too many candidates to offer and the list was closed.
bool FXVFileNameField::gatherStep(choreAutoData& data) {
  if (!ownEntryMayMatch(data)) return false;
  const FXVBrowserItem* child = data.iterator->current();
  if (child == nullptr) return false;
  const FXUnicodeString name = child->getName();
  if (!namefield::beginsWith(namefield::upperCopy(name), data.prefix) || !browser->acceptCurrent(data.iterator)) {
    return false;
  }
  FXUnicodeString candidate = FXUnicodeString::concat(data.typedDir, name);
  const auto* file = dynamic_cast<const Item*>(child);
  const auto* folder = dynamic_cast<const Item*>(data.directory);
  if (file != nullptr && file->isContainerKind() && folder != nullptr &&
      folder->targetDir() != nullptr) {
    candidate.appendChar(folder->targetDir()->separator());
  }
  data.candidates.insert(candidate);
  if (int32_t(data.candidates.size()) <= MaxGathered) return false;
  closeList(kKeepCursor);
  return true;
}

void FXVFileNameField::finishGathering(choreAutoData& data) {
  clearList();
  if (data.candidates.empty()) collectHistoryMatches(data.candidates, data.text);
  const size_t count = data.candidates.size();
  const bool onlyTheText = count == 1 && namefield::upperCopy(*data.candidates.begin()) == data.text;
  if (count == 0 || int32_t(count) > MaxShown || onlyTheText) {
    closeList(kKeepCursor);
    return;
  }
  listState = ListCompletions;
  fillList(data.candidates);
  openList();
}
