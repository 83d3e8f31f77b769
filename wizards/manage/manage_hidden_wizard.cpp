#include "wizards/manage/manage_hidden_wizard.h"

#include <memory>

#include "app/program/verb_handlers.h"
#include "appframe/velmora_app.h"
#include "appframe/wizard/wizard_button.h"
#include "appframe/wizard/wizard_item_info.h"
#include "appframe/wizard/wizard_item_kinds.h"
#include "appframe/wizard/wizard_subitem_choose.h"
#include "appframe/wizard/wizard_subitem_size_spinner.h"
#include "appframe/wizard/wizard_subitem_slider.h"
#include "appframe/wizard/wizard_subitem_texts.h"
#include "core/size_text.h"
#include "diskadmin/backup_app.h"
#include "diskadmin/da_browser.h"
#include "diskadmin/da_items.h"
#include "diskadmin/da_texts.h"
#include "diskadmin/wizard/da_schedule.h"
#include "diskadmin/wizard/da_wizard_views.h"
#include "fsdrivers/volume_openers.h"
#include "operations/backup_place.h"
#include "operations/callback.h"
#include "operations/da_holder.h"
#include "operations/decrease.h"
#include "operations/description_list.h"
#include "operations/engine_seam.h"
#include "operations/holder_factories.h"
#include "operations/increase.h"
#include "operations/service_partition.h"
#include "toolkit/controls/slider.h"
#include "toolkit/core/message_types.h"
#include "wizards/art/wizard_art.h"
#include "wizards/framework/engine_beside_gui.h"
#include "wizards/framework/wizard_box.h"
#include "wizards/framework/wizard_pages.h"
#include "wizards/loader/recovery_loader.h"
#include "wizards/manage/manage_pages.h"
#include "wizards/manage/size_row.h"
#include "wizards/safehold/create_vsh_operation.h"
#include "wizards/safehold/journal_probe.h"
#include "wizards/safehold/manage_wizard_callback.h"

static const FXMapEntry manageHiddenWizardMap[] = {
    fxmapentry<&FXVManageHiddenWizard::updateDiskNextButton>(MsgChanged,
                                                             FXVManageHiddenWizard::IdDiskChanged),
};
FX_REGISTER_CLASS_WITH(FXVManageHiddenWizard, &FXVSubwizardDialog::classSlot, nullptr,
                       fxmapbegin(manageHiddenWizardMap), fxmapsize(manageHiddenWizardMap));

