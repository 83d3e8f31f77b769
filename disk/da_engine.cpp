#include "disk/da_engine.h"

da_engine_state da_engine;
