// The restore wizard's pages, declared in the order the frame keeps them: welcome, backup point,
// archive, password, restore mode, the two overwrite confirmations, more to restore, partition
// type, file system, size, drive letter, safehold entry, the two source pages, the two target
// pages, mounting the archive, checking the partition and the summary. The choices go straight
// into the wizard's fields; the page steps read them from there.

#include <initializer_list>

#include "app/browsers/wizard_pits_list.h"
#include "app/browsers/wizard_service_pits_list.h"
#include "app/browsing/select_drive_browser.h"
#include "appframe/wizard/wizard_item_info.h"
#include "appframe/wizard/wizard_item_kinds.h"
#include "appframe/wizard/wizard_subitem_choose.h"
#include "appframe/wizard/wizard_subitem_description.h"
#include "appframe/wizard/wizard_subitem_texts.h"
#include "app/browsers/restore_browser.h"
#include "diskadmin/da_texts.h"
#include "diskadmin/wizard/da_schedule.h"
#include "diskadmin/wizard/da_select_page.h"
#include "diskadmin/wizard/da_wizard_numbers.h"
#include "diskadmin/wizard/da_wizard_resizer.h"
#include "diskadmin/wizard/da_wizard_views.h"
#include "diskadmin/wizard/resize_params_fs.h"
#include "wizards/archive/archive_password_page.h"
#include "wizards/framework/wizard_pages.h"
#include "wizards/imagefile/backup_file_page.h"
#include "wizards/restore/restore_image_wizard.h"
#include "wizards/restore/restore_letter_box.h"

// Named apart: the folder's unity batches join the restore wizard's files.
namespace restore_pages {
namespace {

using diskadmin::catalogue;
using wizard_pages::descriptor;
using wizard_pages::none;
using wizard_pages::RadioText;

constexpr uint32_t kWelcomeFlags = 0x20001;
constexpr uint32_t kListFlags = 0x20000;
constexpr uint32_t kArchiveFlags = 0x80000;
constexpr uint32_t kSummaryFlags = 17;
constexpr uint32_t kDescriptionOptions = 15363;
constexpr uint32_t kFilePageOptions = 1545;
constexpr uint32_t kPasswordFlags = 1;
// The source pages group the partitions under their disks, whose check boxes pick a whole disk:
// without them the whole-disk restore could not be chosen.
constexpr uint32_t kSelectOptions =
    FXVWizardDaSelectPage::OptionListWide | FXVWizardDaSelectPage::OptionGroupByDisk;
constexpr uint32_t kTargetSelectOptions = 0;
constexpr uint32_t kListLayout = 3075;
constexpr uint32_t kFill = 3072;
constexpr uint32_t kWideLine = 1024;

// A choice page: the radios over the variable in the given order and the chosen one's
// description below; each radio is kept under its value.
FXVWizardBaseItem* choices(int caption, std::initializer_list<RadioText> radios, int32_t* variable,
                           FXVWizardRadio** kept) {
  auto* choice = new FXVWizardChooseItem(nullptr, variable, catalogue(caption));
  for (const RadioText& each : radios) {
    FXVWizardRadio* radio = wizard_pages::radio(each, variable);
    kept[each.value] = radio;
    choice->appendChild(radio);
  }
  auto* described = new FXVWizardVerticalItem(choice, variable, none());
  described->appendChild(new FXVWizardDescription(choice, variable, kDescriptionOptions));
  return choice;
}

// The disk list, bar graph and legend of a browser's disks.
FXVWizardBaseItem* diskItems(int caption, FXVDaBrowser* browser) {
  auto* list = new FXVWizardVerticalItem(nullptr, nullptr, catalogue(caption));
  list->appendChild(new FXVWizardDaDiskList(browser, kFill));
  auto* graph = new FXVWizardHorizontalItem(list, nullptr, none());
  graph->setLayoutFlags(5120);
  graph->appendChild(new FXVWizardDaGraphView(browser, 5256192));
  auto* legend = new FXVWizardHorizontalItem(graph, nullptr, none());
  legend->setLayoutFlags(66560);
  legend->appendChild(new FXVWizardDaColorPanel(browser, kWideLine));
  return list;
}

FXVWizardItemInfo selectPage(int32_t id, int text, uint32_t options, FXVDaBrowser* browser,
                             int title, int description, int32_t helpTopic) {
  FXVWizardItemInfo page = descriptor(id, title, description, 0, helpTopic, nullptr);
  FXVWizardDaSelectPage::attachUserData(page, browser, catalogue(text), options,
                                        &FXVWizardDaSelectPage::classSlot);
  return page;
}

}  // namespace
}  // namespace restore_pages

