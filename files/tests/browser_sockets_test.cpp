#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "core/byte_order.h"
#include "files/browser/messages.h"
#include "files/browser/select_loop.h"
#include "files/browser/sockets.h"

namespace VELMORA_TEST_FILE {

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

SocketAddress Loopback(uint16_t port) {
  SocketAddress address = SocketAddress::FromText("127.0.0.1");
  address.SetPort(port);
  return address;
}

class RecordingSocket : public UDPSocket {
 public:
  void OnDatagram(const uint8_t* data, uint32_t size, const SocketAddress& sender) override {
    received.emplace_back(reinterpret_cast<const char*>(data), size);
    lastSender = sender;
  }
  std::vector<std::string> received;
  SocketAddress lastSender;
};

// A listening socket on 127.0.0.1 and the connection accepted from it, whose far end the test
// writes raw bytes into.
class LoopbackPair {
 public:
  explicit LoopbackPair(int32_t timeoutMs = TCPSocket::kDefaultTimeoutMs) {
    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    SocketAddress any = Loopback(0);
    bind(listener_, &any.storage.any, any.length);
    listen(listener_, 1);
    socklen_t length = sizeof any.storage;
    getsockname(listener_, &any.storage.any, &length);
    connection = std::make_unique<Connection>(Loopback(ntohs(any.storage.v4.sin_port)), timeoutMs);
    far = accept(listener_, nullptr, nullptr);
  }
  ~LoopbackPair() {
    if (far != -1) close(far);
    close(listener_);
  }
  void Write(const std::string& bytes) {
    ASSERT_EQ(write(far, bytes.data(), bytes.size()), ssize_t(bytes.size()));
  }

  std::unique_ptr<Connection> connection;
  int far = -1;

