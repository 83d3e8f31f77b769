// The archive file page: return to the last file, propose a free name on a worker, complete the
// extension, and keep an archive off the partitions it backs up.
#include "wizards/imagefile/backup_file_page.h"

#include <memory>
#include <string_view>

#include "app/browsers/place_items.h"
#include "app/browsers/tape_items.h"
#include "app/files/file_browser.h"
#include "appframe/message_box_params.h"
#include "appframe/progress_base.h"
#include "appframe/wizard/wizard_dialog.h"
#include "appframe/wizard/wizard_item_info.h"
#include "diskadmin/da_app.h"
#include "diskadmin/da_browser.h"
#include "diskadmin/da_items.h"
#include "operations/callback.h"
#include "operations/engine_seam.h"
#include "toolkit/io/registry.h"
#include "toolkit/text/catalogue_text.h"
#include "widgets/dialogs/message_box.h"
#include "wizards/framework/wizard_file_selector.h"

namespace {

constexpr int32_t kTextArchiveExtension = 182;
constexpr int32_t kTextPleaseWait = 361;
constexpr int32_t kTextArchiveBaseName = 571;
constexpr int32_t kTextTargetIsSource = 751;
constexpr int32_t kTextTargetIsSourceQuestion = 2541;
constexpr int32_t kTextTargetOnVolumeDisk = 2542;
constexpr int32_t kTextLocationNote = 2600;

constexpr int kCommandSelectByObject = 47;
constexpr int kQueryVolumeDisk = 14;
constexpr int kQueryPartition = 51;
constexpr int kQueryVolumeByte = 271;

constexpr uint32_t kOpenComputerFlags = 3;
constexpr uint32_t kAnalyseProgressFlags = 0x8081;
constexpr uint32_t kMaskLocationChanged = 0x20;
constexpr uint32_t kMessageError = 1;
constexpr uint32_t kMessageQuestion = 3;
constexpr uint32_t kAnswerYes = 4;

FXUnicodeString text(const char16_t* units) { return FXUnicodeString::fromUtf16(units); }

// The analysis result on its way to the GUI thread; owns the item until delivered.
struct AnalysedChore : FXVelmoraApp::choreParam {
  FXVFileBrowser* browser = nullptr;
  std::unique_ptr<FXVBrowserItem> item;
};

// The worker's part of the analysis.
struct AnalyseRun {
  FXVBackupFilePage* page;
  FXVBrowserItem* item;  // taken by analyseItem
  FXVBrowserItem* result = nullptr;
};

int32_t analyseOnWorkerThread(void* argument) {
  auto* run = static_cast<AnalyseRun*>(argument);
  run->result = run->page->analyseItem(run->item);
  return 1;
}

uint32_t ask(FXWindow* parent, uint32_t kind, int32_t slot) {
  FXVMessageBoxParams request;
  request.parent = parent;
  request.kind = kind;
  request.text = fxcataloguetext(slot);
  return showMessageBox(request);
}

// The engine partition that holds the folder (none: 0), the engine's selection kept.
intptr_t partitionOfFolder(i_dir* folder) {
  DaProcessor::EngineSeam& engine = DaProcessor::Engine();
  engine.Command(kCommandSelectByObject, reinterpret_cast<intptr_t>(static_cast<file_object*>(folder)));
  return engine.Query(kQueryPartition);
}

// The name after the path's last separator.
FXUnicodeString lastComponent(const FXUnicodeString& path) {
  const std::u16string_view units(path.text(), size_t(path.length()));
  const size_t separator = units.find_last_of(u"/\\");
  if (separator == std::u16string_view::npos) return path;
  return FXUnicodeString::fromUtf16N(units.data() + separator + 1,
                                     int32_t(units.size() - separator - 1));
}

// Whether the folder's path is the path up to its last separator (a trailing separator of the
// folder's path aside).
bool isFolderOf(const FXUnicodeString& folder, const FXUnicodeString& path) {
  std::u16string_view folderUnits(folder.text(), size_t(folder.length()));
  const std::u16string_view units(path.text(), size_t(path.length()));
  const size_t separator = units.find_last_of(u"/\\");
  if (separator == std::u16string_view::npos) return false;
  while (!folderUnits.empty() && (folderUnits.back() == u'/' || folderUnits.back() == u'\\'))
    folderUnits.remove_suffix(1);
  return folderUnits == units.substr(0, separator);
}

bool hasNoExtension(const FXUnicodeString& name) {
  const std::u16string_view extension = FXVFileBrowserItem::extensionOf(name);
  return extension.data() == nullptr || extension.empty();
}

const FXMapEntry kBackupFilePageMap[] = {
    fxmapentry<&FXVBackupFilePage::onAnalysed>(MsgChore, FXVBackupFilePage::IdAnalysed),
    fxmapentry<&FXVBackupFilePage::onAnalyseRequest>(MsgChore, FXVBackupFilePage::IdAnalyseRequest),
};

}  // namespace

FX_REGISTER_CLASS(FXVBackupFilePage, FXVWizardFilePage, kBackupFilePageMap);