// File-local names of their own: the folder's unity batches join the wizards' files.
namespace manage_wizard {
namespace {

using Choices = wizards::SafeholdChoices;
using DaProcessor::Engine;

enum : int {
  kTitleText = 2607,
  kWelcomeText = 2608,
  kWelcomeNextText = 2550,
  kSummaryCaption = 1293,
  kSummaryText = 1280,
  kNoDisksText = 1455,
  kNoUsableDiskText = 1456,
  kNoLoaderFilesText = 1453,
  kNoBiosNumberText = 1476,
  kOtherLoaderText = 2539,
  kNoRoomCreateText = 1448,
  kNoRoomShrinkText = 1449,
  kNoRoomGrowText = 1450,
  kMinimumText = 1472,
  kMaximumText = 1471,
  kCreatedText = 2601,
  kShrunkText = 2602,
  kDeletedText = 2603,
  kRemovedText = 2604,
  kGrownText = 2606,
};

constexpr uint32_t kOpenComputerFlags = 3;
constexpr uint32_t kDescriptionOptions = 15363;
constexpr uint32_t kWelcomeFlags = 0x20001;
constexpr uint32_t kChoiceFlags = 0x80000;
constexpr uint32_t kSummaryFlags = 0x11;
constexpr uint32_t kWelcomeTextOptions = 0x100C00;
constexpr uint32_t kWelcomeNextOptions = 0x100400;
constexpr uint32_t kWelcomeNextLayout = 0x400;
constexpr uint32_t kDiskListOptions = 3072;
constexpr uint32_t kScheduleOptions = 0x3C00;
constexpr uint32_t kFinalTextOptions = 0x100400;
constexpr uint32_t kBoundTextOptions = 0x100000;
constexpr uint32_t kMaximumTextOptions = 0x100004;
constexpr uint32_t kSliderOptions = 0x220C00;
constexpr uint32_t kSpinnerOptions = 0x481000;
constexpr uint32_t kSpinnerRowLayout = 41;
constexpr int32_t kSpinnerRowTopPadding = 50;
constexpr uint32_t kPartitionBrowserMode = 16;
constexpr int32_t kCheckMarkSet = 1;
constexpr uint32_t kInformationBox = 2;
constexpr uint32_t kQuestionBox = 3;
constexpr uint32_t kAnswerYes = 4;
// The commit's answer when the user cancelled and the engine reported nothing.
constexpr int32_t kCommitCancelled = 34;
// The file-system kinds whose partitions can give room.
constexpr int32_t kResizableKinds[] = {1, 3, 4, 6, 8, 9};

struct PageText {
  int32_t id;
  int caption;
  int text;
  int32_t help;
};

using wizard_pages::none;
FXUnicodeString text(int slot) { return diskadmin::catalogue(slot); }

FXVWizardItemInfo pageInfo(const PageText& page, uint32_t flags) {
  return wizard_pages::descriptor(page.id, page.caption, page.text, flags, page.help, nullptr);
}

using Radio = wizard_pages::RadioText;

// A choice item with its radios, and the description of the chosen one below it in a vertical
// item. The radios are answered in their order for a caller that keeps one.
FXVWizardBaseItem* choiceItems(int caption, int32_t* variable, std::initializer_list<Radio> radios,
                               bool safeholdSizes, FXVWizardRadio** made = nullptr) {
  auto* choice = new FXVWizardChooseItem(nullptr, variable, text(caption));
  for (const Radio& each : radios) {
    FXVWizardRadio* radio = wizard_pages::radio(each, variable);
    choice->appendChild(radio);
    if (made != nullptr) *made++ = radio;
  }
  auto* described = new FXVWizardVerticalItem(choice, variable, none());
  if (safeholdSizes)
    described->appendChild(
        new FXVManageWizardChooseDescription(choice, variable, kDescriptionOptions));
  else
    described->appendChild(new FXVWizardDescription(choice, variable, kDescriptionOptions));
  return choice;
}

FXUnicodeString sizeText(int64_t bytes) {
  const auto value = double(bytes);
  const int32_t unit = Processor::ChooseSizeUnit(value, 0);
  return diskadmin::fromProcessorString(
      Processor::FormatSize(value, unit, Processor::ChooseSizeDecimals(value, unit, 1000)));
}

bool isAllocatedKind(int32_t kind) { return kind > FXVDaBrowserItem::KindUnallocated; }

bool givesNoRoom(const FXVDaHolder& holder) {
  if (holder.labelText == FXUnicodeString::fromUtf16(wizards::kLabelledPartitionName)) return true;
  if (holder.problemCode != 0) return true;
  for (int32_t kind : kResizableKinds)
    if (holder.fsKind == kind) return false;
  return true;
}

// An error box, with the GUI held while it waits for the user.
void showError(FXWindow* parent, const FXUnicodeString& message) {
  wizards::withGuiHeld([parent, &message] { return showWizardError(parent, message); });
}

// The size row's memory of what it last kept in step, for the whole program.
wizards::SizeRowMemory& sizeRowMemory() {
  static wizards::SizeRowMemory memory;
  return memory;
}

uint32_t findLabelled(const Choices& choices) {
  return choices.findLabelled != nullptr ? choices.findLabelled() : wizards::findSafeholdByLabel();
}

int32_t disksForCreation() { return int32_t(Engine().Query(da_qry::kDiskCount)); }

}  // namespace
}  // namespace manage_wizard

FXVManageHiddenWizard::FXVManageHiddenWizard(FXWindow* owner, uint32_t flags)
    : FXVSubwizardDialog(owner, flags) {
  setTitle(manage_wizard::text(manage_wizard::kTitleText));
  FXApp* application = getApp();
  setSideIcon(loadWizardPicture(application, "banner_manage.png"));
  setBannerIcon(loadWizardPicture(application, "image_manage.png"));
  setBannerImage(loadWizardPicture(application, "banner_url.png"));
  setSettingsName(WizardName);
  setHelpTopic(HelpTopic);
  choices_.application = dynamic_cast<FXVDaApp*>(application);
  callback = std::make_unique<FXVManageWizardCallback>(choices_.application);
  createBrowsers();
  addPages();
}

FXVManageHiddenWizard::~FXVManageHiddenWizard() {
  // The pages' views hold the browsers: they go before the browsers are released.
  for (FXVWizardItemInfo* entry = pageList; entry != nullptr; entry = entry->next) {
    delete entry->pageWindow;
    entry->pageWindow = nullptr;
    delete entry->pageObject;
    entry->pageObject = nullptr;
  }
  popAllCallbacks();
  callback.reset();
  choices_.operation.reset();
  for (FXVDaBrowser** browser : {&partitionBrowser, &diskBrowser}) {
    if (*browser != nullptr) (*browser)->Release();
    *browser = nullptr;
  }
}

