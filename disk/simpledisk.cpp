#include "disk/simpledisk.h"

simpledisk::~simpledisk() = default;

bool simpledisk::flush() { return true; }
