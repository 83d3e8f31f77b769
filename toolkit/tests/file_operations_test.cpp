#include "toolkit/io/file_operations.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "testing/temp_dir.h"
#include "toolkit/io/file_queries.h"
#include "toolkit/io/file_times.h"
#include "toolkit/io/file_wrappers.h"
#include "toolkit/tests/forked_child.h"
#include "toolkit/tests/string_test_support.h"

namespace VELMORA_TEST_FILE {

namespace {

using fxtest::utf8;

FXUnicodeString Path(const std::string& path) { return fxtest::text(path.c_str()); }

bool Exists(const std::string& path) {
  struct stat status;
  return ::lstat(path.c_str(), &status) == 0;
}

void MakeDir(const std::string& path, mode_t mode) {
  ASSERT_EQ(::mkdir(path.c_str(), 0755), 0) << path;
  ASSERT_EQ(::chmod(path.c_str(), mode), 0) << path;
}

void MakeFile(const std::string& path, const std::string& bytes, mode_t mode) {
  vtest::WriteFileBytes(path, bytes);
  ASSERT_EQ(::chmod(path.c_str(), mode), 0) << path;
}

void MakeLink(const std::string& target, const std::string& path) {
  ASSERT_EQ(::symlink(target.c_str(), path.c_str()), 0) << path;
}

std::string Pattern(size_t size) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) bytes[i] = char(i * 7 + i / 251);
  return bytes;
}

// Files of the sizes around the copy buffer, links of three kinds, nesting and a read-only
// directory; the same content every time, so that a second one serves as the reference.
void MakeTree(const std::string& root) {
  MakeDir(root, 0755);
  MakeFile(root + "/empty", "", 0600);
  MakeFile(root + "/one", "1", 0644);
  MakeFile(root + "/block", Pattern(4096), 0640);
  MakeFile(root + "/odd", Pattern(10001), 0755);
  MakeDir(root + "/sub", 0750);
  MakeDir(root + "/sub/deep", 0700);
  MakeFile(root + "/sub/deep/note", "deep\n", 0644);
  MakeDir(root + "/readonly", 0755);
  MakeFile(root + "/readonly/kept", "kept\n", 0444);
  ASSERT_EQ(::chmod((root + "/readonly").c_str(), 0555), 0);
  MakeLink("one", root + "/link-file");
  MakeLink("sub/deep", root + "/link-dir");
  MakeLink("missing", root + "/dangling");
}

int Diff(const std::string& first, const std::string& second) {
  return std::system(("diff -r --no-dereference '" + first + "' '" + second + "' >&2").c_str());
}

// Every entry's name, permission bits and type, by stat(1), links not followed.
std::string Listing(const std::string& root) {
  return fxtest::CommandOutput("cd '" + root +
                               "' && find . -exec stat -c '%n %a %F' {} + | LC_ALL=C sort");
}

// The reference's listing as a copy shows it: directories gain the owner-write bit.
std::string CopiedListing(const std::string& reference) {
  std::string listing = Listing(reference);
  const std::string from = "./readonly 555 directory", to = "./readonly 755 directory";
  const size_t at = listing.find(from);
  if (at != std::string::npos) listing.replace(at, from.size(), to);
  return listing;
}

