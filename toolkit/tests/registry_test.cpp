// The registry over real files in a sandbox: which system-wide and user files it reads, where it
// writes, and that a write replaces the user's file whole or not at all. Each case runs in a
// forked child with HOME, TOOLKITDIR, PATH and the system root pointing into its sandbox.
#include "toolkit/io/registry.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "core/system_root.h"
#include "testing/temp_dir.h"
#include "toolkit/tests/forked_child.h"
#include "toolkit/tests/settings_test_support.h"
#include "toolkit/tests/string_test_support.h"

namespace VELMORA_TEST_FILE {

namespace {

using fxtest::ChildChecks;
using fxtest::text;
using fxtest::utf8;

// A sandbox: root/ is the system root, home/ the home directory, sys/ a TOOLKITDIR.
class Sandbox {
 public:
  std::string path(const std::string& name) const { return dir / name; }
  std::string home() const { return path("home"); }

  // Writes the file, making its directories.
  void put(const std::string& name, const std::string& bytes) const {
    std::filesystem::create_directories(std::filesystem::path(path(name)).parent_path());
    vtest::WriteFileBytes(path(name), bytes);
  }
  std::optional<std::string> get(const std::string& name) const {
    struct stat status;
    if (::stat(path(name).c_str(), &status) != 0) return std::nullopt;
    return vtest::ReadFileBytes(path(name));
  }

  // The child's surroundings: no TOOLKITDIR unless given, PATH only inside the sandbox.
  void enter(bool toolkitDir) const {
    std::filesystem::create_directories(home());
    fxtest::SetVariables({{"HOME", home()},
                          {"TOOLKITDIR", toolkitDir ? std::optional(path("sys")) : std::nullopt},
                          {"PATH", path("bin")}});
    Processor::SetSystemRoot(path("root"));
  }

