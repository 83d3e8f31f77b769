#pragma once
// The questions and notices that the commit and the disk check put to the user: code 500 of
// module 1, a caption and a text from the catalogue.

#include <cstdint>

#include "core/message.h"
#include "core/string.h"

namespace DaProcessor {

// The catalogue text of the slot; slot 0 stands for no text.
Processor::String OptionalCatalogText(int slot);

Processor::Message EngineQuestion(int caption_slot, const Processor::String& text, uint32_t flags);

}  // namespace DaProcessor
