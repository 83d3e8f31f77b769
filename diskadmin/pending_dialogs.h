#pragma once
// The pending-operations dialogs of the commit road. FXVDaPendingDialog's cancel also asks the
// engine to stop after its current command; FXVBackupPendingDialog adds a clock that moves the
// bars by elapsed time while a backup step whose duration is known runs.

#include <cstdint>

#include "toolkit/app/loop_queue.h"
#include "widgets/dialogs/pending_dialog.h"

class FXVDaPendingDialog : public FXVPendingDialog {
  FX_CLASS(FXVDaPendingDialog)

 public:
  FXVDaPendingDialog() = default;
  FXVDaPendingDialog(FXWindow* parent, const FXUnicodeString& title, uint32_t options, int32_t x,
                     int32_t y, int32_t width, int32_t height, int32_t padLeft, int32_t padRight,
                     int32_t padTop, int32_t padBottom, int32_t hSpacing, int32_t vSpacing);

  // The base's confirmed cancel, then the engine's cancel request.
  void requestCancel() override;

};

class FXVBackupPendingDialog : public FXVDaPendingDialog {
  FX_CLASS(FXVBackupPendingDialog)

 public:
  FXVBackupPendingDialog() = default;
  enum : uint32_t {
    IdClockTick = 80,
    IdStartClock = 81,
  };
  static constexpr uint32_t ClockPeriodMs = 1000;

  FXVBackupPendingDialog(FXWindow* parent, const FXUnicodeString& title, uint32_t options,
                         int32_t x, int32_t y, int32_t width, int32_t height, int32_t padLeft,
                         int32_t padRight, int32_t padTop, int32_t padBottom, int32_t hSpacing,
                         int32_t vSpacing);
  ~FXVBackupPendingDialog() override;

  void requestCancel() override;

  int32_t onCmdStartClock(FXObject* sender, uint32_t selector, void* data);
  int32_t onClockTick(FXObject* sender, uint32_t selector, void* data);

  bool clockRunning() const { return static_cast<bool>(clockTimer); }
  uint32_t getClockStartOverall() const { return clockStartOverall; }


 private:
  uint32_t clockStartOverall = 0;
  FXTimer clockTimer;
  // Monotonic milliseconds when the clock started: no wrap, no jump when the wall clock is set.
  uint64_t clockStartMs = 0;
};
