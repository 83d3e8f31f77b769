// The shared pages of the mover wizards: the partition creation loop's six pages, the target
// disk, the two confirmations, the summary and the two end pages.

#include "appframe/wizard/wizard_item_info.h"
#include "appframe/wizard/wizard_item_kinds.h"
#include "appframe/wizard/wizard_subitem_choose.h"
#include "appframe/wizard/wizard_subitem_description.h"
#include "appframe/wizard/wizard_subitem_texts.h"
#include "diskadmin/da_texts.h"
#include "diskadmin/wizard/da_schedule.h"
#include "diskadmin/wizard/da_wizard_label.h"
#include "diskadmin/wizard/da_wizard_numbers.h"
#include "diskadmin/wizard/da_wizard_resizer.h"
#include "diskadmin/wizard/da_wizard_views.h"
#include "toolkit/draw/png_image.h"
#include "wizards/framework/wizard_pages.h"
#include "wizards/mover/mover_wizard.h"

namespace {

using diskadmin::catalogue;

constexpr uint32_t kRadioOptions = 0x108000;

using wizard_pages::choiceItems;
using wizard_pages::descriptor;
using wizard_pages::none;

// A two-way choice page: the yes and no radios, and their description.
FXVWizardBaseItem* yesNoItems(int caption, int yes, int yesHelp, int no, int noHelp,
                              int32_t* variable) {
  return choiceItems(caption, {{1, yes, yesHelp}, {0, no, noHelp}}, variable);
}

}  // namespace

