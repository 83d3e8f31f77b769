// The wizards' opened archive on the real engine: archives written by the image builder, read by
// the real volume and image readers, attached as a computer of the engine; the engine's commands
// seen through a recording seam in front of the real engine.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/bridge/archive_session.h"
#include "app/files/file_browser_item.h"
#include "app/tests/files/files_fixture.h"
#include "app/tests/archive/archive_fixture.h"
#include "disk/da_engine.h"
#include "disk/da_ids.h"
#include "diskadmin/tests/da_fixture.h"
#include "files/posix_dir.h"
#include "imaging/backup/backup_image_reader.h"
#include "mounting/computer_entry.h"
#include "mounting/linux_mount_manager.h"
#include "operations/engine_seam.h"
#include "operations/tests/forwarding_engine.h"

namespace VELMORA_TEST_FILE {
namespace {

using archivetest::MakeArchive;
using Call = std::pair<int, intptr_t>;

// The real engine, each command and the computer query noted on the way.
class RecordingEngine : public DaProcessor::testing::ForwardingEngine {
 public:
  using ForwardingEngine::ForwardingEngine;
  int Command(int code, intptr_t value) override {
    calls.emplace_back(code, value);
    return real.Command(code, value);
  }
  intptr_t Query(int id) override {
    if (id == da_qry::kCurrentComputer) calls.emplace_back(-id, 0);
    return real.Query(id);
  }

  // The commands of the given codes (the query as its negative id), in order.
  std::vector<Call> only(std::initializer_list<int> codes) const {
    std::vector<Call> kept;
    for (const Call& call : calls)
      for (int code : codes)
        if (call.first == code) kept.push_back(call);
    return kept;
  }

  std::vector<Call> calls;
};

class ArchiveSessionTest : public datest::DaAppTest {
 protected:
  void SetUp() override {
    engine.SetUp();
    da_command(da_cmd::kSelectComputer, engine.computerHandle());
    appStartsEngine = false;
    DaAppTest::SetUp();
    DaProcessor::SetEngine(&recorder);
    MakeArchive(folder(), u"open.img", nullptr);
    MakeArchive(folder(), u"safe.img", "pw");
  }
  void TearDown() override {
    session.reset();
    DaProcessor::SetEngine(nullptr);
    DaAppTest::TearDown();
    engine.TearDown();
  }

  std::string folder() const { return dir.path(); }
  bool open(const char16_t* name) {
    posix_dir directory(folder());
    return session->openFile(directory, FXUnicodeString::fromUtf16(name));
  }
  // The disks of the selected computer.
  static intptr_t disksOfSelected() { return da_query(da_qry::kDiskCount); }

