// The file-name field: following the browser, typing, and the drop-down list of completions and
// history.
#include "app/files/file_name_field.h"

#include <algorithm>

#include "app/files/file_browser.h"
#include "app/files/file_name_field_worker.h"
#include "appframe/progress_base.h"
#include "toolkit/app/app.h"
#include "toolkit/text/catalogue_text.h"
#include "toolkit/controls/list.h"
#include "toolkit/controls/text_field.h"
#include "toolkit/menus/menu_button.h"

namespace {

const FXMapEntry kNameFieldMap[] = {
    fxmapentry<&FXVFileNameField::onTextChanged>(MsgChanged, 0),
    fxmapentry<&FXVFileNameField::onCmdSelectItem>(MsgCommand, 0),
    fxmapentry<&FXVFileNameField::onFocusOut>(MsgFocusOut, 0),
    fxmapentry<&FXVFileNameField::onStartCompletion>(MsgTimeout, FXVFileNameField::ID_COMPLETE),
    fxmapentry<&FXVFileNameField::onStartCompletion>(MsgChore, FXVFileNameField::ID_COMPLETE),
    fxmapentry<&FXVFileNameField::onCompletionStep>(MsgChore, FXVFileNameField::ID_COMPLETE_STEP),
    fxmapentry<&FXVFileNameField::onStartFind>(MsgTimeout, FXVFileNameField::ID_FIND),
    fxmapentry<&FXVFileNameField::onStartFind>(MsgChore, FXVFileNameField::ID_FIND),
    fxmapentry<&FXVFileNameField::onStartFind>(MsgTimeout, FXVFileNameField::ID_FIND_COMPLETE),
    fxmapentry<&FXVFileNameField::onStartFind>(MsgChore, FXVFileNameField::ID_FIND_COMPLETE),
    fxmapentry<&FXVFileNameField::onApply>(MsgTimeout, FXVFileNameField::ID_APPLY),
    fxmapentry<&FXVFileNameField::onListClosed>(MsgCommand, FXVFileNameField::ID_LIST_CLOSED),
    fxmapentry<&FXVFileNameField::onListClosed>(MsgChore, FXVFileNameField::ID_LIST_CLOSED),
    fxmapentry<&FXVFileNameField::onFindResult>(MsgChore, FXVFileNameField::ID_FIND_RESULT),
};

constexpr uint32_t kCurrentChanged = 0x20;
// Catalogue text of the busy state while typed text is resolved at once.
constexpr int32_t kBusyText = 361;
constexpr uint32_t kRefreshRequested = 0x800;
constexpr uint32_t kFindDelay = 100;
constexpr uint32_t kApplyDelay = 1000;

}  // namespace

FX_REGISTER_CLASS(FXVFileNameField, FXComboBox, kNameFieldMap);

bool FXVFileNameField::UpperLess::operator()(const FXUnicodeString& a,
                                             const FXUnicodeString& b) const {
  return namefield::upperCopy(a).compare(namefield::upperCopy(b)) < 0;
}

FXVFileNameField::FXVFileNameField() { flags |= FlagUpdateOnDemand; }

FXVFileNameField::FXVFileNameField(FXComposite* parent, FXVFileBrowser* browser, uint32_t options,
                                   int32_t x, int32_t y, int32_t width, int32_t height,
                                   int32_t padLeft, int32_t padRight, int32_t padTop,
                                   int32_t padBottom)
    : FXComboBox(parent, 0, 0, nullptr, 0, options, x, y, width, height, padLeft, padRight,
                 padTop, padBottom),
      browser(browser) {
  flags |= FlagUpdateOnDemand;
}

FXVFileNameField::~FXVFileNameField() {
  stopCompletion();
  stopFind();
  // The window base's destroy runs without this class's part: leave the listeners here too.
  if (browser != nullptr) browser->handle(this, fxsel(MsgDestroyed, 0), nullptr);
  if (auto* velmora = dynamic_cast<FXVelmoraApp*>(getApp())) velmora->removeChores(this, 0);
  if (FXApp* application = getApp()) {
    application->removeTimeout(findTimer);
    application->removeTimeout(applyTimer);
    application->removeChore(findChore);
  }
  delete shownItem;
}

void FXVFileNameField::create() {
  FXComboBox::create();
  if (browser != nullptr) browser->handle(this, fxsel(MsgCreated, 0), nullptr);
  showHistoryList();
}

void FXVFileNameField::destroy() {
  FXComboBox::destroy();
  if (browser != nullptr) browser->handle(this, fxsel(MsgDestroyed, 0), nullptr);
}

void FXVFileNameField::updateFromTarget(uint32_t mask) {
  if (browser == nullptr) return;
  if (mask & kCurrentChanged) {
    const FXVBrowserItem* item = browser->getCurrentItem();
    if (item == nullptr) {
      if (isEnabled()) setText(FXUnicodeString());
    } else if (shownItem == nullptr || !shownItem->equals(item)) {
      const auto* file = dynamic_cast<const FXVFileBrowserItem*>(item);
      if (file != nullptr && file->description() != getText()) {
        setText(file->description());
        cursorToEnd();
      }
      delete shownItem;
      shownItem = item->clone();
    }
  }
  if ((mask & kRefreshRequested) && dirty) applyNow();
}

