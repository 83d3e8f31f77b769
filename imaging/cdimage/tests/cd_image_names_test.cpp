// The tree's name rules and editing operations, with their error codes.

#include <gtest/gtest.h>

#include "imaging/cdimage/cd_image_names.h"
#include "imaging/cdimage/tests/cd_image_test_support.h"

namespace VELMORA_TEST_FILE {

namespace {

using namespace cdtest;
using backupmedia::CDImageBuilder;
using backupmedia::SplitCDImagePath;

TEST(CDImageNamesTest, PathsAreCleanedOrRefused) {
  const std::u16string longest(110, u'x');
  struct Case {
    std::u16string path;
    std::vector<std::u16string> components;  // empty: refused
  };
  const Case cases[] = {
      {u"a. .", {u"a"}},
      {u"//dir\\\\sub/a. .", {u"dir", u"sub", u"a"}},
      {longest, {longest}},
      {longest + u"x", {}},
      {longest + u" . ", {longest}},
      {u"a;1", {}},
      {u"dir/", {}},
      {u"", {}},
      {u"/", {}},
      {u"a/. ./b", {}},
      {u"tab\tname", {}},
      {u"what?", {}},
      {u"caf\u00e9 \u4e2d", {u"caf\u00e9 \u4e2d"}},
  };
  for (const Case& test : cases) {
    auto split = SplitCDImagePath(test.path);
    if (test.components.empty()) {
      EXPECT_FALSE(split) << std::string(test.path.begin(), test.path.end());
    } else {
      ASSERT_TRUE(split) << std::string(test.path.begin(), test.path.end());
      EXPECT_EQ(*split, test.components);
    }
  }
}

TEST(CDImageNamesTest, AddingStoresCleanedNamesAndMakesDirectories) {
  CDImageBuilder builder;
  builder.AddFile(u"one/two/a. .", Source(std::string("abc")));
  ASSERT_EQ(builder.last_error, 0);
  EXPECT_EQ(TreeOf(builder.root()), (Tree{{"/one", "d"}, {"/one/two", "d"}, {"/one/two/a", "3"}}));
  EXPECT_TRUE(builder.modified());

  struct Refused {
    const char16_t* name;
    bool withSource;
  };
  for (const Refused& test :
       {Refused{u"x;1", true}, Refused{u"one/two/a/b", true}, Refused{u"one", true},
        Refused{u"ONE/TWO/A", true}, Refused{u"ok", false}}) {
    builder.last_error = 0;
    builder.AddFile(test.name, test.withSource ? Source(std::string("z")) : nullptr);
    EXPECT_EQ(builder.last_error, fe_cannot_create);
  }
  builder.last_error = 0;
  auto failing = Source(std::string("z"));
  failing->last_error = fe_read;
  builder.AddFile(u"bad", std::move(failing));
  EXPECT_EQ(builder.last_error, fe_read);
  builder.last_error = 0;
  builder.AddSpecialFile(u"stream", 10, 5);
  EXPECT_EQ(builder.last_error, fe_cannot_create);
  EXPECT_EQ(TreeOf(builder.root()).size(), 3u);
}

// A builder whose tree holds old files, as after importing an earlier session.
class CDImageEditTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CDImageBuilder first;
    first.AddFile(u"dir/old.txt", Source(std::string("old")));
    first.AddFile(u"dir/other", Source(std::string("other")));
    first.AddFile(u"top", Source(std::string("t")));
    disc_.Place(0, WriteSession(first, 0, 1000));
    auto reader = disc_.ReaderAt(0);
    builder_.ImportSession(reader.get());
    ASSERT_EQ(builder_.last_error, 0);
    ASSERT_FALSE(builder_.modified());
  }
  int32_t Result() {
    const int32_t error = builder_.last_error;
    builder_.last_error = 0;
    return error;
  }
  Disc disc_;
  CDImageBuilder builder_;
};

