#pragma once
// The application of diskadmin_screens: the program's disk-administration layer with a quick
// engine start, a pending dialog without its time line (its picture does not depend on the clock)
// and a report that runs once the loop has painted everything.

#include <cstdint>
#include <functional>

#include "diskadmin/backup_app.h"

class FXVDaGraphView;

namespace screens {

class ScreensApp : public FXVBackupApp {
 public:
  ScreensApp();

  // Without the start text and the disks' speed tests: a short boot.
  uint32_t engineStartFlags() override;
  FXVDaPendingDialog* createPendingDialog() override;
  // Reports the dialog's place ("pending") once it is painted.
  bool showPendingDialog() override;
  // Runs the waiting report once every expose is painted and the frame buffer flushed.
  bool beforeWait() override;
  // Holds the commit at its first operation until a key is pressed: the harness photographs the
  // dialog with that operation's text first, which a quick commit would otherwise replace, or end
  // the program, before the picture is taken. Called on the commit's worker.
  void onOperationStep(int32_t code) override;
  // The key that releases a held commit goes no further.
  void dispatchEvent(GrInputEvent* event) override;

  // Once everything is painted: the graph's blocks, then "ready".
  void reportBlocks();

  // Run by the loop the next time it runs out of work.
  std::function<void()> report;
  FXVDaGraphView* graph = nullptr;
};

}  // namespace screens
