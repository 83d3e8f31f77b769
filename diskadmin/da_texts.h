#pragma once
// Catalogue texts and patterns of the disk-administration layer.

#include <initializer_list>

#include "toolkit/text/unicode_string.h"
#include "widgets/dialogs/message_arg.h"

namespace diskadmin {

FXUnicodeString catalogue(int slot);
// The catalogue pattern of the slot with its fields filled in order.
FXUnicodeString pattern(int slot, std::initializer_list<MessageArg> arguments);
FXUnicodeString fromProcessorString(const Processor::String& text);
// An 8-bit text of the default code page; empty for null.
FXUnicodeString fromCodePage(const char* text);

}  // namespace diskadmin
