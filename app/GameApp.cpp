#include "app/GameApp.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>

#include "app/AutopilotJourney.h"
#include "app/JourneyRecord.h"
#include "app/OutputPath.h"
#include "app/RunReport.h"
#include "game/GameTypes.h"
#include "platform/AppServices.h"
#include "platform/ContentLocator.h"
#include "platform/ContentStore.h"
#include "platform/Engine.h"
#include "platform/GameClock.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/QuotedText.h"
#include "platform/SceneDump.h"
#include "platform/ScriptedInput.h"
#include "platform/Window.h"
#include "platform/World.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/audio/MusicFolder.h"
#include "platform/audio/WavFile.h"
#include "platform/render/FrameFit.h"
#include "platform/render/PngWriter.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Renderer.h"
#include "platform/ui/UiSystem.h"

namespace ravelmoor {
namespace {

constexpr int kExitContentError = 1;
constexpr int kExitBadArgument = 2;

bool WriteOutput(const std::string& destination, const std::string& text, const char* what) {
  if (destination == "-") {
    std::cout << text << std::flush;
    return true;
  }
  std::ofstream file(destination, std::ios::binary | std::ios::trunc);
  file << text;
  if (!file) {
    std::cerr << "error: cannot write the " << what << " to " << PrintableText(destination) << "\n";
    return false;
  }
  return true;
}

std::optional<ScriptedInput> LoadInputScript(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    std::cerr << "--input: cannot read " << PrintableText(path) << "\n";
    return std::nullopt;
  }
  std::stringstream text;
  text << file.rdbuf();
  std::string error;
  std::optional<ScriptedInput> script = ScriptedInput::Parse(text.str(), path, error);
  if (!script) std::cerr << "--input: " << error << "\n";
  return script;
}

// Refused before anything runs, so that a long run never ends in an output it cannot write.
bool CheckOutputPaths(const LaunchOptions& options) {
  struct Output {
    const char* flag;
    const char* what;
    const std::string& path;
  };
  const Output outputs[] = {{"--report", "report", options.reportFile},
                            {"--dump-scene", "scene dump", options.dumpSceneFile},
                            {"--screenshot", "screenshot", options.screenshotFile}};
  for (const Output& output : outputs) {
    if (output.path.empty() || (output.path == "-" && std::string_view(output.flag) != "--screenshot")) continue;
    const std::string problem = OutputPathProblem(output.path);
    if (!problem.empty()) {
      std::cerr << output.flag << ": cannot write the " << output.what << " to " << output.path << ": " << problem
                << "\n";
      return false;
    }
  }
  return true;
}

// The log of a launch goes to --log's file (appended) or to a fresh ravelmoor.log in the data
// folder, where a player who hit a problem finds it.
bool OpenLogFile(Engine& engine, const LaunchOptions& options) {
  Log& log = engine.GetLog();
  if (!options.logFile.empty()) return log.OpenFile(options.logFile);
  const std::filesystem::path& folder = engine.GetApp().DataFolder();
  if (folder.empty()) return true;
  const std::string path = (folder / "ravelmoor.log").string();
  if (const std::string problem = OutputPathProblem(path); !problem.empty()) {
    log.Warning("no log file this time: " + problem);
    return true;
  }
  log.OpenFreshFile(path);  // a failure is logged, and the game plays on
  return true;
}

bool ReachedTimeLimit(Engine& engine, const LaunchOptions& options) {
  return options.seconds && engine.GetClock().UnscaledTime() >= *options.seconds - 1e-9;
}

// The frame the game renders: the resolution the game chose, else the window's drawable size.
// Input's screen is that frame, so layout, steering halves and camera rays agree with what
// is drawn. A desktop player's window and monitor mode are left alone.
Viewport FrameSize(Engine& engine, const Window* window) {
  const std::optional<ScreenResolution>& chosen = engine.GetRender().Settings().Resolution();
  if (!window) {
    const Input& input = engine.GetInput();
    return FrameFit::FrameSize(chosen, {input.ScreenWidth(), input.ScreenHeight()});
  }
  return FrameFit::FrameSize(chosen, window->DrawableSize());
}

void UseFrameAsScreen(Engine& engine, Viewport frame) { engine.GetInput().SetScreenSize(frame.width, frame.height); }

bool ScreenshotDue(Engine& engine, const LaunchOptions& options) {
  return !options.screenshotFile.empty() &&
         engine.GetClock().UnscaledTime() >= options.screenshotAt - GameClock::kTimeTolerance;
}

// What feeds the game's input before each frame besides the window: a script or the bot.
struct InputFeeds {
  std::optional<ScriptedInput> script;
  std::optional<AutopilotJourney> autopilot;