void FXVManageHiddenWizard::createBrowsers() {
  auto* application = dynamic_cast<FXVelmoraApp*>(getApp());
  partitionBrowser = new FXVDaBrowser(application, nullptr, 0);
  partitionBrowser->resetKindFilter(false, false);
  for (int32_t kind :
       {FXVDaBrowserItem::KindLogical, FXVDaBrowserItem::KindPrimary, FXVDaBrowserItem::KindVolume})
    partitionBrowser->setKindInFilter(kind, true, false);
  partitionBrowser->setKindInSecondSet(FXVDaBrowserItem::KindUnallocated, false, false);
  partitionBrowser->setMode(manage_wizard::kPartitionBrowserMode);
  partitionBrowser->setActivationSet(manage_wizard::kCheckMarkSet);
  diskBrowser = new FXVDaBrowser(application, this, IdDiskChanged);
  diskBrowser->setKindInFilter(FXVDaBrowserItem::KindBDisk, false, false);
}

void FXVManageHiddenWizard::addPages() {
  if (!isNestedWizard()) {
    auto* welcome = new FXVWizardVerticalItem(nullptr, nullptr, manage_wizard::none());
    welcome->appendChild(new FXVWizardTextView(manage_wizard::text(manage_wizard::kWelcomeText),
                                               manage_wizard::kWelcomeTextOptions));
    auto* line = new FXVWizardHorizontalItem(welcome, nullptr, manage_wizard::none());
    line->setLayoutFlags(manage_wizard::kWelcomeNextLayout);
    line->appendChild(new FXVWizardTextView(manage_wizard::text(manage_wizard::kWelcomeNextText),
                                            manage_wizard::kWelcomeNextOptions));
    FXVWizardItemInfo page =
        manage_wizard::pageInfo({PageWelcome, 0, 0, 0}, manage_wizard::kWelcomeFlags);
    page.items = welcome;
    appendPage(page);
  }
  addChoicePages();
  addBrowserPages();
  addSizePage();
  if (!isNestedWizard()) addSummaryPage();
}

void FXVManageHiddenWizard::addChoicePages() {
  FXVWizardRadio* actions[3] = {};
  FXVWizardItemInfo page =
      manage_wizard::pageInfo({PageAction, 1437, 1424, 100610}, manage_wizard::kChoiceFlags);
  page.items = manage_wizard::choiceItems(
      1436, &choices_.action, {{0, 1425, 1426}, {1, 1434, 1435}, {2, 1430, 1431}}, true, actions);
  removalChoice = actions[2];
  appendPage(page);

  page = manage_wizard::pageInfo({PageCreateOrRemove, 1433, 1429, 100615},
                                 manage_wizard::kChoiceFlags);
  page.items = manage_wizard::choiceItems(1432, &choices_.subAction,
                                          {{2, 1427, 1428}, {3, 1430, 1431}}, true);
  appendPage(page);

  page =
      manage_wizard::pageInfo({PageGrowOrShrink, 1466, 1462, 100620}, manage_wizard::kChoiceFlags);
  page.items = manage_wizard::choiceItems(1465, &choices_.subAction,
                                          {{0, 1463, 1464}, {1, 1460, 1461}}, false);
  appendPage(page);

  page = manage_wizard::pageInfo({PageLoader, 1421, 1417, 100655}, manage_wizard::kChoiceFlags);
  page.items = manage_wizard::choiceItems(1420, &choices_.loaderChoice,
                                          {{0, 1422, 1423}, {1, 1418, 1419}}, false);
  appendPage(page);
}

void FXVManageHiddenWizard::addBrowserPages() {
  FXVWizardItemInfo page = manage_wizard::pageInfo({PageDisk, 1447, 1445, 100630}, 0);
  auto* disks = new FXVWizardVerticalItem(nullptr, nullptr, manage_wizard::text(1446));
  disks->appendChild(new FXVWizardDaDiskList(diskBrowser, manage_wizard::kDiskListOptions));
  page.items = disks;
  appendPage(page);

  struct SelectPage {
    manage_wizard::PageText page;
    int description;
    const FXClassSlot* pageClass;
  };
  const SelectPage selectPages[] = {
      {{PageCreatePartitions, 1441, 1438, 100650}, 1440, &FXVManageSelectPage::classSlot},
      {{PageGrowPartitions, 1459, 1457, 100640}, 1458, &FXVManageSelectPage::classSlot},
      {{PageShrinkPartitions, 1444, 1442, 100660}, 1443, &FXVWizardDaSelectPage::classSlot},
      {{PageDeletePartitions, 1469, 1467, 100670}, 1468, &FXVWizardDaSelectPage::classSlot},
  };
  for (const SelectPage& each : selectPages) {
    page = manage_wizard::pageInfo(each.page, 0);
    page.items = nullptr;
    FXVWizardDaSelectPage::attachUserData(page, partitionBrowser,
                                          manage_wizard::text(each.description), 0, each.pageClass);
    appendPage(page);
  }
}

