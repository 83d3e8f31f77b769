// Importing an earlier session: sessions of this builder and of the real image makers read back
// as the same tree, and damaged sessions are refused with 13.

#include <gtest/gtest.h>

#include <functional>

#include "imaging/cdimage/iso_records.h"
#include "imaging/cdimage/tests/cd_image_test_support.h"
#include "testing/checker.h"

namespace VELMORA_TEST_FILE {

namespace {

using namespace cdtest;
using backupmedia::CDImageBuilder;
using backupmedia::CDImageDir;
using backupmedia::CDImageFile;
using backupmedia::kCDSectorSize;

Tree ImportedTree(const Bytes& image, CDImageBuilder& builder) {
  vtest::MemFile reader(image);
  builder.ImportSession(&reader);
  EXPECT_EQ(builder.last_error, 0);
  return TreeOf(builder.root());
}

// Every imported file's extent holds the fixture's content.
void ExpectExtentsHoldContent(const Bytes& image, const CDImageDir& directory,
                              const std::string& path, const NestedFixture& fixture) {
  for (const auto& child : directory.children) {
    const std::string childPath = path + "/" + std::string(child->name.begin(), child->name.end());
    if (child->get_kind() == backupmedia::kCDDirectory) {
      ExpectExtentsHoldContent(image, static_cast<const CDImageDir&>(*child), childPath, fixture);
      continue;
    }
    const Bytes& content = fixture.files.at(childPath);
    ASSERT_LE(size_t(child->location) * kCDSectorSize + child->size, image.size()) << childPath;
    const auto begin = image.begin() + ptrdiff_t(child->location) * kCDSectorSize;
    EXPECT_TRUE(std::equal(content.begin(), content.end(), begin)) << childPath;
  }
}

TEST(CDImageImportTest, OwnAndForeignSessionsReadBackAsTheSameTree) {
  for (const char* tool : {"genisoimage", "xorriso"})
    if (!vtest::HaveTool(tool)) GTEST_SKIP() << tool << " is missing";
  const NestedFixture fixture = SmallNestedFixture();
  vtest::TempDir dir;
  const std::string source = fixture.SaveUnder(dir, "source");

  CDImageBuilder ours;
  fixture.AddTo(ours);
  const Bytes own = WriteSession(ours, 0, 2000);
  const Tree expected = TreeOf(ours.root());

  const std::vector<std::vector<std::string>> makers = {
      {"genisoimage", "-quiet", "-J", "-joliet-long", "-o", dir / "g.iso", source},
      {"xorriso", "-as", "mkisofs", "-quiet", "-J", "-joliet-long", "-o", dir / "x.iso", source},
  };
  std::vector<std::pair<std::string, Bytes>> images{{"ours", own}};
  for (const auto& argv : makers) {
    const auto made = vtest::RunChecker(argv);
    ASSERT_EQ(made.exit_code, 0) << made.err;
    const std::string bytes = vtest::ReadFileBytes(argv[argv.size() - 2]);
    images.emplace_back(argv[0], Bytes(bytes.begin(), bytes.end()));
  }
  for (const auto& [maker, image] : images) {
    SCOPED_TRACE(maker);
    CDImageBuilder builder;
    EXPECT_EQ(ImportedTree(image, builder), expected);
    ExpectExtentsHoldContent(image, builder.root(), "", fixture);
    EXPECT_FALSE(builder.modified());
  }
}

// A small session of this builder and the places its damage goes to.
struct DamageFixture {
  Bytes image;
  uint32_t jolietDescriptor;  // sector
  uint32_t root;              // sector of the Joliet root
  uint32_t sub;
  uint32_t longDir;  // a directory whose first sector ends with 108 free bytes

