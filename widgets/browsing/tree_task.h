#pragma once
// The tree list's worker: one queue of node tasks and one thread per list. A task names a node,
// an optional browser item sought below it and the operations to apply; tasks for the same node
// and an equal target merge. The worker lists the node's children through the browser and hands
// the clones back as an application chore (58, 1) to the manager, which merges them into the
// tree on the GUI thread and applies the operations.
//
// Locks, always in this order: the list's manager lock, the manager's proxy lock, a node's lock.
// The task lock is taken alone, and the semaphore is posted after it is released. The worker
// lists with the network log-on prompt switched off, and holds a counted reference on the
// browser, not the proxy lock, while a listing step runs: the GUI thread may destroy the list
// meanwhile, and the worker then finds the proxy empty and posts nothing.

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "appframe/velmora_app.h"
#include "core/counting_semaphore.h"
#include "core/mutex.h"
#include "core/object_proxy.h"
#include "core/thread.h"
#include "widgets/browsing/tree_list.h"

class FXVBrowserItem;

struct FXVTreeList::_tagItemTask : public Processor::RefObject {
  // Takes a reference on the node and clones the target.
  _tagItemTask(FXVTreeItem* node, const FXVBrowserItem* sought, bool notifies);
  ~_tagItemTask() override;
  void Destroy() override { delete this; }

  FXVTreeItem* item = nullptr;        // one reference
  FXVBrowserItem* target = nullptr;   // owned clone, or null
  FXVTreeItem* located = nullptr;     // not counted; set on delivery
  uint32_t ops = 0;
  bool exact = false;
  bool notify = false;
};

class FXVTreeList::choreFilledParam : public FXVelmoraApp::choreParam {
 public:
  // Takes over one task reference and the results (may be null).
  choreFilledParam(_tagItemTask* task, std::vector<FXVBrowserItem*>* results)
      : task(task), results(results) {}
  ~choreFilledParam() override;
  choreFilledParam(const choreFilledParam&) = delete;
  choreFilledParam& operator=(const choreFilledParam&) = delete;

  _tagItemTask* task;
  std::vector<FXVBrowserItem*>* results;  // owned clones, or null
  // The node's listing could not start: the delivery puts its item into the browser's set of
  // items that cannot be listed. The browser's state setter also queues the browser's change
  // delivery, which only the GUI thread may do.
  bool unlistable = false;
};

class FXVTreeList::_taskManager : public FXObject, public Processor::ObjectProxy<FXVTreeList> {
  FX_CLASS(_taskManager)

 public:
  static constexpr uint32_t IdTaskDone = 1;

  // For the class registry only.
  _taskManager();
  explicit _taskManager(FXVTreeList* list);

  void Destroy() override { delete this; }

  void enqueue(FXVTreeItem* node, const FXVBrowserItem* target, uint32_t operations,
               bool notify);
  // A queued task of the node whose target equals the given one (never for a null target), with
  // a reference added; or null.
  _tagItemTask* findTask(FXVTreeItem* node, const FXVBrowserItem* target);
  // The oldest task, taken out of the queue with the queue's reference; or null.
  _tagItemTask* popTask();
  void clearTasks();
  bool hasTasks();
  // Nothing queued and no task between the worker's pop and its delivery chore being posted.
  bool isIdle();
  void requestStop();

  // The delivery of a choreFilledParam (58, 1), GUI thread.
  int32_t onTaskDone(FXObject* sender, uint32_t selector, void* data);

  FXVTreeList* getTree() const { return tree; }

 protected:
  ~_taskManager() override;
  // Removes the manager's queued chores while the proxy lock is held.
  void OnRelease(FXVTreeList* list) override;

 private:
  static int32_t workerMain(void* manager);
  void workerLoop();
  void runTask(_tagItemTask* task);
  // Lists the node; null when nothing was accepted or the list went away.
  std::vector<FXVBrowserItem*>* listChildren(_tagItemTask* task, bool probe, bool& unlistable);
  bool collectChildren(std::vector<FXVBrowserItem*>& results, FXVTreeItem* node,
                       FXVBrowserIterator* iterator, FXVBrowser* browser, bool probe);
  void orderResults(std::vector<FXVBrowserItem*>& results);
  // Drops the listing's leftovers when the list went away during it.
  void post(_tagItemTask* task, std::vector<FXVBrowserItem*>* results, bool unlistable);
  void deliver(choreFilledParam* param);
  // The first child whose browser item is (exact) or contains the task's target.
  void locateTarget(_tagItemTask* task);
  void removeQueuedChores();
  // With taskLock held.
  _tagItemTask* findQueued(FXVTreeItem* node, const FXVBrowserItem* target) const;
  void startThread();

  FXVTreeList* tree = nullptr;  // GUI thread only
  FXVelmoraApp* application = nullptr;
  std::vector<_tagItemTask*> tasks;  // one reference each, oldest first
  std::unique_ptr<Processor::Thread> thread;
  std::unique_ptr<CountingSemaphore> semaphore;
  std::unique_ptr<Mutex> taskLock;
  std::atomic<bool> stopRequested{false};
  bool running = false;  // under taskLock: the worker holds a popped task
};