FXVBackupFilePage::UserData::UserData(FXVFileBrowser* location, FXVDaBrowser* sources,
                                      uint32_t options)
    : FXVWizardFilePage::UserData(location, options), sourceBrowser(sources) {}

void FXVWizardItemInfo::setUserData(FXVFileBrowser* location, FXVDaBrowser* sources,
                                    uint32_t options, const FXClassSlot* pageClass) {
  replaceUserData(new FXVBackupFilePage::UserData(location, sources, options), pageClass);
}

FXVBackupFilePage::FXVBackupFilePage() { selectorOptions = FactoryOptions; }

FXVBackupFilePage::~FXVBackupFilePage() {
  if (FXVelmoraApp* application = FXVelmoraApp::current()) application->removeChores(this, 0);
}

void FXVBackupFilePage::setUserData(Processor::RefObject* data) {
  FXVWizardFilePage::setUserData(data);
  if (auto* backupData = dynamic_cast<UserData*>(data))
    sourceBrowser = backupData->getSourceBrowser();
}

void FXVBackupFilePage::onShown() {
  FXVWizardFilePage::onShown();
  if (auto* daApp = dynamic_cast<FXVDaApp*>(FXVelmoraApp::current()))
    daApp->openComputerWithProgress(kOpenComputerFlags);
  if (fileBrowser == nullptr) return;
  if (nothingChosen()) restoreLastFile();
  if ((selectorOptions & OptionAnalyseOnEnter) == 0) return;
  const FXVBrowserItem* current = fileBrowser->getCurrentItem();
  FXVBrowserItem* item = current != nullptr ? current->clone() : nullptr;
  if (item == nullptr || FXVFileBrowser::asFileItem(item) != nullptr) {
    analyseOnWorker(item);
    return;
  }
  delete item;
}

// The selector makes its location current when it is created: that is no choice of the user's.
bool FXVBackupFilePage::nothingChosen() const {
  const FXVBrowserItem* current = fileBrowser->getCurrentItem();
  const FXVBrowserItem* location = fileBrowser->getLocation();
  return current == nullptr ||
         (location != nullptr && current->relation(location) == FXVBrowserItem::Same);
}

void FXVBackupFilePage::restoreLastFile() {
  FXRegistry* settings = fileBrowser->getApp() != nullptr ? fileBrowser->getApp()->getRegistry()
                                                           : nullptr;
  if (settings == nullptr) return;
  const FXUnicodeString path = settings->readStringEntry(text(u"SETTINGS"), text(u"LastFile"));
  if (path.empty()) return;
  std::unique_ptr<FXVBrowserItem> item(fileBrowser->findItemByPath(fileBrowser->getRootItem(), path));
  if (item == nullptr) return;
  // The path leads to the folder that holds the last file, or to the place itself (the safehold,
  // a tape). A lookup that stopped short of the file's folder leaves the browser where it was.
  const FXVFileBrowserItem* folder = FXVFileBrowser::asFileItem(item.get());
  std::unique_ptr<FXVBrowserItem> entry;
  if (folder != nullptr) {
    if (!folder->isContainer() || !isFolderOf(folder->getPath(), path)) return;
    entry.reset(fileBrowser->lookupChild(item.get(), lastComponent(path)));
    const FXVFileBrowserItem* file = FXVFileBrowser::asFileItem(entry.get());
    if (file == nullptr || !file->exists()) return;
  }
  fileBrowser->setLocation(item.get(), true);
  if ((selectorOptions & OptionSelectLastFile) == 0) return;
  fileBrowser->selectItem(entry != nullptr ? entry.get() : item.get(), 0, 0, true);
}

void FXVBackupFilePage::analyseOnWorker(FXVBrowserItem* item) {
  FXVelmoraApp* application = fileBrowser->getApp();
  if (application == nullptr) {
    delete item;
    return;
  }
  application->beginWaitCursor();
  const int32_t busy = application->beginBusy();
  FXVProgressRecord progress;
  progress.flags = kAnalyseProgressFlags;
  progress.text = fxcataloguetext(kTextPleaseWait).text();
  application->postProgress(progress);
  AnalyseRun run{this, item};
  application->runInWorkerThread(&analyseOnWorkerThread, &run);
  if (run.result != nullptr) {
    auto* chore = new AnalysedChore;
    chore->browser = fileBrowser;
    chore->item.reset(run.result);
    application->addChore(this, IdAnalysed, chore, nullptr, true);
  }
  application->endBusy(busy);
  application->endWaitCursor();
}

FXVBrowserItem* FXVBackupFilePage::analyseItem(FXVBrowserItem* item) {
  auto* file = dynamic_cast<FXVFileBrowserItem*>(item);
  const bool folder = file != nullptr && !file->isPlainFile() && file->isContainer();
  if ((item != nullptr && !folder) || fileSelector == nullptr) {
    delete item;
    return nullptr;
  }
  return fileSelector->makeUniqueItem(fxcataloguetext(kTextArchiveBaseName),
                                      fxcataloguetext(kTextArchiveExtension), file);
}

