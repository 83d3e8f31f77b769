#include "appframe/tests/wizard/wizard_item_fixture.h"

#include "appframe/wizard/wizard_subitem.h"
#include "graphics/input_event.h"
#include "toolkit/core/message_types.h"
#include "toolkit/layout/packer.h"
#include "toolkit/tests/layout/pointer_input.h"
#include "toolkit/windows/composite.h"

namespace wizardtest {

void PageDouble::build() {
  topFrame = new FXVerticalFrame(window, 0xC00, 0, 0, 0, 0, 5, 5, 0, 0, 4, 4);
  FXComposite* current = topFrame;
  int32_t index = 0;
  for (FXVWizardBaseItem* item = items; item != nullptr; item = item->next, ++index) {
    if (item->containerKind == FXVWizardBaseItem::ContainerEnd) {
      current = topFrame;
      continue;
    }
    if (item->containerKind != FXVWizardBaseItem::ContainerNone) {
      current = item->createFrame(current);
      continue;
    }
    item->createCaption(current);
    item->index = index;
    item->frame = item->createFrame(current);
    item->prepareSubitems();
    for (FXVWizardBaseSubitem* subitem = item->firstSubitem; subitem != nullptr;
         subitem = subitem->next) {
      FXComposite* frame = subitem->createFrame(item->frame);
      subitem->widget =
          subitem->createWidget(frame, this, wizardChoiceMessageId(index, subitem->index));
      if (subitem->widget != nullptr && subitem->wantsFocus(item->valuePointer)) {
        focus = subitem->widget;
      }
    }
    item->finishFrame(item->frame);
  }
}

void PageDouble::show() {
  for (FXVWizardBaseItem* item = items; item != nullptr; item = item->next) item->showValues();
  for (FXVWizardBaseItem* item = items; item != nullptr; item = item->next) item->refresh();
}

void PageDouble::leave() {
  for (FXVWizardBaseItem* item = items; item != nullptr; item = item->next) item->forgetWidgets();
}

FXVWizardBaseItem* PageDouble::itemAt(int32_t index) const {
  FXVWizardBaseItem* item = items;
  for (int32_t at = 0; item != nullptr && at < index; ++at) item = item->next;
  return item;
}

int32_t PageDouble::handleUnmapped(FXObject*, uint32_t selector, void* data) {
  const uint32_t type = fxseltype(selector);
  const uint32_t id = fxselid(selector);
  if ((type != MsgCommand && type != MsgChanged) || id < WizardChoiceFirstId ||
      id > WizardChoiceLastId) {
    return 0;
  }
  const uint32_t key = (id - WizardChoiceFirstId) & 0xffff;
  FXVWizardBaseItem* item = itemAt(int32_t(key & 0xff));
  if (item == nullptr) return 0;
  const int32_t changed = item->applyValue(int32_t(key >> 8), data);
  reports.push_back({type, id, changed});
  if (changed == 0) return 0;
  for (FXVWizardBaseItem* each = items; each != nullptr; each = each->next) each->refresh();
  return 1;
}

void WizardItemTest::SetUp() {
  AppTest::SetUp();
  createApplication();
  top = new FXComposite(app.operator->(), nullptr, 0, 0, 0, 640, 480);
}

void WizardItemTest::TearDown() {
  delete top;
  delete page;
  for (FXVWizardBaseItem* item : owned) delete item;
  AppTest::TearDown();
}

void WizardItemTest::showPage(FXVWizardBaseItem* first) {
  page = new PageDouble(top, first);
  page->build();
  top->create();
  top->show();
  page->topFrame->position(0, 0, 640, 480);
  page->topFrame->layout();
  page->show();
  turn();
}

void WizardItemTest::turn() { app->runWhileEvents(nullptr); }

void WizardItemTest::click(FXWindow* target) {
  int16_t x = int16_t(target->getWidth() / 2), y = int16_t(target->getHeight() / 2);
  target->translateToScreen(x, y);
  layouttest::postPointer(application(), GrEventLeftPress, x, y);
  layouttest::postPointer(application(), GrEventLeftPress << 1, x, y);
  turn();
}

}  // namespace wizardtest