 private:
  vtest::TempDir dir;
};

std::string entry(const FXRegistry& registry, const char* key) {
  return utf8(registry.readStringEntry(text("s"), text(key), text("-")));
}

TEST(RegistryRead, ToolkitDirWinsOverTheSystemDirectories) {
  Sandbox box;
  box.put("sys/Desktop", "[s]\na=toolkitdir\n");
  box.put("root/etc/toolkitrc/Desktop", "[s]\na=etc\nb=etc\n");
  box.put("root/usr/lib/toolkitrc/Desktop", "[s]\nc=usr\n");
  fxtest::RunInChild([&](ChildChecks& checks) {
    box.enter(true);
    FXRegistry registry(text("A"), text("V"));
    checks.expect(registry.read(), "read");
    checks.expectEqual(entry(registry, "a"), "toolkitdir", "a");
    checks.expectEqual(entry(registry, "b"), "-", "b from the fixed path");
  });
  fxtest::RunInChild([&](ChildChecks& checks) {
    box.enter(false);
    FXRegistry registry(text("A"), text("V"));
    checks.expect(registry.read(), "read");
    checks.expectEqual(entry(registry, "a"), "etc", "a from the first system directory");
    checks.expectEqual(entry(registry, "c"), "-", "c from the second");
    checks.expect(!registry.isModified(), "reading modifies nothing");
  });
}

// Rows of the file table: the vendor's files, the application's overriding the Desktop file, and
// the user's directory after the system one.
TEST(RegistryRead, FilesOfApplicationAndVendor) {
  Sandbox box;
  box.put("sys/Desktop", "[s]\ndesk=sys\napp=sys\nvend=sys\nuser=sys\n");
  box.put("sys/A", "[s]\nplain=sys\n");
  box.put("sys/V/Desktop", "[s]\nvend=vendor\n");
  box.put("sys/V/A", "[s]\napp=vendor-app\n");
  box.put("home/.toolkitrc/V/A", "[s]\nuser=user\n");
  box.put("home/.toolkitrc/A", "[s]\nnovendor=user\n");
  fxtest::RunInChild([&](ChildChecks& checks) {
    box.enter(true);
    FXRegistry registry(text("A"), text("V"));
    checks.expect(registry.read(), "read");
    checks.expectEqual(fxtest::Contents(registry, true),
                       "S.APP=vendor-app S.DESK=sys S.USER=user* S.VEND=vendor", "with a vendor");
    FXRegistry plain(text("A"), FXUnicodeString());
    checks.expect(plain.read(), "read without vendor");
    checks.expectEqual(fxtest::Contents(plain, true),
                       "S.APP=sys S.DESK=sys S.NOVENDOR=user* S.PLAIN=sys S.USER=sys S.VEND=sys",
                       "without a vendor");
    FXRegistry nameless{FXUnicodeString(), FXUnicodeString()};
    checks.expect(nameless.read(), "read without names");
    checks.expectEqual(fxtest::Contents(nameless), "S.APP=sys S.DESK=sys S.USER=sys S.VEND=sys",
                       "only the Desktop files");
  });
}

// Empty and relative PATH entries would let the working directory choose the settings.
TEST(RegistryRead, PathSearchTakesOnlyAbsoluteDirectories) {
  Sandbox box;
  box.put("work/toolkitrc/Desktop", "[s]\na=cwd\n");
  box.put("work/bin/toolkitrc/Desktop", "[s]\na=relative\n");
  box.put("bin/toolkitrc/Desktop", "[s]\na=path\n");
  fxtest::RunInChild([&](ChildChecks& checks) {
    box.enter(false);
    if (!checks.expect(::chdir(box.path("work").c_str()) == 0, "chdir")) return;
    ::setenv("PATH", "::.:bin:", 1);
    FXRegistry registry(text("A"), text("V"));
    checks.expect(!registry.read(), "nothing read");
    checks.expectEqual(entry(registry, "a"), "-", "a");
    ::setenv("PATH", (":bin:" + box.path("bin")).c_str(), 1);
    checks.expect(registry.read(), "read along PATH");
    checks.expectEqual(entry(registry, "a"), "path", "a");
  });
}

TEST(RegistryWrite, UserFileOfVendorAndApplication) {
  Sandbox box;
  fxtest::RunInChild([&](ChildChecks& checks) {
    box.enter(false);
    FXRegistry registry(text("A"), text("V"));
    checks.expect(registry.write(), "unmodified write");
    checks.expect(!box.get("home/.toolkitrc"), "an unmodified write touches nothing");
    registry.writeStringEntry(text("s"), text("k"), text("v 1"));
    checks.expect(registry.write(), "write");
    checks.expect(!registry.isModified(), "modified cleared");
    checks.expectEqual(box.get("home/.toolkitrc/V/A").value_or("<none>"), "[S]\nK=\"v 1\"\n\n",
                       "home/.toolkitrc/V/A");
    ::unlink(box.path("home/.toolkitrc/V/A").c_str());
    checks.expect(registry.write(), "second write");
    checks.expect(!box.get("home/.toolkitrc/V/A"), "nothing changed since the last write");

    FXRegistry plain(text("A"), FXUnicodeString());
    plain.writeIntEntry(text("s"), text("n"), 5);
    checks.expect(plain.write(), "write without vendor");
    checks.expectEqual(box.get("home/.toolkitrc/A").value_or("<none>"), "[S]\nN=5\n\n",
                       "home/.toolkitrc/A");
    // Every section removed: the user's file is replaced by an empty one, not kept.
    plain.clearAll();
    checks.expect(plain.write(), "write of nothing");
    checks.expectEqual(box.get("home/.toolkitrc/A").value_or("<none>"), "", "emptied");
    checks.expect(std::filesystem::directory_iterator(box.path("home/.toolkitrc/V")) ==
                      std::filesystem::directory_iterator(),
                  "no temporary file is left");

    FXRegistry nameless(FXUnicodeString(), text("V"));
    nameless.writeIntEntry(text("s"), text("n"), 5);
    checks.expect(!nameless.write(), "no application name");
    checks.expect(nameless.isModified(), "still modified");
  });
}

// Only the user's application file and the program's own writes are marked: what the system files
// say stays out of the user's file.
TEST(RegistryWrite, SystemEntriesAreNotCopied) {
  Sandbox box;
  box.put("sys/Desktop", "[s]\nsys=1\n[system]\nx=1\n");
  box.put("home/.toolkitrc/V/A", "[s]\nown=2\n");
  fxtest::RunInChild([&](ChildChecks& checks) {
    box.enter(true);
    FXRegistry registry(text("A"), text("V"));
    checks.expect(registry.read(), "read");
    registry.writeStringEntry(text("s"), text("new"), text("3"));
    checks.expect(registry.write(), "write");
    FXRegistry again(text("A"), text("V"));
    ::unsetenv("TOOLKITDIR");
    checks.expect(again.read(), "read back");
    checks.expectEqual(fxtest::Contents(again, true), "S.NEW=3* S.OWN=2*", "the user's file");
  });
}

TEST(RegistryWrite, RefusesWhatIsNotADirectory) {
  Sandbox box;
  box.put("home/.toolkitrc", "a file");
  fxtest::RunInChild([&](ChildChecks& checks) {
    box.enter(false);
    FXRegistry registry(text("A"), text("V"));
    registry.writeIntEntry(text("s"), text("k"), 1);
    testing::internal::CaptureStderr();
    checks.expect(!registry.write(), "write over a file named .toolkitrc");
    checks.expectEqual(testing::internal::GetCapturedStderr(),
                       box.path("home/.toolkitrc") + ": is not a directory.\n", "warning");
    checks.expect(registry.isModified(), "still modified");
    checks.expectEqual(box.get("home/.toolkitrc").value_or(""), "a file", "the file is kept");
  });
  // A directory where the settings file belongs is refused, not replaced.
  Sandbox other;
  other.put("home/.toolkitrc/A/keep", "kept");
  fxtest::RunInChild([&](ChildChecks& checks) {
    other.enter(false);
    FXRegistry registry(text("A"), FXUnicodeString());
    registry.writeIntEntry(text("s"), text("k"), 1);
    testing::internal::CaptureStderr();
    checks.expect(!registry.write(), "write over a directory");
    checks.expectEqual(testing::internal::GetCapturedStderr(), "Unable to save registry.\n",
                       "warning");
    checks.expectEqual(other.get("home/.toolkitrc/A/keep").value_or(""), "kept", "the tree");
  });
}

// A registry whose file hooks misbehave once the temporary file is written.
class FailingRegistry : public FXRegistry {
 public:
  enum class Fault { Kill, Write };
  explicit FailingRegistry(Fault fault) : FXRegistry(text("A"), text("V")), fault(fault) {}