void FXVManageHiddenWizard::addSizePage() {
  auto* row = new FXVWizardHorizontalItem(nullptr, nullptr, manage_wizard::text(1474));
  minimumText = new FXVWizardTextView(manage_wizard::text(manage_wizard::kMinimumText),
                                      manage_wizard::kBoundTextOptions);
  row->appendChild(minimumText);
  sizeSlider = new FXVWizardSlider(-1, manage_wizard::none(), manage_wizard::none(),
                                   manage_wizard::kSliderOptions, &sliderValue, 1, 100, 1);
  row->appendChild(sizeSlider);
  maximumText = new FXVWizardTextView(manage_wizard::text(manage_wizard::kMaximumText),
                                      manage_wizard::kMaximumTextOptions);
  row->appendChild(maximumText);
  auto* spinnerRow = new FXVWizardHorizontalItem(row, nullptr, manage_wizard::none());
  spinnerRow->setLayoutFlags(manage_wizard::kSpinnerRowLayout);
  spinnerRow->setPadding(0, 0, manage_wizard::kSpinnerRowTopPadding, 0);
  spinnerRow->appendChild(
      new FXVWizardTextView(manage_wizard::text(1473), manage_wizard::kBoundTextOptions));
  sizeSpinner = new FXVWizardSizeSpinner(&size, manage_wizard::kSpinnerOptions);
  spinnerRow->appendChild(sizeSpinner);
  FXVWizardItemInfo page = manage_wizard::pageInfo({PageSize, 1475, 1470, 100680}, 0);
  page.items = row;
  appendPage(page);
}

void FXVManageHiddenWizard::addSummaryPage() {
  auto* summary = new FXVWizardVerticalItem(nullptr, nullptr,
                                            manage_wizard::text(manage_wizard::kSummaryCaption));
  summary->appendChild(new FXVWizardDASchedule(manage_wizard::kScheduleOptions, 0));
  finalText = new FXVWizardTextView(manage_wizard::text(manage_wizard::kSummaryText),
                                    manage_wizard::kFinalTextOptions);
  summary->appendChild(finalText);
  FXVWizardItemInfo page =
      manage_wizard::pageInfo({PageSummary, 0, 0, 100690}, manage_wizard::kSummaryFlags);
  page.items = summary;
  appendPage(page);
}

// --- the callback on the engine's stack --------------------------------------------------------

void FXVManageHiddenWizard::pushCallback() {
  wizards::withEngineBesideGui([this] {
    DaProcessor::PushCallback(callback.get());
    return true;
  });
  ++callbackPushes;
}

void FXVManageHiddenWizard::popCallback() {
  if (callbackPushes == 0) return;
  wizards::withEngineBesideGui([this] {
    DaProcessor::PopCallback(callback.get());
    return true;
  });
  --callbackPushes;
}

void FXVManageHiddenWizard::popAllCallbacks() {
  while (callbackPushes > 0) popCallback();
}

// --- the page graph ----------------------------------------------------------------------------

int32_t FXVManageHiddenWizard::nextPageId(int32_t id) {
  switch (id) {
    case PageWelcome:
      return leaveWelcome();
    case PageAction:
      if (choices_.subAction == manage_wizard::Choices::RemoveLabelledPartition)
        choices_.subAction = manage_wizard::Choices::Grow;
      if (choices_.action == manage_wizard::Choices::Resize) return PageGrowOrShrink;
      if (choices_.action == manage_wizard::Choices::DeleteSafehold) return PageDeletePartitions;
      choices_.subAction = manage_wizard::Choices::RemoveLabelledPartition;
      return PageSummary;
    case PageCreateOrRemove:
      if (choices_.subAction != manage_wizard::Choices::Create) return PageSummary;
      return manage_wizard::disksForCreation() < 2 ? PageCreatePartitions : PageDisk;
    case PageGrowOrShrink:
      if (choices_.subAction == manage_wizard::Choices::Grow) return PageGrowPartitions;
      if (choices_.subAction == manage_wizard::Choices::Shrink) return PageShrinkPartitions;
      break;
    case PageCreatePartitions:
    case PageGrowPartitions:
    case PageShrinkPartitions:
      return PageSize;
    case PageSize:
      return choices_.subAction == manage_wizard::Choices::Create &&
                     (subwizardFlags & NestedInActivation) == 0
                 ? PageLoader
                 : PageSummary;
    case PageDeletePartitions:
    case PageLoader:
      return PageSummary;
    default:
      break;
  }
  return FXVSubwizardDialog::nextPageId(id);
}

