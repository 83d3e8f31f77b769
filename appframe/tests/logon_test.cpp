// The network logon prompt over a fake network directory that records the credentials it is
// given and the prompts it causes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "appframe/tests/app_fixture.h"
#include "core/message_catalogue.h"
#include "files/control_request.h"
#include "files/dir_object.h"
#include "files/logon_handler.h"

namespace VELMORA_TEST_FILE {

std::u16string unitsOf(const FXUnicodeString& text) {
  return std::u16string(text.array(), size_t(text.length()));
}

struct Credentials {
  std::u16string user;
  std::u16string password;
};

class FakeEntry : public i_dir::iterator {
 public:
  explicit FakeEntry(std::u16string name) : name(std::move(name)) {}
  void next() override {}
  std::unique_ptr<file_identifier> get_identifier() override { return nullptr; }
  const char16_t* get_name() override { return u"share"; }
  const char16_t* get_display_name() override { return name.c_str(); }
  uint64_t get_size() override { return 0; }
  int32_t get_type() override { return 128; }
  std::u16string name;
};

// A network folder "name" inside "parent"; either may be unable to name itself.
class FakeNetworkDirectory : public i_dir {
 public:
  FakeNetworkDirectory(std::u16string name, std::u16string parentName,
                       std::vector<Credentials>* received)
      : name(std::move(name)), parentName(std::move(parentName)), received(received) {}

  std::unique_ptr<i_dir::iterator> self_iterator() override {
    if (!namesItself) return nullptr;
    return std::make_unique<FakeEntry>(name);
  }
  std::unique_ptr<i_dir> open_dir(const char16_t* wanted) override {
    if (std::u16string(wanted) != u".." || !hasParent) return nullptr;
    auto parent = std::make_unique<FakeNetworkDirectory>(parentName, u"", received);
    parent->namesItself = parentNamesItself;
    return parent;
  }
  void control(control_request* request) override {
    if (request->code != files::kSpwd) return i_dir::control(request);
    const auto* credentials = static_cast<spwd_request*>(request);
    received->push_back({credentials->user, credentials->password});
  }

  std::unique_ptr<si_file> open_file(const char16_t*, bool) override { return nullptr; }
  std::unique_ptr<si_file> open_file_at(iterator&, bool) override { return nullptr; }
  std::unique_ptr<si_file> open_file_by_id(const file_identifier&, bool) override {
    return nullptr;
  }
  std::unique_ptr<i_dir> open_dir_at(iterator&) override { return nullptr; }
  std::unique_ptr<i_dir> open_dir_by_id(const file_identifier&) override { return nullptr; }
  std::unique_ptr<i_dir> open_path(const char16_t**) override { return nullptr; }
  std::unique_ptr<iterator> iterate() override { return nullptr; }
  std::unique_ptr<iterator> iterate_at(const char16_t*) override { return nullptr; }
  std::unique_ptr<iterator> iterate_at_id(const file_identifier&) override { return nullptr; }
  int32_t compare_dir(i_dir&) override { return 2; }
  int32_t compare_ids(const file_identifier&, const file_identifier&) override { return 2; }

  std::u16string name;
  std::u16string parentName;
  std::vector<Credentials>* received;
  bool namesItself = true;
  bool hasParent = true;
  bool parentNamesItself = true;
};

class LogonTest : public apptest::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    createApplication();
  }
  FakeNetworkDirectory directory(std::u16string name = u"data",
                                 std::u16string parent = u"server") {
    return FakeNetworkDirectory(std::move(name), std::move(parent), &received);
  }
  std::vector<Credentials> received;
};

// The names are arguments of the pattern: quotes and braces in them show as they are.
TEST_F(LogonTest, MessageShowsTheNamesLiterally) {
  FakeNetworkDirectory share = directory(u"it's {1} and '{0}'", u"main office");
  std::u16string message;
  apptest::made().onPasswordDialog = [&](apptest::PasswordDouble& dialog) {
    dialog.answer = 0;
    message = unitsOf(dialog.message);
  };
  EXPECT_FALSE(application().askLogon(share, u"bob"));
  EXPECT_EQ(apptest::made().passwordDialogs.size(), 1u);
  EXPECT_EQ(message,
            u"Enter your user name and password to open it's {1} and '{0}' on Main Office.");
  EXPECT_TRUE(received.empty());
}