 protected:
  bool writeText(const char* text, void* handle) override {
    return fault != Fault::Write && FXRegistry::writeText(text, handle);
  }
  // Dies after the temporary file is whole and synced, before the rename.
  bool closeFile(void* handle, bool reading) override {
    const bool closed = FXRegistry::closeFile(handle, reading);
    if (!reading && fault == Fault::Kill) ::raise(SIGKILL);
    return closed;
  }

 private:
  Fault fault;
};

TEST(RegistryWrite, OldFileSurvivesAnInterruptedWrite) {
  Sandbox box;
  const std::string old = "[S]\nK=old\n\n";
  box.put("home/.toolkitrc/V/A", old);
  fxtest::RunInChild([&](ChildChecks& checks) {
    box.enter(false);
    std::fflush(nullptr);
    const pid_t writer = ::fork();
    if (writer == 0) {
      FailingRegistry registry(FailingRegistry::Fault::Kill);
      registry.writeStringEntry(text("s"), text("k"), text("new"));
      registry.write();
      ::_exit(0);
    }
    int status = 0;
    ::waitpid(writer, &status, 0);
    checks.expect(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL, "the writer was killed");
    checks.expectEqual(box.get("home/.toolkitrc/V/A").value_or(""), old, "the old file");
    const std::string temporary = "home/.toolkitrc/V/A_" + std::to_string(writer);
    checks.expectEqual(box.get(temporary).value_or(""), "[S]\nK=new\n\n", "the temporary file");

    FailingRegistry failing(FailingRegistry::Fault::Write);
    failing.writeStringEntry(text("s"), text("k"), text("new"));
    checks.expect(!failing.write(), "a failed write");
    checks.expect(failing.isModified(), "still modified");
    checks.expectEqual(box.get("home/.toolkitrc/V/A").value_or(""), old, "the old file");
    checks.expect(!box.get("home/.toolkitrc/V/A_" + std::to_string(::getpid())),
                  "the temporary file is removed");

    // A leftover temporary file under this process's number does not block the next write.
    box.put("home/.toolkitrc/V/A_" + std::to_string(::getpid()), "stale");
    FXRegistry registry(text("A"), text("V"));
    registry.writeStringEntry(text("s"), text("k"), text("new"));
    checks.expect(registry.write(), "write");
    checks.expectEqual(box.get("home/.toolkitrc/V/A").value_or(""), "[S]\nK=new\n\n", "new file");
  });
}

}  // namespace

}  // namespace VELMORA_TEST_FILE
