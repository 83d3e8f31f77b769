#pragma once
// The GUI processor of the disk-administration screens. It runs processor operations over a
// disk-administration browser with the engine's notices held (command 129), hands out the
// file-system manager, keeps a snapshot of the engine's pending operation, and carries the
// library of prepare/apply pairs that turn single-field edits of a partition into journaled
// engine operations.
//
// A prepare selects and locks its object and snapshots the pending operation; one that cannot
// lock returns false and reads nothing. An apply reads what it needs first, then replays the edit
// as one marked journal group inside a value-stack save point, and tells the browser. GUI thread.

#include <cstdint>
#include <memory>

#include "appframe/processor.h"
#include "toolkit/text/unicode_string.h"

class FXVDaBrowser;
class FXWindow;

namespace DaProcessor {
class FsManager;
}

// The engine's pending operation as a prepare found it.
struct FXVDaProcessorState {
  intptr_t partitionHandle = 0;
  // The computed start when the engine has one, else the requested start.
  intptr_t start = 0;
  int32_t fsKind = 0;
  int32_t primary = 0;
  FXUnicodeString label;
  // The pending operation's disk, or the current disk when no partition is current.
  intptr_t diskHandle = 0;
};

class FXVDaProcessor : public FXVProcessor {
 public:
  FXVDaProcessor(FXVDaBrowser* browser, FXObject* target, uint32_t messageId);
  ~FXVDaProcessor() override;

  // Runs the operation with the engine's notices held.
  int32_t invokeOperation(FXVProcessorOperation* operation, void* data) override;
  // The window dialogs of the processor's operations belong to.
  virtual FXWindow* dialogParent() const;
  // A subclass's own manager; null here.
  virtual DaProcessor::FsManager* customFsManager();

  // Made on first use: the custom one, else a DaFsManager.
  DaProcessor::FsManager* fsManager();
  void readState();
  // Drops the pending operation, unlocks, forgets the snapshot and tells the browser.
  void finishOperation();
  // Selects the partition and locks it for editing; true when locked.
  bool selectAndLockPartition(intptr_t partition);

  const FXVDaProcessorState* getState() const { return state.get(); }
  FXVDaBrowser* getBrowser() const { return browser; }

  // The handler pairs. Each prepare returns whether the edit can go on; each apply journals it.
  // Move or resize: the requested start and size.
  bool prepareResize(intptr_t partition);
  void applyResize();
  // Root directory entries.
  bool prepareRootEntries(intptr_t partition);
  void applyRootEntries();
  // The file system's second option word.
  bool prepareFsWord(intptr_t partition);
  void applyFsWord();
  // Format with the current kind and label.
  bool prepareFormat(intptr_t partition);
  void applyFormat();
  // Copy (with the flag: edit in place) to the requested disk and place.
  bool prepareCopy(intptr_t partition);
  void applyCopy(bool inPlace);
  bool prepareLabel(intptr_t partition);
  void applyLabel();
  bool prepareDriveLetter(intptr_t partition);
  void applyDriveLetter();
  // Change the file-system kind or the primary flag.
  bool prepareConvert(intptr_t partition);
  void applyConvert();
  bool prepareHide(intptr_t partition);
  void applyHide();
  bool prepareUnhide(intptr_t partition);
  void applyUnhide();
  // Delete; the partition that then holds the old extent's middle sector ends selected.
  bool prepareDelete(intptr_t partition);
  void applyDelete();
  bool prepareSetActive(intptr_t partition);
  void applySetActive();
  bool prepareTypeByte(intptr_t partition);
  void applyTypeByte();
  // Create in the free region of the disk that holds start.
  bool prepareCreate(intptr_t disk, intptr_t start);
  void applyCreate();
  // Delete every partition of the disk.
  bool prepareEraseDisk(intptr_t disk);
  void applyEraseDisk();
  // Cluster size.
  bool prepareClusterSize(intptr_t partition);
  void applyClusterSize();

 protected:
  FXVDaProcessor() = default;

 private:
  // How an apply selects its object and what it does around the edits.
  struct Frame {
    int32_t markText = 0;
    bool finishFirst = true;
    bool selectDisk = false;
    bool locate = false;
  };
  template <class Edits>
  void applyInFrame(const Frame& frame, Edits&& edits);
  void openFrame(const Frame& frame);
  void closeFrame();
  void tellBrowser(bool locate);
  // The resize and format prepares' test: no kind when the file system has trouble or the
  // application does not take it. True when the engine placed the result.
  bool dropUnacceptedKind();
  // Command 24 with 0, command 8 with 0, then the snapshot.
  void endEditAndReadState();
  const FXVDaProcessorState& snapshot();

  std::unique_ptr<FXVDaProcessorState> state;
  FXVDaBrowser* browser = nullptr;
  std::unique_ptr<DaProcessor::FsManager> manager;
};
