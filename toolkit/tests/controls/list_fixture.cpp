#include "toolkit/tests/controls/list_fixture.h"

#include "toolkit/app/event.h"

namespace listtest {

namespace {

// The notices of a list's state; raw input offered to the target is left out.
bool isNotice(uint32_t type) {
  return (type >= MsgCommand && type <= MsgTripleClicked) ||
         (type >= MsgChanged && type <= MsgDeleted && type != MsgVerify);
}

constexpr uint32_t kDragTypes[] = {FXWindow::dragTypeString};
constexpr uint32_t kMoveAction = 3;

}  // namespace

int32_t RecordingWindow::handleUnmapped(FXObject* sender, uint32_t selector, void* data) {
  if (fxselid(selector) != kListId) return FXWindow::handleUnmapped(sender, selector, data);
  received.emplace_back(fxseltype(selector), data);
  auto* source = static_cast<FXWindow*>(sender);
  const auto* event = static_cast<const FXEvent*>(data);
  if (!dragsOnRequest) return answer;
  switch (fxseltype(selector)) {
    case MsgBeginDrag:
      return source->beginDrag(kDragTypes, 1) ? 1 : 0;
    case MsgDragged:
      source->handleDrag(event->rootX, event->rootY, kMoveAction);
      return 1;
    case MsgEndDrag:
      source->endDrag(source->didAccept() != 0);
      return 1;
    default:
      return answer;
  }
}

Notices RecordingWindow::notices() const {
  Notices result;
  for (const auto& [type, data] : received)
    if (isNotice(type)) result.emplace_back(type, reinterpret_cast<intptr_t>(data));
  return result;
}

int32_t DropRecorder::handleUnmapped(FXObject*, uint32_t selector, void*) {
  const uint32_t type = fxseltype(selector);
  if (type < MsgDndEnter || type > MsgDndMotion) return 0;
  seen.push_back(type);
  if (type == MsgDndMotion) window->acceptDrop(1);
  return 1;
}

void ListTest::SetUp() {
  InputTest::SetUp();
  target = new RecordingWindow(top, 0, 0, 0, 1, 1);
}

FXList* ListTest::makeList(std::initializer_list<const char16_t*> texts, uint32_t options) {
  list = new FXList(top, 0, target, kListId, options, 10, 10, 100, 85);
  for (const char16_t* text : texts) list->appendItem(FXUnicodeString::fromUtf16(text));
  showShell();
  list->setFocus();
  walk();
  target->clear();
  return list;
}

void ListTest::pointerRecord(int code, int32_t x, int32_t y, int modifiers) {
  toScreen(list, x, y);
  GrInputEvent record;
  record.code = code;
  record.x = x;
  record.y = y;
  record.modifiers = modifiers;
  // Presses far apart in time: each is a single click.
  clock += 1000;
  record.time = clock;
  postInput(record);
}

void ListTest::pressRow(int32_t row, int modifiers, int button) {
  const int32_t y = list->getYPosition() + row * list->getItemHeight() + 2;
  pointerRecord(GrEventMotion, 5, y, modifiers);
  pointerRecord(button, 5, y, modifiers);
}

void ListTest::releaseRow(int32_t row, int modifiers, int button) {
  const int32_t y = list->getYPosition() + row * list->getItemHeight() + 2;
  pointerRecord(button, 5, y, modifiers);
}

void ListTest::typeChar(int keysym, char16_t character, int modifiers) {
  for (int code : {GrEventKeyPress, GrEventKeyRelease}) {
    GrInputEvent record;
    record.code = code;
    record.keysym = keysym;
    record.modifiers = modifiers;
    record.characterCount = character != 0 ? 1 : 0;
    record.firstCharacter = character;
    GrPostInputEvent(record);
    while (GrEventPending()) app->runOneEvent();
  }
  walk();
}

std::vector<int32_t> ListTest::selectedRows() const {
  std::vector<int32_t> rows;
  for (int32_t i = 0; i < list->getNumItems(); ++i)
    if (list->isItemSelected(i)) rows.push_back(i);
  return rows;
}

}  // namespace listtest
