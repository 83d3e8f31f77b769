#include "diskadmin/da_property_view.h"

#include <memory>

#include "appframe/velmora_app.h"
#include "diskadmin/da_browser.h"
#include "diskadmin/da_disk_property.h"
#include "diskadmin/da_items.h"
#include "diskadmin/da_items_engine.h"
#include "diskadmin/da_partition_property.h"
#include "diskadmin/da_property_texts.h"
#include "disk/fs_kind.h"
#include "operations/engine_seam.h"
#include "toolkit/core/message_types.h"

namespace {

const FXMapEntry daPropertyViewMap[] = {
    fxmapentry<&FXVDaPropertyView::onCheckTimer>(MsgTimeout, FXVDaPropertyView::IdCheckTimer),
};

using Page = FXVDaParitionProperty;
using diskadmin::daCommand;
using diskadmin::daQuery;
using diskadmin::propertytexts::da_qry_examined;

enum : int {
  kExamine = 24,
  kLockForCheck = 117,
  kCancel = 107,
  kStateFlags = 266,
};
// The partition-lock question's answer while a check runs: go on without the lock.
constexpr int kGoOnUnlocked = 2;

FXVDaPropertyView* runningCheck = nullptr;

FXVelmoraApp* velmoraApp(FXWindow* window) {
  return dynamic_cast<FXVelmoraApp*>(window->getApp());
}

struct ProgressCall {
  int32_t handle;
  int32_t flag;
  uint32_t done;
  uint32_t total;
};

int32_t deliverProgress(void* raw) {
  const auto& call = *static_cast<const ProgressCall*>(raw);
  if (FXVDaPropertyView* view = FXVDaPropertyView::checkingView())
    view->onCheckProgress(call.handle, call.flag, call.done, call.total);
  return 0;
}

int checkQuestionHook(int handle, uint8_t flag, int done, int total) {
  FXVDaPropertyView* view = FXVDaPropertyView::checkingView();
  FXVelmoraApp* application = view != nullptr ? velmoraApp(view) : nullptr;
  if (application == nullptr) return flag;
  ProgressCall call{handle, flag, uint32_t(done), uint32_t(total)};
  application->callOnGuiThread(deliverProgress, &call);
  if (application->isGuiThread()) application->runWhileEvents(nullptr);
  return flag;
}

int checkLockProgressHook(int, int, int) { return 0; }

int checkLockAnswerHook(int, int, intptr_t) { return kGoOnUnlocked; }

}  // namespace

FX_REGISTER_CLASS(FXVDaPropertyView, FXVPropertyView, daPropertyViewMap);

FXVDaPropertyView::FXVDaPropertyView(FXComposite* parent, FXVDaBrowser* browser,
                                     uint32_t options, int32_t x, int32_t y, int32_t width,
                                     int32_t height)
    : FXVPropertyView(parent, browser, options, x, y, width, height) {}

FXVDaPropertyView::~FXVDaPropertyView() {
  if (checkTimer) getApp()->removeTimeout(checkTimer);
  if (listening) getOwner()->handle(this, fxsel(MsgDestroyed, 0), nullptr);
}

FXVDaBrowser* FXVDaPropertyView::getDaBrowser() const {
  return static_cast<FXVDaBrowser*>(getOwner());
}

FXVDaPropertyView* FXVDaPropertyView::checkingView() { return runningCheck; }

void FXVDaPropertyView::create() {
  FXVPropertyView::create();
  if (!listening && getOwner() != nullptr) {
    getOwner()->handle(this, fxsel(MsgCreated, 0), nullptr);
    listening = true;
  }
}

void FXVDaPropertyView::destroy() {
  if (listening) {
    getOwner()->handle(this, fxsel(MsgDestroyed, 0), nullptr);
    listening = false;
  }
  FXVPropertyView::destroy();
}

void FXVDaPropertyView::updateFromTarget(uint32_t mask) {
  if (mask & MaskRebuild) rebuildPages();
  if (mask & MaskReshow) reshowCurrentPage();
}

void FXVDaPropertyView::rebuildPages() {
  clearItems();
  FXVDaBrowser* browser = getDaBrowser();
  const FXVDaBrowserItem* item = browser != nullptr ? daItemOf(browser->getCurrentItem()) : nullptr;
  if (item == nullptr) return;
  FXVPropertyItem* overview = addItem(nullptr, new FXVDaPropertyItem(browser, 0));
  const int32_t kind = item->getKind();
  if (FXVDaBrowserItem::isPartitionKind(kind)) return addPartitionPages(*item);
  if (kind >= FXVDaBrowserItem::KindDisk && kind <= FXVDaBrowserItem::KindBDisk) {
    addItem(overview, new FXVDaDiskProperty(browser, FXVDaDiskProperty::DevicePage));
    addItem(overview, new FXVDaDiskProperty(browser, FXVDaDiskProperty::GeometryPage));
  }
  // An extended partition shows its overview item alone, outside the tree.
  if (kind != FXVDaBrowserItem::KindExtended) rebuildTree();
}