void FXVRestoreImageWizard::declarePages() {
  using restore_pages::catalogue;
  using restore_pages::descriptor;
  using restore_pages::none;
  namespace rp = restore_pages;

  if (!isNested()) {
    auto* welcome = new FXVWizardVerticalItem(nullptr, nullptr, none());
    welcome->appendChild(new FXVWizardTextView(catalogue(2612), 0x100c00));
    auto* line = new FXVWizardHorizontalItem(welcome, nullptr, none());
    line->setLayoutFlags(rp::kWideLine);
    line->appendChild(new FXVWizardTextView(catalogue(2550), 0x100400));
    appendPage(descriptor(PageWelcome, 0, 0, rp::kWelcomeFlags, 0, welcome));
  }
  {
    auto* points = new FXVWizardHorizontalItem(nullptr, nullptr, none());
    points->setLayoutFlags(rp::kListLayout);
    points->appendChild(
        new FXVWizardPitsList(-1, none(), none(), rp::kFill, &diskFilter, locationBrowser));
    appendPage(descriptor(PageBackupPoint, 2150, 2149, rp::kListFlags, 100102, points));
  }
  {
    FXVWizardItemInfo file = descriptor(PageArchive, 2127, 2126, rp::kArchiveFlags, 100100, nullptr);
    file.replaceUserData(
        new FXVBackupFilePage::UserData(locationBrowser, nullptr, rp::kFilePageOptions),
        &FXVBackupFilePage::classSlot);
    appendPage(file);
  }
  {
    FXVWizardItemInfo passwordPage =
        descriptor(PagePassword, 2148, 2145, rp::kArchiveFlags, 100110, nullptr);
    FXVPasswordPage::declare(passwordPage, &password, rp::kPasswordFlags,
                             &FXVArchivePasswordPage::classSlot);
    appendPage(passwordPage);
  }
  declareChoicePages();
  declarePlacementPages();
  declareBrowserPages();
}

void FXVRestoreImageWizard::declareChoicePages() {
  using restore_pages::choices;
  using restore_pages::descriptor;
  appendPage(descriptor(PageRestoreMode, 2155, 2153, 0, 100132,
                        choices(2154, {{0, 2156, 2157}, {1, 2151, 2152}}, &exactCopy,
                                exactCopyRadios)));
  appendPage(descriptor(PageOverwrite, 2116, 2114, 0, 100131,
                        choices(2115, {{0, 2117, 2118}, {1, 2112, 2113}}, &overwriteAnswer,
                                overwriteRadios)));
  // Both overwrite pages edit one answer; the radios kept are the page built last.
  appendPage(descriptor(PageOverwriteLayoutB, 2109, 2107, 0, 100131,
                        choices(2108, {{0, 2110, 2111}, {1, 2105, 2106}}, &overwriteAnswer,
                                overwriteRadios)));
  appendPage(descriptor(PageMore, 2132, 2130, 0, 100180,
                        choices(2131, {{0, 2133, 2134}, {1, 2128, 2129}}, &doneAnswer,
                                doneRadios)));
  appendPage(descriptor(PagePartitionKind, 2140, 2138, 0, 100140,
                        choices(2139, {{2, 362, 363}, {0, 368, 369}, {1, 366, 367}},
                                &partitionKindChoice, partitionKindRadios)));
}