TEST_F(CDImageEditTest, CaseTwinsOfNewFilesAreRefusedAndOfOldFilesReplaced) {
  builder_.AddFile(u"dir/new", Source(std::string("n")));
  ASSERT_EQ(Result(), 0);
  builder_.AddFile(u"DIR/NEW", Source(std::string("N")));
  EXPECT_EQ(Result(), fe_cannot_create);
  builder_.AddFile(u"Dir/OLD.txt", Source(std::string("replaced")));
  EXPECT_EQ(Result(), 0);
  EXPECT_EQ(TreeOf(builder_.root()), (Tree{{"/dir", "d"},
                                           {"/dir/OLD.txt", "8"},
                                           {"/dir/new", "1"},
                                           {"/dir/other", "5"},
                                           {"/top", "1"}}));
  EXPECT_EQ(builder_.root().Find(u"dir")->get_kind(), backupmedia::kCDDirectory);
}

TEST_F(CDImageEditTest, DeleteAndRenameResults) {
  builder_.AddFile(u"dir/new", Source(std::string("n")));
  builder_.AddSpecialFile(u"stream", 0, 100);
  ASSERT_EQ(Result(), 0);
  struct Case {
    const char* what;
    const char16_t* from;
    const char16_t* to;  // null: delete
    int32_t error;
  };
  const Case cases[] = {
      {"absent entry of an existing directory", u"dir/absent", nullptr, fe_not_found},
      {"absent directory", u"nodir/x", nullptr, fe_not_found},
      {"a new file", u"dir/new", nullptr, fe_cannot_delete},
      {"a directory", u"dir", nullptr, fe_cannot_delete},
      {"the stream file", u"stream", nullptr, fe_cannot_delete},
      {"rename an absent entry", u"dir/absent", u"x", fe_not_found},
      {"rename a new file", u"dir/new", u"x", fe_cannot_rename},
      {"rename onto a new file", u"top", u"dir/new", fe_cannot_rename},
      {"rename onto a directory", u"top", u"DIR", fe_cannot_rename},
      {"rename through a file", u"top", u"dir/other/x", fe_cannot_rename},
      {"rename to an invalid name", u"top", u"a|b", fe_cannot_rename},
  };
  const Tree before = TreeOf(builder_.root());
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    if (test.to)
      builder_.RenameFile(test.from, test.to);
    else
      builder_.DeleteFile(test.from);
    EXPECT_EQ(Result(), test.error);
    EXPECT_EQ(TreeOf(builder_.root()), before);
  }
}

TEST_F(CDImageEditTest, RenamesMoveReplaceOrChangeCase) {
  builder_.RenameFile(u"top", u"top");
  EXPECT_EQ(Result(), 0);
  EXPECT_FALSE(builder_.modified());

  builder_.RenameFile(u"TOP", u"Top");
  EXPECT_EQ(Result(), 0);
  EXPECT_TRUE(builder_.modified());
  builder_.RenameFile(u"dir/other", u"dir/old.txt");  // replaces the old file
  EXPECT_EQ(Result(), 0);
  builder_.RenameFile(u"dir/old.txt", u"made/here/moved");
  EXPECT_EQ(Result(), 0);
  builder_.DeleteFile(u"Top");
  EXPECT_EQ(Result(), 0);
  EXPECT_EQ(TreeOf(builder_.root()),
            (Tree{{"/dir", "d"}, {"/made", "d"}, {"/made/here", "d"}, {"/made/here/moved", "5"}}));
}

TEST(CDImageBuilderTest, ImportNeedsAnEmptyTreeAndASource) {
  CDImageBuilder builder;
  builder.ImportSession(nullptr);
  EXPECT_EQ(builder.last_error, fe_read);
  builder.last_error = 0;
  builder.AddFile(u"a", Source(std::string("a")));
  vtest::MemFile source;
  builder.ImportSession(&source);
  EXPECT_EQ(builder.last_error, fe_cannot_create);
  builder.last_error = 0;
  vtest::MemFile output;
  CDImageBuilder untouched;
  untouched.WriteSession(&output, 0, 1000);
  EXPECT_EQ(untouched.last_error, fe_not_found);
  untouched.last_error = 0;
  untouched.AddFile(u"a", Source(std::string("a")));
  untouched.WriteSession(nullptr, 0, 1000);
  EXPECT_EQ(untouched.last_error, fe_write);
  untouched.last_error = 0;
  untouched.WriteSession(&output, 100, 399);
  EXPECT_EQ(untouched.last_error, fe_disk_full);
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
