// The settings dialog over the real network set-up layer, whose share program is the files
// tests' scripted fake: eth0's DHCP client gets no lease (its page is editable and empty), eth1
// holds a lease (its page shows DHCP and cannot be edited). What reaches the share program is
// read from the fake's log.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/settings/net_property_items.h"
#include "app/settings/settings_dialog.h"
#include "files/tests/private_network.h"
#include "files/tests/share_root.h"
#include "mounting/computer_entry.h"
#include "mounting/linux_mount_manager.h"
#include "testing/checker.h"
#include "testing/temp_dir.h"
#include "toolkit/app/event.h"
#include "toolkit/controls/button.h"
#include "toolkit/controls/label.h"
#include "toolkit/controls/text_field.h"
#include "toolkit/layout/packer.h"
#include "toolkit/text/catalogue_text.h"
#include "toolkit/windows/root_window.h"
#include "widgets/dialogs/message_box.h"
#include "widgets/tests/operation/operation_fixture.h"

namespace VELMORA_TEST_FILE {

namespace {

using Field = FXVInterfacePropertyItem::Field;

constexpr uint32_t kAcceptCommand = 68;
constexpr uint32_t kEscapeKey = 0xFF1B;
constexpr uint32_t kRetryMs = 5;

FXUnicodeString text(const std::string& utf8) {
  return FXUnicodeString::fromCodepageN(utf8.data(), int32_t(utf8.size()), "UTF-8");
}

class SettingsDialogTest : public optest::OperationTest {
 protected:
  void SetUp() override {
    // The DHCP clients that the share program leaves behind become this process's children.
    ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    OperationTest::SetUp();
    root.emplace(std::vector<std::string>{"eth0", "eth1"});
    root->AddAnswer("dhcp", "eth0", "note=no lease yet");
    manager.emplace();
    // The first reading starts the network; eth1's client then takes its lease.
    ASSERT_TRUE(WaitUntil([] {
      NetInterfaceMap table;
      GetNetworkSettings(table);
      return !table["eth1"].address.empty();
    }));
    started = root->Runs().size();
  }
  void TearDown() override {
    dropDialog();
    manager.reset();
    root.reset();
    OperationTest::TearDown();
  }

  void makeDialog() {
    dialog = new FXVSbPropertiesDialog(application().getRootWindow(),
                                       FXVSbPropertiesDialog::VerbOptions);
  }
  void dropDialog() {
    if (dialog == nullptr) return;
    dialog->destroy();
    delete dialog;
    dialog = nullptr;
  }

  // Runs the dialog modally; `step` acts from inside its loop once the view is filled. The
  // loop's answer, or -1 when the dialog stayed open (the next turn then ends the loop).
  int32_t run(std::function<void()> step) {
    hand.action = [this, step] {
      FXVPropertyView* view = dialog->getView();
      if (turns == 0 && (view == nullptr || view->getItems().empty())) {
        // Not filled yet. A timer, not a chore: reading runs the events while it is busy, and a
        // chore always queued would keep it running.
        application().addTimeout(kRetryMs, &hand, 1);
        return;
      }
      if (turns++ == 0) {
        step();
        if (dialog->isShown()) application().addChore(&hand, 1);
        return;
      }
      stayedOpen = dialog->isShown();
      application().stopModal(dialog, -1);
    };
    turns = 0;
    stayedOpen = false;
    application().addChore(&hand, 1);
    return dialog->execute(4);
  }

