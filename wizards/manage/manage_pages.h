#pragma once
// The safehold management wizard's own page and description: the partition page, which shows how
// much room the checked partitions and the disk's free regions give a new safehold, and the
// action page's description, which shows the existing safehold's size and free space while its
// first choice is selected. GUI thread.

#include <cstdint>

#include "appframe/wizard/wizard_subitem_description.h"
#include "diskadmin/wizard/da_select_page.h"

class FXLabel;

class FXVManageSelectPage : public FXVWizardDaSelectPage {
  FX_CLASS(FXVManageSelectPage)

 public:
  // The room line's caption.
  static constexpr int32_t RoomCaptionText = 2605;

  FXVManageSelectPage() = default;
  ~FXVManageSelectPage() override;

  int32_t setup(const FXVWizardSetup& record) override;
  // The room sum into the room line, then the base's answer.
  int32_t updateSelectionSize(void* change) override;

  // The room the browser's location gives: its free regions and safeholds whole, the checked
  // partitions above their used space.
  double roomSum();
  FXLabel* getRoomLabel() const { return roomLabel; }

 private:
  FXLabel* roomLabel = nullptr;
};

class FXVManageWizardChooseDescription : public FXVWizardDescription {
 public:
  // The safehold's free space and size.
  static constexpr int32_t SafeholdSizesText = 2226;

  using FXVWizardDescription::FXVWizardDescription;
  ~FXVManageWizardChooseDescription() override;

  // The safehold's sizes while the bound choice is 0 and there is a safehold, else the chosen
  // subitem's help.
  void writeValue(int32_t flag) override;
  void loadData(int32_t flag) { writeValue(flag); }
};
