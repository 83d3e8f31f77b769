#include "disk/simpledisk.h"

simpledisk::~simpledisk() = default;
