#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/GameTypes.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/content/ContentStore.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/maths/Random.h"
#include "tests/support/TestFolder.h"
#include "vehicles/CarController.h"

namespace ravelmoor::testing {
namespace {

// The shipped vehicles: their templates are the content a run exercises most, each of them on a
// flat plain driven straight and then turned.
constexpr const char* kVehicles[] = {"VehicleTinCan",       "VehicleHatchling", "VehicleMoorRunner",
                                     "VehicleHeathCruiser", "VehicleBogHopper", "VehicleGoldTor",
                                     "VehiclePeatHauler",   "PoliceCar",        "PoliceVan"};

std::string PlainWith(std::string_view vehicle) {
  return R"({"objects": [
    {"name": "Ground", "layer": "Drivable", "components": [{"type": "BoxCollider", "center": [0, -0.5, 0], "size": [400, 1, 400]}]},
    {"name": "Input", "components": [{"type": "MyInputManager"}]},
    {"template": "TouchControls"},
    {"name": "Car", "template": ")" +
         std::string(vehicle) + R"(", "position": [0, 0, -150]}]})";
}

std::string ReadWhole(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteWhole(const std::filesystem::path& file, std::string_view text) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// The [start, end) of every number in `text`, strings skipped.
std::vector<std::pair<std::size_t, std::size_t>> NumbersIn(std::string_view text) {
  std::vector<std::pair<std::size_t, std::size_t>> numbers;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') ++i;
      if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '-' || (c >= '0' && c <= '9')) {
      std::size_t end = i + 1;
      while (end < text.size() && std::string_view("0123456789.eE+-").find(text[end]) != std::string_view::npos) ++end;
      numbers.emplace_back(i, end);
      i = end - 1;
    }
  }
  return numbers;
}

struct Mutation {
  std::string file;  // under templates/
  std::string text;
  std::string what;
};

// One seeded change to one vehicle template: mostly a number pushed to an extreme, a number that
// turned into another kind of value, or a byte dropped or doubled.
Mutation Mutate(const std::filesystem::path& templates, Random& random) {
  static constexpr const char* kNumbers[] = {
      "1e999", "-1e999", "1e300",  "-1e300",     "1e39",        "-1000000000", "1000000000", "0",
      "-1",    "1e-45",  "3.5e38", "2147483648", "-2147483649", "1e-320",      "-0",         "99999999999999999999999"};
  static constexpr const char* kValues[] = {"null", "true", "\"\"", "[]", "{}", "[1e999]", "\"@accent\""};
  Mutation mutation;
  mutation.file = std::string(kVehicles[random.Range(0, static_cast<int>(std::size(kVehicles)))]) + ".json";
  mutation.text = ReadWhole(templates / mutation.file);
  const auto numbers = NumbersIn(mutation.text);
  const int kind = random.Range(0, 10);
  if (kind < 8 && !numbers.empty()) {
    const auto [start, end] = numbers[random.Range(0, static_cast<int>(numbers.size()))];
    const std::string by = kind < 6 ? kNumbers[random.Range(0, static_cast<int>(std::size(kNumbers)))]
                                    : kValues[random.Range(0, static_cast<int>(std::size(kValues)))];
    mutation.what = mutation.text.substr(start, end - start) + " at byte " + std::to_string(start) + " became " + by;
    mutation.text.replace(start, end - start, by);
  } else {
    const std::size_t at = random.Range(0, static_cast<int>(mutation.text.size()));
    const bool drop = random.Range(0, 2) == 0;
    mutation.what = std::string(drop ? "dropped" : "doubled") + " byte " + std::to_string(at);
    if (drop) {
      mutation.text.erase(at, 1);
    } else {
      mutation.text.insert(at, 1, mutation.text[at]);
    }
  }
  return mutation;
}

enum Outcome { kCleanRun = 0, kCleanError = 10, kUncleanError = 11, kUncaught = 12 };

