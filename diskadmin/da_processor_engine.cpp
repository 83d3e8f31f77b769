#include "diskadmin/da_processor_engine.h"

#include "operations/catalogue_texts.h"
#include "operations/engine_seam.h"
#include "operations/volume_label.h"

namespace diskadmin {

int32_t command(int code, intptr_t value) { return DaProcessor::Engine().Command(code, value); }

intptr_t query(int id) { return DaProcessor::Engine().Query(id); }

FXUnicodeString pendingVolumeLabel() {
  char16_t units[DaProcessor::kRawLabelBytes + 1] = {};
  const int32_t length = DaProcessor::GetVolumeLabel(units, DaProcessor::kRawLabelBytes + 1);
  if (length <= 0 || length > DaProcessor::kRawLabelBytes) return FXUnicodeString();
  return FXUnicodeString::fromUtf16N(units, length);
}

void setPendingVolumeLabel(const FXUnicodeString& label) {
  DaProcessor::SetVolumeLabel(label.array(), label.length());
}

intptr_t markText(int32_t slot) {
  return reinterpret_cast<intptr_t>(DaProcessor::CatalogTextOrEmpty(slot));
}

}  // namespace diskadmin