void FXVDaPropertyView::addPartitionPages(const FXVDaBrowserItem& item) {
  FXVDaBrowser* browser = getDaBrowser();
  FXVPropertyItem* overview = getItems().front();
  const int32_t kind = item.getKind();
  if (kind != FXVDaBrowserItem::KindVolume)
    addItem(overview, new Page(browser, Page::PositionPage));
  if (kind >= FXVDaBrowserItem::KindPrimary) {
    const std::unique_ptr<FXVDaHolder> holder = diskadmin::propertytexts::currentHolder(browser);
    const int32_t fs = holder != nullptr ? holder->fsKind : 0;
    const bool supported = fs_kind_is_supported(fs);
    const bool windows = fs_kind_is_windows(fs);
    addItem(overview, new Page(browser, Page::NamesPage));
    FXVPropertyItem* fileSystem = addItem(nullptr, new Page(browser, Page::FileSystemPage));
    if (supported) addItem(fileSystem, new Page(browser, Page::LayoutPage));
    addItem(fileSystem,
            new Page(browser, windows ? Page::WindowsClustersPage : Page::ClustersPage));
    if (fs >= 2 && fs <= 6)
      addItem(fileSystem,
              new Page(browser, windows ? Page::WindowsRecordsPage : Page::RecordsPage));
    if (supported) addItem(fileSystem, new Page(browser, Page::ContentsPage));
    addItem(fileSystem, new Page(browser, Page::ProblemsPage));
    item.selectInEngine();
    if (daQuery(kStateFlags) != 0) addItem(nullptr, new Page(browser, Page::StatePage));
  }
  rebuildTree();
  item.selectInEngine();
  if (daQuery(da_qry_examined) != 0) return;
  startCheck();
  // The pages shown during the examination read the engine before it ended.
  if (daQuery(da_qry_examined) != 0) reshowCurrentPage();
  closeIfAsked();
}

void FXVDaPropertyView::hideStatus() { stopCheck(); }

void FXVDaPropertyView::startCheck() {
  FXVPropertyView::showStatus();
  if (runningCheck != nullptr) return;
  if (!checkTimer) checkTimer = getApp()->addTimeout(CheckTimerMs, this, IdCheckTimer);
  checking = true;
  runningCheck = this;
  swapEngineHooks();
  if (FXVelmoraApp* application = velmoraApp(this))
    application->runInWorkerThread(runCheck, this);
  else
    checking = false;
  restoreEngineHooks();
  runningCheck = nullptr;
}

int32_t FXVDaPropertyView::runCheck(void* raw) {
  auto* view = static_cast<FXVDaPropertyView*>(raw);
  daCommand(kLockForCheck, 1);
  daCommand(kExamine, 1);
  velmoraApp(view)->callOnGuiThread(finishCheck, view);
  daCommand(kLockForCheck, 0);
  return 0;
}

int32_t FXVDaPropertyView::finishCheck(void* raw) {
  auto* view = static_cast<FXVDaPropertyView*>(raw);
  view->checking = false;
  view->stopCheck();
  if (daQuery(da_qry_examined) != 0 && view->getDaBrowser() != nullptr)
    view->getDaBrowser()->changed(MaskReshow);
  return 0;
}

void FXVDaPropertyView::stopCheck() {
  FXVelmoraApp* application = velmoraApp(this);
  getApp()->beginWaitCursor();
  const int32_t busy = application != nullptr ? application->beginBusy() : 0;
  if (checkTimer) {
    getApp()->removeTimeout(checkTimer);
    checkTimer = FXTimer{};
  }
  if (checking) daCommand(kCancel, 1);
  FXVPropertyView::hideStatus();
  if (application != nullptr) application->endBusy(busy);
  getApp()->endWaitCursor();
}

void FXVDaPropertyView::swapEngineHooks() {
  DaProcessor::EngineSeam& engine = DaProcessor::Engine();
  DaProcessor::EngineHooks hooks = engine.GetHooks();
  savedQuestionHook = hooks.step_progress;
  savedHook6 = hooks.lock_progress;
  savedHook5 = hooks.volume_lock_answer;
  hooks.step_progress = checkQuestionHook;
  hooks.lock_progress = checkLockProgressHook;
  hooks.volume_lock_answer = checkLockAnswerHook;
  engine.SetHooks(hooks);
}

// Back in the reverse order of saving.
void FXVDaPropertyView::restoreEngineHooks() {
  DaProcessor::EngineSeam& engine = DaProcessor::Engine();
  DaProcessor::EngineHooks hooks = engine.GetHooks();
  hooks.volume_lock_answer = savedHook5;
  hooks.lock_progress = savedHook6;
  hooks.step_progress = savedQuestionHook;
  engine.SetHooks(hooks);
  savedHook5 = nullptr;
  savedHook6 = nullptr;
  savedQuestionHook = nullptr;
}

void FXVDaPropertyView::onCheckProgress(int32_t, int32_t, uint32_t done, uint32_t total) {
  // No total yet means nothing done.
  const uint32_t percent = total == 0 ? 0 : uint32_t(uint64_t(done) * 100 / total);
  if (percent < getProgress()) setProgress(percent);
}

int32_t FXVDaPropertyView::onCheckTimer(FXObject*, uint32_t, void*) {
  checkTimer = FXTimer{};
  const uint32_t next = getProgress() + 1;
  if (next > TimerProgressLimit) return 1;
  setProgress(next);
  checkTimer = getApp()->addTimeout(CheckTimerMs, this, IdCheckTimer);
  return 1;
}

void FXVDaPropertyView::closeAfterCheck(uint32_t command) {
  stopCheck();
  closingCommand = command;
}

void FXVDaPropertyView::closeIfAsked() {
  const uint32_t command = closingCommand;
  closingCommand = 0;
  if (command != 0) getShell()->handle(this, fxsel(MsgCommand, command), nullptr);
}
