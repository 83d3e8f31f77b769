// The log reset on mkntfs volumes whose $LogFile carries crafted restart pages: which pages the
// search takes, what the reset changes, that every mounted volume is reset, and that the reset
// reaches the disk before any change does.
#include "fsdrivers/ntfs/ntfs_log_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "fsdrivers/ntfs/ntfs_driver.h"
#include "fsdrivers/tests/ntfs_log_pages.h"
#include "fsdrivers/tests/ntfs_volume.h"
#include "fsproc/tests/ntfs_fixture.h"
#include "testing/temp_dir.h"

namespace VELMORA_TEST_FILE {

namespace {

using vtest::LogClient;
using vtest::NtfsVolume;
using vtest::RestartPage;
using vtest::RestartPageLayout;
using Bytes = std::vector<uint8_t>;

constexpr uint32_t kPage = 4096;
constexpr uint32_t kLogRecord = 2;
constexpr uint32_t kVolumeNameType = 0x60;

class NtfsLogReset : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!ntfs_test::HaveNtfsTools()) GTEST_SKIP() << "no mkntfs";
  }

  std::string Make(const std::string& name = "ntfs.img") {
    const std::string image =
        ntfs_test::MakeNtfsImage(dir, name, 8u << 20, 4096, "-s 512 -L LOGTEST");
    NtfsVolume volume(image);
    EXPECT_NE(volume.driver, nullptr);
    vtest::OpenAttribute log(*volume.driver, kLogRecord);
    for (uint64_t page = 0; page < 4; ++page) {
      page_bytes_[image].push_back(log->SectorOf(page * kPage) * 512);
    }
    return image;
  }

  // Writes the page at the log's byte offset (a multiple of kPage) straight into the image.
  void Put(const std::string& image, uint64_t offset, const Bytes& bytes) {
    std::fstream file(image, std::ios::binary | std::ios::in | std::ios::out);
    file.seekp(static_cast<std::streamoff>(page_bytes_[image][offset / kPage]));
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }

  Bytes LogPage(const std::string& image, uint64_t offset) {
    const std::string log = vtest::NtfsCat(image, kLogRecord);
    return Bytes(log.begin() + static_cast<ptrdiff_t>(offset),
                 log.begin() + static_cast<ptrdiff_t>(offset + kPage));
  }

  // The sector ranges of the first log pages, as image byte offsets.
  std::map<std::string, std::vector<uint64_t>> page_bytes_;
  vtest::TempDir dir;
};

// What a reset page must show: the current LSN and both LSNs of its first client.
struct Lsns {
  uint64_t current;
  uint64_t oldest;
  uint64_t restart;
  bool operator==(const Lsns&) const = default;
};

Lsns LsnsOf(const Bytes& stored) {
  RestartPage page;
  page.bytes() = vtest::Unprotected(stored);
  return {page.Get64(page.area()), page.Get64(page.ClientAt(0)), page.Get64(page.ClientAt(0) + 8)};
}

struct Write {
  uint64_t byte;
  Bytes bytes;
};

bool Unchanged(const Write& write, const Bytes& original) {
  return std::equal(write.bytes.begin(), write.bytes.end(),
                    original.begin() + static_cast<ptrdiff_t>(write.byte));
}

// Whether the write changes a byte of the disk outside the log pages (image byte offsets).
bool ChangesBesideTheLog(const Write& write, const Bytes& disk,
                         const std::vector<uint64_t>& log_pages) {
  for (size_t i = 0; i < write.bytes.size(); ++i) {
    const uint64_t at = write.byte + i;
    const bool in_log = std::any_of(log_pages.begin(), log_pages.end(), [at](uint64_t page) {
      return at >= page && at < page + kPage;
    });
    if (!in_log && write.bytes[i] != disk[at]) return true;
  }
  return false;
}