// Loads the plain with the mutated vehicle (or with another, when a vehicle it uses was changed)
// and drives it for two seconds. Runs in a child process, so a crash is counted, not suffered.
[[noreturn]] void LoadAndDrive(const std::filesystem::path& content, const std::filesystem::path& data,
                               std::string_view vehicle) {
  int outcome = kCleanRun;
  {
    Engine engine(EngineConfig{content, data, 1});
    std::vector<std::string> errors;
    engine.GetLog().SetStderrEnabled(false);
    engine.GetLog().AddSink([&](LogLevel level, std::string_view message) {
      if (level == LogLevel::Error) errors.emplace_back(message);
    });
    RegisterGameTypes(engine);
    const std::string scene = PlainWith(vehicle);
    if (!engine.GetContent().LoadProject() || !engine.GetWorld().LoadSceneNow("Plain", &scene)) {
      const bool oneLineNamingTheFile = errors.size() == 1 && errors[0].find('\n') == std::string::npos &&
                                        errors[0].find("content/templates/") != std::string::npos;
      if (!oneLineNamingTheFile) {
        for (const std::string& error : errors) std::fprintf(stderr, "  error: %s\n", error.c_str());
      }
      outcome = oneLineNamingTheFile ? kCleanError : kUncleanError;
    } else {
      if (CarController* controller = engine.GetWorld().Find("Car")->GetComponent<CarController>())
        controller->TestMode = false;
      for (int frame = 0; frame < 60; ++frame) engine.RunFrame(0.02);
      engine.GetInput().PointerDown(1400, 300);
      for (int frame = 0; frame < 40; ++frame) engine.RunFrame(0.02);
    }
  }
  std::fflush(stderr);
  _exit(outcome);
}

// Seeded damage to the shipped vehicles' templates, each loaded and driven under the sanitizers:
// a number out of range once threw past every handler, a NaN from a far centre of mass once read
// past a curve's keys. Every outcome must be one clean error line or a clean run.
TEST(ContentMutationTest, DamagedVehiclesLoadWithOneErrorOrDrive) {
  const std::filesystem::path folder = FreshTestFolder("mutation");
  const std::filesystem::path content = folder / "content", data = folder / "data";
  std::filesystem::copy(RAVELMOOR_CONTENT_DIR, content, std::filesystem::copy_options::recursive);
  std::filesystem::create_directories(data);
  const std::filesystem::path templates = content / "templates";

  constexpr int kMutations = 300;
  int cleanErrors = 0, cleanRuns = 0, crashes = 0;
  Random random(7);
  for (int i = 0; i < kMutations; ++i) {
    const Mutation mutation = Mutate(templates, random);
    const std::string original = ReadWhole(templates / mutation.file);
    WriteWhole(templates / mutation.file, mutation.text);
    const std::string vehicle = mutation.file.substr(0, mutation.file.size() - 5);
    std::fflush(stderr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // A change that makes the load loop or stall counts as a crash.
      alarm(60);
      try {
        LoadAndDrive(content, data, vehicle);
      } catch (const std::exception& error) {
        // In the game an exception no handler takes ends in "terminate called".
        std::fprintf(stderr, "  uncaught: %s\n", error.what());
        _exit(kUncaught);
      }
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    WriteWhole(templates / mutation.file, original);
    const bool exited = WIFEXITED(status);
    if (exited && WEXITSTATUS(status) == kCleanRun) {
      ++cleanRuns;
    } else if (exited && WEXITSTATUS(status) == kCleanError) {
      ++cleanErrors;
    } else {
      ++crashes;
      ADD_FAILURE() << "mutation " << i << " of templates/" << mutation.file << " (" << mutation.what << ") "
                    << (exited ? "exited with status " + std::to_string(WEXITSTATUS(status))
                               : "was killed by signal " + std::to_string(WTERMSIG(status)));
    }
  }
  std::printf("content mutations: %d, clean errors %d, clean runs %d, crashes %d\n", kMutations, cleanErrors, cleanRuns,
              crashes);
  EXPECT_GT(cleanErrors, kMutations / 4) << "most damage should be refused";
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace ravelmoor::testing
