#pragma once
// The application of diskadmin_screens: the program's disk-administration layer with a quick
// engine start, a pending dialog without its time line (its picture does not depend on the clock)
// and a report that runs once the loop has painted everything.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>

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
  // Holds the commit until a key is pressed: the harness photographs the pending dialog first,
  // which a quick commit would otherwise close, or end the program, before the picture is taken.
  bool beginCommit() override;
  // The key that releases a held commit goes no further.
  void dispatchEvent(GrInputEvent* event) override;

  // Once everything is painted: the graph's blocks, then "ready".
  void reportBlocks();

  // Run by the loop the next time it runs out of work.
  std::function<void()> report;
  FXVDaGraphView* graph = nullptr;

 private:
  std::mutex holdLock;
  std::condition_variable holdEnded;
  bool commitHeld = false;
};

}  // namespace screens
