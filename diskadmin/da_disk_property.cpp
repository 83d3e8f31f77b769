#include "diskadmin/da_disk_property.h"

#include <memory>

#include "diskadmin/da_items.h"
#include "diskadmin/da_items_engine.h"
#include "diskadmin/da_property_texts.h"
#include "diskadmin/da_texts.h"
#include "toolkit/draw/embedded_art.h"

extern const FXEmbeddedArt fxart_property_rows;

using diskadmin::daQuery;
using namespace diskadmin::propertytexts;

namespace {

enum : int {
  kDeviceCaption = 1928,
  kDeviceRows = 1929,
  kGeometryCaption = 1926,
  kGeometryRows = 1927,
  kChannelText = 1951,
  kRoleText = 1952,
};

// Interface codes whose position is a channel with a master and a slave.
constexpr int32_t kIdeInterface = 2;
constexpr int32_t kAtaInterface = 3;

FXUnicodeString decimal(uint32_t value) { return FXUnicodeString::fromUnsigned(value); }

}  // namespace

FXVDaDiskProperty::FXVDaDiskProperty(FXVDaBrowser* browser, int32_t type)
    : FXVDaPropertyItem(browser, type) {}

FXUnicodeString FXVDaDiskProperty::getCaption() {
  switch (getType()) {
    case DevicePage:
      return diskadmin::catalogue(kDeviceCaption);
    case GeometryPage:
      return diskadmin::catalogue(kGeometryCaption);
  }
  return FXVDaPropertyItem::getCaption();
}

FXIcon* FXVDaDiskProperty::getIcon() {
  if (getType() == DevicePage || getType() == GeometryPage) return loadPicture(fxart_property_rows);
  return FXVDaPropertyItem::getIcon();
}

void FXVDaDiskProperty::createPage(FXComposite* parent) {
  if (getType() != DevicePage && getType() != GeometryPage)
    return FXVDaPropertyItem::createPage(parent);
  const std::unique_ptr<FXVDaDisk> disk = currentDisk(getBrowser());
  if (disk == nullptr) return;
  disk->selectInEngine();
  if (getType() == DevicePage)
    addDeviceRows(*disk);
  else
    addGeometryRows();
}

void FXVDaDiskProperty::addDeviceRows(const FXVDaDisk& disk) {
  for (int32_t row = 0; row < 3; ++row) {
    FXUnicodeString text;
    if (disk.getProperty(row + 3, text)) addRow(kDeviceRows, row, text);
  }
  const int32_t interfaceCode = int32_t(daQuery(diskadmin::QueryInterface));
  if (interfaceCode == 0) return;
  const uint32_t channel = query32(diskadmin::QueryInterfaceChannel);
  const uint32_t first = query32(diskadmin::QueryInterfaceFirst);
  const uint32_t second = query32(diskadmin::QueryInterfaceSecond);
  if (interfaceCode == kIdeInterface || interfaceCode == kAtaInterface) {
    addRow(kDeviceRows, 3, decimal(channel));
    addRow(kDeviceRows, 4, diskadmin::pattern(kChannelText, {first}));
    addRow(kDeviceRows, 5, diskadmin::pattern(kRoleText, {second}));
    return;
  }
  addRow(kDeviceRows, 6, decimal(channel));
  addRow(kDeviceRows, 7, decimal(first));
  addRow(kDeviceRows, 8, decimal(second));
}

void FXVDaDiskProperty::addGeometryRows() {
  constexpr int kCylinders = 242;
  addRow(kGeometryRows, 0, decimal(query32(diskadmin::QuerySectorsPerTrack)));
  addRow(kGeometryRows, 1, decimal(query32(diskadmin::QueryLastHead) + 1));
  addRow(kGeometryRows, 2, decimal(query32(kCylinders) + 1));
  addRow(kGeometryRows, 3,
         sizeText((uint64_t(query32(diskadmin::QueryLastSector)) + 1) * sectorSize()));
}
