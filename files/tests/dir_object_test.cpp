#include "files/dir_object.h"

#include <gtest/gtest.h>

#include <string>

#include "testing/null_dir.h"

namespace VELMORA_TEST_FILE {

namespace {

// The least directory: every pure operation fails, open_dir remembers what it was asked.
struct StubDir : vtest::NullDir<rio_dir> {
  std::u16string last_opened;
  bool open_succeeds = true;

  std::unique_ptr<i_dir> open_dir(const char16_t* name) override {
    last_opened = name;
    if (!open_succeeds) {
      last_error = fe_cannot_open;
      return nullptr;
    }
    return std::make_unique<StubDir>();
  }
  std::unique_ptr<i_dir> open_dir_by_id(const file_identifier&) override { return nullptr; }
  std::unique_ptr<i_dir> open_path(const char16_t**) override { return open_dir(u"path"); }
};

TEST(DirDefaults, QueriesAnswerTheirDefaults) {
  StubDir dir;
  EXPECT_EQ(dir.kind(), dk_default);
  EXPECT_EQ(dir.separator(), u'\\');
  EXPECT_FALSE(dir.case_sensitive());
  EXPECT_EQ(dir.get_path(), nullptr);
  EXPECT_EQ(dir.reserved1(), 0);
  EXPECT_EQ(dir.reserved2(), 0u);
  EXPECT_EQ(dir.reserved3(), 0);
  for (char16_t c : {u'/', u'\\'}) EXPECT_TRUE(dir.is_separator(c));
  for (char16_t c : {u':', u'a', u'.', u'\0'}) EXPECT_FALSE(dir.is_separator(c));
  EXPECT_TRUE(IsDirectoryType(dk_share));
  EXPECT_FALSE(IsDirectoryType(et_symlink));
}

TEST(DirDefaults, UnsupportedOperationsSetNotSupported) {
  StubDir dir;
  uint64_t total = 1, free = 2, available = 3;
  dir.get_space(total, free, available);
  EXPECT_EQ(total + free + available, 0u);
  EXPECT_EQ(std::exchange(dir.last_error, fe_none), fe_not_supported);

  char16_t label[4] = {u'x', u'y', 0, 0};
  dir.get_label(label, 4);
  EXPECT_EQ(label[0], 0);
  EXPECT_EQ(std::exchange(dir.last_error, fe_none), fe_not_supported);
  label[0] = u'x';
  dir.get_label(label, 0);
  EXPECT_EQ(label[0], u'x');
  EXPECT_EQ(std::exchange(dir.last_error, fe_none), fe_not_supported);

  EXPECT_EQ(dir.open_special(dk_home_folder), nullptr);
  EXPECT_EQ(std::exchange(dir.last_error, fe_none), fe_not_supported);
  dir.watch(nullptr);
  EXPECT_EQ(std::exchange(dir.last_error, fe_none), fe_not_supported);
  dir.set_attributes(u"a", 0);
  EXPECT_EQ(std::exchange(dir.last_error, fe_none), fe_not_supported);
}

TEST(DirDefaults, ControlAnswersNotSupportedEvenOverAPendingError) {
  StubDir dir;
  dir.last_error = fe_write;
  control_request unknown(files::FourCC("ZZZZ"));
  dir.control(&unknown);
  EXPECT_EQ(dir.last_error, fe_not_supported);
  // Through the reading and the writing side it is the same operation.
  dir.last_error = fe_write;
  static_cast<o_dir&>(dir).control(&unknown);
  EXPECT_EQ(dir.last_error, fe_not_supported);
}

TEST(DirDefaults, SelfAndWritableOpensGoThroughOpenDir) {
  StubDir dir;
  EXPECT_NE(dir.open_self(), nullptr);
  EXPECT_EQ(dir.last_opened, u".");
  std::unique_ptr<o_dir> writable = dir.open_dir_writable(u"sub");
  EXPECT_NE(writable, nullptr);
  EXPECT_EQ(dir.last_opened, u"sub");
  const char16_t* path = u"a\\b";
  EXPECT_NE(dir.open_path_writable(&path), nullptr);
  dir.open_succeeds = false;
  EXPECT_EQ(dir.open_dir_writable(u"missing"), nullptr);
  EXPECT_EQ(dir.last_error, fe_cannot_open);
}

struct StubIterator : i_dir::iterator {
  void next() override { last_error = fe_end_of_data; }
  std::unique_ptr<file_identifier> get_identifier() override { return nullptr; }
  const char16_t* get_name() override { return u"entry"; }
  uint64_t get_size() override { return 4096; }
  int32_t get_type() override { return et_regular; }
};

TEST(IteratorDefaults, DeriveFromTheRequiredQueries) {
  StubIterator it;
  EXPECT_EQ(std::u16string(it.get_display_name()), u"entry");
  EXPECT_EQ(it.get_short_name(), nullptr);
  EXPECT_EQ(it.get_allocated_size(), 4096u);
  EXPECT_EQ(it.get_attributes(), -1);
  EXPECT_EQ(it.get_mode(), -1);
  EXPECT_EQ(it.get_owner(), -1);
  EXPECT_EQ(it.get_group(), -1);
  EXPECT_EQ(it.get_link_count(), 1u);
  EXPECT_EQ(it.get_class(), 1);
  EXPECT_EQ(
      it.get_write_time() + it.get_create_time() + it.get_access_time() + it.get_change_time(), 0u);
  auto [dir, id] = it.resolve_link();
  EXPECT_EQ(dir, nullptr);
  EXPECT_EQ(id, nullptr);
}

TEST(Notification, LastHolderDestroysIt) {
  static int destroyed = 0;
  struct Counted : i_dir::notification {
    void notify(i_dir&) override {}
    ~Counted() override { ++destroyed; }
  };
  auto* n = new Counted;
  n->add_ref();  // the watch's reference
  n->release();
  EXPECT_EQ(destroyed, 0);
  n->release();
  EXPECT_EQ(destroyed, 1);
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
