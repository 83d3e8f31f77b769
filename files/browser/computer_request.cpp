#include <atomic>
#include <cstring>
#include <vector>

#include "core/byte_order.h"
#include "files/browser/browser_wire.h"
#include "files/browser/computer_browser.h"
#include "files/browser/messages.h"
#include "files/logon_handler.h"

namespace {

using Processor::StoreLe;

std::atomic<int32_t> requestTimeoutMs{TCPSocket::kDefaultTimeoutMs};

struct AgreedService {
  uint16_t service;
  uint16_t version;
};

// The services in versions both sides accept; false at the first one the computer lacks.
bool AgreeServices(const ComputerRecord& computer, const ServiceRequest* services, uint32_t count,
                   std::vector<AgreedService>& agreed) {
  for (uint32_t i = 0; i < count; ++i) {
    const ServiceRequest& wanted = services[i];
    const auto offered = computer.services.find(wanted.service);
    if (offered == computer.services.end()) return false;
    const uint16_t version = std::min(wanted.highest, offered->second.highest);
    if (version < std::max(wanted.lowest, offered->second.lowest)) return false;
    agreed.push_back({wanted.service, version});
  }
  return true;
}

uint32_t HighestBit(uint32_t mask) {
  if (mask == 0) return 0;
  uint32_t bit = 1u << 31;
  while ((mask & bit) == 0) bit >>= 1;
  return bit;
}

// One TCP exchange with the computer, over the request's connection.
class RequestExchange {
 public:
  RequestExchange(Connection& connection, bool plain, const std::vector<AgreedService>& services)
      : connection_(connection), plain_(plain), services_(services) {}

  bool SendRequest(uint16_t method, const uint8_t* token, uint32_t tokenLength);
  bool SendContinuation(const uint8_t* token, uint32_t tokenLength);
  // The answer to the last frame: its status when it is a valid frame of that type and the status
  // is 0 or 1, else 2; answer receives its token.
  uint8_t ReadAnswer(uint16_t expectedType, std::vector<uint8_t>& payload, AnswerPayload& answer);

 private:
  Connection& connection_;
  bool plain_;
  const std::vector<AgreedService>& services_;
};

bool RequestExchange::SendRequest(uint16_t method, const uint8_t* token, uint32_t tokenLength) {
  const uint32_t listLength = 4 * uint32_t(services_.size());
  const uint32_t payloadLength = 7 + listLength + tokenLength;
  if (payloadLength > 0xFFFF) return false;
  std::vector<uint8_t> head(11 + listLength);
  StoreLe<uint16_t>(&head[0], kRequestFrame);
  StoreLe<uint16_t>(&head[2], uint16_t(payloadLength));
  head[4] = plain_ ? 1 : 0;
  StoreLe<uint16_t>(&head[5], uint16_t(listLength));
  StoreLe<uint16_t>(&head[7], method);
  StoreLe<uint16_t>(&head[9], uint16_t(tokenLength));
  for (size_t i = 0; i < services_.size(); ++i) {
    StoreLe<uint16_t>(&head[11 + 4 * i], services_[i].service);
    StoreLe<uint16_t>(&head[13 + 4 * i], services_[i].version);
  }
  return SendMessage(connection_, {head.data(), uint32_t(head.size())}, {token, tokenLength});
}

bool RequestExchange::SendContinuation(const uint8_t* token, uint32_t tokenLength) {
  if (tokenLength > 0xFFFF - 2) return false;
  uint8_t head[6];
  StoreLe<uint16_t>(&head[0], kContinuationFrame);
  StoreLe<uint16_t>(&head[2], uint16_t(2 + tokenLength));
  StoreLe<uint16_t>(&head[4], uint16_t(tokenLength));
  return SendMessage(connection_, {head, sizeof head}, {token, tokenLength});
}

uint8_t RequestExchange::ReadAnswer(uint16_t expectedType, std::vector<uint8_t>& payload,
                                    AnswerPayload& answer) {
  uint16_t type = 0;
  if (!ReadFrame(connection_, type, payload) || type != expectedType) return 2;
  if (!ParseAnswerPayload(payload, answer)) return 2;
  return answer.status < 2 ? answer.status : 2;
}

// The token exchange with the record's credentials: true when the authenticator finished and the
// computer accepted.
bool Authenticate(RequestExchange& exchange, Authenticator& authenticator, uint32_t method,
                  ComputerRecord& computer) {
  AuthExchange* steps = authenticator.StartExchange(method, computer.user.getTerminatedBuffer(),
                                                    computer.password.getTerminatedBuffer());
  if (!steps) return false;
  const uint32_t capacity = steps->TokenSize();
  std::vector<uint8_t> token(capacity);
  std::vector<uint8_t> payload;
  AnswerPayload answer;
  uint32_t tokenLength = capacity;
  int32_t step = steps->Step(nullptr, 0, token.data(), tokenLength);
  if (tokenLength > capacity) step = AuthExchange::kFailed;
  // Runs the authenticator on the computer's answer.
  auto stepOn = [&] {
    tokenLength = capacity;
    step = steps->Step(answer.token, answer.tokenLength, token.data(), tokenLength);
    if (tokenLength > capacity) step = AuthExchange::kFailed;
  };
  uint8_t status = 2;
  if (step != AuthExchange::kFailed) {
    status = exchange.SendRequest(uint16_t(method), token.data(), tokenLength)
                 ? exchange.ReadAnswer(kRequestFrame, payload, answer)
                 : 2;
    if (status != 2 && step == AuthExchange::kMore) stepOn();
    while (step != AuthExchange::kFailed && status == 1) {
      status = exchange.SendContinuation(token.data(), tokenLength)
                   ? exchange.ReadAnswer(kContinuationFrame, payload, answer)
                   : 2;
      if (status != 2 && step == AuthExchange::kMore) stepOn();
    }
  }
  steps->Release();
  return step == AuthExchange::kFinished && status == 0;
}

// Asks the logon handler for new credentials through a directory on the record; true when they
// are to be tried.
bool PromptForLogon(ComputerRecord& computer) {
  const LogonHandler handler = GetLogonHandler();
  if (!handler) return false;
  BrowserState* state = computer.owner;
  if (state) {
    state->AddRef();
  } else {
    // An orphaned record gets a state of its own, which lives as long as directories on it.
    state = new BrowserState(computer.address.Port());
    state->Insert(&computer);
    computer.owner = state;
  }
  ComputerSubdir directory(state, &computer);
  state->Release();
  Processor::String user = computer.user;
  return handler(directory, user.getTerminatedBuffer());
}

bool Exchange(ComputerRequestKind kind, ComputerRecord& computer, Connection& connection,
              const std::vector<AgreedService>& services, Authenticator* authenticator) {
  RequestExchange exchange(connection, kind == kPlainRequest, services);
  if (!authenticator) {
    std::vector<uint8_t> payload;
    AnswerPayload answer;
    return exchange.SendRequest(0, nullptr, 0) &&
           exchange.ReadAnswer(kRequestFrame, payload, answer) == 0;
  }
  const uint32_t method = HighestBit(authenticator->Methods() & computer.authMethods);
  for (;;) {
    if (Authenticate(exchange, *authenticator, method, computer)) return true;
    if (!PromptForLogon(computer)) return false;
  }
}

}  // namespace

