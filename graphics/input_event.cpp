#include "graphics/input_event.h"

namespace {

GrEventCallback eventCallback = nullptr;

}  // namespace

void GrSetEventCallback(GrEventCallback callback) { eventCallback = callback; }

GrEventCallback GrGetEventCallback() { return eventCallback; }

bool GrSendEvent(GrInputEvent& event) {
  if (!eventCallback) return false;
  eventCallback(&event);
  return true;
}
