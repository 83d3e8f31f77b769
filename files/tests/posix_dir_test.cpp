#include "files/posix_dir.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <string>

#include "core/system_root.h"
#include "files/name_converter.h"
#include "files/posix_dir_iterator.h"
#include "files/working_directory.h"
#include "testing/temp_dir.h"

namespace VELMORA_TEST_FILE {

namespace {

std::string Narrow(const char16_t* text) {
  std::string out;
  for (; text && *text; ++text) out.push_back(char(*text));
  return out;
}

std::string PathOf(i_dir* dir) {
  return dir ? static_cast<posix_dir*>(dir)->local_path() : "<null>";
}

uint64_t Ms(const timespec& t) { return uint64_t(t.tv_sec) * 1000 + uint64_t(t.tv_nsec) / 1000000; }

struct LocalDir : ::testing::Test {
  vtest::TempDir temp;
  posix_dir dir{temp.path()};

  void MakeDir(const std::string& name) {
    ASSERT_EQ(::mkdir((temp / name).c_str(), 0755), 0) << name;
  }
  void Link(const std::string& target, const std::string& name) {
    ASSERT_EQ(::symlink(target.c_str(), (temp / name).c_str()), 0) << name;
  }
};

TEST_F(LocalDir, OpenDirBuildsNormalPathsWithoutTestingThem) {
  struct Case {
    std::string base;
    const char16_t* name;
    std::string expected;
  };
  const Case cases[] = {
      {"/one", u"../..", "/"},     {"/a", u"x//y/./z/..", "/a/x/y"},
      {"/a/b", u"/c/../d/", "/d"}, {"/", u"..", "/"},
      {"/", u"x", "/x"},           {"/a", u".", "/a"},
      {"/a", u"", "/a"},
  };
  for (const Case& c : cases) {
    posix_dir base(c.base);
    auto opened = base.open_dir(c.name);
    EXPECT_EQ(PathOf(opened.get()), c.expected) << c.base << " + " << Narrow(c.name);
    EXPECT_EQ(base.last_error, fe_none);
  }
  auto missing = dir.open_dir(u"absent");
  ASSERT_NE(missing, nullptr);
  EXPECT_EQ(missing->iterate(), nullptr);
  EXPECT_EQ(missing->last_error, fe_not_found);
}

TEST_F(LocalDir, PathsAndOpenPath) {
  posix_dir root("/");
  EXPECT_EQ(Narrow(root.get_path()), "/");
  EXPECT_EQ(Narrow(dir.get_path()), temp.path() + "/");
  EXPECT_EQ(dir.kind(), dk_local);
  EXPECT_EQ(dir.separator(), u'/');
  EXPECT_FALSE(dir.is_separator(u'\\'));
  EXPECT_TRUE(dir.case_sensitive());

  const char16_t* path = u"a/b/c";
  const char16_t* cursor = path;
  EXPECT_EQ(PathOf(dir.open_path(&cursor).get()), temp.path() + "/a/b");
  EXPECT_EQ(cursor, path + 4);
  const char16_t* single = u"c";
  cursor = single;
  EXPECT_EQ(PathOf(dir.open_path(&cursor).get()), temp.path());
  EXPECT_EQ(cursor, single);
  EXPECT_EQ(PathOf(dir.open_self().get()), temp.path());
}

TEST_F(LocalDir, OpenSpecialFolders) {
  EXPECT_EQ(PathOf(dir.open_special(dk_config_folder).get()), Processor::SystemPath("/etc"));
  setenv("HOME", "/home//someone/", 1);
  EXPECT_EQ(PathOf(dir.open_special(dk_home_folder).get()), "/home/someone");
  EXPECT_EQ(PathOf(dir.open_special(dk_home_folder_alt).get()), "/home/someone");
  setenv("HOME", "relative", 1);
  EXPECT_EQ(dir.open_special(dk_home_folder), nullptr);
  EXPECT_EQ(dir.last_error, fe_cannot_open);
  EXPECT_EQ(dir.open_special(dk_computer), nullptr);
  EXPECT_EQ(dir.last_error, fe_not_supported);
}

TEST_F(LocalDir, CompareDir) {
  posix_dir same(temp.path());
  posix_dir sub(temp / "sub");
  posix_dir sibling(temp.path() + "x");
  posix_dir parent(temp.path().substr(0, temp.path().rfind('/')));
  posix_dir root("/");
  EXPECT_EQ(dir.compare_dir(dir), 0);
  EXPECT_EQ(dir.compare_dir(same), 0);
  EXPECT_EQ(dir.compare_dir(sub), 1);
  EXPECT_EQ(dir.compare_dir(parent), 2);
  EXPECT_EQ(dir.compare_dir(sibling), 2);
  EXPECT_EQ(root.compare_dir(dir), 1);
}

TEST_F(LocalDir, IteratorSkipsDotsAndReportsTheEnd) {
  auto empty = dir.iterate();
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->last_error, fe_end_of_data);

