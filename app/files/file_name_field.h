#pragma once
// FXVFileNameField: the combo box of the file selector whose text follows the file browser's
// current item both ways. Typing resolves the text on a worker (the find task) and offers
// completions gathered from a worker's listing (the completion task); results come back as
// chores, and candidates are taken one directory entry per loop turn, so the GUI thread never
// waits on a disk while the user types. Only the browser's refresh (the dialog's accept) resolves
// the typed text at once, under a busy state.
//
// Threads: the field, its browser and its items belong to the GUI thread. A worker holds its
// task's manager and its own request; it reaches the browser through a counted reference taken
// under the manager's proxy lock, and posts results under the proxy lock, then the state lock,
// only while the task is attached. Stopping a task detaches it, forgets the window, drops the
// holder's reference and removes the task's queued chores.

#include <cstdint>
#include <memory>
#include <set>

#include "app/files/thread_control.h"
#include "files/dir_object.h"
#include "files/posix_dir.h"
#include "appframe/velmora_app.h"
#include "toolkit/app/loop_queue.h"
#include "toolkit/controls/combo_box.h"

class FXVBrowserItem;
class FXVBrowserIterator;
class FXVFileBrowser;
class FXVFileBrowserIterator;

class FXVFileNameField : public FXComboBox {
  FX_CLASS(FXVFileNameField)

 public:
  enum : uint32_t {
    ID_LIST_CLOSED = 39,
    ID_FIND = 65,
    ID_FIND_COMPLETE = 66,
    ID_APPLY = 67,
    ID_COMPLETE = 68,
    ID_COMPLETE_STEP = 69,
    ID_FIND_RESULT = 70,
  };
  // Window option: a find started by typing is followed by a completion task.
  static constexpr uint32_t CompleteAfterFind = 0x80000000;
  // listState values.
  enum : int32_t { ListCompletions = 1, ListHistory = 2 };
  static constexpr int32_t MaxGathered = 15;
  static constexpr int32_t MaxShown = 14;
  static constexpr int32_t MaxHistory = 16;
  static constexpr int32_t MaxRows = 10;

  // Texts ordered and made unique by their upper-cased form.
  struct UpperLess {
    bool operator()(const FXUnicodeString& a, const FXUnicodeString& b) const;
  };
  using CandidateSet = std::set<FXUnicodeString, UpperLess>;

  // A find request, made on the GUI thread, resolved on a worker, applied by chore 70.
  class choreFindData : public FXVelmoraApp::choreParam, public FXVTaskArgument {
   public:
    ~choreFindData() override;

    FXUnicodeString text;
    FXUnicodeString extension;  // "." + the filter's default extension, or empty
    bool remember = false;
    bool completeAfter = false;
    bool endsWithSeparator = false;
    FXVBrowserItem* location = nullptr;  // owned
    FXVBrowserItem* result = nullptr;    // owned
    FXUnicodeString name;
    std::unique_ptr<i_dir::iterator> entry;
  };

  // What a completion worker hands to the GUI thread's gathering steps.
  class choreAutoData : public FXVelmoraApp::choreParam, public FXVTaskArgument {
   public:
    ~choreAutoData() override;

    FXUnicodeString text;      // upper-cased
    FXUnicodeString typedDir;  // as typed
    FXUnicodeString prefix;    // upper-cased
    FXVBrowserItem* directory = nullptr;    // owned
    FXVBrowserIterator* iterator = nullptr;  // owned
    CandidateSet candidates;
    bool plainCapitalI = true;   // the locale capitalises "i" as "I"
    bool asciiNamesKept = false;  // local names may be judged by their ASCII bytes
    // The iterator and its entry as the walk's own kinds, cast once rather than every step.
    FXVFileBrowserIterator* files = nullptr;
    i_dir::iterator* castEntry = nullptr;
    posix_dir::stat_iterator* localEntry = nullptr;
  };

  // For the class factory.
  FXVFileNameField();
  // The browser is not counted: the owner keeps it alive while the field lives.
  FXVFileNameField(FXComposite* parent, FXVFileBrowser* browser, uint32_t options, int32_t x,
                   int32_t y, int32_t width, int32_t height, int32_t padLeft, int32_t padRight,
                   int32_t padTop, int32_t padBottom);
  ~FXVFileNameField() override;

  void create() override;
  void destroy() override;
  void updateFromTarget(uint32_t mask) override;

  int32_t onTextChanged(FXObject* sender, uint32_t selector, void* data);
  int32_t onCmdSelectItem(FXObject* sender, uint32_t selector, void* data);
  int32_t onFocusOut(FXObject* sender, uint32_t selector, void* data);
  int32_t onStartCompletion(FXObject* sender, uint32_t selector, void* data);
  int32_t onCompletionStep(FXObject* sender, uint32_t selector, void* data);
  int32_t onStartFind(FXObject* sender, uint32_t selector, void* data);
  int32_t onApply(FXObject* sender, uint32_t selector, void* data);
  int32_t onListClosed(FXObject* sender, uint32_t selector, void* data);
  int32_t onFindResult(FXObject* sender, uint32_t selector, void* data);

  FXVFileBrowser* getBrowser() const { return browser; }
  int32_t getListState() const { return listState; }
  bool isDirty() const { return dirty; }
  const FXVBrowserItem* getShownItem() const { return shownItem; }
  // The running tasks' managers, null when none runs.
  FXVThreadManager* findTask() const { return find.manager(); }
  FXVThreadManager* completionTask() const { return completion.manager(); }

  // Task ends and worker steps (file_name_field_tasks.cpp).
  void stopCompletion();
  void stopFind();
  // Resolves the request's text below its location: result, name and entry. Any thread.
  static bool resolveRequest(FXVFileBrowser& browser, choreFindData& request);

 private:
  choreFindData* makeFindRequest(bool remember);
  // A provisional result names its file without any lookup.
  void applyFindResult(choreFindData& request, bool provisional);
  void showResultItem(const FXVBrowserItem* item);
  void showHistoryList();
  void collectHistoryMatches(CandidateSet& set, const FXUnicodeString& prefix) const;
  void fillList(const CandidateSet& set);
  void clearList();
  void openList();
  void closeList(void* data);
  void cursorToEnd();
  void applyNow();
  void textCleared();
  void armFind(void* data);
  bool gatherStep(choreAutoData& data);
  static bool ownEntryMayMatch(choreAutoData& data);
  void finishGathering(choreAutoData& data);
  static int32_t findWorker(void* argument);
  static int32_t completionWorker(void* argument);

  // The data of a list-closing command that leaves the cursor where it is.
  static inline void* const kKeepCursor = reinterpret_cast<void*>(intptr_t(1));

  // Fields in the order of the data model.
  FXVFileBrowser* browser = nullptr;
  FXTimer findTimer;
  FXTimer applyTimer;
  FXChore findChore;
  int32_t listState = 0;
  FXVBrowserItem* shownItem = nullptr;  // owned clone
  FXVThreadControl completion;
  FXVThreadControl find;
  bool dirty = false;
};
