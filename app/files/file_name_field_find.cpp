// The file-name field's find: typed text resolved on a worker, or at once, and applied to the
// browser.
#include "app/files/file_checks.h"
#include "app/files/file_name_field.h"
#include "app/files/file_name_field_worker.h"
#include "app/files/quiet_logon.h"
#include "toolkit/app/app.h"

namespace {

using Item = FXVFileBrowserItem;

// Whether the name has a "." after its first unit: such a name is taken as typed.
bool hasOwnExtension(const FXUnicodeString& name) { return name.indexOfCharFrom(u'.', 1) >= 0; }

bool isNetworkPlace(int32_t kind) {
  return kind == Item::KindNetworkComputer || kind == Item::KindNetworkShare;
}

// Proxy lock, then state lock: the result goes out only while the field still holds the task.
void postFindResult(FXVThreadManager& manager, FXVFileNameField::choreFindData* request) {
  ScopedMutex proxy(manager.ProxyMutex());
  ScopedMutex state(manager.GetMutex());
  auto* field = dynamic_cast<FXVFileNameField*>(manager.Object());
  if (field == nullptr || !manager.isAttached()) {
    delete request;
    return;
  }
  if (request->completeAfter && (field->getOptions() & FXVFileNameField::CompleteAfterFind)) {
    manager.postChore(FXVFileNameField::ID_COMPLETE, nullptr, nullptr, false);
  }
  manager.postChore(FXVFileNameField::ID_FIND_RESULT, request, nullptr, false);
}

}  // namespace

FXVFileNameField::choreFindData::~choreFindData() {
  delete location;
  delete result;
}

FXVFileNameField::choreFindData* FXVFileNameField::makeFindRequest(bool remember) {
  const FXUnicodeString text = getText();
  const FXVBrowserItem* location = browser != nullptr ? browser->getLocation() : nullptr;
  if (text.empty() || location == nullptr) return nullptr;
  FXVBrowserItem* copy = location->clone();
  if (copy == nullptr) return nullptr;
  auto* request = new choreFindData;
  request->text = text;
  request->remember = remember;
  request->location = copy;
  const auto* file = dynamic_cast<const Item*>(copy);
  request->endsWithSeparator = file != nullptr && file->isSeparator(text.unitAt(text.length() - 1));
  const FileFilter* filter = browser->currentFilterRecord();
  if (!request->endsWithSeparator && filter != nullptr && !filter->defaultExtension.empty()) {
    request->extension = FXUnicodeString::prependChar(u'.', filter->defaultExtension);
  }
  return request;
}

int32_t FXVFileNameField::onStartFind(FXObject*, uint32_t selector, void*) {
  const bool fromTimer = fxseltype(selector) == MsgTimeout;
  if (fromTimer) {
    findTimer = FXTimer();
  } else {
    findChore = FXChore();
  }
  choreFindData* request = makeFindRequest(fromTimer);
  if (request == nullptr) {
    closeList(nullptr);
    return 1;
  }
  request->completeAfter = fxselid(selector) == ID_FIND_COMPLETE;
  stopFind();
  if (!find.startTask(this, &findWorker, request)) delete request;
  return 1;
}

int32_t FXVFileNameField::findWorker(void* argument) {
  auto* request = static_cast<choreFindData*>(static_cast<FXVTaskArgument*>(argument));
  FXVThreadManager& manager = *request->manager;
  bool resolved = false;
  {
    FieldBrowserReference browser(manager);
    resolved = browser.get() != nullptr && resolveRequest(*browser.get(), *request);
  }
  if (!resolved || !manager.isAttached()) {
    delete request;
    return 0;
  }
  postFindResult(manager, request);
  return 0;
}

