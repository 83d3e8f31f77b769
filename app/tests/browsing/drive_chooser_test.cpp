// The drive chooser over the computer directory with test drive letters; the recorders come from
// the fake recorder programs through the recorder device source.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/browsing/select_drive_browser.h"
#include "app/tests/files/files_fixture.h"
#include "core/message_catalogue.h"
#include "imaging/cdlist/cd_recorder_list.h"
#include "imaging/cdlist/tests/fake_recorder.h"

namespace VELMORA_TEST_FILE {

using backupmedia::RecorderInfo;

// Two drives the scan confirms as recorders: sg0 behind letter D, sg1 without a letter.
void TwoDrives(backupmedia::RecorderList& list) {
  RecorderInfo lettered = cdrtest::FakeRecorder::Recorder("dev=/dev/sg0");
  lettered.kind = backupmedia::kListedDevice;
  std::u16string drive = u"D:\\";
  std::copy(drive.begin(), drive.end(), lettered.drivePath.begin());
  list.push_back(lettered);
  RecorderInfo bare = cdrtest::FakeRecorder::Recorder("dev=/dev/sg1");
  bare.kind = backupmedia::kListedDevice;
  list.push_back(bare);
}

constexpr const char* kBothRecord = R"("prcap": {
  "dev=/dev/sg0": "Vendor_info    : 'HL-DT-ST'\nIdentification : 'DVDRAM GH24NSD1 '\nRevision       : 'LG00'\n  Does write CD-R media\n",
  "dev=/dev/sg1": "Does write CD-R media\n"})";

std::u16string S(const FXUnicodeString& text) { return text.text(); }

class DriveChooserTest : public filestest::FilesTest {
 protected:
  void SetUp() override {
    FilesTest::SetUp();
    backupmedia::SetRecorderDeviceSource(TwoDrives);
    fake.Answer(kBothRecord);
    fixed.emplace(u'C', tree.path(), dk_local);
    optical.emplace(u'D', tree / "sub", dk_cdrom);
  }
  void TearDown() override {
    optical.reset();
    fixed.reset();
    backupmedia::SetRecorderDeviceSource(nullptr);
    FilesTest::TearDown();
  }
  FXVSelectDriveBrowser* makeChooser() {
    computer = manager->GetRootDirectory()->open_dir(u".");
    auto* chooser = new FXVSelectDriveBrowser(computer.get(), &application(), nullptr, 0);
    browsers.push_back(chooser);
    return chooser;
  }
  // The root's children in listing order; the clones are the caller's.
  std::vector<std::unique_ptr<FXVBrowserItem>> children(FXVSelectDriveBrowser* chooser) {
    std::vector<std::unique_ptr<FXVBrowserItem>> found;
    FXVBrowserIterator* it = chooser->createIterator(nullptr, 1);
    for (; it != nullptr && it->isValid(); it->next()) found.emplace_back(it->current()->clone());
    delete it;
    return found;
  }
  size_t scans() const {
    size_t count = 0;
    for (const std::string& call : fake.Calls()) count += call.find("-prcap") != std::string::npos;
    return count;
  }

  cdrtest::FakeRecorder fake;
  // Letters need the fixture's mount manager: made in SetUp.
  std::optional<filestest::FolderDrive> fixed;
  std::optional<filestest::FolderDrive> optical;
  std::unique_ptr<i_dir> computer;
};

TEST_F(DriveChooserTest, WithoutTheRecorderKindNoScanRuns) {
  FXVSelectDriveBrowser* chooser = makeChooser();
  chooser->setKindMask(0xff & ~FXVFileBrowser::ShowRecorders);
  for (const auto& item : children(chooser)) EXPECT_NE(item->getKind(), 134);
  EXPECT_NE(std::unique_ptr<FXVFileBrowserItem>(chooser->nextEntry(true)), nullptr);
  while (FXVFileBrowserItem* item = chooser->nextEntry(false)) {
    EXPECT_EQ(dynamic_cast<FXVSelectDriveItem*>(item), nullptr);
    delete item;
  }
  EXPECT_TRUE(chooser->areRecordersCollected());
  EXPECT_EQ(chooser->findRecorderItem(cdrtest::FakeRecorder::Recorder("dev=/dev/sg0")), nullptr);
  EXPECT_TRUE(fake.Calls().empty());
}

