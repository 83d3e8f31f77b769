#pragma once
// FXVDaSubwizardDialog: the archive wizard frame with a second browser, the source browser over
// the disk engine's model, in which the user ticks the disks and partitions to back up. GUI
// thread only.

#include <cstdint>

#include "wizards/archive/subwizard_dialog.h"

class FXVDaBrowser;

class FXVDaSubwizardDialog : public FXVSubwizardDialog {
  FX_CLASS(FXVDaSubwizardDialog)

 public:
  // The item kinds the user may tick: disks, volume-container disks, volumes, logical and
  // primary partitions, in the order they enter the filter.
  static constexpr int32_t kPickableKinds[] = {2, 5, 12, 11, 10};
  // Kinds hidden from the partition lists (unallocated space, kind-8 regions, layout-letter-B
  // disks); kind 5 is taken out of that set.
  static constexpr int32_t kHiddenKinds[] = {9, 8, 4};
  static constexpr int32_t kShownKind = 5;
  // The source browser's mode: check marks.
  static constexpr uint32_t SourceMode = 18;

  FXVDaSubwizardDialog(FXWindow* owner, uint32_t flags);
  ~FXVDaSubwizardDialog() override;

  // The dialog's; a caller that keeps it takes its own reference.
  FXVDaBrowser* getSourceBrowser() const { return sourceBrowser; }

 protected:
  // Builds the source browser with its processor and properties operation; called once.
  FXVDaBrowser* createSourceBrowser();

  FXVDaBrowser* sourceBrowser = nullptr;  // one reference
};
