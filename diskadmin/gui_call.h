#pragma once
// An engine call run through the application's GUI-thread service: at once on the GUI thread,
// inside the GUI lock on any other.

#include <cstdint>

#include "operations/callback.h"

class FXVelmoraApp;

namespace diskadmin {

intptr_t callOnGuiThread(FXVelmoraApp& application, const DaProcessor::EngineCall& call);

}  // namespace diskadmin
