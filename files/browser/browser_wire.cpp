#include "files/browser/browser_wire.h"

#include "core/byte_order.h"

bool ParseComputerAnswer(const uint8_t* data, uint32_t size, ComputerAnswer& answer) {
  using Processor::LoadLe;
  if (size < kAnswerFixedSize || LoadLe<uint16_t>(data + 2) != 0) return false;
  const uint32_t count = LoadLe<uint16_t>(data + 8);
  const uint32_t namesAt = kAnswerFixedSize + kServiceRecordSize * count;
  if (size < namesAt) return false;
  answer.tcpPort = LoadLe<uint16_t>(data + 4);
  answer.authMethods = LoadLe<uint16_t>(data + 6);
  answer.services.clear();
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t* record = data + kAnswerFixedSize + kServiceRecordSize * i;
    answer.services.push_back(
        {LoadLe<uint16_t>(record), {LoadLe<uint16_t>(record + 2), LoadLe<uint16_t>(record + 4)}});
  }
  answer.name.remove();
  for (uint32_t at = namesAt; at + 2 <= size; at += 2)
    answer.name.append(char16_t(LoadLe<uint16_t>(data + at)));
  return true;
}

bool ParseAnswerPayload(const std::vector<uint8_t>& payload, AnswerPayload& answer) {
  if (payload.size() <= 2) return false;
  const uint16_t tokenLength = Processor::LoadLe<uint16_t>(payload.data() + 1);
  if (payload.size() != size_t(tokenLength) + 3) return false;
  answer.status = payload[0];
  answer.tokenLength = tokenLength;
  answer.token = payload.data() + 3;
  return true;
}
