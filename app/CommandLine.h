#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "replay/ReplayPace.h"
#include "standins/ServiceConditions.h"

namespace ravelmoor {

// What the game was asked to do on its command line.
struct LaunchOptions {
  bool headless = false;
  bool offscreen = false;  // --offscreen: render without a display (chosen anyway when there is none)
  bool silent = false;     // --silent: a window, but no sound
  bool gles = false;       // --gles: draw on an OpenGL ES 3.0 context, the phone's renderer
  bool help = false;
  bool verbose = false;                    // --verbose: info lines on stderr too, not only in the log file
  std::optional<std::string> scene;        // --scene NAME
  std::optional<double> seconds;           // --seconds S, simulated seconds, > 0
  std::uint64_t seed = 1;                  // --seed N
  std::string dataDir;                     // --data-dir DIR; empty: the per-user folder
  std::string logFile;                     // --log FILE; empty: ravelmoor.log in the data folder
  std::string inputFile;                   // --input FILE
  bool autopilot = false;                  // --autopilot: a bot drives the player's vehicle
  std::string replayFile;                  // --replay FILE: play a recorded run back
  std::optional<ReplaySpeed> replaySpeed;  // --speed 0.5|1|2|4: recorded frames per shown frame
  std::string reportFile;                  // --report FILE, "-" for standard output
  std::string dumpSceneFile;               // --dump-scene FILE, "-" for standard output
  std::string contentDir;                  // --content DIR; empty: the installed root's
  std::string contentRoot;                 // --content-root ROOT; empty: found from the executable
  std::string screenshotFile;              // --screenshot FILE: a PNG of the frame at --at, then quit
  double screenshotAt = 0;                 // --at S, simulated seconds, >= 0
  bool screenshotAtGiven = false;
  std::string exportSoundsDir;                   // --export-sounds DIR: write every clip as a WAV and exit
  std::string contentHashScene;                  // --content-hash SCENE: print the content's hash for SCENE and exit
  std::string environmentPicturesDir;            // --environment-pictures DIR: picture every place, then exit
  ServicesMode services = ServicesMode::Online;  // --services online|offline|flaky
};

struct CommandLineResult {
  std::optional<LaunchOptions> options;  // set when the arguments were understood
  std::string error;                     // otherwise what is wrong, naming the flag
};

// args excludes the program name.
CommandLineResult ParseCommandLine(std::span<const std::string_view> args);
std::string UsageText();

}  // namespace ravelmoor
