#include "widgets/tests/operation/property_fixture.h"

#include "appframe/message_box_params.h"
#include "toolkit/controls/button.h"
#include "toolkit/controls/text_field.h"
#include "toolkit/windows/main_window.h"
#include "toolkit/windows/root_window.h"
#include "widgets/dialogs/message_box.h"
#include "widgets/dialogs/property_view.h"

namespace proptest {

int RecordingItem::deleted = 0;

RecordingItem::RecordingItem(Journal& journal, const std::string& name, bool applies)
    : FXVPropertyItem(nullptr, optest::u16text(std::u16string(name.begin(), name.end()).c_str())),
      journal(journal),
      name(name),
      applies(applies) {}

RecordingItem::~RecordingItem() { ++deleted; }

void RecordingItem::attach(FXComposite* pageArea) {
  journal.push_back("attach " + name);
  childrenAtAttach = pageArea->numChildren();
  FXVPropertyItem::attach(pageArea);
}

void RecordingItem::createPage(FXComposite* parent) {
  journal.push_back("page " + name);
  FXVPropertyItem::createPage(parent);
}

bool RecordingItem::canLeave() {
  journal.push_back("leave " + name);
  return FXVPropertyItem::canLeave();
}

bool RecordingItem::apply() {
  journal.push_back("apply " + name);
  return applies && FXVPropertyItem::apply();
}

NumberItem::NumberItem(Journal& journal, const std::string& name, FXVPropertyView* view)
    : RecordingItem(journal, name), view(view) {}

void NumberItem::createPage(FXComposite* parent) {
  journal.push_back("page " + name);
  field = new FXTextField(parent, 10, this, IdField);
  field->setText(FXUnicodeString::fromUtf16(value.c_str()));
}

bool NumberItem::canLeave() {
  journal.push_back("leave " + name);
  if (field == nullptr) return true;
  const std::u16string typed = optest::plain(field->getText());
  const bool number =
      !typed.empty() && typed.find_first_not_of(u"0123456789") == std::u16string::npos;
  if (!number) {
    ++refusals;
    FXVMessageBoxParams box;
    box.parent = field;
    box.kind = 4;
    box.text = optest::u16text(u"Enter a number.");
    showMessageBox(box);
    return false;
  }
  value = typed;
  field = nullptr;
  return true;
}

int32_t NumberItem::handleUnmapped(FXObject*, uint32_t selector, void*) {
  if (fxselid(selector) != IdField || fxseltype(selector) != MsgChanged) return 0;
  view->setModified(true);
  return 1;
}

void PropertyTest::SetUp() {
  OperationTest::SetUp();
  RecordingItem::deleted = 0;
  window = new FXMainWindow(&application(), optest::u16text(u"Sheet"), nullptr, nullptr, 0, 0, 0,
                            500, 300, 0, 0, 0, 0, 0, 0);
}

void PropertyTest::TearDown() {
  delete window;
  OperationTest::TearDown();
}

FXVPropertyView* PropertyTest::makeView(uint32_t options) {
  view = new FXVPropertyView(window, nullptr, options | 0xc00, 0, 0, 0, 0);
  window->create();
  window->show();
  layoutWindow();
  return view;
}

void PropertyTest::dropView() {
  view->destroy();
  delete view;
  view = nullptr;
}

void PropertyTest::layoutWindow() { application().runWhileEvents(nullptr); }

std::vector<FXVPropertyItem*> rowItems(const FXVPropertyView& view) {
  std::vector<FXVPropertyItem*> found;
  for (FXTreeItem* row = view.getTree()->getFirstItem(); row != nullptr; row = row->getBelow())
    found.push_back(static_cast<FXVPropertyItem*>(row->getData()));
  return found;
}

}  // namespace proptest