void FXVRestoreImageWizard::declarePlacementPages() {
  using restore_pages::catalogue;
  using restore_pages::descriptor;
  using restore_pages::none;
  namespace rp = restore_pages;

  {
    auto* fileSystem = new FXVWizardVerticalItem(nullptr, nullptr, catalogue(2136));
    resizeParamsItem = new FXVWizardResizeParamsFS(rp::kFill);
    fileSystem->appendChild(resizeParamsItem);
    appendPage(descriptor(PageFileSystem, 2137, 2135, 0, 100150, fileSystem));
  }
  {
    auto* resizer = new FXVWizardHorizontalItem(nullptr, nullptr, catalogue(2142));
    resizer->appendChild(new FXVWizardDaResizer(0x700c00));
    auto* limits = new FXVWizardHorizontalItem(resizer, nullptr, none());
    limits->setPadding(20, 20, 0, 20);
    limits->setLayoutHints(0, 20);
    limits->appendChild(new FXVWizardDANumber(0, 247, catalogue(2088), 2753540, 5));
    limits->appendChild(new FXVWizardDANumber(0, 246, catalogue(2087), 2753540, 5));
    auto* place = new FXVWizardChooseItem(limits, nullptr, none());
    place->setLayoutFlags(101417);
    freeBeforeItem = new FXVWizardDAFreeBefore(catalogue(2090), 659460);
    sizeItem = new FXVWizardDANumber(93, 217, catalogue(2086), 659460, 10);
    freeAfterItem = new FXVWizardDAFreeAfter(catalogue(2089), 659460);
    place->appendChild(freeBeforeItem);
    place->appendChild(sizeItem);
    place->appendChild(freeAfterItem);
    appendPage(descriptor(PageSize, 2143, 2141, 0, 100160, resizer));
  }
  {
    auto* choice = new FXVWizardChooseItem(nullptr, &letterMode, catalogue(2122));
    for (const wizard_pages::RadioText& each :
         {wizard_pages::RadioText{0, 2119, 2120}, wizard_pages::RadioText{1, 2124, 2125}}) {
      FXVWizardRadio* radio = wizard_pages::radio(each, &letterMode);
      letterRadios[each.value] = radio;
      choice->appendChild(radio);
    }
    letterBox = new FXVRestoreLetterBox(&letter);
    choice->appendChild(letterBox);
    auto* described = new FXVWizardVerticalItem(choice, &letterMode, none());
    described->appendChild(new FXVWizardDescription(choice, &letterMode, rp::kDescriptionOptions));
    appendPage(descriptor(PageLetter, 2123, 2121, 0, 100170, choice));
  }
}

void FXVRestoreImageWizard::declareBrowserPages() {
  using restore_pages::catalogue;
  using restore_pages::choices;
  using restore_pages::descriptor;
  using restore_pages::none;
  namespace rp = restore_pages;

  {
    auto* entries = new FXVWizardHorizontalItem(nullptr, nullptr, none());
    entries->setLayoutFlags(rp::kListLayout);
    entries->appendChild(
        new FXVWizardServicePitsList(0, none(), none(), rp::kFill, &entryId, locationBrowser));
    appendPage(descriptor(PageSafeholdEntry, 2150, 2149, rp::kListFlags, 100103, entries));
  }
  appendPage(rp::selectPage(PageSource, 2159, rp::kSelectOptions, sourceBrowser, 2161, 2158,
                            100120));
  appendPage(rp::selectPage(PageNextSource, 2160, rp::kSelectOptions, sourceBrowser, 2161, 2158,
                            100120));
  appendPage(rp::selectPage(PageTargetPartition, 2166, rp::kTargetSelectOptions, targetBrowser,
                            2167, 2165, 100130));
  appendPage(descriptor(PageTargetDisk, 2164, 2162, rp::kListFlags, 100130,
                        rp::diskItems(2163, targetBrowser)));
  FXVWizardRadio* mountRadios[2] = {};
  appendPage(descriptor(PageMount, 2102, 2100, 0, 100130,
                        choices(2101, {{1, 2103, 2104}, {0, 2098, 2099}}, &mountAnswer,
                                mountRadios)));
  FXVWizardRadio* checkRadios[2] = {};
  appendPage(descriptor(PageCheck, 2095, 2093, 0, 100130,
                        choices(2094, {{1, 2096, 2097}, {0, 2091, 2092}}, &checkAnswer,
                                checkRadios)));
  if (!isNested()) {
    auto* summary = new FXVWizardVerticalItem(nullptr, nullptr, catalogue(1295));
    summary->appendChild(new FXVWizardDASchedule(15360, 0));
    summary->appendChild(new FXVWizardTextView(catalogue(1280), 0x100400));
    appendPage(descriptor(PageSummary, 0, 0, rp::kSummaryFlags, 100190, summary));
  }
}
