// The resource store over a test program path and working directory: which place serves a
// resource, when the archive is opened again, whole reads, the catalogue start-up step, and the
// ICU data hook.

#include "files/resource_store.h"

#include <gtest/gtest.h>
#include <unicode/ucnv.h>
#include <unicode/unistr.h>
#include <unicode/ures.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/byte_order.h"
#include "core/message_catalogue.h"
#include "files/icu_data_hook.h"
#include "files/posix_dir.h"
#include "files/tests/zip_fixture.h"
#include "testing/checker.h"
#include "testing/temp_dir.h"

namespace VELMORA_TEST_FILE {

namespace {

using ziptest::Bytes;
using ziptest::Layout;
using ziptest::Member;

constexpr const char* kMissing = "<missing>";

// A program "bin/rescue" and a working directory "work" inside a temporary directory.
class ResourceStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!vtest::HaveTool("zip")) GTEST_SKIP() << "zip is not installed";
    vtest::RunChecker({"mkdir", "-p", dir_ / "bin", dir_ / "work"});
    working_ = std::make_unique<posix_dir>(dir_ / "work");
    UseTestLocations();
  }
  void TearDown() override { ResetResourceStore(); }

  void UseTestLocations() { ResetResourceStore(&program_, working_.get()); }

  Bytes Archive(const std::vector<Member>& members, const std::vector<std::string>& options = {}) {
    return ziptest::MakeArchive(dir_ / "scratch", members, options);
  }
  void WriteBytes(const std::string& path, const Bytes& bytes, const std::string& prefix = "") {
    vtest::WriteFileBytes(path, prefix + std::string(bytes.begin(), bytes.end()));
  }
  // The program file with an archive appended to its code.
  void WriteProgram(const std::vector<Member>& members) {
    WriteBytes(dir_ / "bin/rescue", Archive(members),
               "\x7f"
               "ELF pretend code");
  }
  void WriteDat(const std::vector<Member>& members) {
    WriteBytes(dir_ / "bin/rescue.dat", Archive(members));
  }
  void WriteLoose(const std::string& name, const std::string& text) {
    vtest::WriteFileBytes(dir_ / ("work/" + name), text);
  }

  // The contents of a resource as the store opens it.
  static std::string Open(const char* name) {
    std::unique_ptr<si_file> stream = ResourceOpenCallback(name);
    if (!stream) return kMissing;
    std::string text(size_t(stream->get_size()), '\0');
    uint32_t done = 0;
    stream->read(text.data(), uint32_t(text.size()), done);
    return text.substr(0, done);
  }

  vtest::TempDir dir_;
  std::u16string program_ = [this] {
    const std::string path = dir_ / "bin/rescue";
    return std::u16string(path.begin(), path.end());
  }();
  std::unique_ptr<posix_dir> working_;
};

TEST_F(ResourceStoreTest, TheFirstLookupDecidesWhetherTheWorkingDirectoryServes) {
  WriteDat({{"first", "packed first"}, {"second", "packed second"}, {"third", "packed third"}});
  WriteLoose("first", "loose first");

  // The first resource is there: the working directory serves, the archive fills the gaps.
  EXPECT_EQ(Open("first"), "loose first");
  EXPECT_EQ(Open("second"), "packed second");
  WriteLoose("third", "loose third");
  EXPECT_EQ(Open("third"), "loose third");

  // The first resource is not there: the working directory is never asked again.
  UseTestLocations();
  EXPECT_EQ(Open("second"), "packed second");
  EXPECT_EQ(Open("first"), "packed first");
  EXPECT_EQ(Open("third"), "packed third");
  EXPECT_EQ(Open("fourth"), kMissing);
}

