// Loads the message catalogue before any static object of the program can read it: the earliest
// user initialisation priority runs ahead of every constructor of default priority in the whole
// program. Linked into programs only (target velmora_catalogue_startup), so the libraries and
// their tests load the catalogue they choose.

#include "core/message_catalogue.h"

namespace {

struct CatalogueStartup {
  CatalogueStartup() { LoadMessageCatalogOrStop(); }
};

__attribute__((init_priority(101))) CatalogueStartup catalogue_startup;

}  // namespace
