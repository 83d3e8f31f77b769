// El Torito: a first session with a no-emulation boot image, checked by xorriso and geteltorito.

#include <gtest/gtest.h>

#include "core/byte_order.h"
#include "imaging/cdimage/tests/cd_image_test_support.h"
#include "testing/checker.h"

namespace VELMORA_TEST_FILE {

namespace {

using namespace cdtest;
using backupmedia::CDImageBuilder;
using backupmedia::kCDSectorSize;

constexpr uint32_t kCapacity = 5000;

// A loader that keeps the word at byte 12 for its own sector.
Bytes Loader() {
  Bytes loader = SeededBytes(kCDSectorSize, 11);
  Processor::StoreLe<uint32_t>(&loader[12], 0);
  return loader;
}

TEST(CDImageBootTest, FirstSessionBootsThroughElTorito) {
  const Bytes loader = Loader();
  const Bytes image = SeededBytes(70000, 12);  // two copy pieces, the last padded
  CDImageBuilder builder;
  builder.SetBootImage(Source(loader), Source(image));
  builder.AddFile(u"dir/file", Source(std::string("data")));
  ASSERT_EQ(builder.last_error, 0);
  Disc disc;
  disc.Place(0, WriteSession(builder, 0, kCapacity));
  const Bytes& bytes = disc.bytes();

  // Boot record at 17 naming the catalogue at 23; the image from 24.
  EXPECT_EQ(bytes[17 * kCDSectorSize], 0);
  EXPECT_EQ(Le32At(bytes, 17, 71), 23u);
  EXPECT_EQ(Le32At(bytes, 16, 156 + 2), 22u);  // primary root
  const uint32_t bootSectors = 1 + (70000 + kCDSectorSize - 1) / kCDSectorSize;
  EXPECT_EQ(Le32At(bytes, 18, 140), 22u + bootSectors + 2);  // Joliet path table at S+22+B
  uint16_t sum = 0;
  for (uint32_t i = 0; i < 32; i += 2)
    sum = uint16_t(sum + Processor::LoadLe<uint16_t>(&bytes[23 * kCDSectorSize + i]));
  EXPECT_EQ(sum, 0);
  Bytes expectedLoader = loader;
  Processor::StoreLe<uint32_t>(&expectedLoader[12], 24);
  EXPECT_TRUE(
      std::equal(expectedLoader.begin(), expectedLoader.end(), bytes.begin() + 24 * kCDSectorSize));
  EXPECT_TRUE(std::equal(image.begin(), image.end(), bytes.begin() + 25 * kCDSectorSize));
  EXPECT_EQ(builder.bootCatalogueSector(), 23u);

  vtest::TempDir dir;
  const std::string path = disc.Save(dir, "boot.iso");
  if (vtest::HaveTool("xorriso")) {
    const auto report =
        vtest::RunChecker({"xorriso", "-indev", "stdio:" + path, "-report_el_torito", "plain"});
    EXPECT_NE(report.out.find(
                  "El Torito boot img :   1  BIOS  y   none  0x0000  0x00      4          24"),
              std::string::npos)
        << report.out;
    EXPECT_EQ(XorrisoTree(path), (Tree{{"/dir", "d"}, {"/dir/file", "4"}}));
  }
  if (vtest::HaveTool("geteltorito")) {
    const auto extracted = vtest::RunChecker({"geteltorito", "-o", dir / "boot.img", path});
    ASSERT_EQ(extracted.exit_code, 0) << extracted.err;
    EXPECT_NE(extracted.err.find("no emulation"), std::string::npos) << extracted.err;
    EXPECT_NE(extracted.err.find("has 4 sector(s) of 512 Bytes"), std::string::npos)
        << extracted.err;
    EXPECT_NE(extracted.err.find("image starts at sector 24"), std::string::npos) << extracted.err;
    const std::string got = vtest::ReadFileBytes(dir / "boot.img");
    EXPECT_EQ(got, std::string(expectedLoader.begin(), expectedLoader.end()));
  }
}

TEST(CDImageBootTest, LaterSessionsPointAtTheFirstCatalogue) {
  CDImageBuilder builder;
  builder.SetBootImage(Source(Loader()), Source(std::string("image")));
  builder.AddFile(u"a", Source(std::string("a")));
  Disc disc;
  disc.Place(0, WriteSession(builder, 0, kCapacity));

  const uint32_t start = 1000;
  CDImageBuilder later;
  auto reader = disc.ReaderAt(0);
  later.ImportSession(reader.get());
  ASSERT_EQ(later.last_error, 0);
  EXPECT_EQ(later.bootCatalogueSector(), 23u);
  later.AddFile(u"b", Source(std::string("b")));
  const Bytes session = WriteSession(later, start, kCapacity);
  EXPECT_EQ(session[17 * kCDSectorSize], 0);
  EXPECT_EQ(Le32At(session, 17, 71), 23u);
  EXPECT_EQ(Le32At(session, 18, 140), start + 23);  // B is 1

  // A new boot image can only be in the first session.
  later.SetBootImage(Source(Loader()), Source(std::string("image")));
  later.AddFile(u"c", Source(std::string("c")));
  vtest::MemFile output;
  later.WriteSession(&output, 2000, kCapacity);
  EXPECT_EQ(later.last_error, fe_cannot_create);
}

TEST(CDImageBootTest, BootImageNeedsTwoSourcesAndAWholeSectorLoader) {
  struct Case {
    const char* what;
    size_t loaderSize;  // 0: no loader
    bool image;
  };
  for (const Case& test : {Case{"no loader", 0, true}, Case{"no image", 2048, false},
                           Case{"empty loader", 1, true}, Case{"partial loader", 3000, true}}) {
    SCOPED_TRACE(test.what);
    CDImageBuilder builder;
    std::unique_ptr<vtest::MemFile> loader;
    if (test.loaderSize) loader = Source(Bytes(test.loaderSize == 1 ? 0 : test.loaderSize));
    builder.SetBootImage(std::move(loader), test.image ? Source(std::string("i")) : nullptr);
    EXPECT_EQ(builder.last_error, fe_cannot_create);
  }
  CDImageBuilder twice;
  twice.SetBootImage(Source(Loader()), Source(std::string("i")));
  ASSERT_EQ(twice.last_error, 0);
  twice.SetBootImage(Source(Loader()), Source(std::string("i")));
  EXPECT_EQ(twice.last_error, fe_cannot_create);
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
