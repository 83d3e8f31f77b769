// The data target between a variable and its widgets: radio buttons over an unsigned variable as
// a user clicks them, then each kind of variable through a widget that answers the value
// commands; and the document's title with its modified mark.

#include "toolkit/app/data_target.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "toolkit/app/document.h"
#include "toolkit/controls/radio_button.h"
#include "toolkit/tests/controls/input_fixture.h"
#include "toolkit/text/unicode_string.h"
#include "toolkit/windows/window.h"

namespace VELMORA_TEST_FILE {

namespace {

using wintest::Received;
using wintest::RecordingTarget;

class DataTargetRadios : public controlstest::InputTest {};

TEST_F(DataTargetRadios, ChoosingAnOptionStoresItAndTheWalkChecksOnlyIt) {
  uint32_t choice = 0;
  RecordingTarget told;
  FXDataTarget data(&told, &choice, 77, FXDataTarget::DataUInt);
  std::vector<FXRadioButton*> radios;
  for (int32_t i = 0; i < 3; ++i)
    radios.push_back(new FXRadioButton(top, FXUnicodeString::fromUtf16(u"Option"), &data,
                                       FXDataTarget::IdOption + uint32_t(i), 0, 10, 10 + 25 * i,
                                       120, 20, 1, 1, 1, 1));
  showShell();
  walk();
  EXPECT_EQ(radios[0]->getCheck(), CheckOn);
  click(radios[1]);
  EXPECT_EQ(choice, 1u);
  ASSERT_EQ(told.ofType(MsgCommand).size(), 1u);
  EXPECT_EQ(told.ofType(MsgCommand)[0].identifier, 77u);
  EXPECT_EQ(told.ofType(MsgCommand)[0].data, &choice);
  walk();
  EXPECT_EQ(radios[0]->getCheck(), CheckOff);
  EXPECT_EQ(radios[1]->getCheck(), CheckOn);
  EXPECT_EQ(radios[2]->getCheck(), CheckOff);
}

// A widget that shows a value: it answers the get commands with its own value, keeps what the set
// commands give it and remembers whether it was checked.
class ValueWidget : public FXObject {
 public:
  int32_t handleUnmapped(FXObject*, uint32_t selector, void* data) override {
    if (fxseltype(selector) != MsgCommand) return 0;
    switch (fxselid(selector)) {
      case FXWindow::IdGetIntValue:
        *static_cast<int32_t*>(data) = intValue;
        break;
      case FXWindow::IdGetRealValue:
        *static_cast<double*>(data) = realValue;
        break;
      case FXWindow::IdGetStringValue:
        *static_cast<FXUnicodeString*>(data) = text;
        break;
      case FXWindow::IdSetIntValue:
        intValue = *static_cast<int32_t*>(data);
        break;
      case FXWindow::IdSetRealValue:
        realValue = *static_cast<double*>(data);
        break;
      case FXWindow::IdSetStringValue:
        text = *static_cast<FXUnicodeString*>(data);
        break;
      case FXWindow::IdCheck:
        checked = true;
        break;
      case FXWindow::IdUncheck:
        checked = false;
        break;
      default:
        return 0;
    }
    ++answered;
    return 1;
  }
  int32_t intValue = 0;
  double realValue = 0;
  FXUnicodeString text;
  bool checked = false;
  int32_t answered = 0;
};

int32_t send(FXObject& to, FXObject& from, uint32_t type, uint32_t identifier) {
  return to.handle(&from, fxsel(type, identifier), nullptr);
}

// Which of the options 0 to 3 the update walk shows checked.
int32_t checkedOption(FXDataTarget& data) {
  int32_t shown = -1;
  for (int32_t option = 0; option < 4; ++option) {
    ValueWidget radio;
    send(data, radio, MsgUpdate, FXDataTarget::IdOption + uint32_t(option));
    if (radio.checked) shown = shown == -1 ? option : -2;
  }
  return shown;
}

TEST(DataTarget, OptionIdentifiersStoreTheirValueInEveryKind) {
  struct Case {
    const char* name;
    int32_t type;
    uint32_t identifier;
    int64_t stored;  // as the variable's own kind reads it back
  };
  const Case cases[] = {
      {"uint", FXDataTarget::DataUInt, 10003, 1},
      {"negative int", FXDataTarget::DataInt, 10000, -2},
      {"negative uchar", FXDataTarget::DataUChar, 10000, 254},
      {"negative char", FXDataTarget::DataChar, 10000, -2},
      {"ushort", FXDataTarget::DataUShort, 10000, 65534},
      {"float", FXDataTarget::DataFloat, 10005, 3},
      {"double", FXDataTarget::DataDouble, 2, -10000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    union {
      int8_t i8;
      uint8_t u8;
      uint16_t u16;
      int32_t i32;
      uint32_t u32;
      float f;
      double d;
    } variable{};
    RecordingTarget told;
    FXDataTarget data(&told, &variable, 5, c.type);
    ValueWidget radio;
    EXPECT_EQ(send(data, radio, MsgCommand, c.identifier), 1);
    int64_t read = 0;
    switch (c.type) {
      case FXDataTarget::DataChar:
        read = variable.i8;
        break;
      case FXDataTarget::DataUChar:
        read = variable.u8;
        break;
      case FXDataTarget::DataUShort:
        read = variable.u16;
        break;
      case FXDataTarget::DataInt:
        read = variable.i32;
        break;
      case FXDataTarget::DataUInt:
        read = variable.u32;
        break;
      case FXDataTarget::DataFloat:
        read = int64_t(variable.f);
        break;
      default:
        read = int64_t(variable.d);
        break;
    }
    EXPECT_EQ(read, c.stored);
    ASSERT_EQ(told.received.size(), 1u);
    EXPECT_EQ(told.received[0].type, uint32_t(MsgCommand));
    EXPECT_EQ(told.received[0].data, &variable);
    // The walk shows the stored value's option, when it is one of 0 to 3.
    if (c.stored >= 0 && c.stored <= 3) {
      EXPECT_EQ(checkedOption(data), c.stored);
    }
  }
}

TEST(DataTarget, FloatsShowTheOptionTheyTruncateTo) {
  // Far beyond the 32-bit range a value shows no option, and converts without fault.
  for (const auto& [value, option] : {std::pair{2.9f, 2}, std::pair{-0.5f, 0}, std::pair{3e20f, -1},
                                      std::pair{std::nanf(""), 0}}) {
    float variable = value;
    FXDataTarget data(nullptr, &variable, 0, FXDataTarget::DataFloat);
    EXPECT_EQ(checkedOption(data), option) << value;
  }
}

TEST(DataTarget, StringAndNoneVariablesKeepTheirValueAndStillTellTheTarget) {
  FXUnicodeString words = FXUnicodeString::fromUtf16(u"kept");
  RecordingTarget told;
  FXDataTarget strings(&told, &words, 9, FXDataTarget::DataString);
  FXDataTarget none(&told, nullptr, 9, FXDataTarget::DataNone);
  ValueWidget radio;
  radio.text = FXUnicodeString::fromUtf16(u"ignored");
  EXPECT_EQ(send(strings, radio, MsgCommand, FXDataTarget::IdOption + 2), 1);
  EXPECT_EQ(words, FXUnicodeString::fromUtf16(u"kept"));
  EXPECT_EQ(checkedOption(strings), 0);
  for (uint32_t identifier : {uint32_t(FXDataTarget::IdValue), FXDataTarget::IdOption + 1})
    EXPECT_EQ(send(none, radio, MsgCommand, identifier), 1);
  EXPECT_EQ(send(none, radio, MsgUpdate, FXDataTarget::IdValue), 1);
  EXPECT_EQ(checkedOption(none), 0);
  // The none target sent the widget only the option updates' checks.
  EXPECT_EQ(radio.intValue, 0);
  EXPECT_EQ(told.ofType(MsgCommand).size(), 3u);
}

TEST(DataTarget, ValueCommandsPullTheWidgetsValueAndUpdatesPushIt) {
  int16_t small = -3;
  double real = 0;
  FXUnicodeString text;
  RecordingTarget told;
  FXDataTarget shorts(&told, &small, 0x10004, FXDataTarget::DataShort);
  FXDataTarget reals(&told, &real, 3, FXDataTarget::DataDouble);
  FXDataTarget texts(nullptr, &text, 0, FXDataTarget::DataString);
  ValueWidget widget;
  EXPECT_EQ(send(shorts, widget, MsgUpdate, FXDataTarget::IdValue), 1);
  EXPECT_EQ(widget.intValue, -3);
  widget.intValue = 0x12345;
  widget.realValue = 2.5;
  widget.text = FXUnicodeString::fromUtf16(u"typed");
  EXPECT_EQ(send(shorts, widget, MsgCommand, FXDataTarget::IdValue), 1);
  EXPECT_EQ(small, 0x2345);
  // A changing value tells the target with MsgChanged and the target's own identifier.
  EXPECT_EQ(send(reals, widget, MsgChanged, FXDataTarget::IdValue), 1);
  EXPECT_EQ(real, 2.5);
  EXPECT_EQ(send(texts, widget, MsgCommand, FXDataTarget::IdValue), 1);
  EXPECT_EQ(text, FXUnicodeString::fromUtf16(u"typed"));
  ASSERT_EQ(told.received.size(), 2u);
  EXPECT_EQ(told.received[0].identifier, 4u);
  EXPECT_EQ(told.received[0].type, uint32_t(MsgCommand));
  EXPECT_EQ(told.received[1].type, uint32_t(MsgChanged));
  EXPECT_EQ(told.received[1].identifier, 3u);
}

TEST(Document, TheTitleShowsAStarWhileModified) {
  FXDocument document;
  document.changeTitle(FXUnicodeString::fromUtf16(u"Report"));
  document.changeFileName(FXUnicodeString::fromUtf16(u"/tmp/report.txt"));
  ValueWidget caption;
  EXPECT_EQ(send(document, caption, MsgUpdate, FXDocument::IdTitle), 1);
  EXPECT_EQ(caption.text, FXUnicodeString::fromUtf16(u"Report"));
  document.modified = true;
  send(document, caption, MsgUpdate, FXDocument::IdTitle);
  EXPECT_EQ(caption.text, FXUnicodeString::fromUtf16(u"Report*"));
  send(document, caption, MsgUpdate, FXDocument::IdFileName);
  EXPECT_EQ(caption.text, FXUnicodeString::fromUtf16(u"/tmp/report.txt*"));
  EXPECT_EQ(document.getTitle(), FXUnicodeString::fromUtf16(u"Report"));
}

TEST(DataTarget, ClassRecordsAreRegisteredByName) {
  FXDataTarget data;
  FXDocument document;
  EXPECT_STREQ(data.getClassName(), "FXDataTarget");
  EXPECT_STREQ(document.getClassName(), "FXDocument");
  EXPECT_EQ(data.getType(), FXDataTarget::DataNone);
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
