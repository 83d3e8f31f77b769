#pragma once
// The show-properties operation of the disk-administration screens (operation 62): a modal
// properties dialog about the given item or, without one, about the processor's current item.
// GUI thread.

#include <cstdint>

#include "diskadmin/da_operation.h"

class FXVDaProcessor;

class FXVDaProperties : public FXVDaOperation {
 public:
  static constexpr uint32_t OperationId = 62;
  static constexpr char IconName[] = "icon_operation_show_properties_32.png";
  static constexpr uint32_t IconOptions = 0x210;
  static constexpr uint32_t IconClearColour = 0xff000000;
  static constexpr uint32_t DialogOptions = 0x320000;
  // Centred on the owner.
  static constexpr uint32_t Placement = 4;

  explicit FXVDaProperties(FXVDaProcessor* processor);

  // data: the item (an FXVBrowserItem) or null for the processor browser's current one.
  int32_t execute(void* data) override;
  // Enables the sender exactly when there is an item.
  int32_t update(FXObject* sender, void* data) override;
};
