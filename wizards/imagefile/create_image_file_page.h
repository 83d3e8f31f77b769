#pragma once
// FXVCreateImageFilePage: the archive file page of the create-image wizard, which adds a tip on
// incremental backups the first time it is entered in a program run. GUI thread.

#include "wizards/imagefile/backup_file_page.h"

class FXVCreateImageFilePage : public FXVBackupFilePage {
  FX_CLASS(FXVCreateImageFilePage)

 public:
  FXVCreateImageFilePage() = default;

  void onShown() override;

  // Whether the tip was shown in this run; tests start a run afresh with false.
  static bool tipShown();
  static void setTipShown(bool shown);
};
