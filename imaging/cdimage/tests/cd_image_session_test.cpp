// Whole sessions checked by the real readers: a first session with nested directories, and a
// second session that carries the first one's files forward with deletions and renames.

#include <gtest/gtest.h>

#include "imaging/cdimage/tests/cd_image_test_support.h"
#include "testing/checker.h"

namespace VELMORA_TEST_FILE {

namespace {

using namespace cdtest;
using backupmedia::CDImageBuilder;

constexpr uint32_t kCapacity = 20000;

class CDImageSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* tool : {"isoinfo", "xorriso"})
      if (!vtest::HaveTool(tool)) GTEST_SKIP() << tool << " is missing";
  }
  vtest::TempDir dir_;
};

TEST_F(CDImageSessionTest, FirstSessionReadsBackInEveryReader) {
  const NestedFixture fixture = SmallNestedFixture();
  CDImageBuilder builder;
  fixture.AddTo(builder);
  Disc disc;
  disc.Place(0, WriteSession(builder, 0, kCapacity));
  const std::string image = disc.Save(dir_, "first.iso");

  const Tree expected = TreeOf(builder.root());
  EXPECT_EQ(expected.size(), fixture.files.size() + 3);  // and data, deeper, zz_last
  EXPECT_EQ(IsoinfoTree(image, {"-J"}), expected);
  EXPECT_EQ(XorrisoTree(image), expected);
  for (const auto& [path, content] : fixture.files)
    EXPECT_EQ(IsoinfoExtract(image, path), std::string(content.begin(), content.end())) << path;

  // Without Joliet only the marker file shows.
  EXPECT_EQ(IsoinfoTree(image, {}), (Tree{{"/JOLIET.FS;1", "0"}}));
  const std::string description = vtest::RunChecker({"isoinfo", "-d", "-i", image}).out;
  EXPECT_NE(description.find("Joliet with UCS level 3 found"), std::string::npos) << description;
  const std::string volumeSize =
      "Volume size is: " + std::to_string(disc.bytes().size() / backupmedia::kCDSectorSize) + "\n";
  EXPECT_NE(description.find(volumeSize), std::string::npos) << description;
  EXPECT_FALSE(builder.modified());
}

TEST_F(CDImageSessionTest, SecondSessionCarriesOldFilesWithEditsApplied) {
  const NestedFixture fixture = SmallNestedFixture();
  Disc disc;
  {
    CDImageBuilder first;
    fixture.AddTo(first);
    disc.Place(0, WriteSession(first, 0, kCapacity));
  }
  const uint32_t start = uint32_t(disc.bytes().size() / backupmedia::kCDSectorSize) + 150;
  CDImageBuilder second;
  auto reader = disc.ReaderAt(0);
  second.ImportSession(reader.get());
  ASSERT_EQ(second.last_error, 0);
  second.DeleteFile(u"data/blocks.bin");
  second.RenameFile(u"readme.txt", u"docs/README.TXT");
  second.RenameFile(u"data/deeper/a", u"data/deeper/A");
  second.AddFile(u"data/new.bin", Source(SeededBytes(9000, 7)));
  ASSERT_EQ(second.last_error, 0);
  disc.Place(start, WriteSession(second, start, kCapacity));
  const std::string image = disc.Save(dir_, "two.iso");

  Tree expected = TreeOf(second.root());
  EXPECT_EQ(expected.count("/data/blocks.bin"), 0u);
  EXPECT_EQ(expected.at("/docs/README.TXT"), "6");
  EXPECT_EQ(expected.at("/data/deeper/A"), "1");
  EXPECT_EQ(expected.at("/data/new.bin"), "9000");
  EXPECT_EQ(IsoinfoTree(image, {"-J", "-T", std::to_string(start)}), expected);
  EXPECT_EQ(XorrisoTree(image, start), expected);
  EXPECT_EQ(IsoinfoExtract(image, "/docs/README.TXT", start), "hello\n");
  const Bytes& moved = fixture.files.at("/data/Mixed Case Name.dat");
  EXPECT_EQ(IsoinfoExtract(image, "/data/Mixed Case Name.dat", start),
            std::string(moved.begin(), moved.end()));
  const Bytes added = SeededBytes(9000, 7);
  EXPECT_EQ(IsoinfoExtract(image, "/data/new.bin", start), std::string(added.begin(), added.end()));
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
