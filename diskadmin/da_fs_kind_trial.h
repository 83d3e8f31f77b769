#pragma once
// The walk over the file-system kinds that the operation dialog's file-system fields offer: the
// processor's file-system manager's kinds in its order, those it offers. GUI thread.

#include <cstdint>

#include "diskadmin/da_processor.h"
#include "operations/fs_manager.h"

namespace diskadmin {

template <class Visit>
void forEachOfferedKind(FXVDaProcessor* processor, Visit&& visit) {
  if (processor == nullptr) return;
  const DaProcessor::FsManager* manager = processor->fsManager();
  for (uint32_t index = 0; index < manager->Count(); ++index) {
    const int32_t kind = manager->KindAt(index);
    if (manager->Offers(kind)) visit(kind);
  }
}

}  // namespace diskadmin