  vtest::WriteFileBytes(temp / "file", "12345");
  vtest::WriteFileBytes(temp / ".hidden", "");
  MakeDir("sub");
  Link("file", "link");
  ASSERT_EQ(::mkfifo((temp / "fifo").c_str(), 0644), 0);

  std::map<std::string, int32_t> seen;
  for (auto it = dir.iterate(); it->last_error == fe_none; it->next())
    seen[Narrow(it->get_name())] = it->get_type();
  const std::map<std::string, int32_t> expected = {{".hidden", et_regular},
                                                   {"fifo", et_fifo},
                                                   {"file", et_regular},
                                                   {"link", et_symlink},
                                                   {"sub", et_directory}};
  EXPECT_EQ(seen, expected);
}

TEST_F(LocalDir, EntryQueriesComeFromLstat) {
  vtest::WriteFileBytes(temp / "file", "12345");
  ASSERT_EQ(::chmod((temp / "file").c_str(), 0640), 0);
  ASSERT_EQ(::link((temp / "file").c_str(), (temp / "second").c_str()), 0);
  struct stat st {};
  ASSERT_EQ(::lstat((temp / "file").c_str(), &st), 0);

  auto it = dir.iterate_at(u"file");
  ASSERT_NE(it, nullptr);
  EXPECT_EQ(Narrow(it->get_name()), "file");
  EXPECT_EQ(it->get_type(), et_regular);
  EXPECT_EQ(it->get_size(), 5u);
  EXPECT_EQ(it->get_allocated_size(), uint64_t(st.st_blocks) * 512);
  EXPECT_EQ(it->get_write_time(), Ms(st.st_mtim));
  EXPECT_EQ(it->get_change_time(), Ms(st.st_ctim));
  EXPECT_EQ(it->get_access_time(), Ms(st.st_atim));
  EXPECT_EQ(it->get_create_time(), 0u);
  EXPECT_EQ(it->get_mode(), int32_t(S_IFREG | 0640));
  EXPECT_EQ(it->get_owner(), int32_t(st.st_uid));
  EXPECT_EQ(it->get_group(), int32_t(st.st_gid));
  EXPECT_EQ(it->get_link_count(), 2u);
  EXPECT_FALSE(it->is_hidden());
  EXPECT_EQ(it->get_device_major(), 0u);

  it->next();  // one entry only
  EXPECT_EQ(it->last_error, fe_not_supported);
  EXPECT_EQ(it->get_size(), 0u);  // defaults while the error is pending
  EXPECT_EQ(it->get_mode(), -1);

  EXPECT_EQ(dir.iterate_at(u"absent"), nullptr);
  EXPECT_EQ(dir.last_error, fe_not_found);
}

TEST_F(LocalDir, SelfIteratorsNameTheirLastComponent) {
  auto self = dir.self_iterator();
  ASSERT_NE(self, nullptr);
  EXPECT_EQ(Narrow(self->get_name()), temp.path().substr(temp.path().rfind('/') + 1));
  EXPECT_EQ(self->get_type(), et_directory);
  posix_dir root("/");
  auto root_entry = root.self_iterator();
  ASSERT_NE(root_entry, nullptr);
  EXPECT_EQ(Narrow(root_entry->get_name()), "/");
  EXPECT_EQ(root_entry->get_type(), et_directory);
  EXPECT_FALSE(root_entry->is_hidden());
}

TEST_F(LocalDir, DeviceNumbersKeepModernMajorsAndMinors) {
  posix_dir dev(Processor::SystemPath("/dev"));
  auto null_entry = dev.iterate_at(u"null");
  ASSERT_NE(null_entry, nullptr);
  EXPECT_EQ(null_entry->get_type(), et_char_device);
  EXPECT_EQ(null_entry->get_device_major(), 1u);
  EXPECT_EQ(null_entry->get_device_minor(), 3u);

  if (::mknod((temp / "wide").c_str(), S_IFCHR | 0600, makedev(300, 1000)) != 0)
    GTEST_SKIP() << "cannot make device nodes here";
  auto wide = dir.iterate_at(u"wide");
  ASSERT_NE(wide, nullptr);
  EXPECT_EQ(wide->get_device_major(), 300u);
  EXPECT_EQ(wide->get_device_minor(), 1000u);
}

TEST_F(LocalDir, IdentifiersCarryTheDiskNameAndReopenTheEntry) {
  vtest::WriteFileBytes(temp / "a", "first");
  vtest::WriteFileBytes(temp / "b", "second");
  MakeDir("d");
  auto at_a = dir.iterate_at(u"a");
  auto at_b = dir.iterate_at(u"b");
  auto id_a = at_a->get_identifier();
  auto id_b = at_b->get_identifier();
  auto* named = dynamic_cast<the_identifier*>(id_a.get());
  ASSERT_NE(named, nullptr);
  EXPECT_EQ(Narrow(named->name()), "a");
  EXPECT_EQ(named->key_length(), 2u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(named->key())), "a");
  EXPECT_LT(dir.compare_ids(*id_a, *id_b), 0);
  EXPECT_EQ(dir.compare_ids(*id_a, *id_a->clone()), 0);
  // Bytes order unsigned, as strcmp orders them; a key without a terminator (another driver's
  // identifier) is read only as far as it goes.
  EXPECT_GT(dir.compare_ids(the_identifier(u"e", "\xE9", 2), the_identifier(u"z", "z", 2)), 0);
  EXPECT_EQ(dir.compare_ids(the_identifier(u"s", "SHORTNAMEXT", 11),
                            the_identifier(u"t", "SHORTNAMEXT", 12)),
            0);
  EXPECT_LT(dir.compare_ids(the_identifier(u"", nullptr, 0), *id_a), 0);