TEST(FileQueries, LinksAreFollowedExceptByIsLink) {
  vtest::TempDir sandbox;
  MakeTree(sandbox / "t");
  const std::string t = sandbox / "t";
  struct Query {
    const char* name;
    bool (*query)(const FXUnicodeString&);
    std::string path;
    bool expected;
  };
  const std::vector<Query> cases = {
      {"fileexists", fxfileexists, t + "/dangling", false},
      {"islink", fxislink, t + "/dangling", true},
      {"fileexists", fxfileexists, t + "/link-file", true},
      {"isfile", fxisfile, t + "/link-file", true},
      {"isdirectory", fxisdirectory, t + "/link-dir", true},
      {"isdirectory", fxisdirectory, t + "/dangling", false},
      {"islink", fxislink, t + "/one", false},
      {"fileexists", fxfileexists, "", false},
      {"isdirectory", fxisdirectory, "", false},
      {"ownerwrite", fxownerwrite, t + "/readonly", false},
      {"otherexec", fxotherexec, t + "/odd", true},
      {"grouprwx", fxgrouprwx, t + "/odd", false},
  };
  for (const Query& c : cases)
    EXPECT_EQ(c.query(Path(c.path)), c.expected) << c.name << "(" << c.path << ")";
  EXPECT_EQ(fxfilesize(Path(t + "/odd")), 10001);
  EXPECT_EQ(fxfilesize(Path(t + "/dangling")), 0);
  EXPECT_EQ(utf8(fxpermissionstext(fxfilemode(Path(t + "/sub")))), "drwxr-x---");
  EXPECT_EQ(utf8(fxpermissionstext(S_IFLNK | 04755 | 01000)), "lrwsr-xr-t");
  EXPECT_TRUE(fxsameinode(Path(t + "/one"), Path(t + "/./one")));
  EXPECT_FALSE(fxsameinode(Path(t + "/one"), Path(t + "/link-file")));
}

TEST(FileOperations, CopiedTreeMatchesByDiffAndStat) {
  vtest::TempDir sandbox;
  MakeTree(sandbox / "src");
  MakeTree(sandbox / "reference");
  ASSERT_TRUE(fxcopyfile(Path(sandbox / "src"), Path(sandbox / "copy"), false));
  EXPECT_EQ(Diff(sandbox / "reference", sandbox / "copy"), 0);
  EXPECT_EQ(Listing(sandbox / "copy"), CopiedListing(sandbox / "reference"));
  EXPECT_EQ(Diff(sandbox / "reference", sandbox / "src"), 0) << "the source changed";
}

// Names and link texts that are not valid in the code page are copied byte for byte.
TEST(FileOperations, CopyKeepsNamesThatAreNotText) {
  vtest::TempDir sandbox;
  const std::string latin1 = "caf\xE9";
  MakeDir(sandbox / "src", 0755);
  MakeFile(sandbox / "src" + "/" + latin1, "bytes", 0644);
  MakeLink(latin1, sandbox / "src/link");
  ASSERT_TRUE(fxcopyfile(Path(sandbox / "src"), Path(sandbox / "copy"), false));
  EXPECT_EQ(Diff(sandbox / "src", sandbox / "copy"), 0);
  EXPECT_EQ(fxtest::CommandOutput("readlink '" + sandbox / "copy/link" + "'"), latin1);
  EXPECT_TRUE(fxremovetree(Path(sandbox / "copy")));
  EXPECT_FALSE(Exists(sandbox / "copy"));
}

TEST(FileOperations, SpecialFilesAreMadeAgain) {
  vtest::TempDir sandbox;
  ASSERT_EQ(::mkfifo((sandbox / "fifo").c_str(), 0640), 0);
  ASSERT_TRUE(fxcopyfile(Path(sandbox / "fifo"), Path(sandbox / "fifo-copy"), false));
  EXPECT_EQ(fxtest::CommandOutput("stat -c '%a %F' '" + sandbox / "fifo-copy" + "'"), "640 fifo");
}

// The copy's own directories are passed over: the tree is copied once, not without end.
TEST(FileOperations, CopyIntoOwnSubdirectoryStops) {
  vtest::TempDir sandbox;
  const std::string t = sandbox / "t";
  MakeDir(t, 0755);
  MakeFile(t + "/a", "a", 0644);
  MakeDir(t + "/sub", 0755);
  MakeFile(t + "/sub/b", "b", 0644);
  ASSERT_TRUE(fxcopyfile(Path(t), Path(t + "/sub/copy"), false));
  EXPECT_EQ(fxtest::CommandOutput("cd '" + t + "' && find . | LC_ALL=C sort | tr '\\n' ' '"),
            ". ./a ./sub ./sub/b ./sub/copy ./sub/copy/a ./sub/copy/sub ./sub/copy/sub/b ");
}

