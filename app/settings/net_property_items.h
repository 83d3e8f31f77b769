#pragma once
// The settings dialog's network set-up: one property item for the network, with one child per
// Ethernet interface. An interface page shows the interface's description, hardware address and
// configuration kind and edits its address, mask, domain and up to two routers, DNS and WINS
// servers. The values are read from the network set-up layer when the network item is made and
// handed back to it when the dialog is accepted; only interfaces whose values the user changed
// are handed back. GUI thread only.

#include <array>
#include <cstdint>

#include "files/net_interface_info.h"
#include "widgets/dialogs/property_item.h"

class FXTextField;

class FXVNetPropertyItem : public FXVPropertyItem {
 public:
  static constexpr int CaptionText = 1590;
  static constexpr int ReadingText = 1591;
  static constexpr int ApplyingText = 1595;
  // Told when the set-up layer could not apply the settings.
  static constexpr int ApplyFailedText = 1593;

  // Reads the interface table and makes a child per interface, in name order.
  explicit FXVNetPropertyItem(FXVBrowser* owner);

  FXIcon* getIcon() override;
  // Gathers every interface page, then hands the changed interfaces to the set-up layer; false
  // (and nothing applied) when a page is invalid, false after telling the user when the set-up
  // layer failed.
  bool apply() override;
};

class FXVInterfacePropertyItem : public FXVPropertyItem {
 public:
  // The nine value fields, in page order.
  enum Field : int32_t {
    AddressField,
    NetmaskField,
    DomainField,
    Router1Field,
    Router2Field,
    Dns1Field,
    Dns2Field,
    Wins1Field,
    Wins2Field,
    FieldCount,
  };
  static constexpr int InvalidValueText = 805;

  FXVInterfacePropertyItem(FXVBrowser* owner, const FXUnicodeString& caption,
                           const NetInterfaceInfo& info);

  FXIcon* getIcon() override;
  void createPage(FXComposite* parent) override;
  // Gathers the page; the fields are forgotten when it may be left.
  bool canLeave() override;

  // Validates and takes over the page's values; true when valid or when there is nothing to
  // gather (DHCP, or no page). An invalid field is told to the user, then selected and focused.
  bool gatherValues();
  // Whether the values differ from those read: only then is the interface applied.
  bool isChanged() const;

  const NetInterfaceInfo& getInfo() const { return info; }
  FXTextField* getField(Field field) const { return fields[field]; }

 private:
  // Tells the user that the field's value is invalid, then selects it; answers false.
  bool refuse(FXTextField* field);

  NetInterfaceInfo info;
  std::array<FXTextField*, FieldCount> fields{};
  // As the set-up layer reported it.
  const NetInterfaceInfo read;
};
