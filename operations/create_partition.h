#pragma once
// A new partition in a free block: its size, the free space before and after it and its volume
// label are the operation's controls (ids 1 to 4); ChooseFileSystem opens the create edit with
// the first file system the engine accepts there, Record journals the edit in one step. Engine
// thread.

#include "operations/da_operation.h"
#include "operations/fs_manager.h"

namespace DaProcessor {

// The ids of Create's controls.
inline constexpr int32_t kCreateSizeControl = 1;
inline constexpr int32_t kCreateSpaceBeforeControl = 2;
inline constexpr int32_t kCreateSpaceAfterControl = 3;
inline constexpr int32_t kCreateLabelControl = 4;

class Create : public Operation {
 public:
  // The manager is not owned and outlives the operation.
  explicit Create(const FsManager* manager);

  // Opens a create edit on the pending disk at the pending start and gives it the first kind the
  // manager offers that the engine accepts, from the default on; when none fits as a primary (or
  // logical) partition, the other choice is tried once. False when the disk cannot be held or no
  // kind fits.
  bool ChooseFileSystem();
  // Journals the pending edit as one step after a mark of its own and clears it.
  void Record();

 private:
  // Each offered kind from the default on, until the engine accepts one.
  bool TryKinds();

  const FsManager* manager_;
};

}  // namespace DaProcessor
