#include "wizards/restore/restore_letter_box.h"

#include "disk/da_ids.h"
#include "operations/engine_seam.h"
#include "toolkit/controls/combo_box.h"

namespace {

// The default code page of the item texts' bytes.
constexpr const char* kDefaultCodepage = nullptr;
constexpr int32_t kLetterBytes = 3;

}  // namespace

FXVRestoreLetterBox::FXVRestoreLetterBox(uint8_t* letter)
    : FXVWizardBaseSubitem(-1, FXUnicodeString(), FXUnicodeString(), 0, nullptr),
      letterRef(letter) {
  valuePointer = &selectedIndex;
  captionFrameOptions = LetterCaptionLayout;
}

FXWindow* FXVRestoreLetterBox::createWidget(FXComposite* parent, FXObject* target,
                                            uint32_t messageId) {
  widget = new FXComboBox(parent, ComboColumns, ComboRows, target, messageId, ComboOptions,
                          ComboWidth, 0, 0, 0, 2, 2, 2, 2);
  return widget;
}

FXComboBox* FXVRestoreLetterBox::getComboBox() const { return dynamic_cast<FXComboBox*>(widget); }

void FXVRestoreLetterBox::writeValue(int32_t) { refreshControl(); }

int32_t FXVRestoreLetterBox::readValue(void* pointer) {
  return storeData(static_cast<int32_t*>(pointer != nullptr ? pointer : &selectedIndex)) ? 1 : 0;
}

void FXVRestoreLetterBox::refreshControl() {
  FXComboBox* box = getComboBox();
  if (box == nullptr) return;
  DaProcessor::EngineSeam& engine = DaProcessor::Engine();
  auto letters = uint32_t(engine.Query(da_qry::kFreeLetterMask));
  const intptr_t own = engine.Query(da_qry::kDriveLetter);
  if (own >= FirstLetter && own < FirstLetter + LetterCount) letters |= 1u << (own - FirstLetter);
  box->clearItems();
  selectedIndex = 0;
  char chosen = 0;
  for (int32_t i = 0; i < LetterCount; ++i) {
    if ((letters & (1u << i)) == 0) continue;
    const char letter = char(FirstLetter + i);
    const char16_t text[] = {char16_t(letter), u':', 0};
    const int32_t index = box->appendItem(FXUnicodeString::fromUtf16(text));
    if (chosen == 0 || (letterRef != nullptr && uint8_t(letter) == *letterRef)) {
      chosen = letter;
      selectedIndex = index;
    }
  }
  if (box->getNumItems() > 0) {
    box->setCurrentItem(selectedIndex);
    if (letterRef != nullptr) *letterRef = uint8_t(chosen);
  }
}

bool FXVRestoreLetterBox::storeData(int32_t* storedIndex) {
  FXComboBox* box = getComboBox();
  if (box == nullptr || storedIndex == nullptr) return false;
  const int32_t index = box->getCurrentItem();
  if (index == *storedIndex || index < 0) return false;
  char bytes[kLetterBytes + 1] = {};
  box->getItemText(index).toCodepage(bytes, kLetterBytes, kDefaultCodepage);
  if (letterRef != nullptr) *letterRef = uint8_t(bytes[0]);
  *storedIndex = index;
  return true;
}
