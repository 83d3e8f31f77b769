#include "files/zip_iterator.h"

#include "files/zip_records.h"

using zip_records::CentralEntry;

zip_iterator::zip_iterator(const uint8_t* first_entry, uint32_t count)
    : entry_(first_entry), remaining_(count) {
  TakeName();
}

void zip_iterator::next() {
  if (remaining_ <= 1) {
    last_error = fe_end_of_data;
    return;
  }
  entry_ += CentralEntry::Parse(entry_).TotalSize();
  --remaining_;
  TakeName();
}

// Names are 8-bit; each byte becomes the code unit of the same value.
void zip_iterator::TakeName() {
  const CentralEntry entry = CentralEntry::Parse(entry_);
  const uint8_t* name = entry_ + zip_records::kCentralSize;
  name_.assign(name, name + entry.name_length);
}

const char16_t* zip_iterator::get_name() { return last_error == fe_none ? name_.c_str() : nullptr; }

uint64_t zip_iterator::get_size() {
  return last_error == fe_none ? CentralEntry::Parse(entry_).unpacked_size : 0;
}

uint64_t zip_iterator::get_allocated_size() {
  return last_error == fe_none ? CentralEntry::Parse(entry_).packed_size : 0;
}
