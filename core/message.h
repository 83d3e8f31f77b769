#pragma once
// The record of a question or notice put to a Messenger: built on the caller's stack and passed
// by reference for the length of the call.

#include <cstdint>

#include "core/string.h"

namespace Processor {

// Message flags: the kind in the low 3 bits, then options, buttons and the default-button index.
inline constexpr uint32_t kMessageKindMask = 0x7;
enum MessageKind : uint32_t {
  kMessageError = 1,
  kMessageInformation = 2,
  kMessageQuestion = 3,
  kMessageWarning = 4,
};
inline constexpr uint32_t kMessageOfferSuppress = 0x8;  // a check box that silences the message
inline constexpr uint32_t kMessageLogFirst = 0x10;      // the messenger logs the question first

// Button bits. The standard ones carry a label from the catalogue; the custom ones take theirs
// from the message's custom labels. An answer is the bit of the button chosen, 0 for none.
enum MessageButton : uint32_t {
  kButtonOk = 0x20,
  kButtonYes = 0x40,
  kButtonNo = 0x80,
  kButtonAbort = 0x100,
  kButtonRetry = 0x200,
  kButtonSkip = 0x400,
  kButtonSkipAll = 0x800,
  kButtonCustom0 = 0x1000,
  kButtonCustom1 = 0x2000,
  kButtonCustom2 = 0x4000,
  kButtonCustom3 = 0x8000,
  kButtonContinue = 0x10000,
  kButtonCancel = 0x20000,
};
inline constexpr uint32_t kFirstButton = kButtonOk;
inline constexpr uint32_t kLastButton = kButtonCancel;
inline constexpr uint32_t kCustomButtonMask = 0xF000;

// Index (0 to 3) of the default button among the buttons shown, in the messenger's order.
inline constexpr uint32_t kDefaultButtonShift = 20;
inline constexpr uint32_t kDefaultButtonMask = 0x300000;

struct Message {
  uint32_t context = 0;  // handed unchanged to the GUI's message box
  uint32_t code = 0;     // module << 16 | number
  String text;
  String details;  // shown and logged after the text
  uint32_t flags = 0;
  String caption;
  String customLabels;  // labels of the custom buttons, TAB-separated, in the order of their bits
};

}  // namespace Processor