  void BeforeFrame(Engine& engine) {
    if (script) script->DeliverDue(engine);
    if (autopilot) autopilot->DriveBeforeFrame(engine);
  }
};

void RunHeadless(Engine& engine, const LaunchOptions& options, InputFeeds& feeds, JourneyRecord& journey) {
  while (!engine.GetApp().IsQuitRequested() && !ReachedTimeLimit(engine, options)) {
    UseFrameAsScreen(engine, FrameSize(engine, nullptr));
    feeds.BeforeFrame(engine);
    engine.RunFrame(1.0 / engine.GetClock().TargetFrameRate());
    journey.AfterFrame(engine);
  }
}

enum class RenderedRun { Finished, NoWindow, ScreenshotFailed };

bool WriteScreenshot(const Renderer& renderer, const std::string& file) {
  std::vector<std::uint8_t> pixels;
  renderer.ReadPixels(pixels);
  const Viewport size = renderer.FrameSize();
  if (!WritePng(file, size.width, size.height, pixels)) {
    std::cerr << "error: cannot write the screenshot to " << PrintableText(file) << "\n";
    return false;
  }
  return true;
}

// A window on the desktop or, offscreen, the same drawing without a display. Offscreen frames
// last 1 / target frame rate of simulated time, as headless ones do, so a screenshot at a given
// second is the same picture every run.
RenderedRun RunRendered(Engine& engine, const LaunchOptions& options, InputFeeds& feeds, JourneyRecord& journey,
                        WindowMode mode) {
  Window window;
  std::string error;
  const Input& input = engine.GetInput();
  Renderer renderer(engine.GetRender());
  if (!window.Open("Ravelmoor", input.ScreenWidth(), input.ScreenHeight(), false, mode, error,
                   options.gles ? GlFlavour::Es : GlFlavour::Desktop) ||
      !renderer.Initialise(error)) {
    std::cerr << "error: " << error
              << (mode == WindowMode::Desktop ? " (try --offscreen, or --headless to render nothing)\n" : "\n");
    return RenderedRun::NoWindow;
  }
  renderer.AddOverlayPass(engine.GetUi().Pass());
  const double simulatedFrame = 1.0 / engine.GetClock().TargetFrameRate();
  double frameSeconds = simulatedFrame;
  while (!engine.GetApp().IsQuitRequested() && !ReachedTimeLimit(engine, options)) {
    UseFrameAsScreen(engine, FrameSize(engine, &window));
    const Window::Events events = window.PollEvents(engine.GetInput());
    if (events.focusLost) engine.GetWorld().NotifyFocusLost();
    if (events.quitRequested) break;
    feeds.BeforeFrame(engine);
    engine.RunFrame(frameSeconds);
    journey.AfterFrame(engine);
    // A resolution chosen during the frame is drawn at once.
    renderer.RenderFrame(FrameSize(engine, &window), engine.GetClock().Time());
    if (ScreenshotDue(engine, options)) {
      return WriteScreenshot(renderer, options.screenshotFile) ? RenderedRun::Finished : RenderedRun::ScreenshotFailed;
    }
    if (mode == WindowMode::Desktop) {
      renderer.PresentTo(window.DrawableSize());
      window.Present();
      frameSeconds = window.PaceFrame(engine.GetClock().TargetFrameRate());
    }
  }
  return RenderedRun::Finished;
}

}  // namespace

int RunGame(const LaunchOptions& options) {
  if (!options.exportSoundsDir.empty()) {
    ClipLibrary clips(FindMusicFolder());
    std::string error;
    if (!WavFile::ExportAll(options.exportSoundsDir, clips, error)) {
      std::cerr << "--export-sounds: " << error << "\n";
      return kExitBadArgument;
    }
    std::cout << "wrote " << ClipLibrary::Count() << " clips to " << options.exportSoundsDir << "\n";
    return 0;
  }
  if (!CheckOutputPaths(options)) return kExitBadArgument;
  InputFeeds feeds;
  if (!options.inputFile.empty()) {
    feeds.script = LoadInputScript(options.inputFile);
    if (!feeds.script) return kExitBadArgument;
  }
  if (options.autopilot) feeds.autopilot.emplace(options.seed, options.scene.has_value());

  EngineConfig config;
  config.contentDir = options.contentDir.empty() ? FindContentFolder() : std::filesystem::path(options.contentDir);
  config.dataDir = options.dataDir;
  config.seed = options.seed;
  const bool offscreen = !options.headless && (options.offscreen || !Window::HasDisplay());
  // Offscreen runs make pictures for tests and documents; nobody is there to listen.
  config.silentAudio = options.headless || options.silent || offscreen;
  JourneyRecord journey;  // outlives the engine, whose report reads it
  Engine engine(config);
  engine.GetLog().SetStderrLevel(options.verbose ? LogLevel::Info : LogLevel::Warning);
  RegisterGameTypes(engine.GetTypes());
  AddGameStateFigures(engine);
  journey.AddFigures(engine);
  if (!OpenLogFile(engine, options)) return kExitBadArgument;

  ContentStore& content = engine.GetContent();
  if (!content.LoadProject()) return kExitContentError;
  const std::string scene = options.scene.value_or(content.FirstScene());
  if (options.scene && !content.HasScene(scene)) {
    std::cerr << "--scene: no scene named " << QuotedText(scene) << " in "
              << content.DisplayPath(content.ContentDir() / "scenes") << "\n";
    return kExitBadArgument;
  }
  if (!engine.GetWorld().LoadSceneNow(scene)) return kExitContentError;
  journey.AfterFrame(engine);

  if (options.headless) {
    RunHeadless(engine, options, feeds, journey);
  } else {
    const RenderedRun run =
        RunRendered(engine, options, feeds, journey, offscreen ? WindowMode::Offscreen : WindowMode::Desktop);
    if (run == RenderedRun::NoWindow) return kExitContentError;
    if (run == RenderedRun::ScreenshotFailed) return kExitBadArgument;
  }
  engine.Quit();

  bool written = true;
  if (!options.reportFile.empty()) written &= WriteOutput(options.reportFile, BuildRunReport(engine), "report");
  if (!options.dumpSceneFile.empty()) {
    written &= WriteOutput(options.dumpSceneFile, DumpSceneJson(engine.GetWorld()), "scene dump");
  }
  return written ? 0 : kExitBadArgument;
}

}  // namespace ravelmoor