void SetComputerRequestTimeout(int32_t milliseconds) { requestTimeoutMs = milliseconds; }

bool ComputerRequest(ComputerRequestKind kind, ComputerRecord& computer,
                     const ServiceRequest* services, uint32_t count, Authenticator* authenticator,
                     int32_t* socket, uint16_t* version) {
  if (count == 0 || !computer.answered) return false;
  std::vector<AgreedService> agreed;
  if (!AgreeServices(computer, services, count, agreed)) return false;
  if (version) *version = agreed.back().version;
  if (kind == kCheckOnly) return true;

  Connection connection(computer.address, requestTimeoutMs);
  if (!connection.SetNoDelay(true)) return false;
  if (!Exchange(kind, computer, connection, agreed, authenticator)) return false;
  if (kind == kKeptConnection) *socket = connection.HandOver();
  return true;
}

bool ComputerIdentifier::CheckService(uint16_t service, uint16_t lowest, uint16_t highest,
                                      uint16_t& agreed) const {
  const ServiceRequest wanted{service, lowest, highest};
  return ComputerRequest(kCheckOnly, *computer_, &wanted, 1, nullptr, nullptr, &agreed);
}

bool ComputerIdentifier::CheckServices(const ServiceRequest* services, uint32_t count) const {
  return ComputerRequest(kCheckOnly, *computer_, services, count, nullptr, nullptr, nullptr);
}

bool ComputerIdentifier::SendRequest(const ServiceRequest* services, uint32_t count,
                                     Authenticator* authenticator) const {
  return ComputerRequest(kPlainRequest, *computer_, services, count, authenticator, nullptr,
                         nullptr);
}

int32_t ComputerIdentifier::ConnectService(uint16_t service, uint16_t lowest, uint16_t highest,
                                           uint16_t& agreed, Authenticator* authenticator) const {
  const ServiceRequest wanted{service, lowest, highest};
  int32_t socket = -1;
  if (!ComputerRequest(kKeptConnection, *computer_, &wanted, 1, authenticator, &socket, &agreed))
    return -1;
  return socket;
}
