// The LAN browser's wire records over any bytes: the first byte picks a UDP answer to a probe or a
// stream of length-prefixed frames on a connection, each frame also read as a request's answer.
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "files/browser/browser_wire.h"
#include "files/browser/messages.h"
#include "fuzz/fuzz_support.h"

namespace {

void ReadFrames(const uint8_t* data, size_t size) {
  int ends[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return;
  // Stays well inside the socket's buffer, so the write never blocks.
  const size_t length = std::min<size_t>(size, 65536);
  const bool written = write(ends[1], data, length) == ssize_t(length);
  close(ends[1]);
  Connection connection{SocketAddress()};
  connection.fd = ends[0];
  for (int frame = 0; written && frame < 1024; ++frame) {
    uint16_t type = 0;
    std::vector<uint8_t> payload;
    if (!ReadFrame(connection, type, payload) && connection.remaining == 0) {
      uint8_t probe;
      if (recv(ends[0], &probe, 1, MSG_PEEK) <= 0) break;
    }
    AnswerPayload answer;
    (void)ParseAnswerPayload(payload, answer);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  if (data[0] % 2 == 0) {
    ComputerAnswer answer;
    (void)ParseComputerAnswer(data + 1, uint32_t(std::min<size_t>(size - 1, 2048)), answer);
  } else {
    ReadFrames(data + 1, size - 1);
  }
  fuzz::ResetGlobals();
  return 0;
}