// A directory in the way is never replaced by a copy, whatever the overwrite flag; a directory
// source is copied into it.
TEST(FileOperations, CopyNeverReplacesAnExistingDirectory) {
  vtest::TempDir sandbox;
  MakeFile(sandbox / "file", "file", 0644);
  MakeLink("file", sandbox / "link");
  for (const char* source : {"file", "link"}) {
    for (const bool overwrite : {false, true}) {
      const std::string target = sandbox / "target";
      MakeDir(target, 0755);
      MakeFile(target + "/keep", "keep", 0644);
      EXPECT_FALSE(fxcopyfile(Path(sandbox / source), Path(target), overwrite))
          << source << " overwrite " << overwrite;
      EXPECT_TRUE(fxisdirectory(Path(target)) && !fxislink(Path(target)));
      EXPECT_EQ(vtest::ReadFileBytes(target + "/keep"), "keep");
      std::system(("rm -rf '" + target + "'").c_str());
    }
  }
  MakeDir(sandbox / "dir", 0755);
  MakeFile(sandbox / "dir/new", "new", 0644);
  MakeDir(sandbox / "into", 0755);
  MakeFile(sandbox / "into/keep", "keep", 0644);
  EXPECT_TRUE(fxcopyfile(Path(sandbox / "dir"), Path(sandbox / "into"), false));
  EXPECT_EQ(vtest::ReadFileBytes(sandbox / "into/keep"), "keep");
  EXPECT_EQ(vtest::ReadFileBytes(sandbox / "into/new"), "new");
}

TEST(FileOperations, CopyOverExistingEntries) {
  vtest::TempDir sandbox;
  MakeFile(sandbox / "source", "new", 0644);
  MakeFile(sandbox / "old", "old", 0644);
  EXPECT_FALSE(fxcopyfile(Path(sandbox / "source"), Path(sandbox / "source"), true));
  EXPECT_EQ(vtest::ReadFileBytes(sandbox / "source"), "new");
  EXPECT_FALSE(fxcopyfile(Path(sandbox / "source"), Path(sandbox / "old"), false));
  EXPECT_EQ(vtest::ReadFileBytes(sandbox / "old"), "old");
  EXPECT_TRUE(fxcopyfile(Path(sandbox / "source"), Path(sandbox / "old"), true));
  EXPECT_EQ(vtest::ReadFileBytes(sandbox / "old"), "new");
  // A link in the way is replaced, not written through.
  MakeFile(sandbox / "victim", "victim", 0644);
  MakeLink("victim", sandbox / "via");
  EXPECT_TRUE(fxcopyfile(Path(sandbox / "source"), Path(sandbox / "via"), true));
  EXPECT_EQ(vtest::ReadFileBytes(sandbox / "victim"), "victim");
  EXPECT_FALSE(fxislink(Path(sandbox / "via")));
  EXPECT_FALSE(fxcopyfile(Path(sandbox / "absent"), Path(sandbox / "x"), false));
}

TEST(FileOperations, MoveOntoExistingDestination) {
  vtest::TempDir sandbox;
  MakeFile(sandbox / "source", "source", 0644);
  MakeTree(sandbox / "tree");
  EXPECT_FALSE(fxmovefile(Path(sandbox / "source"), Path(sandbox / "tree"), false));
  EXPECT_EQ(vtest::ReadFileBytes(sandbox / "source"), "source");
  EXPECT_TRUE(fxisfile(Path(sandbox / "tree/one")));
  EXPECT_TRUE(fxmovefile(Path(sandbox / "source"), Path(sandbox / "tree"), true));
  EXPECT_FALSE(Exists(sandbox / "source"));
  EXPECT_EQ(vtest::ReadFileBytes(sandbox / "tree"), "source");
  EXPECT_FALSE(fxmovefile(Path(sandbox / "tree"), Path(sandbox / "tree"), true));
  EXPECT_FALSE(fxmovefile(Path(sandbox / "absent"), Path(sandbox / "x"), true));
}

