#include "toolkit/io/string_dict.h"

#include "toolkit/core/memory.h"

FX_REGISTER_CLASS(FXStringDict, FXDict, nullptr);

// The base's destructor would reach only its own discardData: the texts are freed here.
FXStringDict::~FXStringDict() { clearTable(); }

void* FXStringDict::storeData(const void* data) {
  return data != nullptr ? fxstrdup16(static_cast<const char16_t*>(data)) : nullptr;
}

void FXStringDict::discardData(void* data) {
  char16_t* text = static_cast<char16_t*>(data);
  fxfree(&text);
}
