#include "widgets/browsing/tree_task.h"

#include <algorithm>

#include "appframe/browser/browser.h"
#include "core/scoped_mutex.h"
#include "files/logon_handler.h"

namespace {

const FXMapEntry taskManagerMap[] = {
    fxmapentry<&FXVTreeList::_taskManager::onTaskDone>(MsgChore,
                                                       FXVTreeList::_taskManager::IdTaskDone),
};

void deleteResults(std::vector<FXVBrowserItem*>* results) {
  if (results == nullptr) return;
  for (FXVBrowserItem* result : *results) delete result;
  delete results;
}

}  // namespace

// Registered by hand: the registration macro cannot name a nested class.
constinit FXClassSlot FXVTreeList::_taskManager::classSlot{};
const FXClassSlot* FXVTreeList::_taskManager::getClassInfo() const { return &classSlot; }
static const FXClassRegistration taskManagerRegistration(
    &FXVTreeList::_taskManager::classSlot, "FXVTreeList::_taskManager",
    static_cast<int32_t>(sizeof("FXVTreeList::_taskManager")),
    fxfactory<FXVTreeList::_taskManager>, &FXObject::classSlot, fxmapbegin(taskManagerMap),
    fxmapsize(taskManagerMap));

FXVTreeList::_tagItemTask::_tagItemTask(FXVTreeItem* node, const FXVBrowserItem* sought,
                                        bool notifies)
    : item(node), target(sought != nullptr ? sought->clone() : nullptr), notify(notifies) {
  if (item != nullptr) item->AddRef();
}

FXVTreeList::_tagItemTask::~_tagItemTask() {
  delete target;
  if (item != nullptr) item->Release();
}

FXVTreeList::choreFilledParam::~choreFilledParam() {
  if (task != nullptr) task->Release();
  deleteResults(results);
}

FXVTreeList::_taskManager::_taskManager()
    : Processor::ObjectProxy<FXVTreeList>(nullptr),
      semaphore(std::make_unique<CountingSemaphore>(0)),
      taskLock(std::make_unique<Mutex>()) {}

FXVTreeList::_taskManager::_taskManager(FXVTreeList* list)
    : Processor::ObjectProxy<FXVTreeList>(list),
      tree(list),
      application(list->velmoraApp()),
      semaphore(std::make_unique<CountingSemaphore>(0)),
      taskLock(std::make_unique<Mutex>()) {}

FXVTreeList::_taskManager::~_taskManager() {
  {
    ScopedMutex hold(ProxyMutex());
    if (Object() != nullptr) removeQueuedChores();
  }
  if (thread != nullptr) {
    requestStop();
    thread.reset();
  }
  clearTasks();
}

void FXVTreeList::_taskManager::OnRelease(FXVTreeList*) { removeQueuedChores(); }

void FXVTreeList::_taskManager::removeQueuedChores() {
  if (application != nullptr) application->removeChores(this, 0);
}

FXVTreeList::_tagItemTask* FXVTreeList::_taskManager::findQueued(
    FXVTreeItem* node, const FXVBrowserItem* target) const {
  if (target == nullptr) return nullptr;
  auto found = std::find_if(tasks.begin(), tasks.end(), [&](const _tagItemTask* task) {
    return task->item == node && task->target != nullptr && task->target->equals(target);
  });
  return found != tasks.end() ? *found : nullptr;
}

void FXVTreeList::_taskManager::enqueue(FXVTreeItem* node, const FXVBrowserItem* target,
                                        uint32_t operations, bool notify) {
  // The worker asks whether the node has children: refresh its copy of the answer.
  if (node != nullptr) node->noteChildNodes();
  bool added = false;
  {
    ScopedMutex hold(*taskLock);
    _tagItemTask* task = findQueued(node, target);
    if (task == nullptr) {
      task = new _tagItemTask(node, target, notify);
      tasks.push_back(task);
      added = true;
      if (thread == nullptr) startThread();
    }
    task->exact = false;
    task->ops |= operations;
  }
  if (added) semaphore->Post();
}

// The thread holds a reference on the manager until it ends.
void FXVTreeList::_taskManager::startThread() {
  thread = Processor::CreateThread();
  AddRef();
  if (thread->Start(&workerMain, this) == 0) return;
  thread.reset();
  Release();
}