  archivetest::HeldEngine engine;
  RecordingEngine recorder{DaProcessor::Engine()};
  vtest::TempDir dir;
  std::optional<ArchiveSession> session{std::in_place, nullptr};
};

TEST_F(ArchiveSessionTest, AnUnprotectedArchiveIsAttachedAtOpenAndDetachedAgain) {
  const intptr_t local = da_query(da_qry::kCurrentComputer);
  ASSERT_TRUE(open(u"open.img"));
  EXPECT_FALSE(session->getNeedsPassword());
  ASSERT_TRUE(session->isAttached());
  EXPECT_NE(session->getArchiveComputer(), local);
  EXPECT_EQ(da_query(da_qry::kCurrentComputer), session->getArchiveComputer());
  EXPECT_EQ(recorder.only({da_cmd::kOpenArchive, -da_qry::kCurrentComputer}).front().first,
            da_cmd::kOpenArchive);
  EXPECT_EQ(recorder.only({da_cmd::kOpenArchive, -da_qry::kCurrentComputer}).at(1),
            Call(-da_qry::kCurrentComputer, 0));
  EXPECT_TRUE(session->checkPassword(FXUnicodeString())) << "nothing to check";
  EXPECT_TRUE(session->attachDisk()) << "already attached";

  const intptr_t archive = session->getArchiveComputer();
  recorder.calls.clear();
  session->close();
  EXPECT_EQ(recorder.calls, (std::vector<Call>{{da_cmd::kSelectComputer, archive},
                                               {da_cmd::kCloseComputer, 0}}));
  EXPECT_FALSE(session->isOpen());
  EXPECT_FALSE(session->isAttached());
  EXPECT_NE(da_query(da_qry::kCurrentComputer), archive);
}

TEST_F(ArchiveSessionTest, AProtectedArchiveAttachesOnlyInMountAfterTheRightPassword) {
  ASSERT_TRUE(open(u"safe.img"));
  EXPECT_TRUE(session->getNeedsPassword());
  EXPECT_TRUE(session->isOpen());
  EXPECT_FALSE(session->isAttached());
  EXPECT_TRUE(recorder.only({da_cmd::kOpenArchive}).empty());
  EXPECT_FALSE(session->checkPassword(FXUnicodeString::fromUtf16(u"wrong")));
  EXPECT_TRUE(session->checkPassword(FXUnicodeString::fromUtf16(u"pw")));

  recorder.calls.clear();
  ASSERT_EQ(session->mount(FXUnicodeString::fromUtf16(u"pw"), false), 0);
  ASSERT_TRUE(session->isAttached());
  const intptr_t archive = session->getArchiveComputer();
  EXPECT_EQ(recorder.only({da_cmd::kOpenArchive, da_cmd::kJournalOff, da_cmd::kSelectComputer,
                           da_cmd::kVerifyArchive, -da_qry::kCurrentComputer}),
            (std::vector<Call>{{da_cmd::kOpenArchive, recorder.calls.front().second},
                               {-da_qry::kCurrentComputer, 0},
                               {da_cmd::kJournalOff, 0},
                               {da_cmd::kSelectComputer, archive},
                               {da_cmd::kVerifyArchive, 0},
                               {da_cmd::kJournalOff, 1}}));
  EXPECT_GT(disksOfSelected(), 0) << "the archive's disk is listed";
}

TEST_F(ArchiveSessionTest, AWrongPasswordGivesMinusOneAndAnEmptySession) {
  ASSERT_TRUE(open(u"safe.img"));
  EXPECT_EQ(session->mount(FXUnicodeString::fromUtf16(u"pW"), true), ArchiveSession::WrongPassword);
  EXPECT_FALSE(session->isOpen());
  EXPECT_FALSE(session->isAttached());
  EXPECT_FALSE(session->getNeedsPassword());
  EXPECT_TRUE(recorder.only({da_cmd::kOpenArchive, da_cmd::kJournalOff}).empty());
  EXPECT_FALSE(session->checkPassword(FXUnicodeString::fromUtf16(u"pw"))) << "nothing open";
  EXPECT_FALSE(session->attachDisk());
}

// The writer refuses a password over 256 UTF-8 bytes whole: the reader never sees a cut one, so a
// long password whose first 256 bytes match is no key.
TEST_F(ArchiveSessionTest, APasswordOverTheWritersLimitIsRefusedWhole) {
  const std::string longest(256, 'k');
  MakeArchive(folder(), u"long.img", longest.c_str());
  ASSERT_TRUE(open(u"long.img"));
  const std::u16string exact(256, u'k');
  const std::u16string over = exact + u"\u00e9";
  EXPECT_FALSE(session->checkPassword(FXUnicodeString::fromUtf16(over.c_str())));
  EXPECT_TRUE(session->checkPassword(FXUnicodeString::fromUtf16(exact.c_str())));
}

TEST_F(ArchiveSessionTest, ASecondOpenDetachesTheFirstAndAMissingFileLeavesTheSessionEmpty) {
  ASSERT_TRUE(open(u"open.img"));
  const intptr_t first = session->getArchiveComputer();
  recorder.calls.clear();
  ASSERT_TRUE(open(u"safe.img"));
  EXPECT_EQ(recorder.calls.at(0), Call(da_cmd::kSelectComputer, first));
  EXPECT_EQ(recorder.calls.at(1), Call(da_cmd::kCloseComputer, 0));
  EXPECT_TRUE(session->getNeedsPassword());
  EXPECT_FALSE(open(u"missing.img"));
  EXPECT_FALSE(session->isOpen());
  EXPECT_FALSE(session->getNeedsPassword());
}

TEST_F(ArchiveSessionTest, AThreeVolumeArchiveOpensFromItsFirstVolume) {
  MakeArchive(folder() + "/set", u"set.img", nullptr, "", archivetest::kThreeVolumes);
  ASSERT_TRUE(std::filesystem::exists(folder() + "/set/set3.img"));
  posix_dir directory(folder() + "/set");
  ASSERT_TRUE(session->openFile(directory, FXUnicodeString::fromUtf16(u"set1.img")));
  EXPECT_TRUE(session->isAttached());
  EXPECT_GT(disksOfSelected(), 0);
}

// With the application, mount runs the queued preparation at once: the archive is read through.
TEST_F(ArchiveSessionTest, MountWithCommitRunsTheBatch) {
  session.emplace(&da());
  ASSERT_TRUE(open(u"safe.img"));
  EXPECT_EQ(session->mount(FXUnicodeString::fromUtf16(u"pw"), true), DaCommitDone);
  EXPECT_TRUE(session->isAttached());
}

// The file chosen in a wizard's chooser, by its full path through the computer directory: its
// folder opened and its name left over, which opens the archive; a path outside gives nothing.
TEST_F(ArchiveSessionTest, TheChosenItemGivesItsFolderAndNameForTheOpen) {
  LinuxMountManager manager;
  filestest::FolderDrive drive(u'F', folder());
  i_dir* computer = GetComputerDirectory();
  ASSERT_NE(computer, nullptr);
  const char16_t* rest = u"F:\\open.img";
  std::unique_ptr<i_dir> parent = computer->open_path(&rest);
  ASSERT_NE(parent, nullptr);
  const FXVFileBrowserItem chosen(parent.get(), FXUnicodeString::fromUtf16(u"open.img"), false);
  ASSERT_EQ(datest::text(chosen.description()), u"F:\\open.img");

  FXUnicodeString name = FXUnicodeString::fromUtf16(u"unchanged");
  std::unique_ptr<i_dir> directory = openItemDirectory(chosen, name);
  ASSERT_NE(directory, nullptr);
  EXPECT_EQ(datest::text(name), u"open.img");
  ASSERT_TRUE(session->openFile(*directory, name));
  EXPECT_TRUE(session->isAttached());

  posix_dir outside(folder());
  const FXVFileBrowserItem local(&outside, FXUnicodeString::fromUtf16(u"open.img"), false);
  name = FXUnicodeString::fromUtf16(u"unchanged");
  EXPECT_EQ(openItemDirectory(local, name), nullptr) << datest::text(local.description()).size();
  EXPECT_EQ(datest::text(name), u"unchanged");
}

}  // namespace
}  // namespace VELMORA_TEST_FILE
