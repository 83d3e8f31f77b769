#include "imaging/fwriter/file_space.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "files/posix_dir.h"
#include "testing/mem_file.h"
#include "testing/null_dir.h"
#include "testing/temp_dir.h"

namespace backupmedia {
namespace VELMORA_TEST_FILE {
namespace {

constexpr uint64_t kTopBit = uint64_t(1) << 63;

std::unique_ptr<ExtendedFileSpace> LocalSpace(const std::string& path, uint64_t limit) {
  return CreateFileSpace(std::make_unique<posix_dir>(path), limit);
}

uint64_t Remaining(const std::unique_ptr<o_file>& volume) {
  auto* limited = dynamic_cast<SizeLimitator*>(volume.get());
  return limited ? limited->remaining() : ~uint64_t(0);
}

TEST(FileSpace, LocalDirectoryRefusesNcdrAndGetsThePlainSpace) {
  vtest::TempDir temp;
  auto space = LocalSpace(temp.path(), 10);
  ASSERT_NE(space, nullptr);
  EXPECT_NE(dynamic_cast<FileSpaceWrapper*>(space.get()), nullptr);
  EXPECT_EQ(dynamic_cast<FileSpaceWrapperNoCache*>(space.get()), nullptr);
  EXPECT_EQ(space->BlockSize(), 1u);
  EXPECT_FALSE(space->CanPad());
  EXPECT_EQ(space->last_error, fe_none);
  EXPECT_EQ(CreateFileSpace(nullptr, 10), nullptr);
}

TEST(FileSpace, VolumeStopsAtItsLimitWithAShortWriteAndNoError) {
  vtest::TempDir temp;
  auto space = LocalSpace(temp.path(), 10);
  const std::vector<uint8_t> data(4096, 0xab);

  auto full = space->OpenVolume(u"img1.x", 0, kNoVolumeLimit);
  ASSERT_NE(full, nullptr);
  uint32_t done = 1;
  full->write(data.data(), 4096, done);
  EXPECT_EQ(done, 10u);
  full->write(data.data(), 4096, done);
  EXPECT_EQ(done, 0u);
  EXPECT_EQ(full->last_error, fe_none);
  EXPECT_TRUE(space->CloseVolume(std::move(full)));
  EXPECT_EQ(vtest::ReadFileBytes(temp / "img1.x"), std::string(10, '\xab'));

  auto partial = space->OpenVolume(u"img2.x", 0, kNoVolumeLimit);
  ASSERT_NE(partial, nullptr);
  partial->write(data.data(), 4, done);
  EXPECT_EQ(done, 4u);
  EXPECT_FALSE(space->CloseVolume(std::move(partial)));
  EXPECT_EQ(vtest::ReadFileBytes(temp / "img2.x"), std::string(4, '\xab'));
  EXPECT_FALSE(space->CloseVolume(nullptr));
}

TEST(FileSpace, VolumeLimitIsClampedIntoTheRequestedRange) {
  struct Case {
    uint64_t limit, minimum, maximum, expected;
  };
  const Case cases[] = {
      {1000, 1024, kNoVolumeLimit, 1024},  // the writer's minimum wins
      {kNoVolumeLimit, 1024, 5000, 5000},  // the exact size of a last volume
      {3000, 1024, 2000, 2000},
      {3000, 0, kNoVolumeLimit, 3000},
      {100, kTopBit | 5000, 5000, 100},  // a minimum with its top bit set counts as 0
      {100, 100, 100, 100},
  };
  vtest::TempDir temp;
  for (const Case& c : cases) {
    auto space = LocalSpace(temp.path(), c.limit);
    auto volume = space->OpenVolume(u"v", c.minimum, c.maximum);
    ASSERT_NE(volume, nullptr);
    EXPECT_EQ(Remaining(volume), c.expected)
        << c.limit << " in [" << c.minimum << ", " << c.maximum << "]";
    space->CloseVolume(std::move(volume));
  }
}

TEST(FileSpace, FailuresLandInTheSpace) {
  vtest::TempDir temp;
  auto space = LocalSpace(temp.path(), kNoVolumeLimit);
  EXPECT_EQ(space->OpenVolume(u"v", 10, 5), nullptr);
  EXPECT_EQ(space->last_error, fe_cannot_create);
  EXPECT_FALSE(std::filesystem::exists(temp / "v"));
  space->last_error = fe_none;

  space->DeleteVolume(u"absent");
  EXPECT_EQ(space->last_error, fe_not_found);
  space->last_error = fe_none;

  vtest::WriteFileBytes(temp / "img1.x", "volume");
  space->RenameVolume(u"img1.x", u"img.x");
  EXPECT_EQ(space->last_error, fe_none);
  EXPECT_EQ(vtest::ReadFileBytes(temp / "img.x"), "volume");
  space->DeleteVolume(u"img.x");
  EXPECT_EQ(space->last_error, fe_none);
  EXPECT_FALSE(std::filesystem::exists(temp / "img.x"));

  auto nowhere = LocalSpace(temp / "missing", kNoVolumeLimit);
  EXPECT_EQ(nowhere->OpenVolume(u"v", 0, kNoVolumeLimit), nullptr);
  EXPECT_EQ(nowhere->last_error, fe_cannot_create);
}

TEST(SizeLimitator, MovesTheFileErrorsAndStopsAfterThem) {
  auto disk = std::make_unique<vtest::MemFile>();
  vtest::MemFile& file = *disk;
  file.faults().capacity = 6;
  SizeLimitator volume(std::move(disk), 10);
  const char data[16] = "0123456789abcde";
  uint32_t done = 0;
  volume.write(data, 16, done);
  EXPECT_EQ(done, 6u);
  EXPECT_EQ(volume.last_error, fe_disk_full);
  EXPECT_EQ(file.last_error, fe_none);
  EXPECT_EQ(volume.remaining(), 4u);

  file.faults().capacity = vtest::MemFile::kNever;
  volume.write(data, 4, done);  // nothing while an error is pending
  EXPECT_EQ(done, 0u);
  EXPECT_EQ(file.bytes().size(), 6u);

  auto failing = std::make_unique<vtest::MemFile>();
  failing->last_error = fe_write_protected;
  SizeLimitator refused(std::move(failing), 10);
  EXPECT_EQ(refused.last_error, fe_write_protected);
}

// A directory that answers "NCDR" with its opener, and records the requests it is sent.
class DirectOutputDirectory : public vtest::NullDir<rio_dir> {
 public:
  class Opener : public NoCacheOpener {
   public:
    std::unique_ptr<o_file> OpenForWrite(const char16_t* name) override {
      names.emplace_back(name);
      if (failure != fe_none) {
        last_error = failure;
        return nullptr;
      }
      return std::make_unique<vtest::MemFile>();
    }
    uint32_t Alignment() override { return alignment; }

