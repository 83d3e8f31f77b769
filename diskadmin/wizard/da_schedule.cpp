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

thread_local bool describeForBackup = false;

void describeWithGuiGivenUp() { DaProcessor::DescribePendingOperations(0, describeForBackup); }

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
  // The engine may lock the disks to describe them, and its hooks take the callback stack: never
  // with the GUI held, as a commit's or a planning's worker takes the two the other way round.
  describeForBackup = describeMode == 1;
  FXVelmoraApp::withGuiGivenUp(describeWithGuiGivenUp);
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