TEST_F(ResourceStoreTest, TheArchiveIsTheDatFileElseTheProgramItself) {
  WriteProgram({{"coll/root.res", "from the program"}});
  EXPECT_EQ(Open("COLL\\ROOT.RES"), "from the program");

  UseTestLocations();
  WriteDat({{"coll/root.res", "from the dat file"}});
  EXPECT_EQ(Open("coll/root.res"), "from the dat file");
}

TEST_F(ResourceStoreTest, ADatFileThatIsNoArchiveHidesTheProgram) {
  WriteProgram({{"x", "from the program"}});
  vtest::WriteFileBytes(dir_ / "bin/rescue.dat", "not an archive");
  EXPECT_EQ(Open("x"), kMissing);
  // The damaged archive is kept, not read again.
  WriteDat({{"x", "from the dat file"}});
  EXPECT_EQ(Open("x"), kMissing);
}

TEST_F(ResourceStoreTest, WhenNoArchiveFileOpensBothAreTriedAgain) {
  EXPECT_EQ(Open("x"), kMissing);
  WriteProgram({{"x", "from the program"}});
  EXPECT_EQ(Open("x"), "from the program");

  UseTestLocations();
  vtest::RunChecker({"rm", dir_ / "bin/rescue"});
  EXPECT_EQ(Open("x"), kMissing);
  WriteDat({{"x", "from the dat file"}});
  EXPECT_EQ(Open("x"), "from the dat file");
}

TEST_F(ResourceStoreTest, ReadResourceGivesTheWholeResourceOrNothing) {
  const std::string big(70000, 'r');
  Bytes damaged = Archive({{"crc", big}}, {"-0"});
  damaged[Layout(damaged).data + 100] ^= 1;
  Bytes short_member = Archive({{"short", big}}, {"-0"});
  for (size_t field : {18u, 22u}) {
    const Layout at(short_member);
    for (size_t header : {at.local + field, at.directory + field + 2})
      Processor::StoreLe<uint32_t>(&short_member[header], 80000);
  }
  WriteBytes(dir_ / "bin/rescue.dat", damaged);
  WriteBytes(dir_ / "bin/rescue", short_member, "code");
  WriteLoose("loose", "a loose resource");
  WriteLoose("empty", "");

  const struct {
    const char* name;
    std::string contents;  // empty: null expected
  } cases[] = {
      {"loose", "a loose resource"},
      {"empty", ""},
      {"missing", ""},
      {"crc", ""},  // read to the end, the CRC-32 fails
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<uint8_t[]> buffer = ReadResource(c.name);
    ASSERT_EQ(buffer != nullptr, !c.contents.empty());
    if (buffer) {
      EXPECT_EQ(std::memcmp(buffer.get(), c.contents.data(), c.contents.size()), 0);
    }
    // The sized read gives the same bytes and their count, 0 with none.
    size_t length = 99;
    std::unique_ptr<uint8_t[]> sized = ReadResource(c.name, length);
    ASSERT_EQ(sized != nullptr, !c.contents.empty());
    EXPECT_EQ(length, c.contents.size());
    if (sized) {
      EXPECT_EQ(std::memcmp(sized.get(), c.contents.data(), c.contents.size()), 0);
    }
  }

  // A member that delivers fewer bytes than its size: no partly filled buffer.
  UseTestLocations();
  vtest::RunChecker({"rm", dir_ / "bin/rescue.dat"});
  EXPECT_EQ(ReadResource("short"), nullptr);
  size_t length = 99;
  EXPECT_EQ(ReadResource("short", length), nullptr);
  EXPECT_EQ(length, 0u);
}

TEST_F(ResourceStoreTest, TheCatalogueStartsUpFromTheArchive) {
  const std::string catalogue = vtest::ReadFileBytes(VELMORA_MESSAGE_CATALOGUE);
  WriteDat({{"sealbrksrv.msg", catalogue}});
  LoadCatalogueResourceOrStop();
  ASSERT_NE(CatalogText(0), nullptr);
  EXPECT_EQ(std::u16string(CatalogText(0)), u"About");
}

