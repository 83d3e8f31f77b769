#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "appframe/tests/wizard/wizard_fixture.h"
#include "appframe/wizard/wizard_button.h"
#include "core/message_catalogue.h"

namespace wiztest {
namespace {

// The loaded catalogue with one slot's text replaced, as the catalogue file lays it out.
class ChangedCatalogue : public CatalogSource {
 public:
  ChangedCatalogue(int changedSlot, const std::u16string& text) {
    std::vector<uint32_t> offsets;
    std::string block;
    for (int slot = 0; slot < kCatalogSlots; ++slot) {
      if (block.size() % 2 != 0) block.push_back('\0');
      offsets.push_back(uint32_t(block.size()));
      if (IsEightBitCatalogSlot(slot)) {
        const char* eight = CatalogText8(slot);
        block.append(eight != nullptr ? eight : "");
        block.push_back('\0');
        continue;
      }
      std::u16string units = slot == changedSlot ? text : std::u16string(CatalogText(slot));
      units.push_back(u'\0');
      block.append(reinterpret_cast<const char*>(units.data()), units.size() * 2);
    }
    putWord(uint32_t(kCatalogSlots));
    putWord(uint32_t(block.size()));
    for (uint32_t offset : offsets) putWord(offset);
    bytes += block;
  }
  bool Read(void* buffer, uint32_t length) override {
    if (bytes.size() - at < length) return false;
    std::memcpy(buffer, bytes.data() + at, length);
    at += length;
    return true;
  }

 private:
  void putWord(uint32_t word) {
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(char((word >> shift) & 0xff));
  }
  std::string bytes;
  size_t at = 0;
};

// The width a wizard button takes for a caption.
int32_t captionWidth(FXComposite* parent, int slot) {
  FXVWizardButton probe(parent, FXUnicodeString::fromUtf16(CatalogText(slot)), nullptr, 0, 0x6000,
                        2);
  return probe.getDefaultWidth() + 10;
}

using WizardButtonWidthTest = WizardTest;

TEST_F(WizardButtonWidthTest, EveryButtonTakesTheWidestCaptionAndAtLeastSeventy) {
  struct WidthCase {
    const char* name;
    int slot;  // replaced by a long caption; 0 none
  };
  for (const WidthCase& widthCase :
       {WidthCase{"stock captions", 0}, WidthCase{"a long finish caption", 2579},
        WidthCase{"a long cancel caption", 2578}}) {
    SCOPED_TRACE(widthCase.name);
    if (widthCase.slot != 0) {
      ChangedCatalogue changed(widthCase.slot, u"A caption far longer than any stock one");
      ASSERT_TRUE(LoadMessageCatalog(changed, "test"));
    }
    PageScript script;
    RecordingWizard wizard(owner(), 0xF0000000u);
    wizard.addPage(0, 0, script);
    int32_t expected = 70;
    for (int slot : {2578, 2581, 2577, 2582, 2579})
      expected = std::max(expected, captionWidth(&wizard, slot));
    if (widthCase.slot != 0) {
      EXPECT_EQ(expected, captionWidth(&wizard, widthCase.slot));
      EXPECT_GT(expected, 70);
    }
    wizard.create();
    for (FXVWizardButton* button : {wizard.getNextButton(), wizard.getBackButton(),
                                    wizard.getCancelButton()})
      EXPECT_EQ(button->getWidth(), expected);
    wizard.destroy();
  }
}

}  // namespace
}  // namespace wiztest