// The accept of the dialog must see the typed text resolved, so it is resolved here and now.
void FXVFileNameField::applyNow() {
  auto* velmora = dynamic_cast<FXVelmoraApp*>(getApp());
  getApp()->beginWaitCursor();
  int32_t busy = velmora != nullptr ? velmora->beginBusy() : 0;
  if (velmora != nullptr) {
    FXVProgressRecord record;
    record.flags = 0x1;
    record.text = fxcataloguetext(kBusyText).unicodeString();
    velmora->postProgress(record);
  }
  onApply(this, fxsel(MsgTimeout, ID_APPLY), nullptr);
  if (velmora != nullptr) velmora->endBusy(busy);
  getApp()->endWaitCursor();
}

int32_t FXVFileNameField::onTextChanged(FXObject* sender, uint32_t selector, void* data) {
  getApp()->removeTimeout(findTimer);
  findTimer = FXTimer();
  if (!getText().empty()) {
    dirty = true;
    if (!applyTimer) applyTimer = getApp()->addTimeout(kApplyDelay, this, ID_APPLY);
    armFind(data);
  } else {
    textCleared();
  }
  return FXComboBox::onChanged(sender, selector, data);
}

// Data 1 asks for a find at once; a text field's own change (its text as data) waits for the
// typing to pause and then completes.
void FXVFileNameField::armFind(void* data) {
  if (data == kKeepCursor) {
    if (!findChore) findChore = getApp()->addChore(this, ID_FIND_COMPLETE);
    return;
  }
  findTimer = getApp()->addTimeout(kFindDelay, this, data == nullptr ? ID_FIND : ID_FIND_COMPLETE);
}

void FXVFileNameField::textCleared() {
  const FXVFileBrowserItem* item = browser != nullptr ? browser->currentFileItem() : nullptr;
  if (item == nullptr) return;
  i_dir* dir = browser->workingDir(true);
  if (dir == nullptr) return;
  FXVFileBrowserItem folder(dir);
  browser->setLocationDir(dir, false);
  browser->setRememberedItem(&folder);
  showResultItem(&folder);
}

int32_t FXVFileNameField::onCmdSelectItem(FXObject* sender, uint32_t selector, void* data) {
  FXComboBox::onCommand(sender, selector, data);
  stopCompletion();
  showHistoryList();
  cursorToEnd();
  handle(this, fxsel(MsgChanged, 0), nullptr);
  return 1;
}

int32_t FXVFileNameField::onFocusOut(FXObject* sender, uint32_t selector, void* data) {
  stopCompletion();
  return FXComboBox::onFocusOut(sender, selector, data);
}

int32_t FXVFileNameField::onListClosed(FXObject* sender, uint32_t selector, void* data) {
  if (fxseltype(selector) == MsgChore) {
    closeList(nullptr);
    return 1;
  }
  // A close by the completion comes while the user types: the combo's own take-down would
  // select the whole text, and the next key would replace what was typed.
  const int32_t cursor = field->getCursorPos();
  const int32_t anchor = field->getAnchorPos();
  FXComboBox::onPaneTakenDown(sender, selector, data);
  stopCompletion();
  showHistoryList();
  if (data != kKeepCursor) {
    cursorToEnd();
    return 1;
  }
  field->setCursorPos(cursor);
  field->placeAnchor(anchor);
  field->update();
  return 1;
}

void FXVFileNameField::showHistoryList() {
  if (listState == ListHistory) return;
  listState = ListHistory;
  clearList();
  CandidateSet entries;
  collectHistoryMatches(entries, FXUnicodeString());
  fillList(entries);
}

void FXVFileNameField::collectHistoryMatches(CandidateSet& set,
                                             const FXUnicodeString& prefix) const {
  if (browser == nullptr) return;
  int32_t walked = 0;
  for (const FXUnicodeString& entry : browser->getHistory()) {
    if (walked++ >= MaxHistory || int32_t(set.size()) >= MaxHistory) return;
    if (!entry.empty() && namefield::beginsWith(namefield::upperCopy(entry), prefix)) set.insert(entry);
  }
}

void FXVFileNameField::fillList(const CandidateSet& set) {
  for (const FXUnicodeString& text : set) appendItem(text);
  setNumVisible(std::min(getNumItems(), MaxRows));
}

void FXVFileNameField::clearList() {
  list->setCurrentItem(-1, false);
  list->clearItems(false);
}

void FXVFileNameField::openList() { button->handle(this, fxsel(MsgCommand, IdPost), nullptr); }

void FXVFileNameField::closeList(void* data) {
  button->handle(this, fxsel(MsgCommand, IdUnpost), data);
}

void FXVFileNameField::cursorToEnd() { field->setCursorPos(field->getText().length()); }
