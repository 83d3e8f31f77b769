#include <string>

#include "app/settings/net_property_items.h"
#include "app/settings/network_calls.h"
#include "app/settings/network_texts.h"
#include "appframe/browser/browser.h"
#include "appframe/velmora_app.h"
#include "toolkit/text/catalogue_text.h"

namespace {

// The interface table's keys are at most this long.
constexpr size_t kNameLimit = 255;

FXVelmoraApp* applicationOf(FXVBrowser* owner) {
  return owner != nullptr ? owner->getApp() : nullptr;
}

}  // namespace

FXVNetPropertyItem::FXVNetPropertyItem(FXVBrowser* owner)
    : FXVPropertyItem(owner, fxcataloguetext(CaptionText)) {
  NetInterfaceMap table;
  readNetworkSettings(applicationOf(owner), table);
  for (const auto& [name, info] : table)
    addChild(new FXVInterfacePropertyItem(owner, netpage::defaultText(name), info));
}

FXIcon* FXVNetPropertyItem::getIcon() {
  return netpage::sharedNetworkIcon(applicationOf(owner), "icon_network_cards.png");
}

bool FXVNetPropertyItem::apply() {
  std::vector<FXVInterfacePropertyItem*> interfaces;
  for (FXVPropertyItem* child : children)
    if (auto* interface = dynamic_cast<FXVInterfacePropertyItem*>(child))
      interfaces.push_back(interface);
  for (FXVInterfacePropertyItem* interface : interfaces)
    if (!interface->gatherValues()) return false;
  NetInterfaceMap table;
  for (FXVInterfacePropertyItem* interface : interfaces)
    if (interface->isChanged())
      table[netpage::defaultBytes(interface->getCaption()).substr(0, kNameLimit)] =
          interface->getInfo();
  // Interfaces left as they were are not configured again: a DHCP interface without a lease
  // would otherwise come back as a static one without an address.
  if (table.empty()) return true;
  if (applyNetworkSettings(applicationOf(owner), table) == 0) return true;
  FXApp* application = applicationOf(owner);
  netpage::showSettingsError(application, ApplyFailedText);
  return false;
}