// The device writes, in order, of one changed byte of the record's attribute and the unmount.
std::vector<Write> WritesOfOneChange(const std::string& image, uint64_t record, uint32_t type) {
  std::vector<Write> writes;
  NtfsVolume volume(image);
  if (!volume.driver) {
    ADD_FAILURE() << "not mounted";
    return writes;
  }
  const uint32_t sector = volume.disk->sector_size;
  volume.disk->on_device_op = [&](const vtest::FileDisk::Call& call, const void* buffer) {
    if (call.op != kVolumeWrite) return;
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    writes.push_back({uint64_t{call.first} * sector, Bytes(bytes, bytes + call.count * sector)});
  };
  {
    vtest::OpenAttribute value(*volume.driver, record, type);
    EXPECT_EQ(value->Write(0, 1, "X"), 1u);
  }
  volume.driver.reset();
  return writes;
}

const RestartPageLayout kLive{.clients = {LogClient{0x500, 0x300}}};
const Lsns kLiveLsns{0x1000, 0x500, 0x300};
const Lsns kResetLsns{0x300, 0, 0};

TEST_F(NtfsLogReset, TakesTheRestartPagesThatPassTheirChecks) {
  struct Case {
    const char* what;
    std::function<Bytes()> at0;  // empty: the log's own bytes stay
    std::function<Bytes()> at4096;
    std::function<Bytes()> at8192;
    bool reset0;
    bool reset4096;
  };
  const auto live = [] { return RestartPage(kLive).Protected(); };
  const auto spoiled = [](uint32_t field, uint16_t value) {
    return [field, value] {
      RestartPage page(kLive);
      page.Put16(field, value);
      return page.Protected();
    };
  };
  const auto record_page = [] {
    Bytes page = RestartPage(kLive).Protected();
    std::copy_n("RCRD", 4, page.begin());
    return page;
  };
  const Case cases[] = {
      {"restart page and its copy", live, live, {}, true, true},
      {"RCRD first: left alone", record_page, live, {}, false, false},
      {"page 0 of major version 2: only 4096", spoiled(0x1C, 2), live, {}, false, true},
      {"page 0 with its area at 488: only 4096", spoiled(0x18, 488), live, {}, false, true},
      {"8192 on 4096-byte pages", {}, {}, live, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string image = Make();
    std::map<uint64_t, Bytes> written;
    if (c.at0) Put(image, 0, written[0] = c.at0());
    if (c.at4096) Put(image, 4096, written[4096] = c.at4096());
    if (c.at8192) Put(image, 8192, written[8192] = c.at8192());
    {
      NtfsVolume volume(image);
      ASSERT_NE(volume.driver, nullptr);
      ntfs::ResetLog(*volume.driver);
    }
    for (const auto& [offset, bytes] : written) {
      const bool reset = (offset == 0 && c.reset0) || (offset == 4096 && c.reset4096);
      const Bytes stored = LogPage(image, offset);
      if (reset) {
        EXPECT_EQ(LsnsOf(stored), kResetLsns) << offset;
      } else {
        EXPECT_TRUE(stored == bytes) << offset;
      }
    }
  }
}

TEST_F(NtfsLogReset, EveryMountedVolumeIsResetAtItsFirstChange) {
  const std::string first = Make("first.img");
  const std::string second = Make("second.img");
  for (const std::string& image : {first, second}) Put(image, 0, RestartPage(kLive).Protected());
  {
    NtfsVolume one(first);
    NtfsVolume two(second);
    ASSERT_NE(one.driver, nullptr);
    ASSERT_NE(two.driver, nullptr);
    for (NtfsVolume* volume : {&one, &two}) {
      vtest::OpenAttribute label(*volume->driver, 3, kVolumeNameType);
      EXPECT_EQ(label->Write(0, 2, u"X"), 2u);
    }
  }
  EXPECT_EQ(LsnsOf(LogPage(first, 0)), kResetLsns);
  EXPECT_EQ(LsnsOf(LogPage(second, 0)), kResetLsns);
}

TEST_F(NtfsLogReset, NoPrefixOfTheWritesLeavesAChangeBesideALiveLog) {
  struct Change {
    const char* what;
    uint64_t record;
    uint32_t type;
  };
  // A value kept in its record ($Volume's name) and one kept in clusters ($AttrDef's table).
  const Change changes[] = {{"a record", 3, kVolumeNameType}, {"a cluster", 4, 0x80}};
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    const std::string image = Make();
    const Bytes live = RestartPage(kLive).Protected();
    Put(image, 0, live);
    Put(image, 4096, live);
    const Bytes original = vtest::ImageBytes(image);
    const std::vector<Write> writes = WritesOfOneChange(image, change.record, change.type);
    // At least the probe, the restart pages and the change.
    ASSERT_GE(writes.size(), 3u);
    const std::vector<uint64_t> log_pages{page_bytes_[image][0], page_bytes_[image][1]};
    // The probe writes one unchanged sector first, then the restart pages go out.
    EXPECT_EQ(writes[0].bytes.size(), 512u);
    EXPECT_TRUE(Unchanged(writes[0], original));
    EXPECT_EQ(writes[1].byte, std::min(log_pages[0], log_pages[1]));
    // Replaying the writes in order, the disk may stop after any of them: every write that changes
    // a byte beside the log must find both restart pages reset on the disk already. Adjacent
    // blocks may leave in one write, so bytes are compared, not write positions.
    Bytes crashed = original;
    bool changed = false;
    for (const Write& w : writes) {
      if (ChangesBesideTheLog(w, crashed, log_pages)) {
        changed = true;
        for (uint64_t page : log_pages) {
          const Bytes stored(crashed.begin() + static_cast<ptrdiff_t>(page),
                             crashed.begin() + static_cast<ptrdiff_t>(page + kPage));
          EXPECT_EQ(LsnsOf(stored), kResetLsns) << "before the write at " << w.byte;
        }
      }
      std::copy(w.bytes.begin(), w.bytes.end(), crashed.begin() + static_cast<ptrdiff_t>(w.byte));
    }
    EXPECT_TRUE(changed);
  }
}