int32_t FXVBackupFilePage::onAnalysed(FXObject*, uint32_t, void* data) {
  auto* chore = static_cast<AnalysedChore*>(data);
  if (chore == nullptr || chore->browser == nullptr || chore->item == nullptr) return 1;
  if (const FXVFileBrowserItem* file = FXVFileBrowser::asFileItem(chore->item.get()))
    chore->browser->setRememberedItem(file);
  chore->browser->selectItem(chore->item.get(), 0, 0, true);
  return 1;
}

int32_t FXVBackupFilePage::onAnalyseRequest(FXObject*, uint32_t, void* data) {
  const auto* item = static_cast<const FXVBrowserItem*>(data);
  if (fileBrowser != nullptr) analyseOnWorker(item != nullptr ? item->clone() : nullptr);
  return 1;
}

void FXVBackupFilePage::showLocationNote(uint32_t mask) {
  if ((mask & kMaskLocationChanged) != 0 && fileBrowser != nullptr && fileSelector != nullptr) {
    const FXVBrowserItem* active = fileBrowser->getActiveItem();
    if (dynamic_cast<const FXVBackupPlaceItem*>(active) != nullptr ||
        dynamic_cast<const FXVTapeDriveItem*>(active) != nullptr)
      fileSelector->setFileNameText(fxcataloguetext(kTextLocationNote), true);
  }
  FXVWizardFilePage::showLocationNote(mask);
}

int32_t FXVBackupFilePage::canGoForward() {
  if (FXVWizardFilePage::canGoForward() == 0 || fileBrowser == nullptr) return 0;
  fileBrowser->refresh();
  const FXVBrowserItem* current = fileBrowser->getCurrentItem();
  if (current == nullptr) return 0;
  std::unique_ptr<FXVBrowserItem> item(current->clone());
  auto* file = dynamic_cast<FXVFileBrowserItem*>(item.get());
  if (file != nullptr && (file->isPlainFile() || !file->isContainer())) {
    if (FXVBrowserItem* completed = completeExtension(file)) {
      item.reset(completed);
      file = dynamic_cast<FXVFileBrowserItem*>(completed);
    }
    if ((selectorOptions & OptionCheckSources) != 0 && file != nullptr &&
        !(checkTargetNotSource(*file) && checkTargetDisk(*file)))
      return 0;
  }
  rememberChoice();
  return 1;
}

FXVBrowserItem* FXVBackupFilePage::completeExtension(FXVFileBrowserItem* item) {
  const FXUnicodeString name = item->text();
  if (name.empty() || !hasNoExtension(name) || item->getDir() == nullptr) return nullptr;
  fileBrowser->setLocationDir(item->getDir(), true);
  FXUnicodeString completed = name;
  completed += fxcataloguetext(kTextArchiveExtension);
  FXVBrowserItem* entry = fileBrowser->lookupChild(fileBrowser->getLocation(), completed);
  if (entry == nullptr) return nullptr;
  fileBrowser->selectItem(entry, 0, 0, true);
  return entry;
}

bool FXVBackupFilePage::isSourcePartition(intptr_t partition) const {
  bool found = false;
  sourceBrowser->visitItemsInState(sourceBrowser->getActivationSet(), [&](FXVBrowserItem* item) {
    const auto* holder = dynamic_cast<const FXVDaHolder*>(item);
    if (holder != nullptr && FXVDaBrowserItem::isPartitionKind(holder->kind) &&
        holder->partition == partition)
      found = true;
    return !found;
  });
  return found;
}

bool FXVBackupFilePage::checkTargetNotSource(const FXVFileBrowserItem& item) {
  if (sourceBrowser == nullptr) return true;
  intptr_t volumeByte = 0;
  const bool source = DaProcessor::WithSavedSelection([&] {
    const intptr_t partition = partitionOfFolder(item.getDir());
    if (partition == 0 || !isSourcePartition(partition)) return false;
    volumeByte = DaProcessor::Engine().Query(kQueryVolumeByte);
    return true;
  });
  if (!source) return true;
  if (volumeByte != 0)
    return ask(wizard, kMessageQuestion, kTextTargetIsSourceQuestion) == kAnswerYes;
  ask(wizard, kMessageError, kTextTargetIsSource);
  return false;
}

bool FXVBackupFilePage::checkTargetDisk(const FXVFileBrowserItem& item) {
  const bool volumeDisk = DaProcessor::WithSavedSelection([&] {
    return partitionOfFolder(item.getDir()) != 0 &&
           DaProcessor::Engine().Query(kQueryVolumeDisk) != 0;
  });
  return !volumeDisk || ask(wizard, kMessageQuestion, kTextTargetOnVolumeDisk) == kAnswerYes;
}

void FXVBackupFilePage::rememberChoice() {
  FXVelmoraApp* application = fileBrowser->getApp();
  FXRegistry* settings = application != nullptr ? application->getRegistry() : nullptr;
  if (const FXVBrowserItem* current = fileBrowser->getCurrentItem(); current && settings)
    settings->writeStringEntry(text(u"SETTINGS"), text(u"LastFile"), current->getPath());
  fileBrowser->addCurrentToHistory();
  fileBrowser->saveHistory();
}
