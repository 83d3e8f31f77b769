#include "files/browser/messages.h"

#include <algorithm>

#include "core/byte_order.h"

namespace {

// Reads exactly length bytes, or fails.
bool ReadWhole(Connection& connection, void* buffer, uint32_t length) {
  return connection.Receive(buffer, length, nullptr, 0) == length;
}

bool DiscardRest(Connection& connection) {
  uint8_t scrap[4096];
  while (connection.remaining != 0) {
    const uint32_t part = std::min<uint32_t>(connection.remaining, sizeof scrap);
    if (!ReadWhole(connection, scrap, part)) return false;
    connection.remaining -= part;
  }
  return true;
}

}  // namespace

bool SendMessage(Connection& connection, Piece first, Piece second) {
  const uint64_t total = uint64_t(first.length) + second.length;
  if (total > UINT32_MAX) return false;
  uint8_t length[4];
  Processor::StoreLe<uint32_t>(length, uint32_t(total));
  return connection.Send({length, 4}, first, second);
}

uint32_t ReadMessageBytes(Connection& connection, void* buffer, uint32_t size) {
  if (!DiscardRest(connection)) return 0;
  uint8_t prefix[4];
  if (!ReadWhole(connection, prefix, 4)) return 0;
  const uint32_t length = Processor::LoadLe<uint32_t>(prefix);
  if (length == 0 || length > kMaxMessageLength) return 0;
  connection.remaining = length;
  const uint32_t wanted = std::min(size, connection.remaining);
  const uint32_t got = wanted == 0 ? 0 : connection.Receive(buffer, wanted, nullptr, 0);
  connection.remaining -= got;
  return got;
}

bool ReadFrame(Connection& connection, uint16_t& type, std::vector<uint8_t>& payload) {
  payload.clear();
  type = 0;
  uint8_t header[4];
  if (ReadMessageBytes(connection, header, 4) != 4) return false;
  const uint16_t frameType = Processor::LoadLe<uint16_t>(header);
  const uint16_t length = Processor::LoadLe<uint16_t>(header + 2);
  if (length != 0) {
    payload.resize(length);
    const uint32_t available = std::min<uint32_t>(length, connection.remaining);
    const uint32_t got =
        available == 0 ? 0 : connection.Receive(payload.data(), available, nullptr, 0);
    connection.remaining -= got;
    if (got != length) {
      payload.clear();
      return false;
    }
  }
  type = frameType;
  return true;
}
