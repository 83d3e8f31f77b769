// Loads the message catalogue from the resource store before any static object of the program
// can read it: the earliest user initialisation priority runs ahead of every constructor of
// default priority in the whole program. Linked into programs only (target
// velmora_catalogue_startup), so the libraries and their tests load the catalogue they choose.

#include "files/resource_store.h"

namespace {

struct CatalogueStartup {
  CatalogueStartup() { LoadCatalogueResourceOrStop(); }
};

__attribute__((init_priority(101))) CatalogueStartup catalogue_startup;

}  // namespace
