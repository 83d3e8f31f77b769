// Text between the text widget and the text field through the toolkit's in-process channels: the
// clipboard both ways, and the field's primary selection as the text widget's search pattern.

#include <gtest/gtest.h>

#include <string>

#include "toolkit/controls/text_field.h"
#include "toolkit/layout/packer.h"
#include "toolkit/tests/controls/text/text_fixture.h"

namespace VELMORA_TEST_FILE {

namespace {

using texttest::TextTest;

class TextTransferTest : public TextTest {
 protected:
  void makeBoth(const std::u16string& textContent, const std::u16string& fieldContent) {
    field = new FXTextField(top, 20, nullptr, 0, LayoutKeepWidth | LayoutKeepHeight, 0, 150, 150,
                            24);
    field->setText(u(fieldContent));
    makeText(0, textContent, 200, 100);
  }
  int32_t fieldCommand(uint32_t id) { return field->handle(nullptr, fxsel(MsgCommand, id), nullptr); }
  std::u16string fieldText() const {
    return std::u16string(field->getText().array(), size_t(field->getText().length()));
  }

  FXTextField* field = nullptr;
};

TEST_F(TextTransferTest, TheClipboardCarriesTextBothWays) {
  makeBoth(u"copy me please", u"field");
  text->placeAnchor(5);
  text->selectUpTo(7, FXText::SelectChars, false);
  command(FXText::IdCopySel);
  field->setCursorPos(5);
  fieldCommand(FXTextField::IdPasteSel);
  EXPECT_EQ(fieldText(), u"fieldme");
  fieldCommand(FXTextField::IdSelectAll);
  fieldCommand(FXTextField::IdCutSel);
  EXPECT_EQ(fieldText(), u"");
  EXPECT_TRUE(text->getClipboardText().empty()) << "the widget lost the clipboard";
  command(FXText::IdCursorBottom);
  command(FXText::IdPasteSel);
  EXPECT_EQ(text->plain(), u"copy me pleasefieldme");
}

TEST_F(TextTransferTest, TheFieldsSelectionIsTheSearchPattern) {
  makeBoth(u"alpha beta gamma beta", u"beta");
  fieldCommand(FXTextField::IdSelectAll);
  ASSERT_FALSE(text->hasSelection());
  command(FXText::IdSearchForwardSel);
  EXPECT_EQ(text->getCursorPos(), 6);
  EXPECT_EQ(text->getSelStartPos(), 6);
  EXPECT_EQ(text->getSelEndPos(), 10);
  EXPECT_TRUE(text->hasSelection());
  command(FXText::IdSearchForwardSel);
  EXPECT_EQ(text->getSelStartPos(), 17);
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