TEST_F(ResourceStoreTest, StartUpStopsWithAMessageWhenTheCatalogueCannotBeLoaded) {
  EXPECT_DEATH(LoadCatalogueResourceOrStop(),
               "cannot start: the message catalogue \"sealbrksrv.msg\" is not among the resources");

  std::string wrong_count = vtest::ReadFileBytes(VELMORA_MESSAGE_CATALOGUE);
  Processor::StoreLe<uint32_t>(wrong_count.data(), 2649);
  WriteLoose("sealbrksrv.msg", wrong_count);
  EXPECT_DEATH(LoadCatalogueResourceOrStop(),
               "cannot start: the message catalogue \"sealbrksrv.msg\" cannot be loaded");

  // A packed catalogue whose CRC-32 fails once it has been read.
  Bytes damaged =
      Archive({{"sealbrksrv.msg", vtest::ReadFileBytes(VELMORA_MESSAGE_CATALOGUE)}}, {"-0"});
  damaged[Layout(damaged).data + 8 + 4 * kCatalogSlots + 2] ^= 1;  // inside the first text
  vtest::RunChecker({"rm", dir_ / "work/sealbrksrv.msg"});
  WriteBytes(dir_ / "bin/rescue.dat", damaged);
  UseTestLocations();
  EXPECT_DEATH(LoadCatalogueResourceOrStop(),
               "cannot start: the message catalogue \"sealbrksrv.msg\" is damaged");
}

std::string Package() { return kIcuDataPackage; }