// One entry under two spellings, or a directory holding the source, is not a destination to clear:
// clearing it would destroy the source. Hard links of one file are two entries and may replace
// each other.
TEST(FileOperations, ClearingTheDestinationNeverTakesTheSource) {
  vtest::TempDir sandbox;
  const std::string s = sandbox.path();
  MakeTree(s + "/tree");
  MakeTree(s + "/reference");
  MakeFile(s + "/file", "file", 0644);
  EXPECT_FALSE(fxmovefile(Path(s + "/tree"), Path(s + "/./tree"), true));
  EXPECT_FALSE(fxcopyfile(Path(s + "/tree"), Path(s + "/tree/sub/../../tree"), true));
  EXPECT_FALSE(fxmovefile(Path(s + "/file"), Path(s + "/tree/../file"), true));
  EXPECT_FALSE(fxcopyfile(Path(s + "/file"), Path(s + "//file"), true));
  EXPECT_FALSE(fxsoftlink(Path(s + "/file"), Path(s + "/./file"), true));
  EXPECT_EQ(Diff(s + "/reference", s + "/tree"), 0);
  EXPECT_EQ(vtest::ReadFileBytes(s + "/file"), "file");
  // Nor is a directory that holds the source: removing it would remove the source first.
  EXPECT_FALSE(fxmovefile(Path(s + "/tree/sub/deep/note"), Path(s + "/tree"), true));
  EXPECT_FALSE(fxmovefile(Path(s + "/tree/sub"), Path(s + "/tree/sub/../"), true));
  EXPECT_EQ(Diff(s + "/reference", s + "/tree"), 0);
  MakeLink("tree", s + "/to-tree");
  EXPECT_TRUE(fxmovefile(Path(s + "/tree/one"), Path(s + "/to-tree"), true));  // only the link goes
  EXPECT_EQ(vtest::ReadFileBytes(s + "/to-tree"), "1");
  ASSERT_EQ(::link((s + "/file").c_str(), (s + "/hard").c_str()), 0);
  EXPECT_TRUE(fxmovefile(Path(s + "/hard"), Path(s + "/file"), true));
  EXPECT_EQ(vtest::ReadFileBytes(s + "/file"), "file");
}

TEST(FileOperations, RemoveTreeRemovesLinksNotTargets) {
  vtest::TempDir sandbox;
  MakeTree(sandbox / "outside");
  MakeTree(sandbox / "gone");
  MakeLink(sandbox / "outside", sandbox / "gone/out");
  EXPECT_TRUE(fxremovetree(Path(sandbox / "gone")));
  EXPECT_FALSE(Exists(sandbox / "gone"));
  EXPECT_TRUE(fxisfile(Path(sandbox / "outside/sub/deep/note")));
  EXPECT_FALSE(fxremovetree(Path(sandbox / "gone")));
}