FXVTreeList::_tagItemTask* FXVTreeList::_taskManager::findTask(FXVTreeItem* node,
                                                               const FXVBrowserItem* target) {
  ScopedMutex hold(*taskLock);
  _tagItemTask* task = findQueued(node, target);
  if (task != nullptr) task->AddRef();
  return task;
}

FXVTreeList::_tagItemTask* FXVTreeList::_taskManager::popTask() {
  ScopedMutex hold(*taskLock);
  if (tasks.empty()) return nullptr;
  _tagItemTask* task = tasks.front();
  tasks.erase(tasks.begin());
  running = true;
  return task;
}

void FXVTreeList::_taskManager::clearTasks() {
  std::vector<_tagItemTask*> dropped;
  {
    ScopedMutex hold(*taskLock);
    dropped.swap(tasks);
  }
  for (_tagItemTask* task : dropped) task->Release();
}

bool FXVTreeList::_taskManager::hasTasks() {
  ScopedMutex hold(*taskLock);
  return !tasks.empty();
}

bool FXVTreeList::_taskManager::isIdle() {
  ScopedMutex hold(*taskLock);
  return tasks.empty() && !running;
}

void FXVTreeList::_taskManager::requestStop() {
  stopRequested.store(true);
  semaphore->Post();
}

int32_t FXVTreeList::_taskManager::workerMain(void* manager) {
  auto* self = static_cast<_taskManager*>(manager);
  self->workerLoop();
  self->Release();
  return 0;
}

// The log-on prompt stays off on this thread: a prompt would run on the GUI thread while the
// GUI thread may be waiting for this worker's locks. The user logs on by expanding again.
void FXVTreeList::_taskManager::workerLoop() {
  SetLogonHandler(nullptr, false);
  for (;;) {
    semaphore->Wait();
    if (stopRequested.load()) return;
    _tagItemTask* task = popTask();
    if (task == nullptr) continue;
    runTask(task);
    {
      ScopedMutex hold(*taskLock);
      running = false;
    }
    task->Release();
  }
}

void FXVTreeList::_taskManager::runTask(_tagItemTask* task) {
  FXVTreeItem* node = task->item;
  if (node != nullptr && !node->isValid()) return;
  std::vector<FXVBrowserItem*>* results = nullptr;
  bool unlistable = false;
  if (node != nullptr) {
    bool wasFilling = false;
    {
      ScopedMutex hold(node->GetMutex());
      wasFilling = node->filling;
      node->filling = true;
    }
    const bool forced = (task->ops & (TreeOpProbe | TreeOpRelist)) != 0;
    const bool lists = (!wasFilling || forced) && !(task->ops & TreeOpNoList) &&
                       (forced || !node->hasChildNodes());
    if (lists) results = listChildren(task, (task->ops & TreeOpProbe) != 0, unlistable);
  }
  post(task, results, unlistable);
}

// The iterator is made under the proxy lock; stepping it and preparing the entries runs on a
// counted reference to the browser alone, so the GUI thread is never held up by a listing.
std::vector<FXVBrowserItem*>* FXVTreeList::_taskManager::listChildren(_tagItemTask* task,
                                                                     bool probe,
                                                                     bool& unlistable) {
  FXVTreeItem* node = task->item;
  FXVBrowser* browser = nullptr;
  FXVBrowserIterator* iterator = nullptr;
  {
    ScopedMutex proxy(ProxyMutex());
    FXVTreeList* list = Object();
    if (list == nullptr) return nullptr;
    ScopedMutex nodeLock(node->GetMutex());
    browser = list->getBrowser();
    if (browser == nullptr || !browser->isListable(node->browserItem)) return nullptr;
    iterator = list->createIterator(node, probe ? uint32_t(TreeIterateQuiet) : 0u);
    if (iterator == nullptr) return nullptr;
    browser->AddRef();
  }
  std::vector<FXVBrowserItem*>* results = nullptr;
  bool started = iterator->first();
  // No own entries: the walk goes on with the subtrees other browsers contribute.
  if (!started) {
    iterator->FXVBrowserIterator::next();
    started = iterator->isValid();
  }
  if (!started) {
    unlistable = true;
  } else {
    results = new std::vector<FXVBrowserItem*>;
    const bool found = collectChildren(*results, node, iterator, browser, probe);
    if (!found) {
      deleteResults(results);
      results = nullptr;
    } else if (probe) {
      task->exact = true;
    } else {
      orderResults(*results);
    }
  }
  delete iterator;
  browser->Release();
  return results;
}

