#include "diskadmin/da_processor_engine.h"

#include "operations/catalogue_texts.h"
#include "operations/engine_seam.h"

namespace diskadmin {

int32_t command(int code, intptr_t value) { return DaProcessor::Engine().Command(code, value); }

intptr_t markText(int32_t slot) {
  return reinterpret_cast<intptr_t>(DaProcessor::CatalogTextOrEmpty(slot));
}

}  // namespace diskadmin
