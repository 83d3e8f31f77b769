// The schedule sub-item: the pending operations' descriptions in a rich-text view.
#include "diskadmin/wizard/da_schedule.h"

#include "appframe/velmora_app.h"
#include "core/markup.h"
#include "diskadmin/da_texts.h"
#include "operations/describe_pending.h"
#include "operations/description_list.h"
#include "toolkit/app/app.h"
#include "toolkit/layout/packer.h"
#include "widgets/richtext/text_view.h"

namespace {

constexpr uint32_t kScheduleFrameKeptBits = 0xFBF;

}  // namespace

FXVWizardDASchedule::FXVWizardDASchedule(uint32_t options, uint8_t describeMode)
    : FXVWizardDABaseSubitem(FXUnicodeString(), options),
      mode(describeMode) {}

FXWindow* FXVWizardDASchedule::createWidget(FXComposite* parent, FXObject* target,
                                            uint32_t messageId) {
  if (widgetOptions & FrameStyleBits)
    parent = new FXVerticalFrame(parent, (widgetOptions & kScheduleFrameKeptBits) | FrameStyleBits, 0, 0,
                                 0, 0, 0, 0, 0, 0, 0, 0);
  widget = new FXVTextView(parent, target, messageId, widgetOptions, 0, 0, 0, 0);
  return widget;
}

int32_t FXVWizardDASchedule::initWidget() { return 0; }

FXUnicodeString FXVWizardDASchedule::describePending(uint8_t describeMode) {
  // The description replays the journal, which may lock the disks' volumes and so ask the
  // engine's callbacks holding their stack; a commit's worker takes that stack before the GUI
  // lock, so the GUI lock is given up meanwhile.
  static thread_local bool compact = false;
  compact = describeMode == 1;
  FXVelmoraApp::withGuiGivenUp([] { DaProcessor::DescribePendingOperations(0, compact); });
  // Descriptions quote labels and names read from the disks: never read as markup.
  Processor::String text;
  for (const DaProcessor::DescriptionEntry* entry = DaProcessor::FirstDescription();
       entry != nullptr; entry = entry->next) {
    text.append(Processor::LiteralMarkup(entry->text));
    text.append(u'\n');
  }
  DaProcessor::ClearDescriptions();
  return diskadmin::fromProcessorString(text);
}

void FXVWizardDASchedule::writeValue(int32_t) {
  auto* view = dynamic_cast<FXVTextView*>(widget);
  if (view == nullptr) return;
  FXApp* application = view->getApp();
  application->beginWaitCursor();
  view->setText(describePending(mode));
  application->endWaitCursor();
}