TEST_F(DriveChooserTest, RecordersFollowTheDrivesOnceAndNamedByTheirDrive) {
  FXVSelectDriveBrowser* chooser = makeChooser();
  EXPECT_FALSE(chooser->areRecordersCollected());
  std::vector<std::unique_ptr<FXVBrowserItem>> items = children(chooser);
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[0]->getKind(), FXVFileBrowserItem::KindFixed);
  EXPECT_EQ(items[1]->getKind(), FXVFileBrowserItem::KindCdrom);
  const FXUnicodeString recorderText = FXUnicodeString::fromUtf16(CatalogText(877));
  struct Expected {
    int32_t kind;
    std::u16string name;
    std::u16string text;
    bool drive;
  };
  const Expected expected[] = {{134, u"dev=/dev/sg0", S(recorderText) + u" (D:)", true},
                               {0, u"dev=/dev/sg1", u"", false}};
  for (size_t index = 0; index < 2; ++index) {
    SCOPED_TRACE(index);
    const auto* item = dynamic_cast<const FXVSelectDriveItem*>(items[index + 2].get());
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getKind(), expected[index].kind);
    EXPECT_EQ(S(item->getName()), expected[index].name);
    EXPECT_EQ(S(chooser->getItemText(item)), expected[index].text);
    EXPECT_EQ(item->getFlags() & 0x85u, expected[index].drive ? 0x85u : 0x84u);
    EXPECT_EQ(item->recorder().kind, backupmedia::kCdRecorder);
    EXPECT_TRUE(item->isViaParentDir());
  }
  EXPECT_EQ(S(chooser->typeText(items[2].get())), u"HL-DT-ST DVDRAM GH24NSD1 LG00");
  EXPECT_EQ(scans(), 2u);
  children(chooser);
  EXPECT_EQ(std::unique_ptr<FXVFileBrowserItem>(chooser->nextEntry(true))->getKind(),
            FXVFileBrowserItem::KindFixed);
  EXPECT_EQ(scans(), 2u);
}

TEST_F(DriveChooserTest, TheDirectListingEndsWithNewRecorderItems) {
  FXVSelectDriveBrowser* chooser = makeChooser();
  std::vector<std::unique_ptr<FXVFileBrowserItem>> listed;
  for (FXVFileBrowserItem* item = chooser->nextEntry(true); item != nullptr;
       item = chooser->nextEntry(false))
    listed.emplace_back(item);
  ASSERT_EQ(listed.size(), 4u);
  EXPECT_EQ(dynamic_cast<FXVSelectDriveItem*>(listed[1].get()), nullptr);
  EXPECT_EQ(S(listed[2]->getName()), u"dev=/dev/sg0");
  EXPECT_EQ(listed[2]->getKind(), 134);
  EXPECT_EQ(S(listed[3]->getName()), u"dev=/dev/sg1");
  EXPECT_EQ(listed[3]->getKind(), 0);
}

TEST_F(DriveChooserTest, FindsTheRecorderItemByDevice) {
  FXVSelectDriveBrowser* chooser = makeChooser();
  const FXVSelectDriveItem* found =
      chooser->findRecorderItem(cdrtest::FakeRecorder::Recorder("dev=/dev/sg1"));
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(S(found->getName()), u"dev=/dev/sg1");
  EXPECT_EQ(chooser->findRecorderItem(cdrtest::FakeRecorder::Recorder("dev=/dev/sg7")), nullptr);
  EXPECT_EQ(scans(), 2u);
}

}  // namespace VELMORA_TEST_FILE
