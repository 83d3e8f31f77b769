#include "files/browser/computer_record.h"

#include <cstring>

namespace {

int32_t Sign(int64_t difference) { return difference < 0 ? -1 : difference > 0 ? 1 : 0; }

}  // namespace

int32_t CompareComputerAddresses(const ComputerRecord* a, const ComputerRecord* b) {
  if (!a || !b) return Sign(int64_t(a != nullptr) - int64_t(b != nullptr));
  const int familyA = a->address.family();
  const int familyB = b->address.family();
  if (familyA != familyB) return Sign(int64_t(familyA) - int64_t(familyB));
  if (familyA == AF_INET) {
    // The address bytes read as a little-endian number: the last octet weighs most.
    const uint8_t* x = reinterpret_cast<const uint8_t*>(&a->address.storage.v4.sin_addr);
    const uint8_t* y = reinterpret_cast<const uint8_t*>(&b->address.storage.v4.sin_addr);
    for (int i = 3; i >= 0; --i)
      if (x[i] != y[i]) return x[i] < y[i] ? -1 : 1;
    return 0;
  }
  if (familyA == AF_INET6)
    return Sign(std::memcmp(&a->address.storage.v6.sin6_addr, &b->address.storage.v6.sin6_addr,
                            sizeof(in6_addr)));
  return 0;
}

BrowserState::~BrowserState() {
  for (ComputerRecord* record : computers) {
    record->owner = nullptr;
    record->Release();
  }
}

void BrowserState::Release() {
  if (references.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
}

ComputerRecord* BrowserState::Insert(ComputerRecord* record) {
  const auto [position, inserted] = computers.insert(record);
  if (inserted) record->AddRef();
  return *position;
}
