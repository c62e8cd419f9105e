/*
 * Starts the built game as a separate process and judges it by its exit status, its two output
 * streams and the files it leaves. A test passes its flags to the fixture, which adds a data
 * folder under the test's temporary folder, then reads the result back as a JSON report, a scene
 * dump, a picture or plain text. Launches within one test share that data folder, so saved
 * progress carries over unless the test deletes it or names another. The long autopilot journeys
 * also go through one common set of rules that ties the report to the save file and the
 * catalogues.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "replay/ContentHash.h"
#include "standins/HouseAdvert.h"
#include "tests/support/CheapGraphicsContent.h"
#include "tests/support/CommandRun.h"
#include "tests/support/PngImage.h"
#include "tests/support/SceneDump.h"
#include "tests/support/TestFolder.h"

namespace ravelmoor::testing {
namespace {

using ::testing::HasSubstr;

// Runs the game binary as a player would, in its own temporary folder.
class GameBinaryTest : public ::testing::Test {
 protected:
  void SetUp() override { folder_ = FreshTestFolder("binary"); }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // The data folder's flag comes before the caller's arguments. The flaky-services test adds a
  // --data-dir of its own behind it and counts on the later one being used. Paths stand in single
  // quotes, so the temporary folder's path must not hold a quote itself.
  CommandRun Run(const std::string& arguments) {
    return RunCommand(
        std::string(RAVELMOOR_GAME_BINARY) + " --data-dir '" + (folder_ / "data").string() + "' " + arguments, folder_);
  }
  // Makes the parent folders first, so that a name such as "content/scenes/Broken.json" works in
  // an empty test folder. A file already there is replaced, and binary mode keeps the text byte
  // for byte.
  std::filesystem::path Write(const std::string& name, const std::string& text) {
    const std::filesystem::path path = folder_ / name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  // The report of a headless whole-game journey that ran clean: status 0, no warning or error.
  nlohmann::json CleanJourney(const std::string& arguments) {
    // "--report -" sends the report to standard output, which is why run.out is parsed below. The
    // checks are EXPECTs because an ASSERT cannot stand in a function that returns a value.
    const CommandRun run = Run("--headless --autopilot --report - " + arguments);
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    // With exceptions off, text that is no JSON gives a discarded value, so the failure can print
    // what the game wrote.
    nlohmann::json report = nlohmann::json::parse(run.out, nullptr, false);
    EXPECT_FALSE(report.is_discarded()) << run.out;
    EXPECT_EQ(report["log"]["warning"], 0) << run.err;
    EXPECT_EQ(report["log"]["error"], 0) << run.err;
    return report;
  }

  std::filesystem::path folder_;
};

TEST_F(GameBinaryTest, OffscreenScreenshotOfTheRenderTestSceneIsTheSameEveryRun) {
  const std::filesystem::path first = folder_ / "first.png", second = folder_ / "second.png";
  // Both launches use the same data folder, so the second one starts from whatever the first one
  // saved and must still draw the same picture.
  for (const std::filesystem::path& shot : {first, second}) {
    const CommandRun run = Run("--content '" RAVELMOOR_CONTENT_DIR "' --offscreen --scene RenderTest --screenshot '" +
                               shot.string() + "' --at 1");
    ASSERT_EQ(run.exitStatus, 0) << run.err;
  }
  const std::string png = ReadWholeFile(first);
  // Without this bound two empty files would compare as equal, and substr(1, 3) would throw on an
  // empty string.
  ASSERT_GT(png.size(), 8u);
  // A PNG file opens with one byte that is not a letter, then the letters "PNG", hence the offset
  // of 1.
  EXPECT_EQ(png.substr(1, 3), "PNG");
  EXPECT_EQ(png, ReadWholeFile(second)) << "offscreen frames last a fixed simulated time, so the pictures match";

  const CommandRun unwritable =
      Run("--content '" RAVELMOOR_CONTENT_DIR "' --offscreen --scene RenderTest --screenshot /no/such/folder/x.png");
  EXPECT_EQ(unwritable.exitStatus, 2);
  EXPECT_THAT(unwritable.err, HasSubstr("cannot write the screenshot to /no/such/folder/x.png"));
}

// Rendered without a display, the bot plays the journey as it does headless: the same menus in
// the same order, into the same first run; the cheapest graphics settings apply from launch.
TEST_F(GameBinaryTest, OffscreenTheBotPlaysTheSameJourneyAsHeadless) {
  // Both modes play the same content, but each has its own data folder; on a shared one the second
  // launch would start with the first one's progress and visit other screens.
  const std::filesystem::path content = CheapGraphicsContent(folder_);
  const auto journey = [&](const char* mode, const char* data) {
    const CommandRun run =
        RunCommand(std::string(RAVELMOOR_GAME_BINARY) + " " + mode + " --content '" + content.string() +
                       "' --autopilot --seconds 17 --report - --data-dir '" + (folder_ / data).string() + "'",
                   folder_);
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    // Skips whatever is printed before the report's opening brace. Without a brace, find gives
    // npos, and substr would throw on it; min turns it into the text's length, so the parser gets
    // an empty string and returns a discarded value, which the ASSERTs below report.
    return nlohmann::json::parse(run.out.substr(std::min(run.out.find('{'), run.out.size())), nullptr, false);
  };
  const nlohmann::json offscreen = journey("--offscreen", "offscreen"), headless = journey("--headless", "headless");
  ASSERT_FALSE(offscreen.is_discarded());
  ASSERT_FALSE(headless.is_discarded());
  const nlohmann::json& state = offscreen["state"];
  EXPECT_EQ(state["scenesVisited"], headless["state"]["scenesVisited"]);
  EXPECT_GE(state["runs"].get<int>(), 1) << "the bot never left the menus: " << state["scenesVisited"].dump();
  EXPECT_GT(state["score"].get<double>(), 0) << "nor drove";
  EXPECT_GT(state["render"]["framesDrawn"].get<int>(), 0) << "nothing was drawn";
  EXPECT_EQ(state["render"]["frameWidth"], 820) << "drawn at the content's lowest resolution";
  EXPECT_EQ(state["render"]["shadowDrawCalls"], 0) << "the content's shadows off";
}

// The phone's renderer: the same frame on an OpenGL ES 3.0 context, through the same shaders,
// differs from the desktop's only where the two drivers round an edge or a shadow texel apart.
TEST_F(GameBinaryTest, OffscreenScreenshotOnOpenGlEsMatchesTheDesktopOne) {
  // One launch of the pair: the extra flag, the picture's file name, and whether the context it
  // reports must be an OpenGL ES one.
  struct Shot {
    const char* flags;
    const char* file;
    bool es;
  };
  PngImage pictures[2];
  int index = 0;
  for (const Shot& shot : {Shot{"", "desktop.png", false}, Shot{"--gles", "es.png", true}}) {
    SCOPED_TRACE(shot.file);
    const CommandRun run = Run(std::string("--content '" RAVELMOOR_CONTENT_DIR "' --offscreen --scene RenderTest ") +
                               shot.flags + " --screenshot '" + (folder_ / shot.file).string() + "' --at 1 --report -");
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    const nlohmann::json report = nlohmann::json::parse(run.out);
    const nlohmann::json& render = report["state"]["render"];
    // Checked in both directions: the launch with --gles must report an ES 3 context, and the one
    // without it must not, or the comparison below would set a renderer against itself.
    EXPECT_EQ(render["glVersion"].get<std::string>().starts_with("OpenGL ES 3."), shot.es) << render["glVersion"];
    EXPECT_GT(render["drawCalls"].get<int>(), render["shadowDrawCalls"].get<int>());
    EXPECT_GT(render["shadowDrawCalls"], 0);
    EXPECT_GT(render["triangles"], 0);
    EXPECT_GT(render["shadowTriangles"], 0);
    // Without --seconds the run ends at the screenshot: --at 1 is one simulated second, 60 frames
    // at 60 a second.
    EXPECT_EQ(report["frames"], 60);
    EXPECT_EQ(render["framesDrawn"], 1) << "a screenshot's run draws only the screenshot's frame";
    pictures[index] = PngImage::Read(folder_ / shot.file);
    // The index moves on inside the assertion, which evaluates its argument once. A picture of
    // width 0 would leave no pixels to compare and make the divisions below meaningless.
    ASSERT_GT(pictures[index++].width, 0);
  }
  const PngImage& desktop = pictures[0];
  const PngImage& es = pictures[1];
  ASSERT_EQ(es.width, desktop.width);
  ASSERT_EQ(es.height, desktop.height);
  double total = 0;
  int far = 0;
  // Four bytes a pixel, of which the fourth, alpha, is left out. A pixel counts by its worst
  // colour channel: (120, 158, 199) against (121, 150, 199) differs by 1, 8 and 0, so it adds 8 to
  // the total and is not far; a difference of 33 in one channel alone would make it far.
  for (std::size_t at = 0; at < desktop.rgba.size(); at += 4) {
    int worst = 0;
    for (std::size_t channel = 0; channel < 3; ++channel) {
      worst = std::max(worst, std::abs(desktop.rgba[at + channel] - es.rgba[at + channel]));
    }
    total += worst;
    far += worst > 32 ? 1 : 0;
  }
  const double pixels = static_cast<double>(desktop.width) * desktop.height;
  // Two bounds, since either alone misses something: the mean catches a slight shift over the
  // whole picture, the share of far pixels a small patch that is badly wrong. In a picture of 1000
  // by 500 the differences must add up to less than 125000, and fewer than 1500 pixels may be far.
  EXPECT_LT(total / pixels, 0.25) << "mean difference in levels of 255";
  EXPECT_LT(far / pixels, 0.003) << far << " pixels more than 32 levels apart";
}

// The environment screen's pictures, made by the game from its run scenes: from the scene's
// "PreviewCamera", high over the town with the sky above, and without the interface over it.
TEST_F(GameBinaryTest, TheEnvironmentPicturesShowEachPlaceFromItsPreviewCamera) {
  const std::filesystem::path pictures = folder_ / "pictures";
  const CommandRun run =
      Run("--content '" RAVELMOOR_CONTENT_DIR "' --environment-pictures '" + pictures.string() + "'");
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  const PngImage town = PngImage::Read(pictures / "GameScene.png");
  ASSERT_EQ(town.width, 1230);
  ASSERT_EQ(town.height, 555);
  // The HUD's pause control, score panel and brake sit along the top when they are drawn; the
  // sky is there instead.
  const std::size_t row = 50;
  // Both edges, the middle, and a point 60 pixels in from each side.
  for (const int x : {0, 60, 615, 1170, 1229}) {
    // Rows lie one after another, four bytes a pixel: x 60 in row 50 is pixel 50 * 1230 + 60 =
    // 61560, which starts at byte 246240.
    const std::uint8_t* pixel = &town.rgba[(row * 1230 + static_cast<std::size_t>(x)) * 4];
    EXPECT_NEAR(pixel[0], 120, 2) << "x " << x;
    EXPECT_NEAR(pixel[1], 158, 2) << "x " << x;
    EXPECT_NEAR(pixel[2], 199, 2) << "x " << x;
  }
  // These two scenes may be absent from the content. The launch still ends with status 0 then, but
  // it has to name the scene it left out, so a picture cannot go missing in silence.
  for (const char* scene : {"SaltmarshDocks", "HighFellPass"}) {
    const bool pictured = std::filesystem::exists(pictures / (std::string(scene) + ".png"));
    EXPECT_TRUE(pictured || run.err.find(std::string("no scene \"") + scene + "\"") != std::string::npos)
        << scene << " is pictured or named as missing: " << run.err;
  }
  // Every house advert gets a picture of its own in the same step; two vehicles on one stand
  // differ only in the vehicle, so no two pictures are alike.
  std::vector<std::string> advertPictures;
  // Goes through the game's own table, so an advert added there is checked here with no change to
  // the test.
  for (const HouseAdvert& advert : kHouseAdverts) {
    const PngImage picture = PngImage::Read(pictures / (std::string(advert.picture) + ".png"));
    EXPECT_EQ(picture.width, HouseAdvert::kPictureWidth) << advert.picture;
    EXPECT_EQ(picture.height, HouseAdvert::kPictureHeight) << advert.picture;
    advertPictures.push_back(ReadWholeFile(pictures / (std::string(advert.picture) + ".png")));
  }
  // Sorting puts equal files side by side, where adjacent_find sees them. Whole files are
  // compared, so one differing byte is enough to tell two pictures apart.
  std::ranges::sort(advertPictures);
  EXPECT_EQ(std::ranges::adjacent_find(advertPictures), advertPictures.end()) << "two house adverts share a picture";

  // The command line is sound and the content lacks the catalogue, so the status is 1; status 2 is
  // for command lines that are refused.
  const CommandRun noCatalogue =
      Run("--content '" RAVELMOOR_TEST_CONTENT_DIR "' --environment-pictures '" + (folder_ / "other").string() + "'");
  EXPECT_EQ(noCatalogue.exitStatus, 1);
  EXPECT_THAT(noCatalogue.err, HasSubstr("no environment catalogue EnvironmentCatalogue"));
}

TEST_F(GameBinaryTest, HeadlessRunPrintsItsReport) {
  const CommandRun run = Run("--headless --scene Sandbox --seconds 5 --report -");
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  const nlohmann::json report = nlohmann::json::parse(run.out);
  // Frames and physics steps run at different rates: 5 s at 60 frames a second are 300 frames, and
  // at 50 steps a second 250 steps.
  EXPECT_EQ(report["frames"], 300);
  EXPECT_EQ(report["physics_steps"], 250);
  EXPECT_NEAR(report["sim_seconds"].get<double>(), 5.0, 1e-6);
  EXPECT_EQ(report["scene"], "Sandbox");
  EXPECT_EQ(report["log"]["error"], 0);
  EXPECT_TRUE(report["state"].is_object());
  // The whole object is compared, so a member added to the report's render part has to be added
  // here too. The frame size is reported even though nothing is drawn.
  EXPECT_EQ(report["state"]["render"],
            nlohmann::json::parse(R"({"frameWidth": 1640, "frameHeight": 740, "drawCalls": 0, "shadowDrawCalls": 0,
                                       "triangles": 0, "shadowTriangles": 0, "framesDrawn": 0, "glVersion": ""})"))
      << "nothing is drawn headless";
}

TEST_F(GameBinaryTest, WithoutASceneTheGameOpensOnTheSplashThenTheMenu) {
  // The two lengths lie on either side of the change of scene: at 2.5 s the splash must still be
  // up, and by 3.5 s the menu must have replaced it.
  for (const auto& [seconds, scene] : {std::pair{"2.5", "Splash"}, std::pair{"3.5", "MainMenu"}}) {
    const CommandRun run = Run(std::string("--headless --seconds ") + seconds + " --report -");
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    const nlohmann::json report = nlohmann::json::parse(run.out);
    EXPECT_EQ(report["scene"], scene) << seconds;
    EXPECT_EQ(report["log"]["warning"], 0);
    EXPECT_EQ(report["log"]["error"], 0);
  }
}

TEST_F(GameBinaryTest, ARunSceneStillStartsOnItsOwn) {
  const CommandRun run = Run("--headless --scene GameScene --seconds 0.5 --report -");
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  const nlohmann::json report = nlohmann::json::parse(run.out);
  EXPECT_EQ(report["scene"], "GameScene");
  // With the menus skipped, no vehicle or place was picked on the way here, so the scene has to
  // seat the player and count the run by itself.
  EXPECT_EQ(report["state"]["inCar"], true);
  EXPECT_EQ(report["state"]["runs"], 1);
  EXPECT_EQ(report["log"]["warning"], 0);
  EXPECT_EQ(report["log"]["error"], 0);
}

// The rules every journey keeps, whatever route its seed takes: the menus are toured before the
// first run in the town; every banked run paid its starting bonus; the bank holds every banked
// run's cash and every reward, less what the garage and the places screen took; the best is the
// longest banked run; what is driven and where is owned; a place bought was bought on the places
// screen and played; and the save file holds what the report shows.
void ExpectTheJourneysRules(const nlohmann::json& state, std::map<std::string, nlohmann::json> saved) {
  const std::vector<std::string> scenes = state["scenesVisited"];
  // Guards the begin() + 5 below, which needs five scenes to be there.
  ASSERT_GE(scenes.size(), 5u) << state.dump();
  EXPECT_EQ(std::vector<std::string>(scenes.begin(), scenes.begin() + 5),
            (std::vector<std::string>{"Splash", "MainMenu", "Garage", "MainMenu", "GameScene"}))
      << "a look at the garage from the menu, then the first run in the town";
  const std::vector<double> cash = state["runCash"], scores = state["runScore"];
  // The loop below reads both lists with one index, so they must be equally long.
  ASSERT_EQ(scores.size(), cash.size());
  // A run is counted when it starts and listed here once it is banked, so a journey that stops in
  // the middle of a run has more runs than cash entries.
  EXPECT_LE(static_cast<int>(cash.size()), state["runs"].get<int>());
  double banked = 0, best = 0;
  for (std::size_t i = 0; i < cash.size(); ++i) {
    EXPECT_GE(cash[i], 57) << "run " << i << ": the starting bonus at least";
    banked += cash[i];
    best = std::max(best, scores[i]);
  }
  // Prices and starting possessions are read from the catalogues, so changing a price there needs
  // no change here. This holds as long as the game plays the content in this folder.
  const std::filesystem::path data = RAVELMOOR_CONTENT_DIR;
  const nlohmann::json vehicles = nlohmann::json::parse(ReadWholeFile(data / "data/VehicleCatalogue.json"))["players"];
  const nlohmann::json places =
      nlohmann::json::parse(ReadWholeFile(data / "data/EnvironmentCatalogue.json"))["enviornments"];
  const std::vector<std::string> owned = state["vehiclesOwned"], placesOwned = state["envsOwned"];
  const auto has = [](const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
  };
  // What was bought, for cash, from the flags the save should hold in catalogue order.
  double spent = 0;
  int gemsSpent = 0;
  // One flag for each catalogue entry, in the catalogue's order, as the save is expected to hold
  // them: with the first and third of three vehicles owned, ownedFlags is true, false, true.
  std::vector<bool> ownedFlags, selectedFlags, placeFlags, selectedPlaceFlags;
  for (const nlohmann::json& entry : vehicles) {
    const std::string name = entry["carName"];
    ownedFlags.push_back(has(owned, name));
    selectedFlags.push_back(name == state["selectedVehicle"]);
    // An entry marked purchased in the catalogue belongs to the player from the start and cost
    // nothing, so it gets its flags above but adds nothing to the spending.
    if (!has(owned, name) || entry.value("purchased", false)) continue;
    // An entry without a purchaseType counts as sold for cash. One sold for gems adds its
    // premiumPrice to the gem total and leaves the cash total alone.
    if (entry.value("purchaseType", std::string("Price")) == "Gems") {
      gemsSpent += entry.value("premiumPrice", 0);
    } else {
      spent += entry["price"].get<double>();
    }
  }
  for (const nlohmann::json& entry : places) {
    const std::string name = entry["enviornmentName"];
    placeFlags.push_back(has(placesOwned, name));
    selectedPlaceFlags.push_back(name == state["selectedEnv"]);
    if (!has(placesOwned, name) || entry.value("purchased", false)) continue;
    spent += entry["price"].get<double>();
    // The bank alone cannot show how a place was bought; the list of visited scenes has to hold
    // both the places screen and the scene the place loads.
    EXPECT_TRUE(has(scenes, "Environments")) << name << " was bought elsewhere than on the places screen";
    EXPECT_TRUE(has(scenes, entry["sceneToLoad"])) << name << " was bought and never played";
  }
  // The bot's free rewards are all cash: 100 each.
  EXPECT_EQ(state["bank"].get<double>(), banked + 100 * state["services"]["rewardsGranted"].get<double>() - spent)
      << state.dump();
  // No source of gems enters these sums: a journey that buys nothing for gems must end with 0.
  EXPECT_EQ(state["gems"].get<int>(), -gemsSpent);
  // With no banked run, best is still 0 here, and the report must say 0 as well.
  EXPECT_EQ(state["best"].get<double>(), best);
  EXPECT_TRUE(has(owned, state["selectedVehicle"])) << state.dump();
  EXPECT_TRUE(has(placesOwned, state["selectedEnv"])) << state.dump();

  // An empty map has nothing to compare, and the lookups below would throw one after another, so
  // the check ends here.
  ASSERT_FALSE(saved.empty());
  EXPECT_EQ(saved["currency"].get<double>(), state["bank"].get<double>());
  EXPECT_EQ(saved["gemCount"].get<int>(), state["gems"].get<int>());
  EXPECT_EQ(saved["purchased"].get<std::vector<bool>>(), ownedFlags) << "the save holds what the report shows";
  EXPECT_EQ(saved["selected"].get<std::vector<bool>>(), selectedFlags);
  EXPECT_EQ(saved["envPurchased"].get<std::vector<bool>>(), placeFlags);
  EXPECT_EQ(saved["selectedEnv"].get<std::vector<bool>>(), selectedPlaceFlags);
  EXPECT_EQ(saved["numberOfVehiclesUnlocked"].get<int>(), static_cast<int>(owned.size()));
  EXPECT_EQ(saved["numberOfEnvUnlocked"].get<int>(), static_cast<int>(placesOwned.size()));
  // The save's score is read as a float, so the report's double is narrowed to a float as well
  // before the two are compared.
  EXPECT_FLOAT_EQ(saved["highestScore"].get<float>(), static_cast<float>(best));
  EXPECT_EQ(saved["policyAccepted"], true);
}

// Five minutes of the whole game with the bot as the player, from the splash on a fresh install.
TEST_F(GameBinaryTest, TheAutopilotPlaysTheJourneyAndTheSaveKeepsEveryRunsCash) {
  const nlohmann::json report = CleanJourney("--seconds 300");
  const nlohmann::json& state = report["state"];
  ExpectTheJourneysRules(state, SavedMembers(folder_ / "data" / "Ravelmoor.dat", folder_));
  // The rules also hold for a journey in which no run was ever banked, because their loop then has
  // nothing to go through. This line rules that case out.
  EXPECT_FALSE(state["runCash"].empty()) << "no run ended in five minutes: " << state.dump();
  EXPECT_GT(state["services"]["rewardsGranted"].get<int>(), 0) << "a rewarded advert watched at a game-over screen";
}

// Fifteen minutes of a player who progresses, on a fresh install: every screen of the journey is
// reached, the garage sells it something, and the rules hold at the end as after five minutes.
TEST_F(GameBinaryTest, FifteenMinutesOfTheJourneyReachEveryScreenAndKeepItsRules) {
  const nlohmann::json report = CleanJourney("--seconds 900");
  const nlohmann::json& state = report["state"];
  ExpectTheJourneysRules(state, SavedMembers(folder_ / "data" / "Ravelmoor.dat", folder_));
  const std::vector<std::string> owned = state["vehiclesOwned"];
  // A journey that buys nothing would pass the rules too, so a second vehicle is asked for here.
  EXPECT_GE(owned.size(), 2u) << "nothing bought in fifteen minutes: " << state.dump();
  const std::vector<std::string> scenes = state["scenesVisited"];
  for (const char* screen : {"Splash", "MainMenu", "Garage", "GameScene"}) {
    EXPECT_NE(std::find(scenes.begin(), scenes.end(), screen), scenes.end()) << screen << " never reached";
  }
}

TEST_F(GameBinaryTest, TheJourneyOnFlakyServicesIsTheSameTwiceAndOfflineItStillPlays) {
  // Each journey gets a data folder of its own. On a shared one the second flaky journey would
  // load the first one's save and could not print the same report.
  const auto journey = [this](const char* mode, const char* data) {
    std::filesystem::create_directories(folder_ / data);
    return Run(std::string("--headless --autopilot --seconds 120 --seed 5 --report - --services ") + mode +
               " --data-dir '" + (folder_ / data).string() + "'");
  };
  const CommandRun first = journey("flaky", "flaky1"), second = journey("flaky", "flaky2");
  ASSERT_EQ(first.exitStatus, 0) << first.err;
  // The complete output is compared, so nothing in the report may depend on the clock, on the
  // machine's speed or on the data folder's name.
  EXPECT_EQ(first.out, second.out) << "the stand-ins' delays and outcomes come from the seed";

  const CommandRun offline = journey("offline", "offline");
  ASSERT_EQ(offline.exitStatus, 0) << offline.err;
  const nlohmann::json state = nlohmann::json::parse(offline.out)["state"];
  EXPECT_GE(state["runs"].get<int>(), 1) << state.dump();
  // Offline no advert can be shown and nobody is signed in, yet the runs still count and the
  // failed load is written to the error stream.
  EXPECT_EQ(state["services"]["rewardedShown"], 0);
  EXPECT_EQ(state["services"]["interstitialsShown"], 0);
  EXPECT_EQ(state["services"]["signedIn"], false);
  EXPECT_GT(state["services"]["analyticsEvents"].get<int>(), 0) << "events are written whatever the network";
  EXPECT_THAT(offline.err, HasSubstr("Rewarded Ad Failed to load and ad with error "));
}

TEST_F(GameBinaryTest, SceneDumpListsTheScene) {
  const CommandRun run =
      Run("--headless --scene Sandbox --seconds 0.1 --dump-scene " + (folder_ / "dump.json").string());
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  const nlohmann::json dump = nlohmann::json::parse(ReadWholeFile(folder_ / "dump.json"));
  ASSERT_TRUE(dump["objects"].is_array());
  // The objects are looked up by their position in the dump, so reordering the Sandbox scene's
  // first objects breaks these lines. A child's path starts with its parent's name, as in
  // "Crates/Crate".
  EXPECT_EQ(dump["objects"][0]["path"], "Ground");
  EXPECT_EQ(dump["objects"][2]["path"], "Crates/Crate");
  EXPECT_EQ(dump["objects"][2]["tag"], "Obstacle");
}

TEST_F(GameBinaryTest, BadCommandLinesExitWithStatusTwo) {
  const struct {
    const char* arguments;
    const char* message;
  } cases[] = {
      {"--headless --frobnicate", "unknown flag '--frobnicate'"},
      {"--headless --seconds soon", "--seconds: 'soon' is not a positive number"},
      {"--headless --scene Atlantis", "--scene: no scene named \"Atlantis\""},
      {"--headless --input /nonexistent/script.txt", "--input: cannot read /nonexistent/script.txt"},
      {"--headless --services sometimes", "--services: 'sometimes' is not online, offline or flaky"},
      {"--content-hash Atlantis", "--content-hash: no scene \"Atlantis\""},
  };
  // Each message has to name the flag or value at fault; only a part of the text is compared, so
  // words around it may change.
  for (const auto& c : cases) {
    const CommandRun run = Run(c.arguments);
    EXPECT_EQ(run.exitStatus, 2) << c.arguments;
    EXPECT_THAT(run.err, HasSubstr(c.message)) << c.arguments;
  }
}

// scripts/content/earlier-content lists the hashes this prints as ones replays carry.
TEST_F(GameBinaryTest, TheContentHashIsTheOneAReplayOfTheSceneCarries) {
  for (const char* scene : {"GameScene", "SaltmarshDocks"}) {
    const CommandRun run = Run(std::string("--content-hash ") + scene);
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    // Sixteen hex digits, the line break and the closing zero make 18 characters. %016 fills up
    // with zeros on the left, so a hash of 0xab is expected as fourteen zeros and "ab".
    char expected[18];
    // The expected value comes from the game's own hash function, called here directly. The test
    // therefore checks that the flag hashes this content folder and how it prints the result, not
    // the hashing itself.
    std::snprintf(expected, sizeof expected, "%016" PRIx64 "\n", ContentHash::Of(RAVELMOOR_CONTENT_DIR, scene));
    EXPECT_EQ(run.out, expected) << scene;
  }
}

TEST_F(GameBinaryTest, BrokenContentFileGivesOneClearErrorLine) {
  // The smallest content that gets as far as the fault: a project whose first scene holds one
  // object with a component type nobody knows.
  Write("content/project.json", R"({ "firstScene": "Broken", "layers": ["Default"] })");
  Write("content/scenes/Broken.json",
        R"({ "objects": [ { "name": "Hub", "components": [ { "type": "Nothing" } ] } ] })");
  const CommandRun run = Run("--headless --seconds 1 --content " + (folder_ / "content").string());
  EXPECT_EQ(run.exitStatus, 1);
  // The whole error stream is compared, so a second line would fail the test. The file is named
  // from the content folder on, although the flag gave its full path.
  EXPECT_EQ(run.err, "error: content/scenes/Broken.json: object \"Hub\": unknown component type \"Nothing\"\n");
}

// A colour nested far deeper than any designer writes, in a data asset the scene uses.
TEST_F(GameBinaryTest, DeeplyNestedContentGivesOneErrorLine) {
  Write("content/project.json", R"({ "firstScene": "Glass", "layers": ["Default"] })");
  // The renderer's material is what makes the game read data/Glass.json.
  Write("content/scenes/Glass.json", R"({ "objects": [ { "name": "Pane", "components": [
    { "type": "MeshRenderer", "material": "Glass", "parts": [ { "shape": "Box" } ] } ] } ] })");
  // Every bracket is closed, so depth is the only thing wrong with the file. A parser that called
  // itself for each bracket with no limit could use up its stack on 100000 of them.
  Write("content/data/Glass.json",
        R"({"type": "Material", "color": )" + std::string(100000, '[') + std::string(100000, ']') + "}");
  const CommandRun run = Run("--headless --seconds 1 --content " + (folder_ / "content").string());
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_THAT(run.err, ::testing::StartsWith("error: content/data/Glass.json:1:"));
  EXPECT_THAT(run.err, HasSubstr("nested deeper than"));
  // Exactly one line break means one line of error, with no further messages from the levels
  // around it.
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
}

TEST_F(GameBinaryTest, AContentFolderThatIsNoneIsNamed) {
  const std::string nowhere = (folder_ / "no-such-content").string();
  CommandRun run = Run("--headless --seconds 1 --content " + nowhere);
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_THAT(run.err, HasSubstr(nowhere));
  // The folder itself is missing, so the message must name that and not point to a project.json
  // inside it. The name "no-such-content" ends in "content", so such a path would be caught here.
  EXPECT_THAT(run.err, ::testing::Not(HasSubstr("content/project.json")));

  // This folder exists but holds no project, so now the missing file is named by its full path.
  Write("empty/readme.txt", "no project here");
  run = Run("--headless --seconds 1 --content " + (folder_ / "empty").string());
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_THAT(run.err, HasSubstr((folder_ / "empty" / "project.json").string()));
}

TEST_F(GameBinaryTest, ScriptedInputIsCheckedAndReplayed) {
  // The second line is no known event. The script is read before the run starts, so this is a
  // refused command line, reported with the file's name and line number.
  const std::filesystem::path bad = Write("bad.txt", "0.5 down 10 10\n1.0 jump\n");
  CommandRun run = Run("--headless --seconds 1 --input " + bad.string());
  EXPECT_EQ(run.exitStatus, 2);
  EXPECT_THAT(run.err, HasSubstr(bad.string() + ":2: unknown event 'jump'"));

  // This script is well formed, and only the run can find out that the button does not exist. The
  // run therefore goes on to its end with status 0 and one error in its log.
  const std::filesystem::path script = Write("script.txt", "0.2 down 100 50\n0.4 up\n0.6 press NoSuchButton\n");
  run = Run("--headless --seconds 1 --report - --input " + script.string());
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_EQ(nlohmann::json::parse(run.out)["log"]["error"], 1);
  EXPECT_THAT(run.err, HasSubstr("no shown button or active object named \"NoSuchButton\" to press"));
}

TEST_F(GameBinaryTest, ExportSoundsWritesEveryClipForListening) {
  const std::filesystem::path sounds = folder_ / "sounds";
  CommandRun run = Run("--export-sounds " + sounds.string());
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  // The number is fixed, so adding or removing a clip means changing it here.
  EXPECT_THAT(run.out, HasSubstr("wrote 20 clips to " + sounds.string()));
  struct Exported {
    const char* clip;
    int channels;  // the music is stereo, the effects mono
  } const exported[] = {{"EngineLoop", 1}, {"SirenWail", 1}, {"Coin", 1},      {"Blast", 1},
                        {"MenuMusic", 2},  {"RunMusicA", 2}, {"RunMusicC", 2}, {"GameOverSting", 2}};
  for (const Exported& e : exported) {
    const std::filesystem::path wav = sounds / (std::string(e.clip) + ".wav");
    ASSERT_TRUE(std::filesystem::exists(wav)) << wav;
    const std::string bytes = ReadWholeFile(wav);
    EXPECT_EQ(bytes.substr(0, 4), "RIFF") << wav;
    // In a WAV header the channel count is a 16-bit number at byte 22, low byte first, so for 1 or
    // 2 channels this one byte is enough.
    EXPECT_EQ(bytes[22], e.channels) << wav;
  }

  // A plain file already has the folder's name, so the folder cannot be made.
  Write("taken", "a file where the folder should go");
  run = Run("--export-sounds " + (folder_ / "taken").string());
  EXPECT_EQ(run.exitStatus, 2);
  EXPECT_THAT(run.err, HasSubstr("--export-sounds: cannot make the folder"));
}

TEST_F(GameBinaryTest, HelpListsTheFlags) {
  const CommandRun run = Run("--help");
  EXPECT_EQ(run.exitStatus, 0);
  for (const char* flag :
       {"--headless", "--scene", "--seconds", "--seed", "--data-dir", "--log", "--input", "--report", "--dump-scene"}) {
    EXPECT_THAT(run.out, HasSubstr(flag));
  }
}

TEST_F(GameBinaryTest, OutputsThatCannotBeWrittenAreRefusedBeforeTheRun) {
  const std::filesystem::path plainFile = Write("plain.txt", "not a folder");
  // One case below gives this file to --report together with a --dump-scene path that cannot be
  // written. If the report were opened before every output had been checked, the text in it would
  // be lost.
  const std::filesystem::path kept = Write("kept.json", "keep");
  std::filesystem::create_directories(folder_ / "a-folder");
  const std::string sandbox = "--headless --scene Sandbox --seconds 30 ";
  const std::string offscreen = "--content '" RAVELMOOR_CONTENT_DIR "' --offscreen --scene RenderTest ";
  const struct {
    std::string arguments;
    std::string message;
  } cases[] = {
      {sandbox + "--report /no/such/folder/report.json",
       "--report: cannot write the report to /no/such/folder/report.json: no folder /no/such/folder"},
      {sandbox + "--dump-scene " + (folder_ / "a-folder").string(),
       "--dump-scene: cannot write the scene dump to " + (folder_ / "a-folder").string() + ": " +
           (folder_ / "a-folder").string() + " is a folder"},
      {sandbox + "--report " + kept.string() + " --dump-scene " + (plainFile / "dump.json").string(),
       "--dump-scene: cannot write the scene dump to " + (plainFile / "dump.json").string() + ": " +
           plainFile.string() + " is not a folder"},
      {offscreen + "--screenshot /no/such/folder/x.png", "cannot write the screenshot to /no/such/folder/x.png"},
      {offscreen + "--screenshot " + (folder_ / "shot.png").string() + " --at 5 --seconds 2",
       "--at 5 is beyond --seconds 2: the run ends before the screenshot"},
  };
  for (const auto& c : cases) {
    const CommandRun run = Run(c.arguments);
    EXPECT_EQ(run.exitStatus, 2) << c.arguments;
    EXPECT_THAT(run.err, HasSubstr(c.message)) << c.arguments;
    // This holds because no launch before this point in the test gets as far as making its data
    // folder. A launch that succeeds must come after the loop, as the last one does.
    EXPECT_FALSE(std::filesystem::exists(folder_ / "data")) << "the engine never started";
  }
  EXPECT_EQ(ReadWholeFile(kept), "keep") << "a refused run writes no output at all";
  EXPECT_FALSE(std::filesystem::exists(folder_ / "shot.png"));

  if (geteuid() != 0) {  // the superuser writes anywhere
    std::filesystem::create_directories(folder_ / "locked");
    // Readable and searchable but not writable: the folder can be found, and only creating a file
    // in it is refused.
    std::filesystem::permissions(folder_ / "locked",
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    const CommandRun run = Run(sandbox + "--report " + (folder_ / "locked" / "r.json").string());
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_THAT(run.err, HasSubstr("the folder " + (folder_ / "locked").string() + " is not writable"));
    // Gives the rights back so that TearDown can also delete a file that was wrongly made in
    // there. The checks above are EXPECTs, so this line is reached even when they fail.
    std::filesystem::permissions(folder_ / "locked", std::filesystem::perms::owner_all);
  }

  // The edge of the --at rule: 5 against --seconds 2 is refused above, while 0.5 against 0.5 still
  // counts as within the run.
  const CommandRun atTheEnd =
      Run(offscreen + "--screenshot " + (folder_ / "end.png").string() + " --at 0.5 --seconds 0.5");
  EXPECT_EQ(atTheEnd.exitStatus, 0) << "a screenshot at the last second is taken: " << atTheEnd.err;
  EXPECT_TRUE(std::filesystem::exists(folder_ / "end.png"));
}

// Info lines are the log file's and the report's; a terminal shows only warnings and errors unless
// asked for more.
TEST_F(GameBinaryTest, InfoLinesGoToTheLogFileAndToStderrOnlyWhenVerbose) {
  const std::string infoLine = "Ye Scene GameScene";  // the music controller's, at every run's start
  CommandRun run = Run("--headless --scene GameScene --seconds 0.5 --report -");
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_THAT(run.err, ::testing::Not(HasSubstr(infoLine)));
  EXPECT_THAT(ReadWholeFile(folder_ / "data" / "ravelmoor.log"), HasSubstr(infoLine + "\n"));
  // Info lines are counted even when the terminal does not show them; the verbose launch below has
  // to reach the same number.
  const int infoCount = nlohmann::json::parse(run.out)["log"]["info"].get<int>();
  EXPECT_GT(infoCount, 0);

  const std::filesystem::path chosenLog = folder_ / "chosen.log";
  run = Run("--headless --scene GameScene --seconds 0.5 --report - --verbose --log " + chosenLog.string());
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_THAT(run.err, HasSubstr(infoLine + "\n"));
  EXPECT_THAT(ReadWholeFile(chosenLog), HasSubstr(infoLine + "\n"));
  // --verbose and --log change where the lines go, not how many there are.
  EXPECT_EQ(nlohmann::json::parse(run.out)["log"]["info"].get<int>(), infoCount);

  // Warnings still show without --verbose.
  const std::filesystem::path script = Write("script.txt", "0.1 press NoSuchButton\n");
  // The press on a missing button gives this launch an error line to show, so one launch proves
  // both that errors come through and that info lines stay out.
  run = Run("--headless --scene GameScene --seconds 0.5 --input " + script.string());
  EXPECT_THAT(run.err, HasSubstr("error: input line 1: no shown button or active object named \"NoSuchButton\""));
  EXPECT_THAT(run.err, ::testing::Not(HasSubstr(infoLine)));
}

// The run's VIEW control is a button with no collider: a scripted press reaches it as a tap does.
TEST_F(GameBinaryTest, AScriptedPressPressesTheRunsViewButton) {
  // Launches the run and tells whether the camera on the named object is enabled at the end. The
  // data folder goes first because a camera chosen in an earlier launch would be loaded again, and
  // the press would then switch away from it.
  auto cameraEnabled = [this](const std::string& arguments, const std::string& cameraObject) {
    std::filesystem::remove_all(folder_ / "data");  // the choice of camera is saved
    const CommandRun run = Run("--headless --scene GameScene --seconds 1 --dump-scene " +
                               (folder_ / "dump.json").string() + " " + arguments);
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    const nlohmann::json dump = nlohmann::json::parse(ReadWholeFile(folder_ / "dump.json"));
    for (const nlohmann::json& object : dump["objects"]) {
      if (object["path"] != cameraObject) continue;
      for (const nlohmann::json& component : object["components"]) {
        if (component["type"] == "Camera") return component["enabled"].get<bool>();
      }
    }
    // The false returned below would satisfy the EXPECT_FALSE at the end of the test, so a camera
    // that is not found has to be recorded as a failure here.
    ADD_FAILURE() << "no camera on " << cameraObject;
    return false;
  };
  EXPECT_TRUE(cameraEnabled("", "IsometricCamera"));
  const std::filesystem::path script = Write("view.txt", "0.5 press CameraButton\n");
  // Two launches with the same script: the press must turn the third-person camera on and also
  // turn the other one off.
  EXPECT_TRUE(cameraEnabled("--input " + script.string(), "ThirdPersonCamera"));
  EXPECT_FALSE(cameraEnabled("--input " + script.string(), "IsometricCamera"));
}

// What the system does to the application, as an input script delivers it. Going to the
// background, or losing the focus during a run, pauses the run on its pause screen and the
// sound; coming back resumes the sound and leaves the pause screen up for the player. In the
// menus a look at another window leaves the music playing.
TEST_F(GameBinaryTest, LeavingTheAppPausesTheRunAndItsSoundAndComingBackKeepsThePauseScreen) {
  // The words in away and back serve twice: as the script's app events and as the text looked for
  // in the log after "app: ".
  struct Case {
    const char* scene;
    const char* away;
    const char* back;
    bool pausesRun;
    bool pausesSound;
  };
  const Case cases[] = {
      {"GameScene", "background", "foreground", true, true},
      {"GameScene", "focus-lost", "focus-gained", true, true},
      {"MainMenu", "background", "foreground", false, true},
      {"MainMenu", "focus-lost", "focus-gained", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + ", " + c.away);
    // Each case starts as a new player, so nothing saved by the case before can change it.
    std::filesystem::remove_all(folder_ / "data");
    std::filesystem::remove(folder_ / "log.txt");  // --log appends
    const std::filesystem::path script =
        Write("away.txt", std::string("0.5 down 1300 300\n3 app ") + c.away + "\n5 app " + c.back + "\n");
    const CommandRun run =
        Run(std::string("--headless --scene ") + c.scene + " --seconds 7 --input " + script.string() + " --log " +
            (folder_ / "log.txt").string() + " --report - --dump-scene " + (folder_ / "dump.json").string());
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    const nlohmann::json report = nlohmann::json::parse(run.out);
    EXPECT_EQ(report["log"]["warning"], 0) << run.err;
    EXPECT_EQ(report["log"]["error"], 0) << run.err;
    const std::string log = ReadWholeFile(folder_ / "log.txt");
    // The positions of the two events in the log stand in for their times; the searches below
    // start from them.
    const std::size_t away = log.find(std::string("app: ") + c.away), back = log.find(std::string("app: ") + c.back);
    ASSERT_NE(away, std::string::npos) << log;
    ASSERT_NE(back, std::string::npos) << log;
    // Searches from the moment of leaving, so the pause must be logged before the return: with
    // leaving at 900, the pause at 950 and the return at 1200, 950 < 1200 is true. Without a
    // pause, find gives npos, the largest value there is, and the comparison is false, as the
    // menu's lost focus expects.
    EXPECT_EQ(log.find("audio: paused", away) < back, c.pausesSound) << log;
    // Where the sound never paused, a line about resuming would be wrong as well, so both checks
    // use the same flag.
    EXPECT_EQ(log.find("audio: resumed", back) != std::string::npos, c.pausesSound) << log;
    if (!c.pausesRun) continue;
    EXPECT_EQ(report["state"]["paused"], true);
    // The run is left at 3 s and the launch lasts until 7 s. With the score growing by about one a
    // second, a run that went on by itself at the return, at 5 s, would end near 5.
    EXPECT_LT(report["state"]["score"].get<double>(), 3.05) << "the run stood still from the moment it was left";
    // Stays false when the dump has no such object, so a pause screen that is missing altogether
    // fails as well.
    bool pauseScreenShown = false;
    const nlohmann::json dump = nlohmann::json::parse(ReadWholeFile(folder_ / "dump.json"));
    for (const nlohmann::json& object : dump["objects"]) {
      if (object["path"] == "Canvas/PauseScreen") pauseScreenShown = object["active"].get<bool>();
    }
    EXPECT_TRUE(pauseScreenShown) << "coming back leaves the pause screen up";
  }
}

}  // namespace
}  // namespace ravelmoor::testing
