// The stream file: its reserved room, writes through the builder, and the finish that pads the
// session and records (or patches in) the true size.

#include <gtest/gtest.h>

#include "imaging/cdimage/tests/cd_image_test_support.h"
#include "testing/checker.h"

namespace VELMORA_TEST_FILE {

namespace {

using namespace cdtest;
using backupmedia::CDImageBuilder;
using backupmedia::kCDSectorSize;

constexpr uint32_t kCapacity = 20000;

uint32_t Write(CDImageBuilder& builder, const Bytes& bytes) {
  uint32_t done = 0;
  builder.write(bytes.data(), uint32_t(bytes.size()), done);
  return done;
}

TEST(CDImageStreamTest, WritesStopAtTheReservedSize) {
  CDImageBuilder builder;
  vtest::MemFile output;
  EXPECT_EQ(Write(builder, Bytes(10)), 0u);
  EXPECT_EQ(builder.last_error, fe_not_supported);
  builder.last_error = 0;
  builder.AddSpecialFile(u"archive/volume.001", 1000, 5000);
  EXPECT_EQ(Write(builder, Bytes(10)), 0u);
  EXPECT_EQ(builder.last_error, fe_not_supported);
  builder.last_error = 0;

  builder.WriteSession(&output, 0, kCapacity);
  ASSERT_EQ(builder.last_error, 0);
  const size_t head = output.bytes().size();
  const Bytes data = SeededBytes(6000, 5);
  EXPECT_EQ(Write(builder, data), 5000u);
  EXPECT_EQ(Write(builder, data), 0u);
  EXPECT_EQ(builder.last_error, 0);
  EXPECT_TRUE(
      std::equal(data.begin(), data.begin() + 5000, output.bytes().begin() + ptrdiff_t(head)));
  builder.flush();
  EXPECT_EQ(builder.last_error, 0);
  EXPECT_FALSE(builder.modified());
  EXPECT_EQ(TreeOf(builder.root()).at("/archive/volume.001"), "5000");
  // Data from 26 to 28, padded to 300 sectors.
  EXPECT_EQ(output.bytes().size(), size_t(300) * kCDSectorSize);
}

TEST(CDImageStreamTest, RoomThresholdAndRemainingSpace) {
  CDImageBuilder builder;
  builder.AddSpecialFile(u"s", 0, UINT32_MAX);
  vtest::MemFile output;
  builder.WriteSession(&output, 0, kCapacity);
  ASSERT_EQ(builder.last_error, 0);
  // Directories end at 25: M = 300 (at least), R = 11702; data start at 25.
  const uint32_t threshold = (kCapacity - 25 - 11702 - 63) * kCDSectorSize + 1;
  const uint32_t size = (kCapacity - 25 - 15) * kCDSectorSize;
  EXPECT_EQ(builder.GetRemainingSpace(0), 0u);
  EXPECT_EQ(builder.GetRemainingSpace(threshold - 1), 0u);
  EXPECT_EQ(builder.GetRemainingSpace(threshold), size - threshold);
  EXPECT_EQ(builder.GetRemainingSpace(size - 1), 1u);
  EXPECT_EQ(builder.GetRemainingSpace(size), 0u);

  // Too little room for the minimum.
  CDImageBuilder tight;
  tight.AddSpecialFile(u"s", 400 * kCDSectorSize, UINT32_MAX);
  tight.WriteSession(&output, 0, 400);
  EXPECT_EQ(tight.last_error, fe_disk_full);
}

TEST(CDImageStreamTest, ShortStreamInALaterSessionIsRecordedByTheNext) {
  if (!vtest::HaveTool("isoinfo")) GTEST_SKIP() << "isoinfo is missing";
  CDImageBuilder builder;
  builder.AddFile(u"first", Source(std::string("1")));
  builder.AddSpecialFile(u"stream", 0, 5 * kCDSectorSize);
  vtest::MemFile first;
  builder.WriteSession(&first, 0, kCapacity);
  ASSERT_EQ(builder.last_error, 0);
  EXPECT_EQ(Write(builder, SeededBytes(3000, 6)), 3000u);
  builder.flush();
  EXPECT_EQ(builder.last_error, 0);  // 5, cleared
  EXPECT_TRUE(builder.modified());
  EXPECT_EQ(TreeOf(builder.root()).at("/stream"), "3000");
  Disc disc;
  disc.Place(0, first.bytes());

  const uint32_t start = uint32_t(first.bytes().size() / kCDSectorSize);
  disc.Place(start, WriteSession(builder, start, kCapacity));
  EXPECT_FALSE(builder.modified());
  vtest::TempDir dir;
  const std::string image = disc.Save(dir, "stream.iso");
  EXPECT_EQ(IsoinfoTree(image, {"-J"}).at("/stream"), std::to_string(5 * kCDSectorSize));
  EXPECT_EQ(IsoinfoTree(image, {"-J", "-T", std::to_string(start)}),
            (Tree{{"/first", "1"}, {"/stream", "3000"}}));
  const Bytes data = SeededBytes(3000, 6);
  EXPECT_EQ(IsoinfoExtract(image, "/stream", start), std::string(data.begin(), data.end()));
}

TEST(CDImageStreamTest, FirstSessionPatchesTheTrueSize) {
  if (!vtest::HaveTool("isoinfo")) GTEST_SKIP() << "isoinfo is missing";
  CDImageBuilder builder;
  builder.AddFile(u"dir/first", Source(std::string("1")));
  builder.AddSpecialFile(u"dir/stream", 0, 1000 * kCDSectorSize);
  vtest::MemFile output;
  builder.WriteFirstSession(&output, kCapacity);
  ASSERT_EQ(builder.last_error, 0);
  const Bytes data = SeededBytes(400 * kCDSectorSize + 5, 8);
  EXPECT_EQ(Write(builder, data), data.size());
  builder.flush();
  ASSERT_EQ(builder.last_error, 0);
  EXPECT_FALSE(builder.modified());

  const Bytes& session = output.bytes();
  // The stream starts at 27 (root 24, dir 25, first 26); 401 sectors written, then 63 of padding.
  const uint32_t end = 27 + 401;
  EXPECT_EQ(session.size(), size_t(end + 63) * kCDSectorSize);
  for (uint32_t sector : {16u, 17u}) {
    EXPECT_EQ(Le32At(session, sector, 80), end + 63) << sector;
    EXPECT_EQ(Be32At(session, sector, 84), end + 63) << sector;
  }
  vtest::TempDir dir;
  Disc disc;
  disc.Place(0, session);
  const std::string image = disc.Save(dir, "patched.iso");
  EXPECT_EQ(
      IsoinfoTree(image, {"-J"}),
      (Tree{{"/dir", "d"}, {"/dir/first", "1"}, {"/dir/stream", std::to_string(data.size())}}));
  EXPECT_EQ(IsoinfoExtract(image, "/dir/stream"), std::string(data.begin(), data.end()));
  const std::string description = vtest::RunChecker({"isoinfo", "-d", "-i", image}).out;
  EXPECT_NE(description.find("Volume size is: " + std::to_string(end + 63) + "\n"),
            std::string::npos)
      << description;
  // The record's both-endian halves agree.
  const auto& dirEntry = *builder.root().Find(u"dir");
  const size_t record = size_t(dirEntry.location) * kCDSectorSize + 68 + 44;  // after "first"
  EXPECT_EQ(Le32At(session, 0, uint32_t(record + 10)), data.size());
  EXPECT_EQ(Be32At(session, 0, uint32_t(record + 14)), data.size());
}

}  // namespace

namespace {

// An output that cannot seek.
class StreamOnly : public o_file {
 public:
  void write(const void* buffer, uint32_t length, uint32_t& done) override {
    bytes.insert(bytes.end(), static_cast<const uint8_t*>(buffer),
                 static_cast<const uint8_t*>(buffer) + length);
    done = length;
  }
  Bytes bytes;
};

TEST(CDImageStreamTest, FailuresReportTheirCodes) {
  {
    SCOPED_TRACE("a source that ends early");
    CDImageBuilder builder;
    auto source = Source(SeededBytes(5000, 9));
    vtest::MemFile* shrinking = source.get();
    builder.AddFile(u"f", std::move(source));
    shrinking->bytes().resize(4000);
    vtest::MemFile output;
    builder.WriteSession(&output, 0, kCapacity);
    EXPECT_EQ(builder.last_error, fe_end_of_data);
  }
  {
    SCOPED_TRACE("a full medium");
    CDImageBuilder builder;
    builder.AddFile(u"f", Source(SeededBytes(5000, 9)));
    vtest::MemFile output;
    output.faults().capacity = 20 * kCDSectorSize;
    builder.WriteSession(&output, 0, kCapacity);
    EXPECT_EQ(builder.last_error, fe_disk_full);
    EXPECT_EQ(output.last_error, 0);
  }
  {
    SCOPED_TRACE("patching an output that cannot seek");
    CDImageBuilder builder;
    builder.AddSpecialFile(u"s", 0, 10 * kCDSectorSize);
    StreamOnly output;
    builder.WriteFirstSession(&output, kCapacity);
    ASSERT_EQ(builder.last_error, 0);
    EXPECT_EQ(Write(builder, Bytes(100)), 100u);
    builder.flush();
    EXPECT_EQ(builder.last_error, fe_write);
    EXPECT_EQ(TreeOf(builder.root()).at("/s"), "100");
  }
  {
    SCOPED_TRACE("finishing before the session is written");
    CDImageBuilder builder;
    builder.AddSpecialFile(u"s", 0, 10);
    builder.flush();
    EXPECT_EQ(builder.last_error, fe_write);
    EXPECT_EQ(TreeOf(builder.root()).at("/s"), "0");
    EXPECT_TRUE(builder.modified());
  }
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
