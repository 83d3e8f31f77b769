#include "disk/identifier_text.h"

identifier_unit* computer_identifier_text(da_computer*) { return nullptr; }
identifier_unit* disk_identifier_text(stddisk*) { return nullptr; }
identifier_unit* partition_identifier_text(holder*) { return nullptr; }
void free_identifier_text(const identifier_unit* text) { delete[] text; }
da_computer* parse_computer_identifier(const identifier_unit*, identifier_match&) {
  return nullptr;
}
stddisk* parse_disk_identifier(const identifier_unit*, identifier_match&) { return nullptr; }
holder* parse_partition_identifier(const identifier_unit*, identifier_match&) { return nullptr; }
