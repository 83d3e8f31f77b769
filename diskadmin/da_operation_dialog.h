#pragma once
// The dialog in which a disk-administration operation is edited. Its fields write every change
// straight into the engine's pending operation; the dialog watches chosen engine queries and
// enables its first button only once one of them moved away from the value it had when watched.
// Updates from the fields are collected and handed on once per turn of the loop (a chore).
// Closing it cancelled drops the pending operation. GUI thread.

#include <cstdint>
#include <map>

#include "toolkit/app/loop_queue.h"
#include "widgets/dialogs/operation_dialog.h"

class FXVDaOperation;

class FXVDaOperationDialog : public FXVOperationDialog {
  FX_CLASS(FXVDaOperationDialog)

 public:
  // Object loading.
  FXVDaOperationDialog() = default;
  // The fields' message ids towards the dialog.
  static constexpr uint32_t IdFirstField = 71;
  static constexpr uint32_t IdLastField = 81;
  static constexpr uint32_t IdUpdateChore = 83;
  // Window option: the first button is enabled whatever the watched queries say.
  static constexpr uint32_t AlwaysAccept = 0x80000000;
  // Window option added when the application has help.
  static constexpr uint32_t HasHelp = 0x2000000;

  FXVDaOperationDialog(FXWindow* owner, const FXUnicodeString& title,
                       const FXUnicodeString& bannerText, FXIcon* bannerIcon,
                       FXVDaOperation* operation, uint32_t options);
  ~FXVDaOperationDialog() override;

  void destroy() override;
  void updateFromTarget(uint32_t mask) override;
  int32_t getMinWidth() override;
  // The modal run; a cancelled run (0) drops the engine's pending operation.
  int32_t execute(uint32_t placement) override;

  // Remembers the query's current value.
  void watch(int32_t query);
  // Whether any watched query answers otherwise than when it was watched.
  virtual bool hasChanged();
  // Called by the update chore with the collected mask before the fields are updated.
  virtual void onUpdateChore(uint32_t mask);

  FXVDaOperation* getOperation() const { return operation; }
  uint32_t getPendingUpdateMask() const { return pendingUpdateMask; }
  bool isUpdatePending() const { return bool(updateChore); }

  int32_t onFieldChanged(FXObject* sender, uint32_t selector, void* data);
  int32_t onChoreUpdate(FXObject* sender, uint32_t selector, void* data);

 private:
  void dropUpdateChore();

  FXVDaOperation* operation = nullptr;
  FXChore updateChore{};
  uint32_t pendingUpdateMask = 0;
  std::map<int32_t, int32_t> watched;
};
