// The settings file as the program uses it: a copy of this test program in a temporary folder
// runs one scenario there (its settings file is named after the copy) and leaves its findings in
// "result.txt"; the test then looks at the folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "appframe/velmora_registry.h"
#include "testing/temp_dir.h"
#include "toolkit/io/string_dict.h"

namespace VELMORA_TEST_FILE {

constexpr char kScenarioVariable[] = "APPFRAME_SETTINGS_SCENARIO";

// Every entry as "SECTION/key=value", in name order.
std::string entriesOf(const FXSettings& settings) {
  std::map<std::string, std::string> lines;
  const auto text = [](const FXUnicodeString& value) {
    std::string bytes;
    for (int32_t i = 0; i < value.length(); ++i) bytes.push_back(char(value.unitAt(i)));
    return bytes;
  };
  for (int32_t slot = settings.firstUsed(); slot < settings.size();
       slot = settings.nextUsed(slot)) {
    const auto* section = static_cast<const FXStringDict*>(settings.data(slot));
    for (int32_t entry = section->firstUsed(); entry < section->size();
         entry = section->nextUsed(entry)) {
      lines[text(settings.key(slot)) + "/" + text(section->key(entry))] =
          text(FXUnicodeString::fromUtf16(static_cast<const char16_t*>(section->data(entry))));
    }
  }
  std::string all;
  for (const auto& [name, value] : lines) all += name + "=" + value + "\n";
  return all;
}

// Run by the copy only.
TEST(SettingsFileScenario, Run) {
  const char* scenario = std::getenv(kScenarioVariable);
  if (scenario == nullptr) GTEST_SKIP() << "run by SettingsFileTest in a copy of the program";
  FXVRegistry registry(FXUnicodeString::fromUtf16(u"app"), FXUnicodeString::fromUtf16(u"vendor"));
  std::string result;
  const std::string name(scenario);
  if (name == "read") {
    registry.read();
    result = entriesOf(registry);
  } else {
    if (name == "change") {
      registry.read();
      registry.writeStringEntry(FXUnicodeString::fromUtf16(u"SETTINGS"),
                                FXUnicodeString::fromUtf16(u"wella"),
                                FXUnicodeString::fromUtf16(u"#102030"));
    }
    result = registry.write() ? "written" : "failed";
    result += registry.isModified() ? " modified" : " clean";
  }
  vtest::WriteFileBytes("result.txt", result);
}

class SettingsFileTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder = new vtest::TempDir;
    std::filesystem::copy_file("/proc/self/exe", *folder / "velmora.bin");
  }
  static void TearDownTestSuite() {
    delete folder;
    folder = nullptr;
  }
  void SetUp() override {
    for (const char* name : {"velmora.ini", "velmora.ini.tmp", "result.txt"})
      std::filesystem::remove_all(*folder / name);
  }

  // The copy's findings for the scenario.
  static std::string run(const char* scenario) {
    const std::string program = *folder / "velmora.bin";
    const pid_t child = fork();
    if (child == 0) {
      if (chdir(folder->path().c_str()) != 0) _exit(120);
      setenv(kScenarioVariable, scenario, 1);
      execl(program.c_str(), program.c_str(), "--gtest_filter=SettingsFileScenario.Run",
            static_cast<char*>(nullptr));
      _exit(121);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << scenario << " " << status;
    return vtest::ReadFileBytes(*folder / "result.txt");
  }
  static std::string settingsFile() { return *folder / "velmora.ini"; }
  static bool exists(const char* name) { return std::filesystem::exists(*folder / name); }

  static vtest::TempDir* folder;
};

vtest::TempDir* SettingsFileTest::folder = nullptr;

TEST_F(SettingsFileTest, ReadsTheFileNamedAfterTheProgram) {
  const std::string entries = "SETTINGS/WELLA=#ff0000\nSETTINGS/WELLB=2\n";
  struct ReadCase {
    const char* what;
    std::string file;
    std::string entries;
  };
  const std::string longValue(3000, 'x');
  const ReadCase cases[] = {
      {"LF", "[SETTINGS]\nwella=#ff0000\nwellb=2\n", entries},
      {"CR LF", "[SETTINGS]\r\nwella=#ff0000\r\nwellb=2\r\n", entries},
      {"no last line feed", "[SETTINGS]\nwella=#ff0000\nwellb=2", entries},
      {"empty", "", ""},
      {"garbage", std::string("\x01\xff\x80[\0\n==\n\x7f", 11), ""},
      {"long line", "[SETTINGS]\nwella=" + longValue + "\nwellb=2\n",
       "SETTINGS/WELLA=" + longValue + "\nSETTINGS/WELLB=2\n"},
      {"cut in a value", "[SETTINGS]\nwella=#ff0000\nwellb=\"2", "SETTINGS/WELLA=#ff0000\n"},
  };
  for (const ReadCase& readCase : cases) {
    vtest::WriteFileBytes(settingsFile(), readCase.file);
    const std::string read = run("read");
    EXPECT_TRUE(read == readCase.entries) << readCase.what << ": " << read.substr(0, 200);
  }
}

TEST_F(SettingsFileTest, WriteKeepsWhatItReadAndReplacesTheFileWhole) {
  vtest::WriteFileBytes(settingsFile(), "[SETTINGS]\r\nwellb=2\r\n[MAIN]\r\nLAYOUTMODE=1\r\n");
  EXPECT_EQ(run("change"), "written clean");
  EXPECT_FALSE(exists("velmora.ini.tmp"));
  EXPECT_EQ(run("read"), "MAIN/LAYOUTMODE=1\nSETTINGS/WELLA=#102030\nSETTINGS/WELLB=2\n");
}

TEST_F(SettingsFileTest, NoSectionsLeavesTheFileUntouched) {
  EXPECT_EQ(run("write"), "written clean");
  EXPECT_FALSE(exists("velmora.ini"));
  EXPECT_FALSE(exists("velmora.ini.tmp"));
  vtest::WriteFileBytes(settingsFile(), "# kept\n");
  EXPECT_EQ(run("write"), "written clean");
  EXPECT_EQ(vtest::ReadFileBytes(settingsFile()), "# kept\n");
}

// The temporary file cannot be made: the old file and the modified flag stay.
TEST_F(SettingsFileTest, FailedWriteKeepsTheOldFileAndTheFlag) {
  const std::string old = "[SETTINGS]\nwellb=2\n";
  vtest::WriteFileBytes(settingsFile(), old);
  std::filesystem::create_directory(*folder / "velmora.ini.tmp");
  EXPECT_EQ(run("change"), "failed modified");
  EXPECT_EQ(vtest::ReadFileBytes(settingsFile()), old);
}

}  // namespace VELMORA_TEST_FILE
