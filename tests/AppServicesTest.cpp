/*
 * Checks two host services of a running engine: the preferences kept in the data folder, and the
 * filter that an address must pass before it is opened. Both are reached through the engine's
 * AppServices, and refusals are read from the errors the fixture collects.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/host/AppServices.h"
#include "platform/host/Preferences.h"
#include "tests/support/EngineFixture.h"

namespace ravelmoor::testing {
namespace {

using ::testing::HasSubstr;

class AppServicesTest : public EngineFixture {};

TEST_F(AppServicesTest, DataFolderIsTheOneGivenAndPreferencesClearWithTheirFile) {
  AppServices& app = GetEngine().GetApp();
  EXPECT_EQ(app.DataFolder(), DataFolder());
  Preferences& preferences = app.GetPreferences();
  preferences.SetString("volume", "0.5");
  ASSERT_TRUE(preferences.Save());
  EXPECT_TRUE(std::filesystem::exists(DataFolder() / "preferences.json"));

  // No Save follows, so DeleteAll must itself clear the values in memory and remove the file.
  preferences.DeleteAll();
  EXPECT_FALSE(preferences.HasKey("volume"));
  EXPECT_FALSE(std::filesystem::exists(DataFolder() / "preferences.json"));
}

TEST_F(AppServicesTest, OnlyWebAddressesReachTheBrowser) {
  AppServices& app = GetEngine().GetApp();
  const char* refused[] = {"file:///etc/passwd",
                           "javascript:alert(1)",
                           "https://",
                           "http://a b.example",
                           "https://example.org/\n--new-window",
                           "ftp://example.org",
                           "-https://example.org"};
  for (const char* address : refused) EXPECT_FALSE(app.OpenUrl(address)) << address;
  // Each refusal logs exactly one error, in the order of the list, so errors[4] belongs to the
  // address with the line break.
  ASSERT_EQ(errors.size(), std::size(refused));
  EXPECT_THAT(errors[4], HasSubstr("\\x0a")) << "a line break is shown escaped, never written into the log";
}

}  // namespace
}  // namespace ravelmoor::testing
