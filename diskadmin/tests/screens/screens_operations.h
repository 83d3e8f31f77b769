#pragma once
// The operations diskadmin_screens binds to its processor, each over the browser's current item:
// create in a free region (the graph's Insert), move or resize a partition in a dialog holding
// the resizer and the size spinners, delete a partition (Delete). Each runs one of the
// processor's handler pairs and ends the operation as the screens do. GUI thread.

#include <cstdint>

#include "diskadmin/da_operation.h"
#include "diskadmin/da_graph_view.h"

class FXVDaHolder;
class FXVDaProcessor;

namespace screens {

class ScreensApp;

enum : uint32_t {
  IdCreate = FXVDaGraphView::InsertCommand,
  IdDelete = FXVDaGraphView::DeleteCommand,
  IdResize = 64,
  IdProperties = 62,
};

// File-system kind of the partitions the create dialog offers first.
inline constexpr int32_t kFirstOfferedKind = 8;

class ScreenOperation : public FXVDaOperation {
 public:
  ScreenOperation(uint32_t id, FXVDaProcessor* processor, ScreensApp& application);
  int32_t update(FXObject* sender, void* data) override;
  // The base's end of the operation; then the harness hears the graph's blocks anew.
  void finish() override;

 protected:
  // The browser's current item when it is of one of the kinds the operation takes.
  const FXVDaHolder* currentHolder() const;
  virtual bool takesKind(int32_t kind) const = 0;

  ScreensApp& application;
};

class CreateOperation : public ScreenOperation {
 public:
  using ScreenOperation::ScreenOperation;
  int32_t execute(void* data) override;

 protected:
  bool takesKind(int32_t kind) const override;
};

// An operation on a primary or logical partition.
class PartitionOperation : public ScreenOperation {
 public:
  using ScreenOperation::ScreenOperation;

 protected:
  bool takesKind(int32_t kind) const override;
};

class ResizeOperation : public PartitionOperation {
 public:
  using PartitionOperation::PartitionOperation;
  int32_t execute(void* data) override;
};

class DeleteOperation : public PartitionOperation {
 public:
  using PartitionOperation::PartitionOperation;
  int32_t execute(void* data) override;
};

}  // namespace screens
