#pragma once
// The property pages of a disk (types 1 and 2): the device's names and interface, and its
// geometry. Each page reads the browser's current item and the engine when it is shown. GUI
// thread.

#include <cstdint>

#include "diskadmin/da_property_item.h"

class FXVDaDisk;

class FXVDaDiskProperty : public FXVDaPropertyItem {
 public:
  enum : int32_t {
    DevicePage = 1,
    GeometryPage = 2,
  };

  FXVDaDiskProperty(FXVDaBrowser* browser, int32_t type);

  FXUnicodeString getCaption() override;
  FXIcon* getIcon() override;
  void createPage(FXComposite* parent) override;

 private:
  void addDeviceRows(const FXVDaDisk& disk);
  void addGeometryRows();
};