bool FXVFileNameField::resolveRequest(FXVFileBrowser& browser, choreFindData& request) {
  QuietLogon quiet;
  FXUnicodeString rest;
  if (request.endsWithSeparator) {
    request.result = browser.itemFromName(request.location, request.text);
  } else {
    request.result = resolveTypedPath(browser, request.location, request.text, rest);
  }
  auto* result = dynamic_cast<Item*>(request.result);
  if (request.endsWithSeparator) {
    // A network computer or share lists once on entry, so its logon question comes now.
    if (result != nullptr && isNetworkPlace(result->kind()) && result->targetDir() != nullptr) {
      result->targetDir()->iterate();
    }
    return request.result != nullptr;
  }
  if (result == nullptr) return false;
  request.name.append(rest);
  FXUnicodeString entryName = rest;
  if (!request.name.empty() && !hasOwnExtension(request.name) && !request.extension.empty()) {
    entryName = FXUnicodeString::concat(request.name, request.extension);
  }
  i_dir* dir = result->targetDir();
  if (!browser.isListable(result) || dir == nullptr) {
    request.completeAfter = false;
    return true;
  }
  std::unique_ptr<i_dir::iterator> entry = dir->iterate_at(entryName.text());
  if (entry != nullptr && dir->last_error == 0 && entry->last_error == 0) {
    request.entry = std::move(entry);
  }
  dir->last_error = 0;
  return true;
}

int32_t FXVFileNameField::onFindResult(FXObject*, uint32_t, void* data) {
  auto* request = static_cast<choreFindData*>(static_cast<FXVelmoraApp::choreParam*>(data));
  applyFindResult(*request, false);
  return 1;
}

void FXVFileNameField::applyFindResult(choreFindData& request, bool provisional) {
  dirty = false;
  auto* result = dynamic_cast<Item*>(request.result);
  if (request.entry == nullptr) {
    if (request.result == nullptr) return;
    if (request.endsWithSeparator || result == nullptr) {
      browser->setItemState(FXVBrowser::SetUnlistable, request.result, false, false);
      if (result != nullptr) result->setFlags(result->getFlags() | Item::FlagTypedLocation);
      browser->setLocation(request.result, false);
      if (request.remember && result != nullptr) browser->setRememberedItem(result);
      showResultItem(request.result);
      return;
    }
    FXUnicodeString fileName = request.name;
    if (!fileName.empty() && !hasOwnExtension(fileName)) fileName.append(request.extension);
    Item named(result->targetDir(), fileName, provisional);
    named.key = request.location->key;
    if (request.remember) browser->setRememberedItem(&named);
    showResultItem(&named);
    return;
  }
  if (result == nullptr) return;
  Item found(result->targetDir(), request.entry.get());
  if (request.remember) browser->setRememberedItem(&found);
  showResultItem(&found);
}

void FXVFileNameField::showResultItem(const FXVBrowserItem* item) {
  if (shownItem == nullptr || !shownItem->equals(item)) {
    delete shownItem;
    shownItem = item->clone();
    browser->selectItem(item, 0, 0, true);
    return;
  }
  const auto* shown = dynamic_cast<const Item*>(shownItem);
  const auto* given = dynamic_cast<const Item*>(item);
  if (shown == nullptr || given == nullptr) return;
  if (((shown->getFlags() ^ given->getFlags()) & Item::FlagTypedLocation) == 0) return;
  delete shownItem;
  shownItem = item->clone();
  browser->makeCurrent(item, true);
}

// From the timer the typed text becomes a file named by the whole text in the computer
// directory, with no disk touched; called directly (the dialog's accept) the text is resolved
// now, and a find still on its way is dropped, as it would only repeat the answer.
int32_t FXVFileNameField::onApply(FXObject* sender, uint32_t, void*) {
  const bool fromTimer = sender != this;
  if (fromTimer) {
    applyTimer = FXTimer();
  } else {
    getApp()->removeTimeout(applyTimer);
    applyTimer = FXTimer();
  }
  if (!dirty || browser == nullptr) return 1;
  std::unique_ptr<choreFindData> request(makeFindRequest(true));
  if (request == nullptr) return 1;
  std::unique_ptr<i_dir> computer = browser->computerDirectory();
  if (computer == nullptr) return 1;
  if (fromTimer) {
    request->endsWithSeparator = false;
    request->result = new Item(computer.get());
    request->name = request->text;
  } else {
    stopFind();
    getApp()->beginWaitCursor();
    resolveRequest(*browser, *request);
    getApp()->endWaitCursor();
  }
  applyFindResult(*request, fromTimer);
  return 1;
}
