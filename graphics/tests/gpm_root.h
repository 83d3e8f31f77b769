#pragma once
// A gpm daemon's two ends, the control socket and the data FIFO, under a test system root.

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/system_root.h"
#include "testing/temp_dir.h"

namespace grtest {

using Packet = std::vector<uint8_t>;

// The gpm daemon's two ends under a test system root. A socket's path must fit in 108 bytes: the
// root is the working directory, entered for the test, so that the paths stay short.
class GpmRoot {
 public:
  GpmRoot() {
    char* previous = getcwd(nullptr, 0);
    previous_ = previous ? previous : ".";
    std::free(previous);
    EXPECT_EQ(chdir(dir.path().c_str()), 0);
    mkdir("dev", 0755);
    listener_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, "./dev/gpmctl");
    EXPECT_EQ(bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    EXPECT_EQ(listen(listener_, 4), 0);
    EXPECT_EQ(mkfifo(kData, 0600), 0);
    openWriter();
    Processor::SetSystemRoot(".");
  }
  ~GpmRoot() {
    Processor::SetSystemRoot("/");
    closeWriter();
    close(listener_);
    EXPECT_EQ(chdir(previous_.c_str()), 0);
  }
  GpmRoot(const GpmRoot&) = delete;
  GpmRoot& operator=(const GpmRoot&) = delete;

  // Read and write, so that opening does not wait for the reader.
  void openWriter() { writer_ = open(kData, O_RDWR | O_CLOEXEC); }
  void closeWriter() {
    if (writer_ >= 0) close(writer_);
    writer_ = -1;
  }
  void send(const Packet& bytes) {
    ASSERT_EQ(write(writer_, bytes.data(), bytes.size()), ssize_t(bytes.size()));
  }

  vtest::TempDir dir;

 private:
  static constexpr const char* kData = "dev/gpmdata";
  std::string previous_;
  int listener_ = -1;
  int writer_ = -1;
};

}  // namespace grtest