  DamageFixture() {
    CDImageBuilder builder;
    builder.AddFile(u"a", Source(std::string("a")));
    builder.AddFile(u"b", Source(std::string("b")));
    builder.AddFile(u"sub/c", Source(std::string("c")));
    for (int i = 0; i < 9; ++i) {
      const std::u16string name = u"long/" + std::u16string(99, u'n') + char16_t(u'0' + i);
      builder.AddFile(name.c_str(), Source(std::string("n")));
    }
    image = WriteSession(builder, 0, 1000);
    jolietDescriptor = 17;
    root = builder.root().location;
    sub = builder.root().Find(u"sub")->location;
    longDir = builder.root().Find(u"long")->location;
  }
  uint8_t* At(uint32_t sector, uint32_t offset) {
    return &image[size_t(sector) * kCDSectorSize + offset];
  }
};

// Root records: "." at 0, ".." at 34, "a" at 68 (36 bytes), "b" at 104, "long" at 140, "sub" at
// 182.
TEST(CDImageImportTest, DamagedSessionsAreRefused) {
  using backupmedia::PutBoth32;
  struct Case {
    const char* what;
    std::function<void(DamageFixture&)> damage;
    int32_t error;
  };
  const Case cases[] = {
      {"undamaged", [](DamageFixture&) {}, 0},
      {"no Joliet descriptor", [](DamageFixture& f) { *f.At(f.jolietDescriptor, 90) = 0x46; }, 13},
      {"Joliet after the terminator", [](DamageFixture& f) { *f.At(f.jolietDescriptor, 0) = 255; },
       13},
      {"root size not whole sectors",
       [](DamageFixture& f) { PutBoth32(f.At(f.jolietDescriptor, 156 + 10), 1000); }, 13},
      {"odd record length", [](DamageFixture& f) { *f.At(f.root, 68) = 37; }, 13},
      {"record shorter than 34", [](DamageFixture& f) { *f.At(f.root, 68) = 32; }, 13},
      {"record crossing the sector end", [](DamageFixture& f) { *f.At(f.longDir, 1940) = 234; },
       13},
      {"zero length at a sector start", [](DamageFixture& f) { *f.At(f.longDir + 1, 0) = 0; }, 13},
      {"bad \".\" location", [](DamageFixture& f) { PutBoth32(f.At(f.sub, 2), f.sub + 1); }, 13},
      {"bad \".\" name", [](DamageFixture& f) { *f.At(f.sub, 33) = 1; }, 13},
      {"bad \"..\" location", [](DamageFixture& f) { PutBoth32(f.At(f.sub, 34 + 2), f.sub + 1); },
       13},
      {"bad \"..\" flags", [](DamageFixture& f) { *f.At(f.sub, 34 + 25) = 3; }, 13},
      {"duplicate name", [](DamageFixture& f) { *f.At(f.root, 104 + 34) = 'A'; }, 13},
      {"hidden entry", [](DamageFixture& f) { *f.At(f.root, 68 + 25) = 1; }, 13},
      {"odd name length", [](DamageFixture& f) { *f.At(f.root, 68 + 32) = 1; }, 13},
      {"name longer than its record", [](DamageFixture& f) { *f.At(f.root, 68 + 32) = 4; }, 13},
      {"forbidden character", [](DamageFixture& f) { *f.At(f.root, 68 + 34) = ';'; }, 13},
      {"directory size not whole sectors",
       [](DamageFixture& f) { PutBoth32(f.At(f.root, 182 + 10), 2047); }, 13},
      {"directory beyond the disc",
       [](DamageFixture& f) { PutBoth32(f.At(f.root, 182 + 2), 5000); }, 2},
      {"descriptors cut short", [](DamageFixture& f) { f.image.resize(17 * kCDSectorSize); }, 2},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    DamageFixture fixture;
    test.damage(fixture);
    vtest::MemFile reader(fixture.image);
    CDImageBuilder builder;
    builder.ImportSession(&reader);
    EXPECT_EQ(builder.last_error, test.error);
    if (test.error) {
      EXPECT_TRUE(builder.root().children.empty());
    }
  }
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