 private:
  int listener_ = -1;
};

// A message: the u32 length, then the frame header and whatever bytes follow.
std::string Message(uint32_t length, uint16_t type, uint16_t payloadLength, std::string rest) {
  std::string bytes(8, '\0');
  Processor::StoreLe<uint32_t>(bytes.data(), length);
  Processor::StoreLe<uint16_t>(bytes.data() + 4, type);
  Processor::StoreLe<uint16_t>(bytes.data() + 6, payloadLength);
  return bytes + rest;
}

TEST(SelectLoop, OnlyClosedSocketsEndAtOnceAndADeadlinePasses) {
  SelectLoop loop;
  RecordingSocket socket;
  loop.Add(&socket);
  loop.SetDeadline(500);
  const auto started = Clock::now();
  EXPECT_EQ(loop.RunOnce(), SelectLoop::kNothingToWaitOn);
  EXPECT_LT(Clock::now() - started, 100ms);

  ASSERT_TRUE(socket.Bind(Loopback(0)));
  loop.SetDeadline(500);
  const auto waited = Clock::now();
  EXPECT_EQ(loop.RunOnce(), SelectLoop::kDeadlinePassed);
  EXPECT_GE(Clock::now() - waited, 480ms);
  EXPECT_LT(Clock::now() - waited, 2000ms);
}

TEST(SelectLoop, AnEndWithoutServingClearsTheDeadline) {
  SelectLoop loop;
  RecordingSocket socket, sender;
  loop.Add(&socket);
  ASSERT_TRUE(sender.Bind(Loopback(0)));
  // Each end leaves a passed deadline behind, which must not end the next run with a datagram
  // waiting.
  loop.SetDeadline(1);
  EXPECT_EQ(loop.RunOnce(), SelectLoop::kNothingToWaitOn);
  ASSERT_TRUE(socket.Bind(Loopback(0)));
  ASSERT_TRUE(sender.SendTo("a", 1, socket.LocalAddress()));
  std::this_thread::sleep_for(20ms);
  EXPECT_EQ(loop.RunOnce(), SelectLoop::kServed);

  loop.SetDeadline(1);
  EXPECT_EQ(loop.RunOnce(), SelectLoop::kDeadlinePassed);
  ASSERT_TRUE(sender.SendTo("b", 1, socket.LocalAddress()));
  std::this_thread::sleep_for(20ms);
  EXPECT_EQ(loop.RunOnce(), SelectLoop::kServed);
  EXPECT_EQ(socket.received, (std::vector<std::string>{"a", "b"}));
}

TEST(SelectLoop, ServesTheReadableSocketWithTheSender) {
  SelectLoop loop;
  RecordingSocket quiet, busy;
  ASSERT_TRUE(quiet.Bind(Loopback(0)));
  ASSERT_TRUE(busy.Bind(Loopback(0)));
  loop.Add(&quiet);
  loop.Add(&busy);
  RecordingSocket sender;
  ASSERT_TRUE(sender.Bind(Loopback(0)));
  ASSERT_TRUE(sender.SendTo("hello", 5, busy.LocalAddress()));
  loop.SetDeadline(2000);
  EXPECT_EQ(loop.RunOnce(), SelectLoop::kServed);
  EXPECT_TRUE(quiet.received.empty());
  ASSERT_EQ(busy.received, std::vector<std::string>{"hello"});
  EXPECT_EQ(busy.lastSender.Port(), sender.LocalPort());
  EXPECT_EQ(busy.lastSender.Ipv4Address(), htonl(INADDR_LOOPBACK));
}

TEST(UDPSocket, BindOnAnOpenSocketFailsAndKeepsItOpen) {
  RecordingSocket socket;
  EXPECT_FALSE(socket.Bind(SocketAddress()));
  EXPECT_FALSE(socket.SetBroadcast(true));  // closed: no system call
  EXPECT_EQ(socket.GetTimeToLive(true), 0);
  ASSERT_TRUE(socket.Bind(Loopback(0)));
  const int32_t fd = socket.fd;
  const uint16_t port = socket.LocalPort();
  EXPECT_FALSE(socket.Bind(Loopback(0)));
  EXPECT_EQ(socket.fd, fd);
  EXPECT_EQ(socket.LocalPort(), port);
  EXPECT_TRUE(socket.SetTimeToLive(3, true));
  EXPECT_EQ(socket.GetTimeToLive(true), 3);
  EXPECT_FALSE(socket.JoinGroup(SocketAddress::Wildcard(AF_INET6, 0), true));  // not IPv4
}

TEST(SocketAddress, PortsAndAddressesOfEachFamily) {
  EXPECT_EQ(SocketAddress().Port(), 0);
  EXPECT_EQ(SocketAddress().Ipv4Address(), 0xFFFFFFFFu);
  EXPECT_EQ(SocketAddress::Wildcard(AF_INET6, 9876).Port(), 9876);
  EXPECT_EQ(SocketAddress::Wildcard(AF_INET6, 9876).Ipv4Address(), 0xFFFFFFFFu);
  EXPECT_EQ(SocketAddress::FromText("10.0.0.5").Ipv4Address(), inet_addr("10.0.0.5"));
  EXPECT_TRUE(SocketAddress::FromText("no such host.invalid").empty());
  SocketAddress mapped = SocketAddress::FromText("::ffff:10.0.0.5");
  mapped.SetPort(7);
  const SocketAddress v4 = mapped.Unmapped();
  EXPECT_EQ(v4.family(), AF_INET);
  EXPECT_EQ(v4.Ipv4Address(), inet_addr("10.0.0.5"));
  EXPECT_EQ(v4.Port(), 7);
  EXPECT_EQ(SocketAddress::FromText("::1").Unmapped().family(), AF_INET6);
}

struct FrameRead {
  bool ok;
  uint16_t type;
  std::string payload;
};

struct FrameCase {
  const char* what;
  std::string bytes;
  std::vector<FrameRead> reads;
};

TEST(ReadFrame, MessagesAndFramesOfEveryShape) {
  const std::string next = Message(6, 9, 2, "ok");
  const std::vector<FrameCase> cases = {
      {"whole frame", Message(6, 7, 2, "ab") + next, {{true, 7, "ab"}, {true, 9, "ok"}}},
      {"empty payload", Message(4, 5, 0, "") + next, {{true, 5, ""}, {true, 9, "ok"}}},
      {"payload longer than its message",
       Message(6, 7, 4, "ab") + next,
       {{false, 0, ""}, {true, 9, "ok"}}},
      {"message longer than its frame",
       Message(10, 7, 4, "abcdXY") + next,
       {{true, 7, "abcd"}, {true, 9, "ok"}}},
      {"message shorter than a frame header",
       std::string("\x02\0\0\0\x07\0", 6) + next,
       {{false, 0, ""}, {true, 9, "ok"}}},
      {"zero length", std::string(4, '\0') + next, {{false, 0, ""}}},
      {"over-long length", Message(4 + 65536, 7, 0, ""), {{false, 0, ""}}},
      {"peer closes early", Message(10, 7, 6, "ab"), {{false, 0, ""}}},
  };
  for (const FrameCase& c : cases) {
    SCOPED_TRACE(c.what);
    LoopbackPair pair(2000);
    ASSERT_NE(pair.far, -1);
    pair.Write(c.bytes);
    shutdown(pair.far, SHUT_WR);
    for (const FrameRead& expected : c.reads) {
      uint16_t type = 0xFFFF;
      std::vector<uint8_t> payload = {1};
      EXPECT_EQ(ReadFrame(*pair.connection, type, payload), expected.ok);
      EXPECT_EQ(type, expected.type);
      EXPECT_EQ(std::string(payload.begin(), payload.end()), expected.payload);
    }
  }
}

TEST(SendMessage, PrefixesTheLengthOfBothPieces) {
  LoopbackPair pair;
  ASSERT_TRUE(SendMessage(*pair.connection, {"\x07\0\x03\0", 4}, {"xyz", 3}));
  char got[11];
  ASSERT_EQ(recv(pair.far, got, sizeof got, MSG_WAITALL), ssize_t(sizeof got));
  EXPECT_EQ(std::string(got, sizeof got), std::string("\x07\0\0\0\x07\0\x03\0xyz", 11));
  pair.connection->Close();
  EXPECT_FALSE(SendMessage(*pair.connection, {"a", 1}, {"", 0}));
}

TEST(Connection, AStallingPeerFailsTheReadInTime) {
  LoopbackPair pair(300);
  ASSERT_NE(pair.connection->fd, -1);
  pair.Write(Message(10, 7, 6, "ab"));  // promises 4 more bytes and never sends them
  const auto started = Clock::now();
  uint16_t type;
  std::vector<uint8_t> payload;
  EXPECT_FALSE(ReadFrame(*pair.connection, type, payload));
  EXPECT_LT(Clock::now() - started, 3s);
}

TEST(Connection, ARefusedConnectLeavesTheSocketClosed) {
  LoopbackPair pair;
  const uint16_t unused = pair.connection->LocalPort();  // a port nobody listens on any more
  pair.connection.reset();
  Connection refused(Loopback(unused), 1000);
  EXPECT_EQ(refused.fd, -1);
  EXPECT_FALSE(refused.SetNoDelay(true));
  EXPECT_EQ(refused.Receive(nullptr, 0, nullptr, 0), 0u);
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