TEST_F(LogonTest, AcceptedCredentialsReachTheDirectory) {
  FakeNetworkDirectory share = directory();
  apptest::PasswordDouble* shown = nullptr;
  apptest::made().onPasswordDialog = [&](apptest::PasswordDouble& dialog) {
    dialog.user = FXUnicodeString::fromUtf16(u"alice");
    dialog.secret = FXUnicodeString::fromUtf16(u"s3cret");
    dialog.whileShown = [&] {
      shown = &dialog;
      EXPECT_EQ(unitsOf(dialog.caption), std::u16string(CatalogText(429)));
      EXPECT_EQ(dialog.options, 0x10320000u);
      EXPECT_EQ(dialog.placement, 4u);
      EXPECT_EQ(unitsOf(dialog.suggested), u"bob");
      EXPECT_FALSE(dialog.cleared);
    };
  };
  EXPECT_TRUE(application().askLogon(share, u"bob"));
  ASSERT_NE(shown, nullptr);
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].user, u"alice");
  EXPECT_EQ(received[0].password, u"s3cret");
  EXPECT_TRUE(apptest::made().passwordCleared);
}

// A prompt needed while the dialog of another is up answers false at once; event processing
// resumes only when the outermost prompt ends.
TEST_F(LogonTest, NestedPromptAnswersFalseAndEventsResumeAfterTheOutermost) {
  FakeNetworkDirectory outer = directory(u"outer");
  FakeNetworkDirectory inner = directory(u"inner");
  bool innerAnswer = true;
  apptest::made().onPasswordDialog = [&](apptest::PasswordDouble& dialog) {
    dialog.answer = 0;
    dialog.whileShown = [&] {
      EXPECT_TRUE(application().isSuspended());
      innerAnswer = application().askLogon(inner, u"");
      EXPECT_TRUE(application().isSuspended());
    };
  };
  EXPECT_FALSE(application().isSuspended());
  EXPECT_FALSE(application().askLogon(outer, u""));
  EXPECT_FALSE(innerAnswer);
  EXPECT_EQ(apptest::made().passwordDialogs.size(), 1u);
  EXPECT_FALSE(application().isSuspended());
  EXPECT_TRUE(received.empty());
}

TEST_F(LogonTest, DirectoryThatCannotNameItselfOrItsParentShowsNothing) {
  struct Case {
    bool namesItself;
    bool hasParent;
    bool parentNamesItself;
  };
  for (const Case& nameCase : {Case{false, true, true}, Case{true, false, true},
                               Case{true, true, false}}) {
    FakeNetworkDirectory share = directory();
    share.namesItself = nameCase.namesItself;
    share.hasParent = nameCase.hasParent;
    share.parentNamesItself = nameCase.parentNamesItself;
    EXPECT_FALSE(application().askLogon(share, u"bob"));
    EXPECT_FALSE(application().isSuspended());
  }
  EXPECT_TRUE(apptest::made().passwordDialogs.empty());
}

// The file layer reaches the prompt through the handler the application installs.
TEST_F(LogonTest, FileLayerHandlerPromptsThroughTheApplication) {
  FakeNetworkDirectory share = directory();
  apptest::made().onPasswordDialog = [](apptest::PasswordDouble& dialog) {
    dialog.user = FXUnicodeString::fromUtf16(u"carol");
    dialog.secret = FXUnicodeString::fromUtf16(u"pw");
  };
  const LogonHandler handler = GetLogonHandler();
  ASSERT_NE(handler, nullptr);
  EXPECT_TRUE(handler(share, u"carol"));
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].user, u"carol");
  EXPECT_EQ(received[0].password, u"pw");
}

}  // namespace VELMORA_TEST_FILE