TEST(FileOperations, ConcatLinksListAndBackupNames) {
  vtest::TempDir sandbox;
  MakeFile(sandbox / "a", "first ", 0644);
  MakeFile(sandbox / "b", Pattern(5000), 0644);
  EXPECT_TRUE(fxconcatfiles(Path(sandbox / "a"), Path(sandbox / "b"), Path(sandbox / "ab"), false));
  EXPECT_EQ(vtest::ReadFileBytes(sandbox / "ab"), "first " + Pattern(5000));
  EXPECT_FALSE(fxconcatfiles(Path(sandbox / "a"), Path(sandbox / "b"), Path(sandbox / "ab"), false));
  EXPECT_FALSE(fxconcatfiles(Path(sandbox / "a"), Path(sandbox / "b"), Path(sandbox / "a"), true));
  EXPECT_TRUE(fxsoftlink(Path(sandbox / "a"), Path(sandbox / "soft"), false));
  EXPECT_TRUE(fxislink(Path(sandbox / "soft")));
  EXPECT_TRUE(fxhardlink(Path(sandbox / "a"), Path(sandbox / "hard"), false));
  EXPECT_TRUE(fxsameinode(Path(sandbox / "a"), Path(sandbox / "hard")));
  EXPECT_FALSE(fxhardlink(Path(sandbox / "b"), Path(sandbox / "hard"), false));
  std::vector<std::string> names;
  for (const FXUnicodeString& name : fxlistdir(Path(sandbox.path()), fxtest::text("a*|h*"), 0))
    names.push_back(utf8(name));
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"a", "ab", "hard"}));
  EXPECT_EQ(utf8(fxbackupname(Path(sandbox / "a"))), sandbox / "a.~1~");
  MakeFile(sandbox / "a.~1~", "", 0644);
  EXPECT_EQ(utf8(fxbackupname(Path(sandbox / "a"))), sandbox / "a.~2~");
  EXPECT_TRUE(fxcreatedir(Path(sandbox / "made"), 0700));
  EXPECT_FALSE(fxcreatedir(Path(sandbox / "made"), 0700));
  EXPECT_TRUE(fxcreatefile(Path(sandbox / "made/file"), 0600));
  EXPECT_EQ(fxfilesize(Path(sandbox / "made/file")), 0);
}

// The wrappers hand texts back converted and cut to the caller's buffer.
TEST(FileWrappers, TextsComeBackConvertedAndBounded) {
  vtest::TempDir sandbox;
  const std::string target = "\xC3\xA9t\xC3\xA9/" + std::string(40, 'x');  // "été/xxx..."
  MakeLink(target, sandbox / "link");
  char16_t units[64];
  EXPECT_EQ(fxreadlink(Path(sandbox / "link"), units, 64), ssize_t(target.size()));
  EXPECT_EQ(utf8(FXUnicodeString::fromUtf16(units)), target);
  EXPECT_EQ(fxreadlink(Path(sandbox / "link"), units, 8), 8);
  EXPECT_EQ(utf8(FXUnicodeString::fromUtf16(units)), "\xC3\xA9t\xC3\xA9/xx");  // 8 bytes
  EXPECT_EQ(fxreadlink(Path(sandbox / "missing"), units, 64), -1);

  MakeFile(sandbox / "lines", "\xC3\xA9 first\nsecond\n", 0644);
  FILE* stream = fxfopen(Path(sandbox / "lines"), "r");
  ASSERT_NE(stream, nullptr);
  ASSERT_NE(fxfgets(units, 64, stream), nullptr);
  EXPECT_EQ(utf8(FXUnicodeString::fromUtf16(units)), "\xC3\xA9 first\n");
  ASSERT_NE(fxfgets(units, 64, stream), nullptr);
  EXPECT_EQ(utf8(FXUnicodeString::fromUtf16(units)), "second\n");
  EXPECT_EQ(fxfgets(units, 64, stream), nullptr);
  std::fclose(stream);
  EXPECT_EQ(fxfopen(Path(sandbox / "missing"), "r"), nullptr);

  DIR* directory = fxopendir(Path(sandbox.path()));
  ASSERT_NE(directory, nullptr);
  std::vector<std::string> names;
  for (FXDirEntry entry; fxreaddir(directory, entry);) names.push_back(utf8(entry.name));
  ::closedir(directory);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{".", "..", "lines", "link"}));

  fxtest::RunInChild([&](fxtest::ChildChecks& checks) {
    if (!checks.expect(::chdir(sandbox.path().c_str()) == 0, "chdir into the sandbox")) return;
    char16_t directoryUnits[4096];
    checks.expect(fxgetcwd(directoryUnits, 4096) != nullptr, "fxgetcwd with room");
    checks.expectEqual(utf8(FXUnicodeString::fromUtf16(directoryUnits)), sandbox.path(), "fxgetcwd");
    checks.expect(fxgetcwd(directoryUnits, 4) == nullptr, "fxgetcwd without room gives null");
  });
}

