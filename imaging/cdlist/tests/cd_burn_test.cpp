// Feed-mode runs: a burn fed through the runner's input while its thread drains the output.

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "imaging/cdlist/cdr_writer.h"
#include "imaging/cdlist/tests/fake_recorder.h"

namespace backupmedia {
namespace VELMORA_TEST_FILE {
namespace {

using cdrtest::FakeRecorder;

std::string SeededBytes(size_t size, uint32_t seed) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (char& byte : bytes) byte = char(random());
  return bytes;
}

TEST(CDBurn, TenMegabytesLandByteExactAtTheNextWritableSector) {
  FakeRecorder fake;
  fake.PutSession(0, std::string(2048, 'o'));
  const std::string data = SeededBytes(10u << 20, 46);
  CDRWriter writer(FakeRecorder::Recorder());
  ASSERT_TRUE(writer.StartBurn());
  EXPECT_FALSE(writer.Run({"cdrecord", "-toc"}, CDRecord::kText)) << "busy with the burn";
  EXPECT_FALSE(writer.StartBurn());
  for (size_t at = 0; at < data.size(); at += 0x20000)
    ASSERT_TRUE(writer.WriteInput(data.data() + at, 0x20000));
  EXPECT_TRUE(writer.Finish());

  const uint32_t start = 1 + 11400;
  EXPECT_EQ(fake.Sessions().back(), std::make_pair(start, uint32_t(data.size() / 2048)));
  EXPECT_TRUE(fake.Disc().substr(size_t(start) * 2048) == data) << "the burned bytes";
  EXPECT_EQ(fake.Calls().back(),
            "cdrecord dev=/dev/sg0 driveropts=burnfree -v -tao -multi -data -");
  EXPECT_NE(writer.output().find("(fifo 100%)"), std::string::npos) << "the drained output";
}

TEST(CDBurn, ARecorderThatStopsReadingFailsTheWritesAndTheFinish) {
  FakeRecorder fake;
  fake.Answer(R"("burn_stop": 4096, "burn_exit": 2)");
  CDRWriter writer(FakeRecorder::Recorder());
  ASSERT_TRUE(writer.StartBurn());
  const std::string block(0x20000, 'z');
  bool refused = false;
  for (int i = 0; i < 64 && !refused; ++i) refused = !writer.WriteInput(block.data(), block.size());
  EXPECT_TRUE(refused) << "the closed pipe is a failed write, not a signal";
  EXPECT_FALSE(writer.Finish());
  EXPECT_TRUE(fake.Sessions().empty());
  EXPECT_TRUE(writer.Run({"cdrecord", "dev=/dev/sg0", "-eject"}, CDRecord::kText)) << "idle again";
  EXPECT_TRUE(writer.Finish());
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
}  // namespace backupmedia