  auto file = dir.open_file_by_id(*id_b, false);
  ASSERT_NE(file, nullptr);
  char buffer[8];
  uint32_t done = 0;
  file->read(buffer, sizeof buffer, done);
  EXPECT_EQ(std::string(buffer, done), "second");
  auto through_iterator = dir.open_read_write_at(*at_a);
  ASSERT_NE(through_iterator, nullptr);
  EXPECT_EQ(through_iterator->get_size(), 5u);
  EXPECT_EQ(PathOf(dir.open_dir_by_id(*dir.iterate_at(u"d")->get_identifier()).get()), temp / "d");

  at_a->last_error = fe_read;  // an iterator with a pending error leads nowhere
  EXPECT_EQ(dir.open_dir_at(*at_a), nullptr);
  EXPECT_EQ(dir.last_error, fe_cannot_open);
  EXPECT_EQ(dir.open_dir_by_id(the_identifier(u"a", nullptr, 0)), nullptr);
  EXPECT_EQ(dir.last_error, fe_cannot_open);
}

TEST_F(LocalDir, ResolveLinkFollowsTheChain) {
  MakeDir("t");
  vtest::WriteFileBytes(temp / "t/target", "x");
  Link("t/target", "first");
  Link("first", "second");
  Link(temp / "second", "absolute");

  for (const char16_t* name : {u"second", u"absolute"}) {
    auto it = dir.iterate_at(name);
    ASSERT_NE(it, nullptr);
    auto [where, id] = it->resolve_link();
    ASSERT_NE(where, nullptr);
    EXPECT_EQ(PathOf(where.get()), temp / "t");
    EXPECT_EQ(Narrow(static_cast<the_identifier*>(id.get())->name()), "target");
    EXPECT_NE(where->open_file_by_id(*id, false), nullptr);
  }
  auto plain = dir.iterate_at(u"t");
  auto [none, no_id] = plain->resolve_link();
  EXPECT_EQ(none, nullptr);
  EXPECT_EQ(no_id, nullptr);
}