int32_t FXVManageHiddenWizard::leaveWelcome() {
  // Nested, a refusal takes the outer wizard back; alone the welcome page stays.
  const int32_t stay = isNestedWizard() ? -PageAction : PageWelcome;
  auto* application = dynamic_cast<FXVDaApp*>(getApp());
  if (application != nullptr &&
      !application->openComputerWithProgress(manage_wizard::kOpenComputerFlags))
    return stay;
  return wizards::withEngineBesideGui([this] {
    // The rule may be asked again for the same departure: one push, as one pop undoes it.
    if (callbackPushes == 0) {
      DaProcessor::PushCallback(callback.get());
      ++callbackPushes;
    }
    engineStarted = true;
    manage_wizard::Engine().Command(da_cmd::kKeepLocks, 1);
    if (DaProcessor::AnyBackupPlace()) {
      if (choices_.subAction >= manage_wizard::Choices::Create)
        choices_.subAction = manage_wizard::Choices::Grow;
      return int32_t(PageAction);
    }
    if (manage_wizard::findLabelled(choices_) != 0) {
      if (choices_.subAction < manage_wizard::Choices::Create)
        choices_.subAction = manage_wizard::Choices::Create;
      return int32_t(PageCreateOrRemove);
    }
    choices_.subAction = manage_wizard::Choices::Create;
    return manage_wizard::disksForCreation() < 2 ? int32_t(PageCreatePartitions)
                                                 : int32_t(PageDisk);
  });
}

// --- leaving a page ----------------------------------------------------------------------------

// The engine's work with the GUI given up; the planning and the queueing take it back while they
// wait for their workers, and so do the boxes.
int32_t FXVManageHiddenWizard::canGoForward(int32_t nextId) {
  wizards::BusyScope busy(getApp());
  getApp()->beginWaitCursor();
  const int32_t answer = wizards::withEngineBesideGui([&] { return decideForward(nextId); });
  getApp()->endWaitCursor();
  return answer;
}

int32_t FXVManageHiddenWizard::decideForward(int32_t nextId) {
  const int32_t page = currentPageId;
  if (nextId == page) return 0;
  // Nested, the wizard starts where the welcome page's rule leads: its checks are made there.
  const bool leavingWelcome = page == PageWelcome || (page == BeforeFirst && isNestedWizard());
  if ((leavingWelcome || page == PageCreateOrRemove) &&
      choices_.subAction == manage_wizard::Choices::Create && nextId != PageCreateOrRemove &&
      checkDisksForCreation() == 0)
    return 0;
  if (page == PageGrowOrShrink && !choices_.operation) {
    if (choices_.subAction == manage_wizard::Choices::Grow)
      choices_.operation = std::make_unique<DaProcessor::Increase>();
    else if (choices_.subAction == manage_wizard::Choices::Shrink)
      choices_.operation = std::make_unique<DaProcessor::Decrease>();
  }
  if (page == PageSize) {
    if (choices_.operation) choices_.operation->set_requested_size(uint64_t(size));
    if (choices_.subAction == manage_wizard::Choices::Create &&
        (subwizardFlags & NestedInActivation) != 0 && checkLoader() == 0)
      return 0;
  }
  if (page == PageLoader && checkLoader() == 0) return 0;

  switch (nextId) {
    case PageCreatePartitions:
      prepareCreation();
      return 1;
    case PageGrowPartitions:
    case PageShrinkPartitions:
      prepareExisting();
      return 1;
    case PageDeletePartitions:
      choices_.operation = std::make_unique<DaProcessor::DeleteServicePartition>();
      prepareExisting();
      return 1;
    case PageSize:
      return planSize();
    case PageSummary:
      queueOperations();
      return 1;
    default:
      return 1;
  }
}

int32_t FXVManageHiddenWizard::checkDisksForCreation() {
  if (manage_wizard::Engine().Query(da_qry::kDiskCount) == 0) {
    manage_wizard::showError(this, manage_wizard::text(manage_wizard::kNoDisksText));
    return 0;
  }
  bool usable = false;
  manage_wizard::Engine().Command(da_cmd::kSelectDisk, 0);
  for (manage_wizard::Engine().Command(da_cmd::kNextDisk, 0);
       manage_wizard::Engine().Query(da_qry::kCurrentDisk) != 0;
       manage_wizard::Engine().Command(da_cmd::kNextDisk, 0)) {
    if (manage_wizard::Engine().Query(da_qry::kIsVolumeDisk) == 0 &&
        manage_wizard::Engine().Query(da_qry::kProbeType) == 0)
      usable = true;
  }
  if (!usable) {
    manage_wizard::showError(this, manage_wizard::text(manage_wizard::kNoUsableDiskText));
    return 0;
  }
  return 1;
}

