// Opening web addresses: which ones the game hands on, the list the automation reads, and the
// browser installed for a player's own session.
#include "platform/browser/browser.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/browser/browser_log.h"
#include "platform/engine/engine.h"
#include "platform/core/error_log.h"
#include "platform/scene/scene.h"
#include "platform/scene/value.h"
#include "platform/store/settings_store.h"

namespace vork {
namespace {

/// Keeps what it was handed, as a system browser would open it.
class HandedTo : public Browser {
 public:
  explicit HandedTo(std::vector<std::string>& handed, bool works = true)
      : handed_(handed), works_(works) {}
  bool Open(const std::string& address) override {
    handed_.push_back(address);
    return works_;
  }

 private:
  // A reference rather than a copy, because InstallBrowser takes the fake itself and the test can
  // then look only at its own vector. Open must not be called once that vector has gone out of
  // scope.
  std::vector<std::string>& handed_;
  bool works_;
};

// The installed browser, the opened addresses and the error log are reached through free functions
// and outlast a single test, so the fixture resets them; otherwise one test would see what another
// left.
class BrowserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearErrorLog();
    SetOpenedAddresses({});
  }
  void TearDown() override {
    // The test body has ended by now and its local vector with it, so a fake still holding a
    // reference to it has to go before anything opens another address.
    InstallBrowser(nullptr);
    SetOpenedAddresses({});
  }
};

TEST_F(BrowserTest, OnlyWebAddressesAreHandedOn) {
  const struct {
    std::string address;
    bool web;
  } cases[] = {
      {"https://vork.example/privacy", true},
      {"http://vork.example", true},
      {"https://vork.example/a?b=c&d=e#f", true},
      {"HTTPS://vork.example", false},  // the game writes its own addresses in small letters
      {"ftp://vork.example", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"--help", false},
      {"https://", false},
      {"https:///path", false},
      {"https://vork.example/a b", false},
      {"https://vork.example/\"x", false},
      {"https://vork.example/'x", false},
      {"https://vork.example/`x`", false},
      {"https://vork.example/\nx", false},
      {"https://vork.example/\xc3\xa9", false},
      {"https://vork.example/" + std::string(2048, 'a'), false},
      {"", false},
  };
  for (const auto& c : cases) {
    // Cut to 60 characters because the overlong row is 21 + 2048 = 2069 characters long and would
    // flood a failure message.
    SCOPED_TRACE(c.address.substr(0, 60));
    EXPECT_EQ(IsWebAddress(c.address), c.web);
  }
}

// Having no browser counts as a normal state: the call returns false but logs nothing. The
// repeated terms address stays in the list twice, so the list is a history and not a set.
TEST_F(BrowserTest, WithoutABrowserAddressesAreOnlyKeptInOrder) {
  EXPECT_FALSE(OpenInBrowser("https://vork.example/terms"));
  EXPECT_FALSE(OpenInBrowser("https://vork.example/privacy"));
  EXPECT_FALSE(OpenInBrowser("https://vork.example/terms"));
  EXPECT_EQ(OpenedAddresses(),
            (std::vector<std::string>{"https://vork.example/terms", "https://vork.example/privacy",
                                      "https://vork.example/terms"}));
  EXPECT_EQ(ErrorLogLines(), std::vector<std::string>{});
}

TEST_F(BrowserTest, AnInstalledBrowserGetsTheAddressAndSaysWhetherItOpened) {
  std::vector<std::string> handed;
  InstallBrowser(std::make_unique<HandedTo>(handed));
  EXPECT_TRUE(OpenInBrowser("https://vork.example/privacy"));
  EXPECT_EQ(handed, std::vector<std::string>{"https://vork.example/privacy"});
  // Replaces the first fake but writes to the same vector; this one answers false, which
  // OpenInBrowser passes on.
  InstallBrowser(std::make_unique<HandedTo>(handed, false));
  EXPECT_FALSE(OpenInBrowser("https://vork.example/terms"));
  EXPECT_EQ(OpenedAddresses().size(), 2u) << "kept whether or not it opened";
}

// The address check comes before both the list and the browser, so a refused address leaves its
// only trace in the error log, quoted in full.
TEST_F(BrowserTest, SomethingElseIsLoggedNeitherKeptNorHandedOn) {
  std::vector<std::string> handed;
  InstallBrowser(std::make_unique<HandedTo>(handed));
  EXPECT_FALSE(OpenInBrowser("file:///etc/passwd"));
  EXPECT_TRUE(handed.empty());
  EXPECT_TRUE(OpenedAddresses().empty());
  EXPECT_EQ(ErrorLogLines(),
            std::vector<std::string>{"Browser: \"file:///etc/passwd\" is not a web address; it is "
                                     "not opened"});
}

TEST_F(BrowserTest, TheLogShowsTheListByNameAndAWriteReplacesIt) {
  Engine engine(std::make_unique<MemoryStore>(), 1);
  engine.scenes().Register(
      0, "Links", [](Scene& scene) { scene.CreateObject("Browser").AddComponent<BrowserLog>(); });
  engine.scenes().LoadNow(0);
  BrowserLog& log = *engine.scene().Find("Browser")->GetComponent<BrowserLog>();
  const FieldInfo* opened = log.Type().FindField("opened");
  ASSERT_NE(opened, nullptr);
  // The results are ignored: no browser is installed here, and only the list matters.
  OpenInBrowser("https://vork.example/a");
  OpenInBrowser("https://vork.example/b");
  EXPECT_EQ(FormatValue(opened->get(log)), "[https://vork.example/a, https://vork.example/b]");
  // The component holds no list of its own. Writing an empty list through the field empties the
  // one OpenedAddresses returns, and the next read of the field shows "[]".
  EXPECT_TRUE(opened->set(log, Value(ValueList{})));
  EXPECT_TRUE(OpenedAddresses().empty());
  EXPECT_EQ(FormatValue(opened->get(log)), "[]");
}

}  // namespace
}  // namespace vork