  FXTreeItem* row(const char16_t* caption) {
    for (FXTreeItem* item = dialog->getView()->getTree()->getFirstItem(); item != nullptr;
         item = item->getBelow())
      if (optest::plain(item->getText()) == caption) return item;
    ADD_FAILURE() << "no row";
    return nullptr;
  }
  // Makes the row current as a click does; the page shown then.
  FXVPropertyItem* show(const char16_t* caption) {
    dialog->getView()->getTree()->setCurrentItem(row(caption), true);
    return static_cast<FXVPropertyItem*>(dialog->getView()->getCurrentTreeItem()->getData());
  }
  FXVInterfacePropertyItem* page(const char16_t* caption) {
    return dynamic_cast<FXVInterfacePropertyItem*>(show(caption));
  }
  // The value label of one of the page's first three rows.
  std::u16string rowValue(int32_t row) {
    FXWindow* form = dialog->getView()->getPageFrame()->getFirst();
    auto* label = dynamic_cast<FXLabel*>(form->childAtIndex(row * 2 + 1));
    return label != nullptr ? optest::plain(label->getText()) : u"(none)";
  }
  void accept() {
    dialog->handle(dialog->getAcceptButton(), fxsel(MsgCommand, kAcceptCommand), nullptr);
  }
  void cancel() {
    FXEvent key{};
    key.code = kEscapeKey;
    dialog->handle(dialog, fxsel(MsgKeyPress, 0), &key);
  }
  // The share program's runs since the network started.
  std::vector<std::string> newRuns() const {
    std::vector<std::string> runs = root->Runs();
    return {runs.begin() + std::ptrdiff_t(started), runs.end()};
  }
  // The environment entries of the last "bound" run that the settings set.
  std::vector<std::string> lastBound() const {
    std::vector<std::string> entries;
    for (const std::string& line : TextLines(root->Log())) {
      if (line.rfind("argv ", 0) == 0) {
        if (line == "argv bound") entries = {line};
        continue;
      }
      for (const char* key :
           {"interface=", "ip=", "subnet=", "domain=", "router=", "dns=", "wins="})
        if (!entries.empty() && entries.size() < 8 && line.rfind(std::string("env ") + key, 0) == 0)
          entries.push_back(line.substr(4));
    }
    return entries;
  }