int32_t FXVManageHiddenWizard::checkLoader() {
  if (choices_.loaderChoice != manage_wizard::Choices::ActivateLoader) return 1;
  if (!wizards::canInstallRecoveryLoader()) {
    manage_wizard::showError(this, manage_wizard::text(manage_wizard::kNoLoaderFilesText));
    return 0;
  }
  if (const auto* disk = dynamic_cast<const FXVDaBrowserItem*>(partitionBrowser->getLocation()))
    disk->selectInEngine();
  if (manage_wizard::Engine().Query(da_qry::kBiosNumberKnown) == 0) {
    manage_wizard::showError(this, manage_wizard::text(manage_wizard::kNoBiosNumberText));
    return 0;
  }
  if (wizards::isRecoveryLoaderInstalled()) {
    FXVMessageBoxParams question;
    question.parent = this;
    question.kind = manage_wizard::kQuestionBox;
    question.text = manage_wizard::text(manage_wizard::kOtherLoaderText);
    if (wizards::withGuiHeld([&question] { return showWizardBox(question); }) !=
        manage_wizard::kAnswerYes)
      return 0;
  }
  return 1;
}

void FXVManageHiddenWizard::prepareCreation() {
  std::unique_ptr<FXVBrowserItem> found;
  const FXVBrowserItem* disk = diskBrowser->getCurrentItem();
  if (const auto* item = dynamic_cast<const FXVDaBrowserItem*>(disk)) {
    item->selectInEngine();
    manage_wizard::Engine().Command(da_cmd::kSelectPartition, 0);
  } else {
    manage_wizard::Engine().Command(da_cmd::kSelectNthDisk, 1);
    manage_wizard::Engine().Command(da_cmd::kSelectPartition, 0);
    found.reset(FXVDaBrowser::findDaItemForEngineSelection());
    disk = found.get();
  }
  partitionBrowser->setLocation(disk, true);
  const uint32_t labelled =
      DaProcessor::WithSavedSelection([this] { return manage_wizard::findLabelled(choices_); });
  auto operation =
      std::make_unique<wizards::CreateVSHOperation>(labelled, fsdrivers::OpenFatVolume);
  operation->SetTarget(DaProcessor::CurrentPartitionHolder().release());
  choices_.operation = std::move(operation);
  hidePartitions(partitionBrowser->getLocation());
}

void FXVManageHiddenWizard::prepareExisting() {
  std::unique_ptr<DaProcessor::BackupPlace> place = DaProcessor::FirstBackupPlace();
  if (!place) return;
  DaProcessor::SelectPlacePartition(*place);
  std::unique_ptr<FXVBrowserItem> safehold(FXVDaBrowser::findDaItemForEngineSelection());
  const auto* item = dynamic_cast<const FXVDaBrowserItem*>(safehold.get());
  if (item != nullptr && item->getParent() != nullptr) {
    partitionBrowser->setLocation(item->getParent(), true);
    partitionBrowser->setItemEnabled(item, false, false);
  }
  DaProcessor::SelectPlacePartition(*place);
  if (choices_.operation)
    choices_.operation->SetTarget(DaProcessor::CurrentPartitionHolder().release());
  hidePartitions(partitionBrowser->getLocation());
}

void FXVManageHiddenWizard::hidePartitions(const FXVBrowserItem* item) {
  if (item == nullptr) return;
  std::unique_ptr<FXVBrowserIterator> children(partitionBrowser->createIterator(item, 1));
  if (!children) return;
  for (; children->isValid(); children->next()) {
    FXVBrowserItem* child = children->current();
    auto* daItem = dynamic_cast<FXVDaBrowserItem*>(child);
    if (daItem == nullptr) continue;
    if (daItem->isContainer()) {
      hidePartitions(child);
      continue;
    }
    auto* holder = dynamic_cast<FXVDaHolder*>(daItem);
    if (holder == nullptr) continue;
    holder->invalidate();
    holder->load();
    if (manage_wizard::isAllocatedKind(holder->kind) && manage_wizard::givesNoRoom(*holder))
      partitionBrowser->setItemEnabled(child, false, false);
  }
}

void FXVManageHiddenWizard::collectCheckedPartitions() {
  choices_.checkedPartitions.clear();
  std::unique_ptr<FXVBrowserIterator> children(
      partitionBrowser->createIterator(partitionBrowser->getLocation(), 1));
  if (!children) return;
  for (; children->isValid(); children->next()) {
    const auto* holder = dynamic_cast<const FXVDaHolder*>(children->current());
    if (holder == nullptr || !partitionBrowser->isChecked(holder)) continue;
    holder->selectInEngine();
    choices_.checkedPartitions.push_back(
        uint32_t(manage_wizard::Engine().Query(da_qry::kPartitionHandle)));
  }
}

