#include <string>
#include <string_view>

#include "app/settings/net_address.h"
#include "app/settings/net_property_items.h"
#include "app/settings/network_texts.h"
#include "appframe/browser/browser.h"
#include "toolkit/controls/label.h"
#include "toolkit/controls/text_field.h"
#include "toolkit/layout/matrix.h"
#include "toolkit/text/catalogue_text.h"

namespace {

// Two columns filled row by row, stretched both ways.
constexpr uint32_t kFormOptions = 0x20c00;
constexpr uint32_t kLabelOptions = 0x108000;
constexpr uint32_t kEmptyLabelOptions = 0x100000;
// Sunken, at most as many characters as columns; the domain has no such limit.
constexpr uint32_t kAddressFieldOptions = 0x10001000;
constexpr uint32_t kDomainFieldOptions = 0x1000;
constexpr int32_t kFieldColumns = 15;

constexpr int kDescriptionText = 1592;
constexpr int kHardwareAddressText = 1216;
constexpr int kConfigurationText = 606;
constexpr int kStaticText = 607;
constexpr int kDhcpText = 608;

// The label of each field's row; 0 for a continuation row.
constexpr int kFieldLabels[FXVInterfacePropertyItem::FieldCount] = {1257, 2303, 645,  2172, 0,
                                                                    644,  0,    2567, 0};

void addLabel(FXComposite* form, const FXUnicodeString& text) {
  new FXLabel(form, text, nullptr, kLabelOptions, 0, 0, 0, 0, 2, 2, 2, 2);
}

void addEmptyLabel(FXComposite* form) {
  new FXLabel(form, FXUnicodeString(), nullptr, kEmptyLabelOptions, 0, 0, 0, 0, 2, 2, 2, 2);
}

std::string listEntry(const std::vector<std::string>& list, size_t index) {
  return index < list.size() ? list[index] : std::string();
}

std::u16string_view fieldText(const FXTextField* field) {
  const FXUnicodeString& text = field->getText();
  const char16_t* units = text.array();
  return units != nullptr ? std::u16string_view(units, size_t(text.length()))
                          : std::u16string_view();
}

bool sameValues(const NetInterfaceInfo& a, const NetInterfaceInfo& b) {
  return a.dhcp == b.dhcp && a.address == b.address && a.netmask == b.netmask &&
         a.domain == b.domain && a.routers == b.routers && a.dnsServers == b.dnsServers &&
         a.winsServers == b.winsServers;
}

}  // namespace

FXVInterfacePropertyItem::FXVInterfacePropertyItem(FXVBrowser* owner,
                                                   const FXUnicodeString& caption,
                                                   const NetInterfaceInfo& info)
    : FXVPropertyItem(owner, caption), info(info), read(info) {}

FXIcon* FXVInterfacePropertyItem::getIcon() {
  return netpage::sharedNetworkIcon(owner != nullptr ? owner->getApp() : nullptr,
                                    "icon_network_card_single.png");
}

void FXVInterfacePropertyItem::createPage(FXComposite* parent) {
  auto* form = new FXMatrix(parent, 2, kFormOptions, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4);
  addLabel(form, fxcataloguetext(kDescriptionText));
  addLabel(form, netpage::defaultText(info.description.empty() ? info.shortDescription
                                                               : info.description));
  addLabel(form, fxcataloguetext(kHardwareAddressText));
  addLabel(form, netpage::defaultText(info.hardwareAddress));
  addLabel(form, fxcataloguetext(kConfigurationText));
  addLabel(form, fxcataloguetext(info.dhcp ? kDhcpText : kStaticText));

  const std::string values[FieldCount] = {
      info.address,
      info.netmask,
      info.domain,
      listEntry(info.routers, 0),
      listEntry(info.routers, 1),
      listEntry(info.dnsServers, 0),
      listEntry(info.dnsServers, 1),
      listEntry(info.winsServers, 0),
      listEntry(info.winsServers, 1),
  };
  for (int32_t index = 0; index < FieldCount; ++index) {
    if (kFieldLabels[index] != 0)
      addLabel(form, fxcataloguetext(kFieldLabels[index]));
    else
      addEmptyLabel(form);
    const bool domain = index == DomainField;
    auto* field = new FXTextField(form, kFieldColumns, nullptr, 0,
                                  domain ? kDomainFieldOptions : kAddressFieldOptions, 0, 0, 0, 0,
                                  2, 2, 2, 2);
    field->setText(domain ? netpage::utf8Text(values[index]) : netpage::defaultText(values[index]));
    if (info.dhcp) field->disable();
    fields[index] = field;
  }
}

bool FXVInterfacePropertyItem::canLeave() {
  if (!gatherValues()) return false;
  fields.fill(nullptr);  // the page is about to go
  return true;
}

bool FXVInterfacePropertyItem::gatherValues() {
  if (info.dhcp || fields[AddressField] == nullptr) return true;
  NetInterfaceInfo gathered = info;
  if (!parseAddress(fieldText(fields[AddressField]), AddressMode::Strict, gathered.address))
    return refuse(fields[AddressField]);
  if (!parseAddress(fieldText(fields[NetmaskField]), AddressMode::Mask, gathered.netmask))
    return refuse(fields[NetmaskField]);
  // The domain goes into the share program's environment: a DNS name or nothing.
  gathered.domain = netpage::utf8Bytes(fields[DomainField]->getText());
  if (!isDnsDomainName(gathered.domain)) return refuse(fields[DomainField]);
  struct ListFields {
    std::vector<std::string>& list;
    Field first;
  };
  const ListFields lists[] = {{gathered.routers, Router1Field},
                              {gathered.dnsServers, Dns1Field},
                              {gathered.winsServers, Wins1Field}};
  for (const ListFields& entry : lists) {
    entry.list.clear();
    for (int32_t index = entry.first; index < entry.first + 2; ++index) {
      std::string address;
      if (!parseAddress(fieldText(fields[index]), AddressMode::Strict, address))
        return refuse(fields[index]);
      if (!address.empty()) entry.list.push_back(address);
    }
  }
  info = std::move(gathered);
  return true;
}

bool FXVInterfacePropertyItem::isChanged() const { return !sameValues(info, read); }

bool FXVInterfacePropertyItem::refuse(FXTextField* field) {
  netpage::showSettingsError(field->getApp(), InvalidValueText);
  field->selectWholeText();
  field->setFocus();
  return false;
}
