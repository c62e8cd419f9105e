/*
 * Turns the launch arguments into a LaunchOptions or a single error message, and builds the help
 * text from the same table. ParseCommandLine finds each argument's rule in kFlagRules, works out
 * its value and hands it to the rule's store function, which fills in the options or says what is
 * wrong. The first problem ends the parsing. Flags that conflict are checked once the whole line
 * has been read, so their order does not matter.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <string>
#include <system_error>
#include <utility>

#include "platform/DecimalText.h"
#include "platform/QuotedText.h"

namespace ravelmoor {

namespace {

// Stores a flag's value (empty for a switch); returns what is wrong with the value, or nothing.
using StoreFlag = std::string (*)(LaunchOptions& options, std::string_view value);

// One row of the flag table. An empty valueName both leaves the value out of the help and makes
// the parser refuse one, so a flag whose store function reads its value must have a valueName.
struct FlagRule {
  std::string_view name;
  std::string_view alias;      // a short form such as "-h", or empty
  std::string_view valueName;  // shown in the usage; empty for a switch
  std::string_view description;
  // A plain function pointer, so the lambdas in the table cannot capture anything and work through
  // their two arguments.
  StoreFlag store;
};

std::string Quoted(std::string_view text) { return QuotedText(text, '\''); }

// Refuses zero, unlike StoreSeconds: a run limited to 0 seconds would be over before its first
// frame. The field is optional so that no limit stays distinct from a number, and it is left as it
// was when the value is refused.
std::string StorePositiveSeconds(std::optional<double>& field, std::string_view value) {
  double seconds = 0;
  if (!ParseDecimal(value, seconds) || seconds <= 0) {
    return Quoted(value) + " is not a positive number";
  }
  field = seconds;
  return {};
}

// Accepts zero, because --at 0 asks for the first frame. The field keeps its earlier value when
// the text is refused.
std::string StoreSeconds(double& field, std::string_view value) {
  double seconds = 0;
  if (!ParseDecimal(value, seconds) || seconds < 0) {
    return Quoted(value) + " is not a number of seconds of 0 or more";
  }
  field = seconds;
  return {};
}

// The %g format drops trailing zeros, so 2.5 prints as 2.5 and 10 as 10 in the error messages. It
// gives at most six significant digits, which fits easily in the 32 bytes.
std::string FormatSeconds(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", seconds);
  return text;
}

// Flags that only make sense together; empty when the combination is fine.
std::string CheckCombination(const LaunchOptions& options) {
  // The separate flag is needed because the default time of 0 looks the same as an explicit --at
  // 0.
  if (options.screenshotAtGiven && options.screenshotFile.empty()) return "--at needs --screenshot FILE";
  if (!options.screenshotFile.empty() && options.headless) {
    return "--screenshot needs rendering: use --offscreen instead of --headless";
  }
  if (options.offscreen && options.headless) return "--offscreen renders and --headless does not: choose one";
  // Equal times pass: --at 5 with --seconds 5 is accepted, --at 6 with --seconds 5 is not. Without
  // --seconds there is no end to compare with.
  if (!options.screenshotFile.empty() && options.seconds && options.screenshotAt > *options.seconds) {
    return "--at " + FormatSeconds(options.screenshotAt) + " is beyond --seconds " + FormatSeconds(*options.seconds) +
           ": the run ends before the screenshot";
  }
  if (options.gles && options.headless) return "--gles draws on OpenGL ES and --headless draws nothing: choose one";
  if (options.autopilot && !options.inputFile.empty()) {
    return "--autopilot and --input both drive the game: choose one";
  }
  if (!options.replayFile.empty()) {
    // With a window or offscreen, a script presses the replay's controls; headless there are none.
    if (!options.inputFile.empty() && options.headless) {
      return "--replay --headless plays the recorded input alone: it cannot take --input as well";
    }
    if (options.autopilot) return "--replay plays the recorded input: it cannot take --autopilot as well";
    if (options.scene) return "--replay plays the scene it was recorded in: it cannot take --scene as well";
  }
  // replaySpeed is optional, so that even --speed 1, which is the default pace, counts as given
  // here.
  if (options.replaySpeed && options.replayFile.empty()) return "--speed needs --replay FILE";
  return {};
}

// from_chars reads decimal digits and skips neither spaces nor signs, so " 7" and "-1" fail at
// once. For "7x" it stops at the x, and the comparison with end refuses the rest. A number above
// the maximum comes back as an out-of-range error, so it is not wrapped round.
std::string StoreSeed(std::uint64_t& field, std::string_view value) {
  std::uint64_t seed = 0;
  const char* end = value.data() + value.size();
  const std::from_chars_result result = std::from_chars(value.data(), end, seed);
  if (result.ec != std::errc() || result.ptr != end) {
    return Quoted(value) + " is not a whole number from 0 to 18446744073709551615";
  }
  field = seed;
  return {};
}

// The help lists the flags in this order, and the lookup takes the first row that matches, so a
// name or alias must not appear twice. A store function returns an empty string for success. A
// flag given twice is stored twice and the later value stays: --seed=1 --seed=2 leaves 2.
const FlagRule kFlagRules[] = {
    {"--headless", "", "", "Run without opening a window",
     [](LaunchOptions& o, std::string_view) {
       o.headless = true;
       return std::string();
     }},
    {"--offscreen", "", "", "Render without a display (the default when there is none)",
     [](LaunchOptions& o, std::string_view) {
       o.offscreen = true;
       return std::string();
     }},
    {"--gles", "", "", "Draw on an OpenGL ES 3.0 context, as a phone does",
     [](LaunchOptions& o, std::string_view) {
       o.gles = true;
       return std::string();
     }},
    {"--screenshot", "", "FILE", "Write the frame at --at as a PNG to FILE, then quit",
     [](LaunchOptions& o, std::string_view v) {
       o.screenshotFile = v;
       return std::string();
     }},
    {"--at", "", "S", "Take the screenshot at S simulated seconds (default 0: the first frame)",
     [](LaunchOptions& o, std::string_view v) {
       o.screenshotAtGiven = true;
       return StoreSeconds(o.screenshotAt, v);
     }},
    {"--silent", "", "", "Play without sound (headless runs are always silent)",
     [](LaunchOptions& o, std::string_view) {
       o.silent = true;
       return std::string();
     }},
    {"--help", "-h", "", "Print this help and exit",
     [](LaunchOptions& o, std::string_view) {
       o.help = true;
       return std::string();
     }},
    {"--scene", "", "NAME", "Start in the scene NAME",
     [](LaunchOptions& o, std::string_view v) {
       o.scene = std::string(v);
       return std::string();
     }},
    {"--seconds", "", "S", "Stop after S simulated seconds",
     [](LaunchOptions& o, std::string_view v) { return StorePositiveSeconds(o.seconds, v); }},
    {"--seed", "", "N", "Seed the random numbers with N (default 1)",
     [](LaunchOptions& o, std::string_view v) { return StoreSeed(o.seed, v); }},
    {"--services", "", "MODE",
     "How the advert, consent, analytics and game services behave: online (default), offline (nothing "
     "reachable) or flaky (a seeded mix of answers, failures and delays)",
     [](LaunchOptions& o, std::string_view v) {
       const std::optional<ServicesMode> mode = ParseServicesMode(v);
       // The modes are spelled out by hand here and in the description above, so both texts have
       // to follow when ParseServicesMode learns another one.
       if (!mode) return Quoted(v) + " is not online, offline or flaky";
       o.services = *mode;
       return std::string();
     }},
    {"--data-dir", "", "DIR", "Keep saved data and preferences in DIR, not the per-user folder",
     [](LaunchOptions& o, std::string_view v) {
       o.dataDir = v;
       return std::string();
     }},
    {"--verbose", "", "", "Show info lines on stderr too (otherwise only warnings and errors)",
     [](LaunchOptions& o, std::string_view) {
       o.verbose = true;
       return std::string();
     }},
    {"--log", "", "FILE", "Append the log to FILE (default: a fresh ravelmoor.log in the data folder)",
     [](LaunchOptions& o, std::string_view v) {
       o.logFile = v;
       return std::string();
     }},
    {"--input", "", "FILE", "Replay the input script FILE",
     [](LaunchOptions& o, std::string_view v) {
       o.inputFile = v;
       return std::string();
     }},
    {"--autopilot", "", "",
     "Let a bot play through the same input as a finger: menus, runs, a pause, retry (a run scene named by --scene: "
     "it only drives)",
     [](LaunchOptions& o, std::string_view) {
       o.autopilot = true;
       return std::string();
     }},
    {"--replay", "", "FILE",
     "Play the recorded run FILE back and check that it comes out the same (exit 3 when it does not)",
     [](LaunchOptions& o, std::string_view v) {
       o.replayFile = v;
       return std::string();
     }},
    {"--speed", "", "X", "Watch the replay at X times its speed: 0.5, 1, 2 or 4 (default 1)",
     [](LaunchOptions& o, std::string_view v) {
       ReplaySpeed speed = ReplaySpeed::Normal;
       // A string_view need not end in a zero byte, so the value is copied into a string before
       // its C string is passed on. The temporary lasts until the call has returned.
       if (!ReplayPace::Parse(std::string(v).c_str(), speed)) return Quoted(v) + " is not 0.5, 1, 2 or 4";
       o.replaySpeed = speed;
       return std::string();
     }},
    {"--report", "", "FILE", "Write a report of the run to FILE, or to standard output for -",
     [](LaunchOptions& o, std::string_view v) {
       o.reportFile = v;
       return std::string();
     }},
    {"--dump-scene", "", "FILE", "Write the scene's objects to FILE, or to standard output for -",
     [](LaunchOptions& o, std::string_view v) {
       o.dumpSceneFile = v;
       return std::string();
     }},
    {"--content", "", "DIR", "Load the game's content from DIR",
     [](LaunchOptions& o, std::string_view v) {
       o.contentDir = v;
       return std::string();
     }},
    {"--content-root", "", "ROOT",
     "Read the installed content, music and pictures from ROOT: a folder holding content/, music/ and pictures/, "
     "or a zip archive of them (at its top or under assets/, as a phone's package packs them)",
     [](LaunchOptions& o, std::string_view v) {
       o.contentRoot = v;
       return std::string();
     }},
    {"--export-sounds", "", "DIR", "Write every sound and music clip to DIR as a WAV file and exit",
     [](LaunchOptions& o, std::string_view v) {
       o.exportSoundsDir = v;
       return std::string();
     }},
    {"--content-hash", "", "SCENE",
     "Print the hash of the content that SCENE is built from, as replays record it, and exit",
     [](LaunchOptions& o, std::string_view v) {
       o.contentHashScene = v;
       return std::string();
     }},
    {"--environment-pictures", "", "DIR",
     "Render every place of the environment catalogue from its run scene's \"PreviewCamera\" into DIR/SCENE.png, "
     "and every house advert's vehicle or place into DIR/PICTURE.png, and exit (the build does this for the "
     "environment screen and the adverts)",
     [](LaunchOptions& o, std::string_view v) {
       o.environmentPicturesDir = v;
       return std::string();
     }},
};

// Returns a pointer into the static table, or null for an unknown name. The comparison is exact,
// so a shortened flag such as --head is not found.
const FlagRule* FindFlagRule(std::string_view name) {
  for (const FlagRule& rule : kFlagRules) {
    // The test for an empty alias matters when an argument is itself empty: its name would
    // otherwise equal the missing alias of the first row and switch on --headless.
    if (name == rule.name || (!rule.alias.empty() && name == rule.alias)) return &rule;
  }
  return nullptr;
}

// Builds "  -h, --help" for a flag with an alias and "  --seed N" for one with a value. UsageText
// calls it both to measure and to print, so the two agree.
std::string UsageLeftColumn(const FlagRule& rule) {
  std::string column = "  ";
  if (!rule.alias.empty()) column += std::string(rule.alias) + ", ";
  column += rule.name;
  if (!rule.valueName.empty()) column += " " + std::string(rule.valueName);
  return column;
}

}  // namespace

// Fills a local LaunchOptions and moves it into the result at the very end, so a return with an
// error carries no half-filled options.
CommandLineResult ParseCommandLine(std::span<const std::string_view> args) {
  CommandLineResult result;
  LaunchOptions options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    // A long flag is split at its first equals sign: --log=a=b gives the name --log and the value
    // a=b. Without a split, equals is npos and substr keeps the whole argument as the name.
    const std::size_t equals = arg.starts_with("--") ? arg.find('=') : std::string_view::npos;
    const std::string_view name = arg.substr(0, equals);
    const FlagRule* rule = FindFlagRule(name);
    if (rule == nullptr) {
      result.error = arg.starts_with("-") ? "unknown flag " + Quoted(name) + " (see --help)"
                                          : "unexpected argument " + Quoted(arg) + " (see --help)";
      return result;
    }

    std::string_view value;
    if (rule->valueName.empty()) {
      // Tests for the sign and not for text after it, so --silent= is refused as well as
      // --silent=yes.
      if (equals != std::string_view::npos) {
        result.error = std::string(name) + " takes no value";
        return result;
      }
    } else {
      if (equals != std::string_view::npos) {
        value = arg.substr(equals + 1);
      } else if (i + 1 < args.size() && !args[i + 1].starts_with("--")) {
        // A following flag means the value was forgotten; "--log=--odd" still reaches such a name.
        value = args[++i];
      }
      // Catches --at= with nothing after the sign, and also a flag at the end of the line or
      // before another "--" flag, where value was not set. A single "-" does count as a value,
      // which is how --report - reaches standard output.
      if (value.empty()) {
        result.error = std::string(name) + " needs a value";
        return result;
      }
    }

    // Store functions describe just the value, and the flag's name is put in front here, giving
    // for example: --seed: 'x' is not a whole number.
    const std::string problem = rule->store(options, value);
    if (!problem.empty()) {
      result.error = std::string(name) + ": " + problem;
      return result;
    }
  }
  // Has to wait for the end of the loop, since a later flag can complete an earlier one: --at 2
  // --screenshot a.png is valid although --at comes first.
  const std::string conflict = CheckCombination(options);
  if (!conflict.empty()) {
    result.error = conflict;
    return result;
  }
  result.options = std::move(options);
  return result;
}

// Goes through the table twice, first to find the widest left column and then to print the rows
// padded to it, so that the descriptions line up.
std::string UsageText() {
  std::size_t columnWidth = 0;
  for (const FlagRule& rule : kFlagRules) {
    columnWidth = std::max(columnWidth, UsageLeftColumn(rule).size());
  }
  std::string text = "Usage: ravelmoor [options]\n\nOptions:\n";
  for (const FlagRule& rule : kFlagRules) {
    std::string line = UsageLeftColumn(rule);
    // Pads and does not cut, because columnWidth is the longest of these same strings. With a
    // width of 30, the 10 characters of "  --seed N" are followed by 22 spaces.
    line.resize(columnWidth + 2, ' ');
    text += line + std::string(rule.description) + "\n";
  }
  text += "\nA flag's value may also follow an equals sign, as in --seed=7.\n";
  return text;
}

}  // namespace ravelmoor