  std::optional<ShareRoot> root;
  std::optional<LinuxMountManager> manager;
  size_t started = 0;
  FXVSbPropertiesDialog* dialog = nullptr;
  optest::Hand hand;
  int turns = 0;
  bool stayedOpen = false;
};

TEST_F(SettingsDialogTest, OneNetworkItemWithAPagePerInterface) {
  // Hardware addresses come from the kernel: a pair of interfaces of the test's own.
  const ftest::PrivateNetwork network;
  const bool ownInterfaces =
      network.failure().empty() &&
      vtest::RunChecker({"ip", "link", "add", "eth0", "address", "02:00:00:00:00:01", "type",
                         "veth", "peer", "name", "eth1", "address", "02:00:00:00:0a:02"})
              .exit_code == 0;
  vtest::WriteFileBytes(root->Path("etc/netdev"), "eth0 e1000 Intel PRO/1000 MT\neth1 veth\n");
  for (const char* name :
       {"icon_network_cards.png", "icon_network_card_single.png", "icon_network_properties_32.png"})
    addResource(name, vtest::ReadFileBytes(std::string(VELMORA_SETTINGS_ART) + "/" + name));
  makeDialog();
  EXPECT_NE(dialog->getBanner(), nullptr);
  EXPECT_EQ(dialog->getOptions() & 0x720100u, 0x720100u) << "the verb's options and its own";
  EXPECT_EQ(optest::plain(dialog->getTitle()), optest::plain(fxcataloguetext(1925)));
  run([&] {
    FXVPropertyView* view = dialog->getView();
    ASSERT_NE(dynamic_cast<FXVSbPropertyView*>(view), nullptr);
    EXPECT_TRUE(view->isModified());
    ASSERT_EQ(view->getItems().size(), 1u);
    auto* network = dynamic_cast<FXVNetPropertyItem*>(view->getItems()[0]);
    ASSERT_NE(network, nullptr);
    EXPECT_EQ(optest::plain(network->getCaption()), optest::plain(fxcataloguetext(1590)));
    ASSERT_EQ(network->getChildren().size(), 2u);
    EXPECT_NE(network->getIcon(), nullptr);
    EXPECT_NE(network->getChildren()[0]->getIcon(), nullptr);
    EXPECT_NE(network->getChildren()[0]->getIcon(), network->getIcon());
    EXPECT_NE(dialog->getCancelButton(), nullptr);

    FXVInterfacePropertyItem* eth1 = page(u"eth1");
    ASSERT_NE(eth1, nullptr);
    EXPECT_EQ(rowValue(0), u"veth") << "no description: the short one";
    if (ownInterfaces) {
      EXPECT_EQ(rowValue(1), u"02:00:00:00:0A:02");
    }
    EXPECT_EQ(rowValue(2), optest::plain(fxcataloguetext(608)));
    EXPECT_TRUE(eth1->getInfo().dhcp);
    for (int32_t field = 0; field < FXVInterfacePropertyItem::FieldCount; ++field)
      EXPECT_FALSE(eth1->getField(Field(field))->isEnabled()) << field;
    EXPECT_EQ(optest::plain(eth1->getField(Field::AddressField)->getText()), u"192.0.2.10");
    EXPECT_EQ(optest::plain(eth1->getField(Field::NetmaskField)->getText()), u"255.255.255.0");

    FXVInterfacePropertyItem* eth0 = page(u"eth0");
    ASSERT_NE(eth0, nullptr);
    EXPECT_EQ(rowValue(0), u"Intel PRO/1000 MT");
    if (ownInterfaces) {
      EXPECT_EQ(rowValue(1), u"02:00:00:00:00:01");
    }
    EXPECT_EQ(rowValue(2), optest::plain(fxcataloguetext(607)));
    EXPECT_FALSE(eth0->getInfo().dhcp) << "no lease: shown as not configured by DHCP";
    EXPECT_TRUE(eth0->getField(Field::AddressField)->isEnabled());
    EXPECT_EQ(eth0->getField(Field::AddressField)->getColumnCount(), 15);
    EXPECT_EQ(eth1->getField(Field::AddressField), nullptr) << "a page left forgets its fields";
    // Edits gathered on leaving are shown again on coming back.
    eth0->getField(Field::Router2Field)->setText(text(" 192.0.2.1 "));
    show(u"eth1");
    EXPECT_EQ(eth0->getInfo().routers, std::vector<std::string>{"192.0.2.1"});
    page(u"eth0");
    EXPECT_EQ(optest::plain(eth0->getField(Field::Router1Field)->getText()), u"192.0.2.1");
    EXPECT_EQ(optest::plain(eth0->getField(Field::Router2Field)->getText()), u"");
    cancel();
  });
  EXPECT_TRUE(newRuns().empty()) << "cancel applies nothing";
}

TEST_F(SettingsDialogTest, OkWritesTheChangedInterfaceThroughTheShareProgram) {
  makeDialog();
  const int32_t result = run([&] {
    FXVInterfacePropertyItem* eth0 = page(u"eth0");
    ASSERT_NE(eth0, nullptr);
    eth0->getField(Field::AddressField)->setText(text("192.0.2.40 "));
    eth0->getField(Field::NetmaskField)->setText(text("255.255.255.0"));
    eth0->getField(Field::DomainField)->setText(text("lab.example"));
    eth0->getField(Field::Router2Field)->setText(text("192.0.2.1"));
    eth0->getField(Field::Dns1Field)->setText(text("192.0.2.53"));
    accept();
  });
  EXPECT_EQ(result, 1);
  const std::vector<std::string> expected{
      "argv bound",         "interface=eth0",   "ip=192.0.2.40",  "subnet=255.255.255.0",
      "domain=lab.example", "router=192.0.2.1", "dns=192.0.2.53", "wins="};
  EXPECT_EQ(lastBound(), expected);
  // Stopping eth0's client that held no lease is the only other run: eth1 keeps its lease.
  for (const std::string& run : newRuns()) EXPECT_TRUE(run == "argv bound") << run;
}

TEST_F(SettingsDialogTest, UnchangedInterfacesAreNotAppliedAgain) {
  // eth0's client reports servers but no address: its page is editable and shows them. Applied
  // as it was read, it would lose its client and its servers.
  ASSERT_TRUE(root->PostEvent("request=bound\ninterface=eth0\ndns=192.0.2.53\n"));
  ASSERT_TRUE(WaitUntil([] {
    NetInterfaceMap table;
    GetNetworkSettings(table);
    return table["eth0"].dnsServers.size() == 1;
  }));
  const pid_t client = pid_t(std::stol(vtest::ReadFileBytes(root->Path("var/run/dhcp_eth0.pid"))));
  for (bool visit : {false, true}) {
    SCOPED_TRACE(visit);
    makeDialog();
    const int32_t result = run([&] {
      if (visit) {
        FXVInterfacePropertyItem* eth0 = page(u"eth0");
        EXPECT_TRUE(eth0->getField(Field::AddressField)->isEnabled());
        EXPECT_EQ(optest::plain(eth0->getField(Field::Dns1Field)->getText()), u"192.0.2.53");
        page(u"eth1");
      }
      accept();
    });
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(newRuns().empty()) << newRuns().front();
    EXPECT_EQ(kill(client, 0), 0) << "eth0 keeps its DHCP client";
    dropDialog();
  }
  // The verb's way: Escape cancels, and nothing is applied either.
  hand.action = [this] {
    for (FXWindow* child = application().getRootWindow()->getFirst(); child != nullptr;
         child = child->getNext()) {
      dialog = dynamic_cast<FXVSbPropertiesDialog*>(child);
      if (dialog != nullptr && dialog->isShown() && !dialog->getView()->getItems().empty()) {
        page(u"eth0")->getField(Field::AddressField)->setText(text("192.0.2.41"));
        cancel();
        dialog = nullptr;
        return;
      }
    }
    dialog = nullptr;
    application().addTimeout(kRetryMs, &hand, 1);
  };
  application().addChore(&hand, 1);
  EXPECT_EQ(runSettingsDialog(application().getRootWindow(), FXVSbPropertiesDialog::VerbOptions),
            0);
  EXPECT_TRUE(newRuns().empty());
}

TEST_F(SettingsDialogTest, AnInvalidFieldKeepsThePageAndIsSelected) {
  struct Case {
    Field field;
    std::string value;
  };
  const Case cases[] = {
      {Field::Router1Field, "1.2.3"},       {Field::AddressField, "224.0.0.1"},
      {Field::NetmaskField, "255.0.255.0"}, {Field::DomainField, "lab example"},
      {Field::DomainField, "lab\nexample"}, {Field::Wins2Field, "1.2.3.4.5"},
  };
  optest::BoxAnswer boxes(&application(), kRetryMs);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    makeDialog();
    boxes.answered = 0;
    const int32_t result = run([&] {
      FXVInterfacePropertyItem* eth0 = page(u"eth0");
      ASSERT_NE(eth0, nullptr);
      FXTreeItem* eth0Row = dialog->getView()->getCurrentTreeItem();
      eth0->getField(Field::AddressField)->setText(text("192.0.2.40"));
      FXTextField* field = eth0->getField(c.field);
      field->setText(text(c.value));
      boxes.arm();
      dialog->getView()->getTree()->setCurrentItem(row(u"eth1"), true);
      EXPECT_EQ(boxes.answered, 1);
      EXPECT_EQ(dialog->getView()->getCurrentTreeItem(), eth0Row);
      EXPECT_EQ(dialog->getView()->getTree()->getCurrentItem(), eth0Row);
      EXPECT_EQ(eth0->getField(c.field), field) << "the page stays";
      EXPECT_EQ(field->getAnchorPos(), 0);
      EXPECT_EQ(field->getCursorPos(), field->getText().length());
      EXPECT_TRUE(field->hasFocus());
      EXPECT_EQ(eth0->getInfo().address, "") << "nothing taken over";
      // Accepting refuses the same way and keeps the dialog.
      boxes.arm();
      accept();
      EXPECT_EQ(boxes.answered, 2);
    });
    EXPECT_EQ(result, -1);
    EXPECT_TRUE(stayedOpen);
    EXPECT_TRUE(newRuns().empty());
    dropDialog();
  }
}

TEST_F(SettingsDialogTest, AFailingShareProgramKeepsTheDialogOpen) {
  root->AddAnswer("bound", "eth0", "exit=3");
  optest::BoxAnswer boxes(&application(), kRetryMs);
  makeDialog();
  const int32_t result = run([&] {
    page(u"eth0")->getField(Field::AddressField)->setText(text("192.0.2.40"));
    boxes.arm();
    accept();
    EXPECT_EQ(boxes.answered, 1) << "the failure is told";
  });
  EXPECT_EQ(result, -1);
  EXPECT_TRUE(stayedOpen);
  EXPECT_EQ(lastBound().size(), 8u) << "the program ran";
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
