#include "diskadmin/tests/screens/screens_page.h"

#include <string>
#include <vector>

#include "appframe/wizard/wizard_button.h"
#include "appframe/wizard/wizard_dialog.h"
#include "appframe/wizard/wizard_item_info.h"
#include "diskadmin/da_browser.h"
#include "diskadmin/da_graph_items.h"
#include "diskadmin/da_graph_view.h"
#include "diskadmin/da_items.h"
#include "diskadmin/da_partition_list.h"
#include "diskadmin/tests/screens/screens_app.h"
#include "diskadmin/tests/screens/screens_report.h"
#include "diskadmin/wizard/da_select_page.h"
#include "toolkit/controls/label.h"
#include "toolkit/core/message_types.h"

namespace screens {
namespace {

constexpr uint32_t kPageButtons = 0xF0000000u;
constexpr int32_t kGraphPage = 0;
constexpr int32_t kListPage = 1;
constexpr uint32_t kReporterId = 5;

std::string narrow(const FXUnicodeString& text) {
  std::string out;
  for (int32_t i = 0; i < text.length(); ++i) {
    const char16_t unit = text.array()[i];
    out += unit < 0x80 && unit != u' ' ? char(unit) : '_';
  }
  return out;
}

template <class Kind>
Kind* firstWindowOf(FXWindow* root) {
  for (FXWindow* child = root->getFirst(); child != nullptr; child = child->getNext()) {
    if (auto* match = dynamic_cast<Kind*>(child)) return match;
    if (Kind* inner = firstWindowOf<Kind>(child)) return inner;
  }
  return nullptr;
}

class PagesWizard : public FXVWizardDialog {
 public:
  PagesWizard(ScreensApp& application, FXVDaBrowser& browser)
      : FXVWizardDialog(&application, FXUnicodeString::fromUtf16(u"Pick disks"), nullptr,
                        nullptr, nullptr, FXUnicodeString(), FXUnicodeString(), kPageButtons, 0,
                        0, 640, 480),
        application(application),
        browser(browser) {
    addSelectPage(kGraphPage, FXVWizardDaSelectPage::OptionGraph, u"Pick in the <b>graph</b>.");
    addSelectPage(kListPage, 0, u"Pick in the <b>list</b>.");
  }

  void onPageShown(int32_t id) override {
    FXVWizardDialog::onPageShown(id);
    application.report = [this, id] {
      FXVWizardPage* page = currentPage();
      if (page == nullptr) return;
      if (auto* graph = firstWindowOf<FXVDaGraphView>(page->getPageWindow())) sayBlocks(*graph);
      if (auto* list = firstWindowOf<FXVDaPartitionList>(page->getPageWindow())) sayRows(*list);
      FXWindow* next = getNextButton();
      sayPoint("next", *next, next->getWidth() / 2, next->getHeight() / 2);
      sayBox("wizard", *this);
      say("page " + std::to_string(id));
    };
  }

  void onFinish() override {
    std::vector<FXVBrowserItem*> picked;
    browser.getItemsInState(browser.getActivationSet(), picked);
    say("finish " + std::to_string(picked.size()));
    FXVWizardDialog::onFinish();
  }

  // "pick COUNT NEXT SIZE" with the page's state after the change.
  void sayPick() {
    std::vector<FXVBrowserItem*> picked;
    browser.getItemsInState(browser.getActivationSet(), picked);
    const bool next = (getNextButton()->getFlags() & FXWindow::FlagEnabled) != 0;
    auto* page = dynamic_cast<FXVWizardDaSelectPage*>(currentPage());
    const FXUnicodeString size = page != nullptr && page->getSizeLabel() != nullptr
                                     ? page->getSizeLabel()->getText()
                                     : FXUnicodeString();
    const auto* current = daItemAs<FXVDaHolder>(browser.getCurrentItem());
    const uint32_t start = current != nullptr ? current->startSector : 0;
    say("pick " + std::to_string(picked.size()) + (next ? " 1 " : " 0 ") + narrow(size) + " " +
        std::to_string(start));
  }

 private:
  void addSelectPage(int32_t id, uint32_t mode, const char16_t* description) {
    FXVWizardItemInfo info;
    info.id = id;
    info.caption = FXUnicodeString::fromUtf16(u"Disks and partitions");
    FXVWizardDaSelectPage::attachUserData(info, &browser, FXUnicodeString::fromUtf16(description),
                                          mode | FXVWizardDaSelectPage::OptionSizeLine,
                                          &FXVWizardDaSelectPage::classSlot);
    appendPage(info);
  }

  ScreensApp& application;
  FXVDaBrowser& browser;
};

// The browser's own target: the page passes it every change while shown.
class PickReporter : public FXObject {
 public:
  PagesWizard* wizard = nullptr;
  int32_t handleUnmapped(FXObject*, uint32_t selector, void*) override {
    if (selector != fxsel(MsgChanged, kReporterId) || wizard == nullptr) return 0;
    wizard->sayPick();
    return 1;
  }
};

}  // namespace

int runSelectPages(ScreensApp& application, FXVDaBrowser& browser) {
  PickReporter reporter;
  browser.setTarget(&reporter, kReporterId);
  PagesWizard wizard(application, browser);
  reporter.wizard = &wizard;
  const uint32_t answer = wizard.execute(0);
  say("wizard " + std::to_string(answer));
  browser.setTarget(nullptr, 0);
  return 0;
}

}  // namespace screens
