#include "disk/raw_binding.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <map>
#include <vector>

#include "disk/tests/system_fixture.h"
#include "testing/machine_needs.h"

namespace VELMORA_TEST_FILE {

namespace {

// The raw driver as the tests script it: raw minors bound to (major, minor), and every request.
std::map<int32_t, std::pair<uint64_t, uint64_t>> bindings;
std::vector<raw_request> set_requests;
int control_calls = 0;

int scripted_raw_control(int, unsigned long code, raw_request* request) {
  ++control_calls;
  if (code == kRawGetBinding) {
    auto found = bindings.find(request->raw_minor);
    request->block_major = found == bindings.end() ? 0 : found->second.first;
    request->block_minor = found == bindings.end() ? 0 : found->second.second;
    return 0;
  }
  set_requests.push_back(*request);
  if (request->block_major == 0 && request->block_minor == 0)
    bindings.erase(request->raw_minor);
  else
    bindings[request->raw_minor] = {request->block_major, request->block_minor};
  return 0;
}

class RawBindingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!vtest::HaveRoot()) GTEST_SKIP() << "device nodes need root";
    bindings.clear();
    set_requests.clear();
    control_calls = 0;
    previous_ = set_raw_control_function(scripted_raw_control);
    system_.Write("/dev/rawctl", "");
    for (int i = 1; i <= 5; ++i)
      system_.Node("/dev/raw/raw" + std::to_string(i), S_IFCHR, makedev(1, 3));
    // A minor above 255: the request must carry it whole.
    system_.Node("/dev/sdq", S_IFBLK, makedev(65, 300));
  }
  void TearDown() override { set_raw_control_function(previous_); }

  dtest::SystemFixture system_;
  raw_control_function previous_ = nullptr;
};

TEST_F(RawBindingTest, BindsTheFirstFreeRawDeviceWithTheWholeDeviceNumber) {
  bindings[1] = {8, 0};
  bindings[2] = {8, 16};
  std::string path = "/dev/sdq";
  EXPECT_EQ(raw_device_bind(path), 3);
  EXPECT_EQ(path, "/dev/raw/raw3");
  ASSERT_EQ(set_requests.size(), 1u);
  EXPECT_EQ(set_requests[0].raw_minor, 3);
  EXPECT_EQ(set_requests[0].block_major, 65u);
  EXPECT_EQ(set_requests[0].block_minor, 300u);

  std::string next = "/dev/sdq";
  EXPECT_EQ(raw_device_bind(next), 4);
}

TEST_F(RawBindingTest, UnbindingLowersTheNextNumber) {
  std::vector<std::string> paths(4, "/dev/sdq");
  for (int i = 0; i < 4; ++i) ASSERT_EQ(raw_device_bind(paths[i]), i + 1);
  // Next is 5 now; releasing 3 makes it the first tried.
  raw_device_unbind(3);
  EXPECT_EQ(bindings.count(3), 0u);
  std::string path = "/dev/sdq";
  EXPECT_EQ(raw_device_bind(path), 3);
  raw_device_unbind(-1);
  EXPECT_EQ(set_requests.size(), 6u);
}

TEST_F(RawBindingTest, PathsThatAreNoBlockDeviceAreRefusedWithoutTheControlNode) {
  system_.Write("/images/disk.img", "x");
  for (std::string path : {"/images/disk.img", "/dev/raw/raw1", "/dev/missing"}) {
    const std::string given = path;
    EXPECT_EQ(raw_device_bind(path), -1) << given;
    EXPECT_EQ(path, given);
  }
  EXPECT_EQ(control_calls, 0);
}

TEST_F(RawBindingTest, WithoutControlNodeEveryBindingFails) {
  ::unlink(system_.HostPath("/dev/rawctl").c_str());
  for (int attempt = 0; attempt < 2; ++attempt) {
    std::string path = "/dev/sdq";
    EXPECT_EQ(raw_device_bind(path), -1);
    EXPECT_EQ(path, "/dev/sdq");
  }
  EXPECT_EQ(control_calls, 0);
}

TEST_F(RawBindingTest, AMissingRawNodeStopsBindingUntilAnUnbind) {
  bindings[1] = {8, 0};
  std::vector<std::string> paths(4, "/dev/sdq");
  for (int i = 0; i < 4; ++i) ASSERT_EQ(raw_device_bind(paths[i]), i + 2);  // 2 to 5
  std::string path = "/dev/sdq";
  EXPECT_EQ(raw_device_bind(path), -1);  // no node for 6
  const int calls = control_calls;
  EXPECT_EQ(raw_device_bind(path), -1);
  EXPECT_EQ(control_calls, calls);  // exhausted: not even asked
  raw_device_unbind(4);
  EXPECT_EQ(raw_device_bind(path), 4);
  EXPECT_EQ(path, "/dev/raw/raw4");
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
