#pragma once
// Labels of the message buttons, as the log names them and as keys pick them. Labels come from
// the message catalogue and carry "&" before their mnemonic letter. Any thread may call these.

#include <cstdint>

#include "core/message.h"
#include "core/string.h"

namespace Processor {

// ButtonSetText options.
inline constexpr uint32_t kButtonTextMnemonics = 1;  // handle the "&" markers
inline constexpr uint32_t kButtonTextLowerCase = 2;  // with 1: lower-case, mnemonic upper-cased

// The catalogue slot of a standard button's label; -1 for any other bit.
int ButtonLabelSlot(uint32_t bit);
// The label of a standard button; empty for any other bit or before the catalogue is loaded.
String ButtonLabel(uint32_t bit);

// The labels of the buttons in flags, ascending by bit and joined by "/"; "None" when flags
// holds no bit from the first button up to the default-index bits.
String ButtonSetText(uint32_t flags, uint32_t options);

// The first button of the message, ascending by bit, whose mnemonic equals key regardless of
// case; 0 when none does. A label ending in "&" has the mnemonic 0xFFFF.
uint32_t ButtonForKey(const Message& message, char16_t key);

}  // namespace Processor