int32_t FXVManageHiddenWizard::planSize() {
  if (!choices_.operation) return 0;
  DaProcessor::SizeOperation& operation = *choices_.operation;
  operation.ClearPartitions();
  collectCheckedPartitions();
  for (uint32_t partition : choices_.checkedPartitions) {
    manage_wizard::Engine().Command(da_cmd::kSelectPartitionByHandle, partition);
    std::unique_ptr<DaProcessor::DaHolder> holder = DaProcessor::CurrentPartitionHolder();
    if (holder && holder->IsPartition())
      operation.AddPartition(static_cast<DaProcessor::DaPartition*>(holder.release()));
  }
  if (!wizards::planOperation(choices_)) {
    const int refusal =
        choices_.subAction == manage_wizard::Choices::Grow     ? manage_wizard::kNoRoomGrowText
        : choices_.subAction == manage_wizard::Choices::Shrink ? manage_wizard::kNoRoomShrinkText
        : choices_.subAction == manage_wizard::Choices::Create ? manage_wizard::kNoRoomCreateText
                                                               : 0;
    if (refusal != 0) manage_wizard::showError(this, manage_wizard::text(refusal));
    return 0;
  }
  size = wizards::middleSize(operation.SectorSize(), operation.smallest_size(),
                             operation.largest_size());
  sliderValue = int32_t(size / wizards::kSliderUnit);
  return 1;
}

bool FXVManageHiddenWizard::queueOperations() {
  if (choices_.action == manage_wizard::Choices::DeleteSafehold &&
      choices_.subAction != manage_wizard::Choices::RemoveLabelledPartition)
    collectCheckedPartitions();
  return wizards::queueOperations(choices_);
}

void FXVManageHiddenWizard::undoOperations() { wizards::undoOperations(choices_); }

// --- going back --------------------------------------------------------------------------------

bool FXVManageHiddenWizard::canGoBack(int32_t targetId) {
  wizards::BusyScope busy(getApp());
  const int32_t page = currentPageId;
  wizards::withEngineBesideGui([&] {
    if (page == PageCreatePartitions) deleteOperation();
    if (page == PageSummary || (page == AfterLast && isNestedWizard())) {
      undoOperations();
      DaProcessor::SetDescriptionFlag(1);
      DaProcessor::ClearDescriptions();
    }
    return true;
  });
  if (targetId == PageWelcome || targetId == BeforeFirst) {
    popAllCallbacks();
    deleteOperation();
  } else if (targetId >= PageAction && targetId <= PageGrowOrShrink) {
    deleteOperation();
  }
  return true;
}

void FXVManageHiddenWizard::deleteOperation() { choices_.operation.reset(); }

// --- showing a page ----------------------------------------------------------------------------

void FXVManageHiddenWizard::onEnterPage(int32_t id) {
  FXVSubwizardDialog::onEnterPage(id);
  switch (id) {
    case PageAction: {
      const uint32_t labelled =
          wizards::withEngineBesideGui([this] { return manage_wizard::findLabelled(choices_); });
      if (labelled == 0 && removalChoice != nullptr && removalChoice->widget != nullptr)
        removalChoice->widget->hide();
      break;
    }
    case PageDisk:
      updateDiskNextButton(nullptr, 0, nullptr);
      break;
    case PageSize:
      pushCallback();
      setUpSizeRow();
      popCallback();
      break;
    case PageSummary:
      if (finalText != nullptr)
        finalText->setText(manage_wizard::text(manage_wizard::kSummaryText));
      break;
    default:
      break;
  }
}

FXSlider* FXVManageHiddenWizard::sliderControl() const {
  return sizeSlider != nullptr ? dynamic_cast<FXSlider*>(sizeSlider->widget) : nullptr;
}

FXVSizeSpinner* FXVManageHiddenWizard::spinnerControl() const {
  return sizeSpinner != nullptr ? dynamic_cast<FXVSizeSpinner*>(sizeSpinner->widget) : nullptr;
}

void FXVManageHiddenWizard::setUpSizeRow() {
  if (!choices_.operation) return;
  DaProcessor::SizeOperation& operation = *choices_.operation;
  const uint32_t sectorSize =
      wizards::withEngineBesideGui([&operation] { return operation.SectorSize(); });
  const wizards::SizeRange range =
      wizards::sizeRange(sectorSize, operation.smallest_size(), operation.largest_size());
  sizeSlider->low = range.sliderLow;
  sizeSlider->high = range.sliderHigh;
  sizeSlider->increment = range.sliderStep;
  if (FXSlider* slider = sliderControl()) {
    slider->setRange(range.sliderLow, range.sliderHigh);
    slider->setIncrement(range.sliderStep);
    slider->setValue(sliderValue);
  }
  if (FXVSizeSpinner* spinner = spinnerControl()) {
    spinner->setLimits(range.lowBytes, range.highBytes);
    spinner->setValue(size);
  }
  minimumText->setText(diskadmin::pattern(manage_wizard::kMinimumText,
                                          {MessageArg(manage_wizard::sizeText(range.lowBytes))}));
  maximumText->setText(diskadmin::pattern(manage_wizard::kMaximumText,
                                          {MessageArg(manage_wizard::sizeText(range.highBytes))}));
}