bool FXVTreeList::_taskManager::collectChildren(std::vector<FXVBrowserItem*>& results,
                                                FXVTreeItem* node, FXVBrowserIterator* iterator,
                                                FXVBrowser* browser, bool probe) {
  bool found = false;
  while (iterator->isValid() && node->isValid()) {
    const FXVBrowserItem* entry = iterator->current();
    bool accepted = false;
    {
      ScopedMutex proxy(ProxyMutex());
      FXVTreeList* list = Object();
      if (list == nullptr) {
        found = false;
        break;
      }
      accepted = entry != nullptr && list->acceptsBrowserItem(entry);
    }
    if (accepted) {
      browser->prepareItem(entry);
      results.push_back(iterator->takeCurrent());
      found = true;
      if (probe) break;
    }
    iterator->next();
  }
  if (!found) {
    for (FXVBrowserItem* clone : results) delete clone;
    results.clear();
  }
  return found;
}

// Ordered here, the listing reaches the GUI thread with its nodes mostly in place.
void FXVTreeList::_taskManager::orderResults(std::vector<FXVBrowserItem*>& results) {
  ScopedMutex proxy(ProxyMutex());
  if (FXVTreeList* list = Object()) list->orderListing(results);
}

// A chore goes out even when nothing was listed: the operations still apply.
void FXVTreeList::_taskManager::post(_tagItemTask* task, std::vector<FXVBrowserItem*>* results,
                                     bool unlistable) {
  ScopedMutex proxy(ProxyMutex());
  if (Object() == nullptr || application == nullptr) {
    deleteResults(results);
    return;
  }
  task->AddRef();
  auto* param = new choreFilledParam(task, results);
  param->unlistable = unlistable;
  application->addChore(this, IdTaskDone, param, nullptr, false);
}

int32_t FXVTreeList::_taskManager::onTaskDone(FXObject*, uint32_t, void* data) {
  auto* param = static_cast<choreFilledParam*>(data);
  if (param == nullptr || param->task == nullptr || tree == nullptr) return 1;
  deliver(param);
  return 1;
}

void FXVTreeList::_taskManager::deliver(choreFilledParam* param) {
  _tagItemTask* task = param->task;
  std::vector<FXVBrowserItem*>* results = param->results;
  FXVTreeItem* node = task->item;
  if (node != nullptr && node->isValid()) {
    {
      ScopedMutex hold(node->GetMutex());
      node->filling = false;
    }
    if (param->unlistable)
      tree->getBrowser()->setItemState(FXVBrowser::SetUnlistable, node->browserItem, true, false);
    if (!(task->ops & TreeOpProbe)) {
      if (results != nullptr)
        tree->mergeChildren(node, *results);
      else if (task->ops & TreeOpRelist)
        tree->removeChildNodes(node, true);
      if (task->target != nullptr) locateTarget(task);
    }
    tree->applyTask(task);
    tree->mergedInOrder = nullptr;
    if (node->isValid() && node->isBusy()) {
      node->setBusy(false);
      tree->updateItem(node, true);
    }
  }
  if (!hasTasks()) tree->setDefaultCursor(tree->getApp()->getCursor(IdleCursor));
}

void FXVTreeList::_taskManager::locateTarget(_tagItemTask* task) {
  for (FXTreeItem* child = task->item->getFirst(); child != nullptr; child = child->getNext()) {
    const FXVBrowserItem* shown = static_cast<FXVTreeItem*>(child)->browserItem;
    const int32_t relation =
        shown != nullptr ? shown->relation(task->target) : FXVBrowserItem::Unrelated;
    if (relation == FXVBrowserItem::Same || relation == FXVBrowserItem::Contains) {
      task->located = static_cast<FXVTreeItem*>(child);
      task->exact = relation == FXVBrowserItem::Same;
      return;
    }
  }
}
