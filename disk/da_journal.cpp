#include "disk/da_journal.h"
