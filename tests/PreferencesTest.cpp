/*
 * Exercises a store of string keys and values kept in one JSON file, using real files in a fresh
 * temporary folder. A test prepares or damages the file, constructs Preferences on it, which loads
 * at once, and then checks the values, the files left on disk and the errors logged. The fixture's
 * sink gathers Error messages in errors_, so a test that loads several times clears them in
 * between. A second Preferences on the same path plays the next session.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/host/Preferences.h"

namespace ravelmoor {
namespace {

void WriteFile(const std::filesystem::path& path, const std::string& text) {
  // The temporary stream is destroyed at the end of the statement, which flushes and closes the
  // file before a Preferences opens it. Binary mode keeps the bytes exactly as given.
  std::ofstream(path, std::ios::binary) << text;
}

class PreferencesTest : public testing::Test {
 protected:
  void SetUp() override {
    std::random_device entropy;
    // create_directory returns false when the folder already exists, so the loop draws another
    // name until it has made a folder of its own. Tests running side by side therefore do not
    // share files.
    do {
      folder_ = std::filesystem::temp_directory_path() /
                ("ravelmoor-PreferencesTest-" + std::to_string(entropy()) + std::to_string(entropy()));
    } while (!std::filesystem::create_directory(folder_));
    file_ = folder_ / "preferences.json";
    log_.SetStderrEnabled(false);
    // Messages below Error are not counted. The view is copied into a std::string, so errors_ does
    // not depend on the logger's buffer.
    log_.AddSink([this](LogLevel level, std::string_view message) {
      if (level == LogLevel::Error) errors_.emplace_back(message);
    });
  }

  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::filesystem::path folder_;
  std::filesystem::path file_;
  Log log_;
  std::vector<std::string> errors_;
};

TEST_F(PreferencesTest, SavedValuesComeBackInTheNextSession) {
  // The space behind \xbc is needed: a hex escape runs on over all the hex digits that follow, and
  // would take in the 'e' of "end".
  const std::string awkward = "quote \" backslash \\ tab \t newline \n umlaut \xc3\xbc end";
  {
    // The block ends this session before the next object opens the file, so what comes back below
    // has been through the file.
    Preferences preferences(file_, log_);
    preferences.SetString("volume", "0.8");
    preferences.SetString("player name", awkward);
    preferences.SetString("", "empty key");
    preferences.SetString("garage", "");
    preferences.SetString("removed", "soon gone");
    preferences.DeleteKey("removed");
    ASSERT_TRUE(preferences.Save());
  }
  EXPECT_FALSE(std::filesystem::exists(folder_ / "preferences.json.tmp"));

  Preferences reloaded(file_, log_);
  EXPECT_EQ(reloaded.GetString("volume"), std::optional<std::string>("0.8"));
  EXPECT_EQ(reloaded.GetString("player name"), std::optional<std::string>(awkward));
  EXPECT_EQ(reloaded.GetString(""), std::optional<std::string>("empty key"));
  // An empty value is stored as such and differs from a key that is missing, which gives nullopt.
  EXPECT_EQ(reloaded.GetString("garage"), std::optional<std::string>(""));
  EXPECT_TRUE(reloaded.HasKey("garage"));
  EXPECT_FALSE(reloaded.HasKey("removed"));
  EXPECT_EQ(reloaded.GetString("removed"), std::nullopt);
  EXPECT_EQ(errors_, std::vector<std::string>{});
}

TEST_F(PreferencesTest, SaveReplacesTheWholeOldFile) {
  WriteFile(file_, R"({"old": "value", "kept": "yes"})");
  Preferences preferences(file_, log_);
  // Save writes the whole set held in memory and merges nothing from disk, so a key deleted here
  // must be gone from the file too.
  preferences.DeleteKey("old");
  preferences.SetString("kept", "changed");
  ASSERT_TRUE(preferences.Save());

  Preferences reloaded(file_, log_);
  EXPECT_FALSE(reloaded.HasKey("old"));
  EXPECT_EQ(reloaded.GetString("kept"), std::optional<std::string>("changed"));
}

TEST_F(PreferencesTest, AMissingFileStartsEmptyWithoutAnError) {
  Preferences preferences(file_, log_);
  EXPECT_FALSE(preferences.HasKey("volume"));
  EXPECT_EQ(errors_, std::vector<std::string>{});
}

TEST_F(PreferencesTest, ADamagedFileStartsEmptyAndSaysWhatIsWrong) {
  struct Case {
    const char* content;
    const char* expectedReason;
  };
  const Case cases[] = {
      {"", "unexpected end of input"},
      {R"({"volume": "0.8")", "parse error"},
      {R"({"volume": 0.8})", "the value of 'volume' is number instead of a string"},
      {R"({"volume": "0.8", "sound": {"on": "yes"}})", "the value of 'sound' is object"},
      {R"(["volume", "0.8"])", "it holds array instead of an object"},
      {R"("volume")", "it holds string instead of an object"},
      {"{\"name\": \"\xff\"}", "UTF-8"},
  };
  for (const Case& damaged : cases) {
    SCOPED_TRACE(std::string("file content: ") + damaged.content);
    errors_.clear();
    WriteFile(file_, damaged.content);

    Preferences preferences(file_, log_);

    // The fourth case holds a good "volume" beside a bad "sound", yet "volume" is missing as well:
    // one wrong value rejects the whole file.
    EXPECT_FALSE(preferences.HasKey("volume"));
    EXPECT_FALSE(preferences.HasKey("name"));
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find(file_.string()), std::string::npos) << errors_[0];
    EXPECT_NE(errors_[0].find(damaged.expectedReason), std::string::npos) << errors_[0];
  }
}

// A damaged file is the player's settings all the same: it goes aside whole, as a damaged save
// does, and the next save starts a new file beside it. One far too large is not even read.
TEST_F(PreferencesTest, ADamagedFileIsKeptAsideAndTheNextSaveLeavesItThere) {
  // 5 << 20 is 5242880 spaces; the 10 characters of {"name": " in front of them make the 5242890
  // bytes the error must state.
  const std::string huge(5 << 20, ' ');
  const struct {
    std::string content;
    const char* reason;
  } cases[] = {{R"({"volume": "0.8")", "parse error"},
               {"{\"name\": \"" + huge, "is 5242890 bytes, more than the 4194304 it may have"}};
  const std::filesystem::path kept = folder_ / "preferences.json.unreadable";
  for (const auto& damaged : cases) {
    SCOPED_TRACE(damaged.reason);
    errors_.clear();
    WriteFile(file_, damaged.content);

    Preferences preferences(file_, log_);
    ASSERT_EQ(errors_.size(), 1u);
    // Failure output is cut too, so that a message quoting megabytes would not flood the test log.
    EXPECT_NE(errors_[0].find(damaged.reason), std::string::npos) << errors_[0].substr(0, 300);
    EXPECT_NE(errors_[0].find("it is kept as '" + kept.string() + "'"), std::string::npos) << errors_[0].substr(0, 300);
    preferences.SetString("volume", "0.5");
    ASSERT_TRUE(preferences.Save());

    std::ifstream copy(kept, std::ios::binary);
    // Both rounds use the same folder, so the second finds the first one's .unreadable file in
    // place and must replace it with its own content.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(copy), {}), damaged.content);
    EXPECT_EQ(Preferences(file_, log_).GetString("volume"), std::optional<std::string>("0.5"));
  }
}

// The file is outside input: what the error quotes of it is cut, whatever its size.
TEST_F(PreferencesTest, ADamagedFileIsQuotedShortInItsError) {
  // A million characters stay under the 4194304-byte limit, so the file is parsed and not turned
  // away for its size. The long text is first a key with a number as its value, then a string that
  // never ends.
  const std::string huge(1'000'000, 'k');
  const std::string cases[] = {"{\"" + huge + "\": 1}", "{\"volume\": \"" + huge};
  for (const std::string& content : cases) {
    errors_.clear();
    WriteFile(file_, content);
    Preferences preferences(file_, log_);
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_LT(errors_[0].size(), 700u) << errors_[0].substr(0, 700);
    EXPECT_NE(errors_[0].find(" bytes)"), std::string::npos) << errors_[0].substr(0, 700);
  }
}

TEST_F(PreferencesTest, SaveThatCannotWriteReturnsFalseAndLogs) {
  const std::filesystem::path unreachable = folder_ / "no such folder" / "preferences.json";
  Preferences preferences(unreachable, log_);
  preferences.SetString("volume", "0.8");

  EXPECT_FALSE(preferences.Save());

  // One error in all: loading from the missing folder logged nothing, and the failed write names
  // the temporary file, which is written first.
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_NE(errors_[0].find("preferences.json.tmp"), std::string::npos) << errors_[0];
}

TEST_F(PreferencesTest, AFolderInPlaceOfTheFileIsReportedOnLoadAndSave) {
  // This makes preferences.json itself a folder, and one with content, so no rename can put a file
  // in its place.
  std::filesystem::create_directories(file_ / "inside");

  Preferences preferences(file_, log_);
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_NE(errors_[0].find("'" + file_.string() + "' is not a file"), std::string::npos) << errors_[0];

  // The write of the temporary file succeeds; moving it over the folder must not.
  errors_.clear();
  preferences.SetString("volume", "0.8");
  EXPECT_FALSE(preferences.Save());
  EXPECT_EQ(errors_.size(), 1u);
  EXPECT_TRUE(std::filesystem::is_directory(file_ / "inside"));
  // After the failed move Save also clears away its temporary file.
  EXPECT_FALSE(std::filesystem::exists(folder_ / "preferences.json.tmp"));
}

TEST_F(PreferencesTest, SaveRefusesTextThatIsNotUtf8) {
  Preferences preferences(file_, log_);
  // Neither byte can occur in UTF-8. SetString returns nothing to tell of it; Save is where the
  // refusal shows, and it leaves no file behind.
  preferences.SetString("name", "\xff\xfe");

  EXPECT_FALSE(preferences.Save());

  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_NE(errors_[0].find(file_.string()), std::string::npos) << errors_[0];
  EXPECT_FALSE(std::filesystem::exists(file_));
}

TEST_F(PreferencesTest, DeleteAllForgetsEverythingAndRemovesTheFile) {
  WriteFile(file_, R"({"volume": "0.8"})");
  Preferences preferences(file_, log_);
  ASSERT_TRUE(preferences.HasKey("volume"));

  // DeleteAll removes the file at once, without a Save.
  preferences.DeleteAll();

  EXPECT_FALSE(preferences.HasKey("volume"));
  EXPECT_FALSE(std::filesystem::exists(file_));
  preferences.DeleteAll();  // nothing left to remove, which is no error
  EXPECT_EQ(errors_, std::vector<std::string>{});
}

}  // namespace
}  // namespace ravelmoor
