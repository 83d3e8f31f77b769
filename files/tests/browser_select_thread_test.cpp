#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <future>
#include <thread>

#include "files/browser/select_loop.h"
#include "files/browser/sockets.h"

namespace VELMORA_TEST_FILE {

namespace {

using namespace std::chrono_literals;

class CountingSocket : public UDPSocket {
 public:
  void OnDatagram(const uint8_t*, uint32_t, const SocketAddress&) override { ++count; }
  std::atomic<int> count{0};
};

SocketAddress Loopback() {
  SocketAddress address = SocketAddress::FromText("127.0.0.1");
  address.SetPort(0);
  return address;
}

// Sends to the socket until it counted at least one more datagram, for up to 10 s.
bool Reaches(UDPSocket& sender, CountingSocket& target) {
  const int before = target.count;
  const auto until = std::chrono::steady_clock::now() + 10s;
  while (std::chrono::steady_clock::now() < until) {
    sender.SendTo("x", 1, target.LocalAddress());
    std::this_thread::sleep_for(5ms);
    if (target.count > before) return true;
  }
  return false;
}

TEST(SelectLoopThread, SocketsAddedAndRemovedFromOtherThreadsWhileTheLoopThreadServes) {
  CountingSocket first, second, sender;
  ASSERT_TRUE(first.Bind(Loopback()));
  ASSERT_TRUE(second.Bind(Loopback()));
  ASSERT_TRUE(sender.Bind(Loopback()));
  SelectLoop loop;
  loop.Acquire();
  loop.Add(&first);
  loop.Release();  // the loop thread starts
  ASSERT_TRUE(Reaches(sender, first));

  std::thread adder([&] {
    for (int i = 0; i < 20; ++i) {
      loop.Add(&second);
      loop.Remove(&second);
    }
    loop.Add(&second);
  });
  std::thread sending([&] {
    for (int i = 0; i < 200; ++i) sender.SendTo("y", 1, first.LocalAddress());
  });
  adder.join();
  sending.join();
  EXPECT_TRUE(Reaches(sender, second));
  EXPECT_TRUE(Reaches(sender, first));

  loop.Acquire();  // stops the loop thread; nothing is served until Release
  const int held = second.count;
  sender.SendTo("z", 1, second.LocalAddress());
  std::this_thread::sleep_for(100ms);
  EXPECT_EQ(second.count, held);
  loop.Release();
  EXPECT_TRUE(Reaches(sender, second));
}

// Removes itself from its loop when served, slowly enough for another thread to be stopping the
// loop thread meanwhile.
class SelfRemovingSocket : public CountingSocket {
 public:
  explicit SelfRemovingSocket(SelectLoop& loop) : loop_(loop) {}
  void OnDatagram(const uint8_t* data, uint32_t size, const SocketAddress& sender) override {
    CountingSocket::OnDatagram(data, size, sender);
    served.set_value();
    std::this_thread::sleep_for(200ms);
    loop_.Remove(this);
  }
  std::promise<void> served;

 private:
  SelectLoop& loop_;
};

TEST(SelectLoopThread, TheLoopThreadChangesItsSetWhileAnotherThreadStopsIt) {
  SelectLoop loop;
  SelfRemovingSocket socket(loop);
  CountingSocket sender;
  ASSERT_TRUE(socket.Bind(Loopback()));
  ASSERT_TRUE(sender.Bind(Loopback()));
  loop.Acquire();
  loop.Add(&socket);
  loop.Release();
  ASSERT_TRUE(sender.SendTo("x", 1, socket.LocalAddress()));
  ASSERT_EQ(socket.served.get_future().wait_for(10s), std::future_status::ready);

  std::promise<void> stopped;
  std::thread([&] {
    loop.Acquire();
    stopped.set_value();
  }).detach();
  if (stopped.get_future().wait_for(10s) != std::future_status::ready) {
    ADD_FAILURE() << "stopping the loop thread deadlocks with its own change of the set";
    std::_Exit(1);  // both threads are stuck: leave instead of hanging
  }
  loop.Release();  // nothing registered any more: no new loop thread
  EXPECT_EQ(socket.count, 1);
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