    uint32_t alignment = 512;
    int32_t failure = fe_none;
    std::vector<std::u16string> names;
  };

  DirectOutputDirectory(Opener* opener, std::vector<uint32_t>& requests)
      : opener_(opener), requests_(requests) {}

  void control(control_request* request) override {
    requests_.push_back(request->code);
    if (request->code == files::kNcdr && opener_) {
      static_cast<ncdr_request*>(request)->opener = static_cast<NoCacheOpener*>(opener_);
      return;
    }
    last_error = fe_not_supported;
  }
  std::unique_ptr<o_file> create_file(const char16_t*, bool, const creation*) override {
    ADD_FAILURE() << "the no-cache space must create its volumes through the opener";
    return nullptr;
  }
  std::unique_ptr<i_dir> open_dir(const char16_t*) override { return nullptr; }
  std::unique_ptr<i_dir> open_dir_by_id(const file_identifier&) override { return nullptr; }
  std::unique_ptr<i_dir> open_path(const char16_t**) override { return nullptr; }

 private:
  Opener* opener_;
  std::vector<uint32_t>& requests_;
};

TEST(FileSpace, NcdrOpenerGivesTheNoCacheSpaceAlignedToItsBlocks) {
  DirectOutputDirectory::Opener opener;
  std::vector<uint32_t> requests;
  auto space = CreateFileSpace(std::make_unique<DirectOutputDirectory>(&opener, requests), 5000);
  ASSERT_NE(dynamic_cast<FileSpaceWrapperNoCache*>(space.get()), nullptr);
  EXPECT_EQ(requests, std::vector<uint32_t>{files::kNcdr});
  EXPECT_EQ(space->BlockSize(), 512u);
  EXPECT_EQ(static_cast<FileSpaceWrapper&>(*space).volumeLimit(), 4608u);

  auto volume = space->OpenVolume(u"img1.x", 1024, kNoVolumeLimit);
  ASSERT_NE(volume, nullptr);
  EXPECT_EQ(Remaining(volume), 4608u);
  EXPECT_EQ(opener.names, std::vector<std::u16string>{u"img1.x"});
  space->CloseVolume(std::move(volume));

  opener.failure = fe_not_ready;
  EXPECT_EQ(space->OpenVolume(u"img2.x", 1024, kNoVolumeLimit), nullptr);
  EXPECT_EQ(space->last_error, fe_not_ready);
  EXPECT_EQ(opener.last_error, fe_none);
}

TEST(FileSpace, UnusableNcdrAnswerGivesThePlainSpace) {
  for (uint32_t alignment : {0u, 3000u}) {
    DirectOutputDirectory::Opener opener;
    opener.alignment = alignment;
    std::vector<uint32_t> requests;
    auto space = CreateFileSpace(std::make_unique<DirectOutputDirectory>(&opener, requests), 5000);
    EXPECT_EQ(dynamic_cast<FileSpaceWrapperNoCache*>(space.get()), nullptr) << alignment;
    EXPECT_EQ(space->BlockSize(), 1u);
    EXPECT_EQ(space->last_error, fe_none);
  }
}

TEST(FileSpace, ReleaseMediumSendsDmntAndIgnoresTheAnswer) {
  std::vector<uint32_t> requests;
  auto space = CreateFileSpace(std::make_unique<DirectOutputDirectory>(nullptr, requests), 5000);
  ASSERT_NE(space, nullptr);
  space->ReleaseMedium();
  EXPECT_EQ(requests, (std::vector<uint32_t>{files::kNcdr, files::kDmnt}));
  EXPECT_EQ(space->last_error, fe_none);

  // Other requests go to the directory, whose answer moves into the space.
  gvbn_request request;
  space->control(&request);
  EXPECT_EQ(requests.back(), files::kGvbn);
  EXPECT_EQ(space->last_error, fe_not_supported);
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
}  // namespace backupmedia
