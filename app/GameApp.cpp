#include "app/GameApp.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>

#include "app/Autopilot.h"
#include "app/RunReport.h"
#include "game/GameTypes.h"
#include "platform/AppServices.h"
#include "platform/ContentLocator.h"
#include "platform/ContentStore.h"
#include "platform/Engine.h"
#include "platform/GameClock.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/SceneDump.h"
#include "platform/ScriptedInput.h"
#include "platform/Window.h"
#include "platform/World.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/audio/MusicFolder.h"
#include "platform/audio/WavFile.h"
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
    std::cerr << "error: cannot write the " << what << " to " << destination << "\n";
    return false;
  }
  return true;
}

std::optional<ScriptedInput> LoadInputScript(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    std::cerr << "--input: cannot read " << path << "\n";
    return std::nullopt;
  }
  std::stringstream text;
  text << file.rdbuf();
  std::string error;
  std::optional<ScriptedInput> script = ScriptedInput::Parse(text.str(), path, error);
  if (!script) std::cerr << "--input: " << error << "\n";
  return script;
}

void DeliverScriptedInput(Engine& engine, ScriptedInput& script) {
  Input& input = engine.GetInput();
  script.TakeDue(engine.GetClock().UnscaledTime() + 1e-9, [&](const ScriptedInputEvent& event) {
    if (ScriptedInput::ApplyToInput(event, input)) return;
    if (GameObject* target = engine.GetWorld().FindActiveByName(event.name)) {
      engine.GetWorld().NotifyTap(*target);
    } else {
      engine.GetLog().Error("input line " + std::to_string(event.line) + ": no active object named \"" + event.name +
                            "\" to press");
    }
  });
}

bool ReachedTimeLimit(Engine& engine, const LaunchOptions& options) {
  return options.seconds && engine.GetClock().UnscaledTime() >= *options.seconds - 1e-9;
}

// A resolution set by the game reaches the screen (or, headless, only Input's screen size).
void ApplyResolutionRequest(Engine& engine, Window* window) {
  const std::optional<ScreenResolution> request = engine.GetRender().Settings().TakeResolutionRequest();
  if (!request) return;
  if (window) {
    window->SetResolution(request->width, request->height, request->fullScreen);
  } else {
    engine.GetInput().SetScreenSize(request->width, request->height);
  }
}

bool ScreenshotDue(Engine& engine, const LaunchOptions& options) {
  return !options.screenshotFile.empty() &&
         engine.GetClock().UnscaledTime() >= options.screenshotAt - GameClock::kTimeTolerance;
}

// What feeds the game's input before each frame besides the window: a script or the bot.
struct InputFeeds {
  std::optional<ScriptedInput> script;
  std::optional<Autopilot> autopilot;

  void BeforeFrame(Engine& engine) {
    if (script) DeliverScriptedInput(engine, *script);
    if (autopilot) autopilot->DriveBeforeFrame(engine);
  }
};

void RunHeadless(Engine& engine, const LaunchOptions& options, InputFeeds& feeds) {
  while (!engine.GetApp().IsQuitRequested() && !ReachedTimeLimit(engine, options)) {
    ApplyResolutionRequest(engine, nullptr);
    feeds.BeforeFrame(engine);
    engine.RunFrame(1.0 / engine.GetClock().TargetFrameRate());
  }
}

enum class RenderedRun { Finished, NoWindow, ScreenshotFailed };

bool WriteScreenshot(const Renderer& renderer, const std::string& file) {
  std::vector<std::uint8_t> pixels;
  renderer.ReadPixels(pixels);
  const Viewport size = renderer.FrameSize();
  if (!WritePng(file, size.width, size.height, pixels)) {
    std::cerr << "error: cannot write the screenshot to " << file << "\n";
    return false;
  }
  return true;
}

// A window on the desktop or, offscreen, the same drawing without a display. Offscreen frames
// last 1 / target frame rate of simulated time, as headless ones do, so a screenshot at a given
// second is the same picture every run.
RenderedRun RunRendered(Engine& engine, const LaunchOptions& options, InputFeeds& feeds, WindowMode mode) {
  Window window;
  std::string error;
  const Input& input = engine.GetInput();
  Renderer renderer(engine.GetRender());
  if (!window.Open("Ravelmoor", input.ScreenWidth(), input.ScreenHeight(), false, mode, error) ||
      !renderer.Initialise(error)) {
    std::cerr << "error: " << error
              << (mode == WindowMode::Desktop ? " (try --offscreen, or --headless to render nothing)\n" : "\n");
    return RenderedRun::NoWindow;
  }
  renderer.AddOverlayPass(engine.GetUi().Pass());
  const double simulatedFrame = 1.0 / engine.GetClock().TargetFrameRate();
  double frameSeconds = simulatedFrame;
  while (!engine.GetApp().IsQuitRequested() && !ReachedTimeLimit(engine, options)) {
    const Window::Events events = window.PollEvents(engine.GetInput());
    if (events.focusLost) engine.GetWorld().NotifyFocusLost();
    if (events.quitRequested) break;
    ApplyResolutionRequest(engine, &window);
    feeds.BeforeFrame(engine);
    engine.RunFrame(frameSeconds);
    const Viewport drawable = window.DrawableSize();
    renderer.RenderFrame(drawable, engine.GetClock().Time());
    if (ScreenshotDue(engine, options)) {
      return WriteScreenshot(renderer, options.screenshotFile) ? RenderedRun::Finished : RenderedRun::ScreenshotFailed;
    }
    if (mode == WindowMode::Desktop) {
      renderer.PresentTo(drawable);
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
  InputFeeds feeds;
  if (!options.inputFile.empty()) {
    feeds.script = LoadInputScript(options.inputFile);
    if (!feeds.script) return kExitBadArgument;
  }
  if (options.autopilot) feeds.autopilot.emplace(options.seed);

  EngineConfig config;
  config.contentDir = options.contentDir.empty() ? FindContentFolder() : std::filesystem::path(options.contentDir);
  config.dataDir = options.dataDir;
  config.seed = options.seed;
  const bool offscreen = !options.headless && (options.offscreen || !Window::HasDisplay());
  // Offscreen runs make pictures for tests and documents; nobody is there to listen.
  config.silentAudio = options.headless || options.silent || offscreen;
  Engine engine(config);
  RegisterGameTypes(engine.GetTypes());
  AddGameStateFigures(engine);
  if (!options.logFile.empty() && !engine.GetLog().OpenFile(options.logFile)) return kExitBadArgument;

  ContentStore& content = engine.GetContent();
  if (!content.LoadProject()) return kExitContentError;
  const std::string scene = options.scene.value_or(content.FirstScene());
  if (options.scene && !content.HasScene(scene)) {
    std::cerr << "--scene: no scene named \"" << scene << "\" in "
              << content.DisplayPath(content.ContentDir() / "scenes") << "\n";
    return kExitBadArgument;
  }
  if (!engine.GetWorld().LoadSceneNow(scene)) return kExitContentError;

  if (options.headless) {
    RunHeadless(engine, options, feeds);
  } else {
    const RenderedRun run =
        RunRendered(engine, options, feeds, offscreen ? WindowMode::Offscreen : WindowMode::Desktop);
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
