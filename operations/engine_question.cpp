#include "operations/engine_question.h"

#include "core/log.h"
#include "operations/catalogue_texts.h"

namespace DaProcessor {

Processor::String OptionalCatalogText(int slot) {
  return slot == 0 ? Processor::String() : Processor::String(CatalogTextOrEmpty(slot));
}

Processor::Message EngineQuestion(int caption_slot, const Processor::String& text, uint32_t flags) {
  Processor::Message message;
  message.code = Processor::MakeMessageCode(1, 500);
  message.caption = OptionalCatalogText(caption_slot);
  message.text = text;
  message.flags = flags;
  return message;
}

}  // namespace DaProcessor
