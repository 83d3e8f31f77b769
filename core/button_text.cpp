#include "core/button_text.h"

#include <unicode/uchar.h>

#include "core/message_catalogue.h"

namespace Processor {
namespace {

constexpr char16_t kMnemonicMarker = u'&';
constexpr char16_t kNoMnemonic = 0;
constexpr char16_t kMnemonicAtEnd = 0xFFFF;
constexpr uint32_t kLastButtonTextBit = 0x200000;  // the default-index bits are listed too

// The character after the first "&"; kMnemonicAtEnd when "&" ends the label.
char16_t MnemonicOf(const String& label) {
  const int32_t marker = label.indexOf(kMnemonicMarker);
  if (marker < 0) return kNoMnemonic;
  if (marker + 1 >= label.length()) return kMnemonicAtEnd;
  return label.charAt(marker + 1);
}

char16_t FoldCase(char16_t unit) {
  return static_cast<char16_t>(u_foldCase(unit, U_FOLD_CASE_DEFAULT));
}

// Section `index` of a TAB-separated list; empty past its end.
String Section(const String& list, int index) {
  int32_t start = 0;
  for (int i = 0; i < index; ++i) {
    const int32_t tab = list.indexOf(u'\t', start);
    if (tab < 0) return String();
    start = tab + 1;
  }
  int32_t end = list.indexOf(u'\t', start);
  if (end < 0) end = list.length();
  return String(list, start, end - start);
}

int CustomButtonIndex(uint32_t bit) {
  int index = 0;
  for (uint32_t b = kButtonCustom0; b < bit; b <<= 1) ++index;
  return index;
}

String LabelInMessage(const Message& message, uint32_t bit) {
  if (bit & kCustomButtonMask) return Section(message.customLabels, CustomButtonIndex(bit));
  return ButtonLabel(bit);
}

// Applies the "&" markers: removes each one, or with lower_case upper-cases the letter after it.
void ApplyMnemonics(String& text, bool lower_case) {
  if (lower_case) text.toLower();
  for (int32_t i = text.indexOf(kMnemonicMarker); i >= 0 && i < text.length();
       i = text.indexOf(kMnemonicMarker, i + 1)) {
    text.remove(i, 1);
    if (lower_case && i < text.length()) {
      text.setCharAt(i, static_cast<char16_t>(u_toupper(text.charAt(i))));
    }
  }
}

}  // namespace

int ButtonLabelSlot(uint32_t bit) {
  switch (bit) {
    case kButtonOk:
      return 300;
    case kButtonYes:
      return 324;
    case kButtonNo:
      return 297;
    case kButtonAbort:
      return 306;
    case kButtonRetry:
      return 308;
    case kButtonSkip:
      return 292;
    case kButtonSkipAll:
      return 293;
    case kButtonContinue:
      return 305;
    case kButtonCancel:
      return 267;
    default:
      return -1;
  }
}

String ButtonLabel(uint32_t bit) {
  const int slot = ButtonLabelSlot(bit);
  if (slot < 0) return String();
  const char16_t* text = CatalogText(slot);
  return text ? String(text) : String();
}

String ButtonSetText(uint32_t flags, uint32_t options) {
  String text;
  for (uint32_t bit = kFirstButton; bit <= kLastButtonTextBit; bit <<= 1) {
    if (flags & bit) text.append(ButtonLabel(bit)).append(u'/');
  }
  if (options & kButtonTextMnemonics) ApplyMnemonics(text, options & kButtonTextLowerCase);
  if (text.isEmpty()) return String(u"None");
  text.truncate(text.length() - 1);
  return text;
}

uint32_t ButtonForKey(const Message& message, char16_t key) {
  const char16_t wanted = FoldCase(key);
  for (uint32_t bit = kFirstButton; bit <= kLastButton; bit <<= 1) {
    if (!(message.flags & bit)) continue;
    const char16_t mnemonic = MnemonicOf(LabelInMessage(message, bit));
    if (mnemonic != kNoMnemonic && FoldCase(mnemonic) == wanted) return bit;
  }
  return 0;
}

}  // namespace Processor