int32_t FXVManageHiddenWizard::onPageUpdate(FXObject* sender, int32_t pageId, void* data) {
  if (pageId != PageSize) return FXVSubwizardDialog::onPageUpdate(sender, pageId, data);
  keepSizeRowInStep();
  return 1;
}

// A control that took the user's value follows at once, not only on the next update pass.
int32_t FXVManageHiddenWizard::onPageCommand(FXObject* sender, int32_t pageId, void* data) {
  const int32_t answer = FXVSubwizardDialog::onPageCommand(sender, pageId, data);
  if (pageId == PageSize) keepSizeRowInStep();
  return answer;
}

void FXVManageHiddenWizard::keepSizeRowInStep() {
  FXSlider* slider = sliderControl();
  FXVSizeSpinner* spinner = spinnerControl();
  if (slider == nullptr || spinner == nullptr) return;
  wizards::SizeRowState state{sliderValue, slider->getValue(), size, spinner->getValue()};
  const uint32_t set = wizards::keepInStep(state, manage_wizard::sizeRowMemory());
  sliderValue = state.sliderValue;
  size = state.size;
  if (set & wizards::SpinnerSet) spinner->setValue(state.spinnerValue);
  if (set & wizards::SliderSet) slider->setValue(state.sliderPosition);
  FXVWizardButton* next = getNextButton();
  if (next == nullptr || !choices_.operation) return;
  DaProcessor::SizeOperation& operation = *choices_.operation;
  const bool allowed =
      wizards::sizeChangeAllowed(choices_.subAction, size, operation.SectorSize(),
                                 operation.smallest_size(), operation.largest_size());
  allowed ? next->enable() : next->disable();
}

int32_t FXVManageHiddenWizard::updateDiskNextButton(FXObject*, uint32_t, void*) {
  // Only the disk page follows the disk browser: elsewhere Next is another page's.
  FXVWizardButton* next = getNextButton();
  if (next == nullptr || currentPageId != PageDisk) return 0;
  diskBrowser->getCurrentItem() != nullptr ? next->enable() : next->disable();
  return 0;
}

// --- finishing ---------------------------------------------------------------------------------

FXWindow* FXVManageHiddenWizard::boxParent() {
  return getOwner() != nullptr ? getOwner() : static_cast<FXWindow*>(this);
}

void FXVManageHiddenWizard::onFinish() {
  pushCallback();
  hide();
  if (choices_.operation && choices_.operation->linux_changed() && !confirmLinuxWarning(this)) {
    popCallback();
    return;
  }
  auto* application = dynamic_cast<FXVBackupApp*>(getApp());
  const int32_t result = application != nullptr ? application->commitBackup(nullptr) : -1;
  if (result == 0 && (subwizardFlags & NoResultMessage) == 0) showFinishMessage();
  if (result != 0 && result != manage_wizard::kCommitCancelled) showCommitError(result);
  popCallback();
}

void FXVManageHiddenWizard::showFinishMessage() {
  int slot = manage_wizard::kGrownText;
  if (choices_.subAction == manage_wizard::Choices::Create)
    slot = manage_wizard::kCreatedText;
  else if (choices_.action == manage_wizard::Choices::DeleteSafehold)
    slot = manage_wizard::kDeletedText;
  else if (choices_.subAction == manage_wizard::Choices::Shrink)
    slot = manage_wizard::kShrunkText;
  else if (choices_.subAction == manage_wizard::Choices::RemoveLabelledPartition)
    slot = manage_wizard::kRemovedText;
  FXVMessageBoxParams box;
  box.parent = boxParent();
  box.kind = manage_wizard::kInformationBox;
  box.text = manage_wizard::text(slot);
  showWizardBox(box);
}

// Nobody else shows a failed commit: the commit road only stores its error.
void FXVManageHiddenWizard::showCommitError(int32_t result) {
  auto* application = dynamic_cast<FXVDaApp*>(getApp());
  if (application == nullptr) return;
  showWizardError(boxParent(), application->errorText(result, nullptr));
}

void FXVManageHiddenWizard::destroy() {
  popAllCallbacks();
  if (engineStarted) {
    wizards::withEngineBesideGui([] {
      manage_wizard::Engine().Command(da_cmd::kKeepLocks, 0);
      wizards::journal().undoToStart();
      return true;
    });
    engineStarted = false;
  }
  FXVSubwizardDialog::destroy();
}

void registerManageHiddenWizard() {
  addWizardVerb("manage_hidden", [](FXVSBShellWindow* window) -> FXVVerbHandler* {
    return new FXVSbSimpleHandler<FXVManageHiddenWizard>(window);
  });
}
