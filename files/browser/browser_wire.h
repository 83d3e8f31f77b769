#pragma once
// The LAN browser's wire records, all little-endian and unaligned: the UDP probe and answer, and
// the payloads of the TCP request frames. Parsers take any bytes from the network and check every
// count against the size.

#include <cstdint>
#include <utility>
#include <vector>

#include "core/string.h"
#include "files/browser/computer_record.h"

inline constexpr uint8_t kProbe[4] = {0x37, 0xE5, 0x00, 0x00};
inline constexpr uint32_t kAnswerFixedSize = 10;
inline constexpr uint32_t kServiceRecordSize = 6;

struct ComputerAnswer {
  uint16_t tcpPort = 0;
  uint16_t authMethods = 0;
  std::vector<std::pair<uint16_t, ServiceVersions>> services;  // in the answer's order
  Processor::String name;
};

// False when the datagram is no answer: shorter than its fixed part or its service records, or a
// non-zero word at offset 2.
bool ParseComputerAnswer(const uint8_t* data, uint32_t size, ComputerAnswer& answer);

enum FrameType : uint16_t { kRequestFrame = 0, kContinuationFrame = 1 };

struct AnswerPayload {
  uint8_t status = 0;  // 0 accepted, 1 continue the exchange, other values refused
  const uint8_t* token = nullptr;
  uint16_t tokenLength = 0;
};

// Valid only with more than 2 bytes and exactly the token length + 3.
bool ParseAnswerPayload(const std::vector<uint8_t>& payload, AnswerPayload& answer);