TEST_F(NtfsLogReset, TakesPagesWholeOrByTheirFirstSectorAndWritesBackOnlyWhatPasses) {
  const auto chkd = [] { return RestartPageLayout{.magic = 0x444B4843, .clients = kLive.clients}; };
  const auto three_clients = RestartPageLayout{.clients = {{1, 2}, {3, 4}, {5, 6}}};
  struct Case {
    const char* what;
    RestartPageLayout layout;
    uint16_t area_offset;  // 0: as made
    bool spoil_last_stride;
    uint32_t length;  // taken; 0: none
    bool written;
  };
  const Case cases[] = {
      {"CHKD whole", chkd(), 0, false, kPage, true},
      {"CHKD with a bad area: its first sector", chkd(), 488, false, 512, true},
      {"RSTR without clients in use", RestartPageLayout{.clients = {}}, 0, false, kPage, false},
      {"RSTR, torn, area in the first stride", kLive, 0, true, kPage, true},
      {"RSTR, torn, area past the first stride", three_clients, 0, true, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string image = Make();
    RestartPage page(c.layout);
    if (c.area_offset) page.Put16(0x18, c.area_offset);
    Bytes stored = page.Protected();
    if (c.spoil_last_stride) stored[kPage - 2] ^= 0xFF;
    Put(image, 0, stored);
    NtfsVolume volume(image);
    ASSERT_NE(volume.driver, nullptr);
    ntfs::LogFile log(*volume.driver);
    uint64_t position = 0;
    Bytes found;
    ASSERT_EQ(log.FindRestartPage(position, found), c.length != 0);
    if (c.length == 0) continue;
    EXPECT_EQ(position, 0u);
    EXPECT_EQ(found.size(), c.length);
    EXPECT_EQ(log.WriteRestartPage(found, 0), c.written);
  }
}

TEST_F(NtfsLogReset, LogFileReadsStopAtItsEnd) {
  const std::string image = Make();
  NtfsVolume volume(image);
  ASSERT_NE(volume.driver, nullptr);
  ntfs::LogFile log(*volume.driver);
  ASSERT_EQ(log.last_error, fe_none);
  const uint64_t size = log.get_size();
  ASSERT_GT(size, 2u * kPage);
  uint8_t bytes[16];
  uint32_t done = 0;
  log.seek(size - 4);
  log.read(bytes, 16, done);
  EXPECT_EQ(done, 4u);
  EXPECT_EQ(log.last_error, fe_none);
  log.seek(size + 1);
  log.read(bytes, 16, done);
  EXPECT_EQ(done, 0u);
  EXPECT_EQ(log.last_error, fe_end_of_data);
  EXPECT_EQ(log.seek(0), size + 1) << "seeks wait for the error to be cleared";
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
