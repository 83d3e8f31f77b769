#include "appframe/browser/document.h"

#include <vector>

#include "toolkit/core/message_types.h"

namespace {

constexpr FXMapEntry kDocumentMap[] = {
    fxmapentry<&FXVDocument::onAddListener>(MsgCreated, 0),
    fxmapentry<&FXVDocument::onRemoveListener>(MsgDestroyed, 0),
};

}  // namespace

FX_REGISTER_CLASS(FXVDocument, FXDocument, kDocumentMap);

void FXVDocument::notifyListeners(uint32_t type, void* data) {
  // A listener may leave while it handles the notice.
  std::vector<FXObject*> snapshot(listeners.begin(), listeners.end());
  for (FXObject* listener : snapshot)
    if (listeners.count(listener)) listener->handle(this, fxsel(type, IdNotice), data);
}

int32_t FXVDocument::onAddListener(FXObject* sender, uint32_t, void*) {
  if (sender != nullptr) listeners.insert(sender);
  return 0;
}

int32_t FXVDocument::onRemoveListener(FXObject* sender, uint32_t, void*) {
  listeners.erase(sender);
  return 0;
}