void FXVMoverWizard::addSharedPages() {
  FXIcon* attention = attentionIcon.get();

  // 3: the file-system kind.
  {
    auto* matrix = new FXVWizardMatrixItem(nullptr, &fsKind, catalogue(466), 4);
    matrix->setLayoutFlags(3113);
    matrix->setLayoutHints(10, 50);
    matrix->setPadding(30, 20, 10, 10);
    for (int32_t row = 0; row < FsKindRows; ++row)
      matrix->appendChild(new FXVWizardRadio(fsKindAt(row), fsKindCaption(row), fsKindHelp(row),
                                             kRadioOptions, &fsKind));
    auto* described = new FXVWizardVerticalItem(matrix, &fsKind, none());
    described->appendChild(new FXVWizardDescription(matrix, &fsKind, 15363));
    appendPage(descriptor(PageFsKind, 467, 465, 8, 100822, matrix));
  }
  // 4: primary or logical.
  appendPage(descriptor(PagePartitionType, 501, 499, 8, 100824,
                        choiceItems(500, {{1, 488, 489}, {0, 481, 482}}, &primary)));
  // 5: the size.
  appendPage(descriptor(PageSize, 496, 492, 8, 100826, sizePageItems(0x2A0404)));
  // 6: the volume label.
  {
    auto* label = new FXVWizardHorizontalItem(nullptr, nullptr, catalogue(475));
    label->setPadding(0, 0, 10, 0);
    label->appendChild(new FXVWizardDALabel(&labelText, none(), 0x10001008));
    appendPage(descriptor(PageLabel, 476, 474, 8, 100828, label));
  }
  // 1: the loop page.
  {
    auto* graph = new FXVWizardHorizontalItem(nullptr, nullptr, catalogue(448));
    graph->setLayoutFlags(5120);
    graph->appendChild(new FXVWizardDaGraphView(workBrowser, 0x103400));
    auto* legend = new FXVWizardHorizontalItem(graph, nullptr, none());
    legend->setLayoutFlags(101417);
    legend->appendChild(new FXVWizardDaColorPanel(workBrowser, 1024));
    auto* more = new FXVWizardVerticalItem(legend, &createPartition, none());
    more->appendChild(new FXVWizardCheck(1, catalogue(451), none(), 0x100028, &createPartition));
    auto* notice = new FXVWizardHorizontalItem(more, nullptr, none());
    notice->setLayoutFlags(1040);
    notice->appendChild(new FXVWizardStatic(none(), attention, 0x28C00));
    notice->appendChild(new FXVWizardTextView(catalogue(447), 0x100400));
    noticeItem = notice;
    appendPage(descriptor(PageLoop, 450, 449, 0x2000C, 100830, graph));
  }
  // 2: the free region.
  {
    auto* graph = new FXVWizardHorizontalItem(nullptr, nullptr, catalogue(468));
    graph->setLayoutFlags(0x3400);
    graph->appendChild(new FXVWizardDaGraphView(workBrowser, 0x3400));
    auto* list = new FXVWizardVerticalItem(graph, nullptr, none());
    list->setLayoutFlags(3072);
    list->appendChild(new FXVWizardDaPartitionList(workBrowser, 0x80000C00));
    auto* legend = new FXVWizardHorizontalItem(list, nullptr, none());
    legend->setLayoutFlags(66576);
    legend->appendChild(new FXVWizardDaColorPanel(workBrowser, 0));
    appendPage(descriptor(PageFreeRegion, 470, 469, 0x20008, 100832, graph));
  }
  // 7: the target disk.
  {
    auto* list = new FXVWizardVerticalItem(nullptr, nullptr, catalogue(2202));
    list->appendChild(new FXVWizardDaDiskList(diskBrowser, 3072));
    auto* graph = new FXVWizardHorizontalItem(list, nullptr, none());
    graph->setLayoutFlags(5120);
    graph->appendChild(new FXVWizardDaGraphView(diskBrowser, 0x503400));
    auto* legend = new FXVWizardHorizontalItem(graph, nullptr, none());
    legend->setLayoutFlags(66560);
    legend->appendChild(new FXVWizardDaColorPanel(diskBrowser, 0));
    appendPage(descriptor(PageTargetDisk, 2203, 2201, 0x20000, 100834, list));
  }
  // 8 and 9: the confirmations.
  appendPage(descriptor(PageConfirm, 1609, 1598, 0, 100836,
                        yesNoItems(1608, 1610, 1611, 1606, 1607, &confirmed)));
  appendPage(descriptor(PageConfirmLayoutB, 1603, 1599, 0, 100836,
                        yesNoItems(1602, 1604, 1605, 1600, 1601, &confirmed)));
  // 10: the summary.
  {
    auto* schedule = new FXVWizardVerticalItem(nullptr, nullptr, catalogue(1288));
    schedule->appendChild(new FXVWizardDASchedule(15360, 0));
    auto* notice = new FXVWizardHorizontalItem(schedule, nullptr, none());
    notice->appendChild(new FXVWizardStatic(none(), attention, 0x128410));
    notice->appendChild(new FXVWizardTextView(catalogue(1280), 0x100400));
    appendPage(descriptor(PageSummary, 0, 0, 17, 100840, schedule));
  }
  // 12 and 11: the end pages.
  appendPage(descriptor(PageNothingQueued, 0, 0, 33, 100838,
                        new FXVWizardVerticalItem(nullptr, nullptr, catalogue(1296))));
  appendPage(descriptor(PageLayoutFailed, 0, 0, 33, 100820,
                        new FXVWizardHorizontalItem(nullptr, nullptr, catalogue(1737))));
}

FXVWizardBaseItem* FXVMoverWizard::sizePageItems(uint32_t minimumOptions) {
  auto* resizer = new FXVWizardHorizontalItem(nullptr, nullptr, catalogue(493));
  resizer->appendChild(new FXVWizardDaResizer(0x700C00));
  auto* limits = new FXVWizardHorizontalItem(resizer, nullptr, none());
  limits->setPadding(20, 20, 0, 20);
  limits->setLayoutHints(0, 20);
  limits->appendChild(new FXVWizardDANumber(0, 247, catalogue(495), minimumOptions, 5));
  limits->appendChild(new FXVWizardDANumber(0, 246, catalogue(494), 0x2A0404, 5));
  auto* place = new FXVWizardChooseItem(limits, nullptr, none());
  place->setLayoutFlags(101417);
  place->appendChild(new FXVWizardDAFreeBefore(catalogue(498), 659460));
  place->appendChild(new FXVWizardDANumber(93, 217, catalogue(483), 659460, 10));
  place->appendChild(new FXVWizardDAFreeAfter(catalogue(497), 659460));
  return resizer;
}
