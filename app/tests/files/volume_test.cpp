// The browser's items on FAT and NTFS volumes made by mkfs.fat and mkntfs, filled with mcopy and
// the fsdrv tool, and reached through the drivers as drive letters: names keep their case, long
// names and Unicode, and entries are the same whatever the case of the name asked for.
#include <gtest/gtest.h>

#include "app/tests/files/files_fixture.h"
#include "testing/checker.h"

namespace VELMORA_TEST_FILE {

using filestest::FilesTest;
using filestest::Volume;
using filestest::VolumeDrive;

FXUnicodeString U(const char16_t* text) { return FXUnicodeString::fromUtf16(text); }

const char kUnicodeUtf8[] = "Gr\xC3\xBC\xC3\x9F" "e.txt";
const char16_t kUnicode[] = u"Gr\u00FC\u00DFe.txt";

class VolumeItemTest : public FilesTest, public ::testing::WithParamInterface<Volume> {
 protected:
  // The image made and filled; empty when a tool is missing.
  std::string makeFilledImage() {
    return filestest::MakeFilledImage(
        tree, GetParam(), {}, {"Backup.vov", "A long file name.txt", kUnicodeUtf8});
  }
};

TEST_P(VolumeItemTest, NamesComeFromTheVolumeAndCompareWithoutCase) {
  std::string image = makeFilledImage();
  if (image.empty()) GTEST_SKIP() << "mkfs, mcopy or fsdrv failed or missing";
  VolumeDrive drive(u'F', image);
  ASSERT_TRUE(drive.mounted());
  std::unique_ptr<i_dir> root = manager->GetRootDirectory()->open_dir(u"F:\\");
  ASSERT_NE(root, nullptr);
  FXVFileBrowser* browser = makeBrowser(root.get());
  FXVBrowserIterator* it = browser->createIterator(nullptr, 1);
  ASSERT_NE(it, nullptr);
  std::vector<std::u16string> names;
  FXVFileBrowserItem* backup = nullptr;
  for (; it->isValid(); it->next()) {
    auto* item = static_cast<const FXVFileBrowserItem*>(it->current());
    names.push_back(item->rawName().text());
    if (item->rawName() == U(u"Backup.vov")) backup = static_cast<FXVFileBrowserItem*>(item->clone());
  }
  delete it;
  for (const char16_t* name : {u"Backup.vov", u"A long file name.txt", kUnicode})
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << names.size();
  ASSERT_NE(backup, nullptr);
  EXPECT_EQ(backup->description(), U(u"F:\\Backup.vov"));

  FXVFileBrowserItem asked(root.get(), U(u"BACKUP.VOV"), false);
  EXPECT_TRUE(asked.exists());
  EXPECT_TRUE(FXVFileBrowserItem::sameEntry(asked, *backup));
  FXVFileBrowserItem lower(root.get(), U(u"backup.vov"), true);
  FXVFileBrowserItem upper(root.get(), U(u"BACKUP.vov"), true);
  EXPECT_TRUE(FXVFileBrowserItem::sameEntry(lower, upper));
  FXVFileBrowserItem other(root.get(), U(u"A long file name.txt"), false);
  EXPECT_FALSE(FXVFileBrowserItem::sameEntry(other, *backup));
  delete backup;
}

INSTANTIATE_TEST_SUITE_P(Drivers, VolumeItemTest, ::testing::ValuesIn(filestest::TestVolumes()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace VELMORA_TEST_FILE
