// The clone wizard's own pages: welcome, mode, the source disk's use and wipe method, the target
// layout, the source disk, the layout overview, the manual layout with its partition choice and
// size pages.

#include "appframe/wizard/wizard_item_info.h"
#include "appframe/wizard/wizard_item_kinds.h"
#include "appframe/wizard/wizard_subitem_choose.h"
#include "appframe/wizard/wizard_subitem_description.h"
#include "appframe/wizard/wizard_subitem_texts.h"
#include "diskadmin/da_browser.h"
#include "diskadmin/da_texts.h"
#include "diskadmin/wizard/da_wizard_views.h"
#include "toolkit/draw/png_image.h"
#include "wizards/clone/clone_wizard.h"
#include "wizards/framework/wizard_pages.h"

// Named apart from the mover pages' options: the folder's unity batches join the files.
namespace clone_pages {
namespace {

constexpr uint32_t kGraphOptions = 0x503400;
constexpr uint32_t kNoticeOptions = 0x128C00;
// The minimum size on the manual size page: read-only, like the base's, but laid out apart.
constexpr uint32_t kManualMinimumOptions = 0x2A8404;

}  // namespace
}  // namespace clone_pages

void FXVCloneWizard::addClonePages() {
  using wizard_pages::choiceItems;
  using wizard_pages::descriptor;
  using wizard_pages::none;
  using diskadmin::catalogue;
  FXIcon* attention = attentionIcon.get();

  // 0: welcome.
  {
    auto* welcome = new FXVWizardVerticalItem(nullptr, nullptr, none());
    welcome->appendChild(new FXVWizardTextView(catalogue(2590), 0x100C00));
    auto* line = new FXVWizardHorizontalItem(welcome, nullptr, none());
    line->setLayoutFlags(1024);
    line->appendChild(new FXVWizardTextView(catalogue(2550), 0x100400));
    appendPage(descriptor(PageWelcome, 0, 0, 0x20001, 0, welcome));
  }
  appendPage(descriptor(PageMode, 382, 381, 0, 100802,
                        choiceItems(380, {{0, 376, 377}, {1, 378, 379}}, &cloneMode)));
  appendPage(descriptor(
      PageSourceUse, 524, 523, 0, 100804,
      choiceItems(520, {{0, 521, 522}, {1, 525, 526}, {2, 527, 528}},
                               &sourceDiskUse)));
  appendPage(descriptor(PageWipeMethod, 533, 532, 0, 100806,
                        choiceItems(529, {{0, 530, 531}, {1, 534, 535}}, &wipeMethod)));
  appendPage(descriptor(
      PageTargetLayout, 517, 516, 0, 100808,
      choiceItems(513, {{0, 511, 512}, {1, 518, 519}, {2, 514, 515}},
                               &targetLayout)));
  // 21: the source disk.
  {
    auto* list = new FXVWizardVerticalItem(nullptr, nullptr, catalogue(2205));
    list->appendChild(new FXVWizardDaDiskList(sourceBrowser, 3072));
    auto* graph = new FXVWizardHorizontalItem(list, nullptr, none());
    graph->setLayoutFlags(5120);
    graph->appendChild(new FXVWizardDaGraphView(sourceBrowser, clone_pages::kGraphOptions));
    auto* legend = new FXVWizardHorizontalItem(graph, nullptr, none());
    legend->setLayoutFlags(66560);
    legend->appendChild(new FXVWizardDaColorPanel(sourceBrowser, 0));
    appendPage(descriptor(PageSourceDisk, 2206, 2204, 0x20000, 100810, list));
  }
  // 17: the layout overview.
  {
    auto* source = new FXVWizardHorizontalItem(nullptr, nullptr, catalogue(2279));
    source->setLayoutFlags(5120);
    source->appendChild(new FXVWizardDaGraphView(sourceBrowser, clone_pages::kGraphOptions));
    auto* target = new FXVWizardHorizontalItem(source, nullptr, catalogue(2377));
    target->setLayoutFlags(0x3400);
    target->appendChild(new FXVWizardDaGraphView(diskBrowser, clone_pages::kGraphOptions));
    auto* legend = new FXVWizardHorizontalItem(target, nullptr, none());
    legend->setLayoutFlags(101417);
    legend->appendChild(new FXVWizardDaColorPanel(diskBrowser, 0));
    auto* notice = new FXVWizardVerticalItem(legend, nullptr, none());
    notice->setLayoutFlags(1040);
    layoutNotice = new FXVWizardStatic(catalogue(2085), attention, clone_pages::kNoticeOptions);
    notice->appendChild(layoutNotice);
    notice->appendChild(new FXVWizardTextView(catalogue(1538), 0x100400));
    appendPage(descriptor(PageOverview, 1540, 1539, 0x20000, 100812, source));
  }
  // 18: the manual layout.
  {
    auto* source = new FXVWizardHorizontalItem(nullptr, nullptr, catalogue(160));
    source->setLayoutFlags(37929);
    source->setPadding(2, 2, 0, 0);
    source->appendChild(new FXVWizardDaGraphView(sourceBrowser, clone_pages::kGraphOptions));
    auto* target = new FXVWizardHorizontalItem(source, nullptr, catalogue(2377));
    target->setLayoutFlags(37929);
    target->setPadding(2, 2, 0, 0);
    target->appendChild(new FXVWizardDaGraphView(diskBrowser, clone_pages::kGraphOptions));
    auto* change = new FXVWizardVerticalItem(target, &changePartition, none());
    change->appendChild(new FXVWizardCheck(1, catalogue(2082), none(), 0x100028, &changePartition));
    auto* notice = new FXVWizardVerticalItem(change, nullptr, none());
    manualNotice = new FXVWizardStatic(catalogue(2085), attention, clone_pages::kNoticeOptions);
    notice->appendChild(manualNotice);
    auto* redo = new FXVWizardHorizontalItem(notice, nullptr, none());
    redo->setLayoutFlags(1040);
    redo->appendChild(new FXVWizardStatic(none(), attention, 0x128410));
    redo->appendChild(new FXVWizardTextView(catalogue(158), 0x100400));
    manualRedoItem = redo;
    appendPage(descriptor(PageManualLayout, 157, 159, 0x2000C, 100814, source));
  }
  // 19: the partition to change.
  {
    auto* graph = new FXVWizardHorizontalItem(nullptr, nullptr, catalogue(1479));
    graph->setLayoutFlags(39977);
    graph->appendChild(new FXVWizardDaGraphView(layoutBrowser, 0x3400));
    auto* list = new FXVWizardVerticalItem(graph, nullptr, none());
    list->appendChild(new FXVWizardDaPartitionList(layoutBrowser, 0x80000C00));
    auto* hint = new FXVWizardHorizontalItem(list, nullptr, none());
    partitionHint = new FXVWizardStatic(catalogue(1480), nullptr, 0x48C00);
    hint->appendChild(partitionHint);
    appendPage(descriptor(PagePartitionChoice, 1481, 1478, 8, 100816, graph));
  }
  // 20: the partition's size.
  appendPage(descriptor(PagePartitionSize, 496, 492, 8, 100818,
                        sizePageItems(clone_pages::kManualMinimumOptions)));
}
