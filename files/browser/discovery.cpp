#include <arpa/inet.h>

#include <cstring>
#include <string>

#include "files/browser/browser_wire.h"
#include "files/browser/computer_browser.h"
#include "files/browser/select_loop.h"
#include "files/browser/sockets.h"

namespace {

constexpr uint32_t kPassMs = 500;
constexpr int kPasses = 2;

// The group key of an address text: the IPv4 multicast address as it lies in memory, the
// broadcast key for null; false when the text names no IPv4 multicast address.
bool GroupKey(const char* text, uint32_t& key) {
  if (!text) {
    key = BrowserState::kBroadcastKey;
    return true;
  }
  const SocketAddress address = SocketAddress::FromText(text);
  if (address.family() != AF_INET) return false;
  const uint8_t first = reinterpret_cast<const uint8_t*>(&address.storage.v4.sin_addr)[0];
  if (first < 224 || first > 239) return false;
  key = address.Ipv4Address();
  return true;
}

SocketAddress GroupAddress(uint32_t key, uint16_t port) {
  SocketAddress address = SocketAddress::Wildcard(AF_INET, port);
  address.storage.v4.sin_addr.s_addr = key;
  return address;
}

// The browser's datagram socket during one discovery: turns answers into records.
class BrowserSocket : public UDPSocket {
 public:
  BrowserSocket(BrowserState& state, int32_t& outstanding)
      : state_(state), outstanding_(outstanding) {}

  void OnDatagram(const uint8_t* data, uint32_t size, const SocketAddress& sender) override;
  // Sends the probe; an IPv4 destination is mapped when the socket is IPv6.
  bool Probe(const SocketAddress& destination);

 private:
  ComputerRecord* RecordFor(const SocketAddress& address);

  BrowserState& state_;
  int32_t& outstanding_;
};

SocketAddress MappedToIpv6(const SocketAddress& v4) {
  SocketAddress v6 = SocketAddress::Wildcard(AF_INET6, v4.Port());
  v6.storage.v6.sin6_addr.s6_addr[10] = 0xFF;
  v6.storage.v6.sin6_addr.s6_addr[11] = 0xFF;
  std::memcpy(&v6.storage.v6.sin6_addr.s6_addr[12], &v4.storage.v4.sin_addr, 4);
  return v6;
}

bool BrowserSocket::Probe(const SocketAddress& destination) {
  const bool map = destination.family() == AF_INET && LocalAddress().family() == AF_INET6;
  return SendTo(kProbe, sizeof kProbe, map ? MappedToIpv6(destination) : destination);
}

ComputerRecord* BrowserSocket::RecordFor(const SocketAddress& address) {
  auto* record = new ComputerRecord;
  record->owner = &state_;
  record->address = address;
  const auto found = state_.computers.find(record);
  if (found != state_.computers.end()) {
    record->Release();
    return *found;
  }
  if (state_.computers.size() >= BrowserState::kMaxRecords) {
    record->Release();
    return nullptr;
  }
  state_.Insert(record);
  record->Release();
  return record;
}

void BrowserSocket::OnDatagram(const uint8_t* data, uint32_t size, const SocketAddress& sender) {
  const int family = sender.family();
  if (size <= 9 || (family != AF_INET && family != AF_INET6)) return;
  if (sender.Port() != state_.port) return;
  ComputerAnswer answer;
  if (!ParseComputerAnswer(data, size, answer)) return;

  SocketAddress address = sender.Unmapped();
  if (address.family() != AF_INET) address = SocketAddress();
  ComputerRecord* record = RecordFor(address);
  if (!record) return;
  if (record->known && !record->answered && outstanding_ > 0) --outstanding_;

  record->address.SetPort(answer.tcpPort);
  record->answered = true;
  record->authMethods = answer.authMethods;
  record->services.clear();
  for (const auto& [service, versions] : answer.services) record->services[service] = versions;
  record->name = answer.name;
}

}  // namespace

void ComputerBrowser::AddGroup(const char* address, int32_t timeToLive) {
  uint32_t key;
  if (!GroupKey(address, key)) return;
  state_->groups.erase(key);
  state_->groups.emplace(key, timeToLive == 0 ? 1 : timeToLive);
}

void ComputerBrowser::RemoveGroup(const char* address) {
  uint32_t key;
  if (GroupKey(address, key)) state_->groups.erase(key);
}

void ComputerBrowser::AddComputer(const char* address) {
  auto* record = new ComputerRecord;
  record->owner = state_;
  record->address = SocketAddress::FromText(address);
  if (!record->address.empty()) state_->Insert(record)->known = true;
  record->Release();
}

void ComputerBrowser::ClearKnown() {
  for (ComputerRecord* record : state_->computers) record->known = false;
}

void ComputerBrowser::Discover() {
  int32_t outstanding = 0;
  for (ComputerRecord* record : state_->computers) {
    record->answered = false;
    if (record->known) ++outstanding;
  }
  if (!state_->groups.empty()) outstanding = -1;

  SelectLoop loop;
  BrowserSocket socket(*state_, outstanding);
  if (!socket.Bind(SocketAddress::Wildcard(AF_INET6, 0)) &&
      !socket.Bind(SocketAddress::Wildcard(AF_INET, 0)))
    return;
  socket.SetBroadcast(true);
  loop.Add(&socket);
  int32_t timeToLive = socket.GetTimeToLive(true);
  const uint16_t port = uint16_t(state_->port);

  for (int pass = 0; pass < kPasses; ++pass) {
    for (const auto& [key, groupTimeToLive] : state_->groups) {
      const SocketAddress group = GroupAddress(key, port);
      if (key != BrowserState::kBroadcastKey) {
        socket.JoinGroup(group, true);
        if (groupTimeToLive != timeToLive && socket.SetTimeToLive(groupTimeToLive, true))
          timeToLive = groupTimeToLive;
      }
      socket.Probe(group);
    }
    for (ComputerRecord* record : state_->computers) {
      if (!record->known || record->answered) continue;
      SocketAddress destination = record->address;
      destination.SetPort(port);
      socket.Probe(destination);
    }
    loop.SetDeadline(kPassMs);
    while (loop.RunOnce() == SelectLoop::kServed)
      if (outstanding == 0) return;
  }
}
