// The message-catalogue loader over any bytes; an accepted catalogue is read back slot by slot,
// by key name, as the plural number and as the code-page names of the converters.
#include <string>

#include "core/code_page_converters.h"
#include "core/message_catalogue.h"
#include "files/catalogue_stream.h"
#include "fuzz/fuzz_support.h"

namespace {

size_t TextLength(const char16_t* text) { return text ? std::u16string_view(text).size() : 0; }

void ReadEverySlot() {
  for (int slot = 0; slot < kCatalogSlots; ++slot) {
    if (IsEightBitCatalogSlot(slot)) {
      const char* text = CatalogText8(slot);
      if (text) (void)std::string_view(text).size();
    } else {
      (void)TextLength(CatalogText(slot));
    }
  }
  for (int key = 0; key < kCatalogKeyCount; ++key)
    (void)TextLength(FindCatalogText(std::string(CatalogKeyName(key)).c_str()));
  (void)CatalogNumber();
  Processor::SetCatalogCodePageNames();
  Processor::GetPrimaryCodePageConverter();
  Processor::GetSecondaryCodePageConverter();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto input = fuzz::MemoryFile({data, size});
  if (LoadMessageCatalog(*input)) ReadEverySlot();
  fuzz::ResetGlobals();
  return 0;
}