TEST(FileTimes, TimesAndTheirTexts) {
  vtest::TempDir sandbox;
  MakeFile(sandbox / "dated", "x", 0644);
  const struct timespec times[2] = {{1000000000, 0}, {1234567890, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, (sandbox / "dated").c_str(), times, 0), 0);
  EXPECT_EQ(fxfileatime(Path(sandbox / "dated")), 1000000000);
  EXPECT_EQ(fxfilemtime(Path(sandbox / "dated")), 1234567890);
  EXPECT_GE(fxfiletouched(Path(sandbox / "dated")), fxfilectime(Path(sandbox / "dated")));
  EXPECT_EQ(fxfilemtime(Path(sandbox / "missing")), 0);
  fxtest::RunInChild([](fxtest::ChildChecks& checks) {
    fxtest::SetVariables({{"TZ", "UTC"}});
    ::tzset();
    checks.expectEqual(utf8(fxformattimedefault(1234567890)), "02/13/2009 23:31:30",
                       "fxformattimedefault");
    checks.expectEqual(utf8(fxformattime(0, fxtest::text("%Y-%m-%d"))), "1970-01-01",
                       "fxformattime");
  });
}

// Moves between the build tree and a tmpfs mounted in a private mount namespace of a child: the
// rename fails with EXDEV, so the tree is copied and the source removed. On a tmpfs too small for
// the tree the copy fails and the source must stay whole.
TEST(FileOperations, MoveAcrossDevices) {
  vtest::TempDir sandbox;
  const std::string s = sandbox.path();
  MakeTree(s + "/src");
  MakeTree(s + "/reference");
  MakeTree(s + "/big");
  MakeFile(s + "/big/zz-huge", Pattern(2 << 20), 0644);
  MakeDir(s + "/tmpfs", 0755);
  const bool ran = fxtest::RunInChild([&](fxtest::ChildChecks& checks) {
    if (::unshare(CLONE_NEWNS) != 0 ||
        ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", (s + "/tmpfs").c_str(), "tmpfs", 0, "size=1m") != 0) {
      checks.lacks("a tmpfs of its own (root with a mount namespace)");
      return;
    }
    struct stat build, tmpfs;
    if (::stat(s.c_str(), &build) != 0 || ::stat((s + "/tmpfs").c_str(), &tmpfs) != 0 ||
        build.st_dev == tmpfs.st_dev) {
      checks.lacks("a tmpfs on another device than the build tree");
      return;
    }
    checks.expect(fxmovefile(Path(s + "/src"), Path(s + "/tmpfs/moved"), false),
                  "move into the tmpfs");
    checks.expect(!Exists(s + "/src"), "the source is gone after the move");
    checks.expect(Diff(s + "/reference", s + "/tmpfs/moved") == 0, "diff -r of the moved tree");
    checks.expect(fxislink(Path(s + "/tmpfs/moved/link-dir")) &&
                      fxtest::CommandOutput("readlink '" + s + "/tmpfs/moved/link-dir'") == "sub/deep",
                  "the link to a directory is still a link");
    checks.expect(fxmovefile(Path(s + "/tmpfs/moved"), Path(s + "/back"), false),
                  "move back into the build tree");
    checks.expect(!Exists(s + "/tmpfs/moved"), "the tmpfs copy is gone after moving back");
    checks.expect(!fxmovefile(Path(s + "/big"), Path(s + "/tmpfs/big"), false),
                  "a tree larger than the tmpfs does not move");
  });
  if (!ran) GTEST_SKIP() << "no tmpfs on another device";
  EXPECT_EQ(Diff(s + "/reference", s + "/back"), 0);
  EXPECT_EQ(Listing(s + "/back"), CopiedListing(s + "/reference"));
  EXPECT_TRUE(vtest::ReadFileBytes(s + "/big/zz-huge") == Pattern(2 << 20))
      << "a failed move lost data";
  EXPECT_TRUE(fxisfile(Path(s + "/big/sub/deep/note")));
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
