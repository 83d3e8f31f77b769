#include "graphics/screen.h"

GrScreen grScreen;