TEST_F(LocalDir, ResolveLinkStopsALoopAfter128Steps) {
  // a -> b -> c -> a: 128 steps from a end on c (127 would end on b, 129 on a).
  Link("b", "a");
  Link("c", "b");
  Link("a", "c");
  auto it = dir.iterate_at(u"a");
  ASSERT_NE(it, nullptr);
  auto [where, id] = it->resolve_link();
  ASSERT_NE(id, nullptr);
  EXPECT_EQ(PathOf(where.get()), temp.path());
  EXPECT_EQ(Narrow(static_cast<the_identifier*>(id.get())->name()), "c");
}

TEST_F(LocalDir, SpaceAndDeviceOfTheDirectory) {
  uint64_t total = 0, free = 0, available = 0;
  dir.get_space(total, free, available);
  EXPECT_EQ(dir.last_error, fe_none);
  EXPECT_GT(total, 0u);
  EXPECT_LE(available, total);
  posix_dir missing(temp / "absent");
  missing.get_space(total, free, available);
  EXPECT_EQ(missing.last_error, fe_not_found);
  EXPECT_EQ(total + free + available, 0u);

  struct stat st {};
  ASSERT_EQ(::stat(temp.path().c_str(), &st), 0);
  for (const std::string& path : {temp.path(), temp / "removed/deeper/still"}) {
    posix_dir where(path);
    gsyp_request request;
    where.control(&request);
    EXPECT_EQ(where.last_error, fe_none) << path;
    EXPECT_EQ(request.device_major, major(st.st_dev)) << path;
    EXPECT_EQ(request.device_minor, minor(st.st_dev)) << path;
  }
  gftm_request other;
  dir.control(&other);
  EXPECT_EQ(dir.last_error, fe_not_supported);
}

TEST_F(LocalDir, NamesCrossAsUtf16AndUndecodableBytesSurvive) {
  SetFileNameConverterName("utf8");
  vtest::WriteFileBytes(temp / "caf\xC3\xA9", "utf8");
  vtest::WriteFileBytes(temp / "bad\xE9", "latin1");
  std::map<std::u16string, std::string> names;
  for (auto it = dir.iterate(); it->last_error == fe_none; it->next()) {
    auto file = dir.open_file_at(*it, false);
    ASSERT_NE(file, nullptr);
    char buffer[16];
    uint32_t done = 0;
    file->read(buffer, sizeof buffer, done);
    names[it->get_name()] = std::string(buffer, done);
  }
  const std::map<std::u16string, std::string> expected = {{u"caf\u00E9", "utf8"},
                                                          {u"bad\uF8E9", "latin1"}};
  EXPECT_EQ(names, expected);
  EXPECT_NE(dir.open_file(u"caf\u00E9", false), nullptr);
}

TEST(WorkingDirectory, IsTheCurrentDirectoryMadeOnce) {
  char cwd[4096];
  ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
  posix_dir& first = GetWorkingDirectory();
  EXPECT_EQ(first.local_path(), cwd);
  EXPECT_EQ(&GetWorkingDirectory(), &first);
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
