#include "core/system_root.h"

#include <gtest/gtest.h>

namespace VELMORA_TEST_FILE {

namespace {

struct RestoreRoot {
  ~RestoreRoot() { Processor::SetSystemRoot("/"); }
};

TEST(SystemRoot, PathsResolveUnderTheConfiguredRoot) {
  RestoreRoot restore;
  struct Case {
    const char* root;
    const char* path;
    const char* expected;
  };
  const Case cases[] = {
      {"/", "/proc/partitions", "/proc/partitions"},
      {"", "/dev/fb0", "/dev/fb0"},
      {"/tmp/fixture", "/proc/partitions", "/tmp/fixture/proc/partitions"},
      {"/tmp/fixture/", "/etc/resolv.conf", "/tmp/fixture/etc/resolv.conf"},
      {"/tmp/fixture", "sys/block", "/tmp/fixture/sys/block"},
  };
  for (const Case& c : cases) {
    Processor::SetSystemRoot(c.root);
    EXPECT_EQ(Processor::SystemPath(c.path), c.expected) << c.root << " + " << c.path;
  }
  Processor::SetSystemRoot("/tmp/fixture//");
  EXPECT_EQ(Processor::SystemRoot(), "/tmp/fixture");
  Processor::SetSystemRoot("/");
  EXPECT_EQ(Processor::SystemRoot(), "/");
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
