#include "wizards/tests/manage/manage_fixture.h"

#include "appframe/wizard/wizard_button.h"
#include "appframe/wizard/wizard_dialog.h"
#include "appframe/wizard/wizard_item.h"
#include "appframe/wizard/wizard_item_info.h"
#include "appframe/wizard/wizard_subitem.h"
#include "appframe/wizard/wizard_subitem_choose.h"
#include "appframe/wizard/wizard_subitem_size_spinner.h"
#include "diskadmin/da_browser.h"
#include "diskadmin/da_items.h"
#include "testing/checker.h"
#include "toolkit/controls/slider.h"
#include "toolkit/core/message_types.h"
#include "toolkit/windows/root_window.h"
#include "toolkit/windows/top_window.h"
#include "wizards/manage/manage_hidden_wizard.h"

namespace managetest {
namespace {

// Back, Next and Cancel, no help.
constexpr uint32_t kOuterStyle = 0xE0720000;

void must(const std::vector<std::string>& argv) {
  vtest::CheckerResult result = vtest::RunChecker(argv, {});
  EXPECT_EQ(result.exit_code, 0) << argv[0] << ": " << result.out << result.err;
}

std::string fat32(uint32_t start, uint32_t sectors) {
  return "start=" + std::to_string(start) + ", size=" + std::to_string(sectors) + ", type=c\n";
}

}  // namespace

std::string at(const std::string& image, uint32_t sector) {
  return image + "@@" + std::to_string(uint64_t(sector) * kSector);
}

void ManageTest::TearDown() {
  closeManage();
  AddDiskTest::TearDown();
}

bool ManageTest::haveFatTools() {
  return adddisktest::haveTools({"sfdisk", "mkfs.fat", "fsck.fat", "mlabel", "mdir"});
}

stddisk* ManageTest::addFatDisk(uint32_t sectors, uint32_t fatSectors) {
  return addDisk(
      sectors, "label: dos\n" + fat32(kFatStart, fatSectors),
      [fatSectors](const std::string& image) {
        must({"mkfs.fat", "-F", "32", "-n", "DATA", "--offset=" + std::to_string(kFatStart), image,
              std::to_string(fatSectors / 2)});
      });
}

stddisk* ManageTest::addTwoPartitionDisk(uint32_t sectors, uint32_t fatSectors,
                                         uint32_t secondSectors, const std::string& type,
                                         const std::string& label) {
  const uint32_t second = kFatStart + fatSectors;
  const std::string table = "label: dos\n" + fat32(kFatStart, fatSectors) +
                            "start=" + std::to_string(second) +
                            ", size=" + std::to_string(secondSectors) + ", type=" + type + "\n";
  return addDisk(sectors, table, [=](const std::string& image) {
    must({"mkfs.fat", "-F", "32", "-n", "DATA", "--offset=" + std::to_string(kFatStart), image,
          std::to_string(fatSectors / 2)});
    must({"mkfs.fat", "-F", "32", "-n", label, "--offset=" + std::to_string(second), image,
          std::to_string(secondSectors / 2)});
  });
}

FXVManageHiddenWizard& ManageTest::openManage() {
  manage_ = new FXVManageHiddenWizard(da().getRootWindow(), 0);
  manage_->create();
  manage_->showPlaced(FXTopWindow::PlaceAsIs);
  manage_->layout();
  turn();
  return *manage_;
}

FXVManageHiddenWizard& ManageTest::openNested(uint32_t flags) {
  outer_ = new FXVWizardDialog(da().getRootWindow(), FXUnicodeString::fromUtf16(u"Outer"), nullptr,
                               nullptr, nullptr, FXUnicodeString(), FXUnicodeString(), kOuterStyle,
                               10, 10, 500, 400);
  manage_ = new FXVManageHiddenWizard(outer_, flags);
  for (int32_t id : {0, 1, 2}) {
    FXVWizardItemInfo info;
    info.id = id;
    if (id == 1) {
      info.kind = FXVWizardItemInfo::KindNested;
      info.nestedWizard = manage_;
    }
    outer_->appendPage(info);
  }
  outer_->create();
  outer_->showPlaced(FXTopWindow::PlaceAsIs);
  outer_->layout();
  turn();
  return *manage_;
}

void ManageTest::closeManage() {
  if (manage_ == nullptr) return;
  if (outer_ != nullptr) outer_->destroy();
  manage_->destroy();
  delete manage_;
  manage_ = nullptr;
  delete outer_;
  outer_ = nullptr;
  turn();
}

int32_t ManageTest::page() const { return manage_->getCurrentPageId(); }

bool ManageTest::nextOn() const {
  FXVWizardButton* button = manage_->getNextButton();
  return button != nullptr && button->isEnabled();
}

void ManageTest::forward() {
  turn();
  click(manage_->getNextButton());
}

void ManageTest::backward() {
  turn();
  click(manage_->getBackButton());
}

void ManageTest::pick(int32_t value) {
  FXVWizardItemInfo* info = manage_->findPage(page());
  ASSERT_NE(info, nullptr);
  for (FXVWizardBaseItem* item = info->items; item != nullptr; item = item->next)
    for (FXVWizardBaseSubitem* subitem = item->firstSubitem; subitem != nullptr;
         subitem = subitem->next)
      if (subitem->index == value && subitem->widget != nullptr &&
          dynamic_cast<FXVWizardRadio*>(subitem) != nullptr) {
        click(subitem->widget);
        return;
      }
  FAIL() << "no radio " << value << " on page " << page();
}

int ManageTest::shownRadios() {
  int shown = 0;
  for (FXVWizardBaseItem* item = manage().findPage(page())->items; item != nullptr;
       item = item->next)
    for (FXVWizardBaseSubitem* subitem = item->firstSubitem; subitem != nullptr;
         subitem = subitem->next)
      if (dynamic_cast<FXVWizardRadio*>(subitem) != nullptr && subitem->widget->isShown()) ++shown;
  return shown;
}

int ManageTest::checkPartitions(int32_t kind) {
  FXVDaBrowser* browser = manage_->getPartitionBrowser();
  std::unique_ptr<FXVBrowserIterator> children(browser->createIterator(browser->getLocation(), 1));
  int checked = 0;
  for (; children && children->isValid(); children->next()) {
    FXVBrowserItem* item = children->current();
    if (item->getKind() != kind || !browser->isItemEnabled(item)) continue;
    browser->checkItem(item, 0, true);
    ++checked;
  }
  turn();
  return checked;
}

void ManageTest::moveSlider(int32_t position) {
  FXSlider* slider = manage_->sliderControl();
  ASSERT_NE(slider, nullptr);
  slider->setValue(position);
  // The slider tells its page as a drag does.
  slider->getTarget()->handle(slider, fxsel(MsgCommand, slider->getSelector()),
                              reinterpret_cast<void*>(intptr_t(position)));
  turn();
}

void ManageTest::typeSize(int64_t bytes) {
  FXVSizeSpinner* spinner = manage_->spinnerControl();
  ASSERT_NE(spinner, nullptr);
  spinner->setValue(bytes);
  // The spinner tells its page as a typed value does.
  spinner->getTarget()->handle(spinner, fxsel(MsgCommand, spinner->getSelector()), nullptr);
  turn();
}

std::vector<std::u16string> ManageTest::takeBoxTexts() {
  std::vector<std::u16string> texts;
  const std::vector<datest::AskedBox> all = boxes();
  for (size_t n = boxesSeen; n < all.size(); ++n) texts.push_back(all[n].text);
  boxesSeen = all.size();
  return texts;
}

}  // namespace managetest