TEST(IcuDataHook, MapsOnlyPathsOfTheDataPackageToResourceNames) {
  const struct {
    std::string path;
    std::optional<std::string> name;  // none: refused
  } cases[] = {
      {"./" + Package() + "/coll/root.res", "coll_root.res"},
      {"./" + Package() + "/brkitr/dict/thai.dict", "brkitr_dict_thai.dict"},
      {"./" + Package() + "/cnvalias.icu", "cnvalias.icu"},
      {"./" + Package() + ".dat", Package() + ".dat"},
      {"./" + Package() + ".datx", std::nullopt},
      {"./" + Package() + ".dat/", std::nullopt},
      {"./" + Package() + ".da", std::nullopt},
      {Package() + ".dat", std::nullopt},
      {"/usr/share/" + Package() + ".dat", std::nullopt},
      {"./" + Package(), std::nullopt},
      {"./" + Package() + "x/coll/root.res", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(IcuDataResourceName(c.path.c_str()), c.name);
  }
  EXPECT_FALSE(IcuDataResourceName(nullptr).has_value());
}

TEST_F(ResourceStoreTest, IcuDataStreamsReadResources) {
  WriteLoose("coll_root.res", "0123456789");
  IcuDataStream* stream = IcuDataOpen(("./" + Package() + "/coll/root.res").c_str(), "rb");
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(IcuDataSize(stream), 10u);
  char buffer[16] = {};
  EXPECT_EQ(IcuDataRead(stream, buffer, 4), 4);
  EXPECT_EQ(std::string(buffer, 4), "0123");
  EXPECT_EQ(IcuDataGetc(stream), '4');
  EXPECT_FALSE(IcuDataEof(stream));
  EXPECT_EQ(IcuDataRead(stream, buffer, 16), 5);
  EXPECT_TRUE(IcuDataEof(stream));
  EXPECT_EQ(IcuDataGetc(stream), -1);
  EXPECT_FALSE(IcuDataError(stream));
  EXPECT_EQ(IcuDataWrite(stream, "x", 1), 0);
  EXPECT_TRUE(IcuDataError(stream));
  EXPECT_EQ(IcuDataPutc(stream, 'x'), -1);
  IcuDataClose(stream);

  EXPECT_TRUE(IcuDataError(nullptr));
  EXPECT_EQ(IcuDataOpen(("./" + Package() + "/coll/none.res").c_str(), "rb"), nullptr);
  EXPECT_EQ(IcuDataOpen("coll_root.res", "rb"), nullptr);
}

TEST_F(ResourceStoreTest, AnIcuDataStreamErrorSetsBothFlags) {
  Bytes damaged = Archive({{"coll_root.res", std::string(1000, 'd')}}, {"-0"});
  damaged[Layout(damaged).data + 10] ^= 1;
  WriteBytes(dir_ / "bin/rescue.dat", damaged);
  IcuDataStream* stream = IcuDataOpen(("./" + Package() + "/coll/root.res").c_str(), "rb");
  ASSERT_NE(stream, nullptr);
  char buffer[1000];
  EXPECT_EQ(IcuDataRead(stream, buffer, 1000), 1000);
  EXPECT_FALSE(IcuDataError(stream));
  EXPECT_EQ(IcuDataRead(stream, buffer, 1), 0);  // the CRC-32 check
  EXPECT_TRUE(IcuDataError(stream));
  EXPECT_TRUE(IcuDataEof(stream));
  IcuDataClose(stream);
}

// Whether ICU, after InstallIcuData, finds the test item of the package and still its own data.
bool IcuServesThePackage() {
  UErrorCode status = U_ZERO_ERROR;
  UResourceBundle* bundle = ures_openDirect(nullptr, "velmoratest", &status);
  int32_t length = 0;
  const UChar* text = ures_getStringByKey(bundle, "greeting", &length, &status);
  const bool found = U_SUCCESS(status) && icu::UnicodeString(text, length) == u"from the store";
  ures_close(bundle);
  status = U_ZERO_ERROR;
  ucnv_close(ucnv_open("ibm-850", &status));
  return found && U_SUCCESS(status);
}

TEST_F(ResourceStoreTest, InstallIcuDataHandsAPackageFromTheStoreToIcu) {
  if (!vtest::HaveTool("genrb") || !vtest::HaveTool("icupkg"))
    GTEST_SKIP() << "genrb and icupkg (icu-devtools) are not installed";
  const std::string icu = dir_ / "icu";
  vtest::RunChecker({"mkdir", "-p", icu});
  vtest::WriteFileBytes(icu + "/velmoratest.txt",
                        "velmoratest { greeting { \"from the store\" } }\n");
  ASSERT_EQ(vtest::RunChecker({"genrb", "-q", "-d", icu, icu + "/velmoratest.txt"}).exit_code, 0);
  const std::string package = Package() + ".dat";
  const vtest::CheckerResult made = vtest::RunChecker(
      {"icupkg", "--ignore-deps", "-s", icu, "-a", "velmoratest.res", "new", icu + "/" + package});
  ASSERT_EQ(made.exit_code, 0) << made.err;

  // Without a package ICU stays on its built-in data.
  EXPECT_FALSE(InstallIcuData());

  // ICU keeps what it was given for the rest of the process: each case in a child.
  const std::string whole = vtest::ReadFileBytes(icu + "/" + package);
  Bytes damaged = Archive({{package, whole}}, {"-0"});
  damaged[Layout(damaged).data + whole.size() - 4] ^= 1;  // behind the header ICU checks
  const struct {
    const char* label;
    std::function<void()> place;
    bool served;
  } cases[] = {
      {"not an ICU package", [&] { WriteLoose(package, std::string(4096, 'x')); }, false},
      {"packed with a byte changed", [&] { WriteBytes(dir_ / "bin/rescue.dat", damaged); }, false},
      {"loose and whole", [&] { WriteLoose(package, whole); }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    vtest::RunChecker({"rm", "-f", dir_ / ("work/" + package), dir_ / "bin/rescue.dat"});
    c.place();
    UseTestLocations();
    EXPECT_EXIT(
        {
          const bool installed = InstallIcuData();
          _exit(installed == c.served && IcuServesThePackage() == c.served ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
  }
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
