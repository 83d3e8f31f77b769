#include <gtest/gtest.h>

#include "app/files/file_browser_item.h"
#include "files/posix_dir.h"
#include "testing/temp_dir.h"

namespace VELMORA_TEST_FILE {

TEST(FileItemTest, ExtensionOfNames) {
  vtest::TempDir dir;
  posix_dir folder(dir.path());
  struct Case {
    const char16_t* name;
    const char16_t* extension;
  } cases[] = {{u"archive.tar.gz", u".gz"}, {u"noext", u"."}, {u".profile", u""}};
  for (const Case& c : cases) {
    FXVFileBrowserItem item(&folder, FXUnicodeString::fromUtf16(c.name), true);
    EXPECT_EQ(item.extension(), FXUnicodeString::fromUtf16(c.extension));
  }
}

}  // namespace VELMORA_TEST_FILE
