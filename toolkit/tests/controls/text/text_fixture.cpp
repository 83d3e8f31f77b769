#include "toolkit/tests/controls/text/text_fixture.h"

#include <algorithm>
#include <ostream>

#include "graphics/event_wait.h"
#include "graphics/input_event.h"
#include "graphics/window.h"
#include "toolkit/layout/packer.h"

namespace texttest {

std::u16string ProbeText::plain() const {
  const FXUnicodeString all = getText();
  return std::u16string(all.array(), size_t(all.length()));
}

int32_t NoticeTarget::handleUnmapped(FXObject*, uint32_t selector, void* data) {
  const uint32_t type = fxseltype(selector);
  Notice notice{type, {}};
  const auto* values = static_cast<const int32_t*>(data);
  if (type == MsgReplaced)
    notice.values.assign(values, values + 3);
  else if (type == MsgDeselected || type == MsgSelected)
    notice.values.assign(values, values + 2);
  else if (type == MsgChanged)
    notice.values.push_back(int32_t(reinterpret_cast<intptr_t>(data)));
  else
    return 0;
  notices.push_back(notice);
  return 0;
}

std::ostream& operator<<(std::ostream& out, const RowState& state) {
  out << "{rows " << state.rowCount << ", top row " << state.topRow << " at "
      << state.topPosition << ", cursor row " << state.cursorRow << " column "
      << state.cursorColumn << ", height " << state.textHeight << ", starts";
  for (int32_t start : state.visibleStarts) out << ' ' << start;
  return out << '}';
}

RowState rowStateOf(const FXText& text) {
  RowState state{text.getRowCount(), text.getTopRow(),        text.getTopPos(),
                 text.getCursorRow(), text.getCursorColumn(), text.getTextHeight(),
                 {}};
  for (int32_t i = 0; i <= text.getShownRowCount(); ++i)
    state.visibleStarts.push_back(text.visibleRowStart(i));
  return state;
}

void TextTest::TearDown() {
  if (capturing) bellsHeard();
  InputTest::TearDown();
}

ProbeText* TextTest::makeText(uint32_t options, const std::u16string& content, int32_t width,
                              int32_t height) {
  text = new ProbeText(top, &target, 1, options | LayoutKeepWidth | LayoutKeepHeight, 0, 0, width,
                       height);
  text->setText(u(content));
  showShell();
  text->layout();
  return text;
}

int32_t TextTest::command(uint32_t id, const void* data) {
  return text->handle(nullptr, fxsel(MsgCommand, id), const_cast<void*>(data));
}

void TextTest::pointerRecord(int code, int32_t x, int32_t y, int modifiers) {
  GrInputEvent record;
  record.code = code;
  record.x = x;
  record.y = y;
  record.modifiers = modifiers;
  postInput(record);
}

void TextTest::queueKey(int keysym, char16_t character, int modifiers) {
  for (const int code : {GrEventKeyPress, GrEventKeyRelease}) {
    GrInputEvent record;
    record.code = code;
    record.keysym = keysym;
    record.characterCount = character != 0 ? 1 : 0;
    record.firstCharacter = character;
    record.modifiers = modifiers;
    GrPostInputEvent(record);
  }
}

void TextTest::typeText(const std::u16string& characters, int modifiers) {
  for (const char16_t unit : characters) {
    queueKey(unit, unit, modifiers);
    while (GrEventPending()) app->runOneEvent();
  }
  walk();
}

void TextTest::listenForBells() {
  ::testing::internal::CaptureStdout();
  capturing = true;
}

int TextTest::bellsHeard() {
  capturing = false;
  const std::string out = ::testing::internal::GetCapturedStdout();
  return int(std::count(out.begin(), out.end(), '\a'));
}

RowState TextTest::recounted() {
  text->requestLayout();
  text->layout();
  return rowStateOf(*text);
}

}  // namespace texttest
